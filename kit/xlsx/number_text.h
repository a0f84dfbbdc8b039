// The text of a cell's number in worksheet XML, with a quick way for whole numbers and short decimals.
// The result is always the same text as WriteDouble() (xml_writer.h) gives: the shortest decimal that
// reads back as the same double, in plain or exponent form, whichever is shorter.
#pragma once

#include "xlsx/xml_writer.h"

namespace kit::xlsx {

// Writes the text at `out`, which must have room for kMaxDoubleText bytes; returns its end.
char* WriteNumberText(char* out, double value);

}  // namespace kit::xlsx
