// Formula text of the kit: parsing, printing, the function table and reference edits (no calculation).
//
// Formulas are UTF-16 texts without the leading "=", in A1 style. Parse gives a syntax tree that keeps every
// character: whitespace (spaces and line breaks) stays where the user wrote it, before the token it precedes,
// so Print(Parse(text)) == text. Whitespace between two reference operands is the intersection operator.
// Refusals are FormulaError messages "formula: <what> at <position>", positions counting UTF-16 characters
// from 1 (the end of the text is length + 1).
#pragma once

#include "formula/characters.h"
#include "formula/formula_error.h"
#include "formula/function_prefixes.h"
#include "formula/function_table.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/reference_edits.h"
#include "formula/reference_text.h"
#include "formula/sheet_names.h"
#include "formula/syntax_tree.h"
