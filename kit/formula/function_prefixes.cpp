/*
 * Adds or removes the file prefixes of function names. The text is parsed with default options, a
 * callback renames each Function node in place and reports whether it did, and the tree is printed
 * again only when some callback reported a change. Otherwise, and whenever parsing throws
 * FormulaError, the caller gets the text as given, so its spacing and spelling stay exactly as
 * they were.
 */
#include "formula/function_prefixes.h"

#include "formula/characters.h"
#include "formula/formula_error.h"
#include "formula/function_table.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/tree_walk.h"

namespace kit::formula {

namespace {

// Applies `rename` to every function name; the formula's text with the new names.
template <typename Rename>
std::u16string RenameFunctions(std::u16string_view text, Rename rename) {
    Formula formula;
    try {
        formula = Parse(text, ParseOptions{});
    } catch (const FormulaError&) {
        return std::u16string(text);
    }
    bool changed = false;
    ForEachNode(formula.root, [&](Node& node) {
        if (node.kind == NodeKind::Function && rename(node.text)) changed = true;
    });
    // Printing only after a change keeps untouched formulas byte for byte as written.
    return changed ? Print(formula) : std::u16string(text);
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && SameNameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::u16string AddFunctionPrefixes(std::u16string_view text) {
    return RenameFunctions(text, [](std::u16string& name) {
        const FunctionInfo* info = FindFunction(name);
        // An unknown name, or a function whose table row has no prefix, is left alone.
        if (!info || info->filePrefix.empty()) return false;
        name = Utf16FromAscii(info->filePrefix) + name;
        return true;
    });
}

std::u16string StripFunctionPrefixes(std::u16string_view text) {
    return RenameFunctions(text, [](std::u16string& name) {
        // The longer prefix goes first. "_xlfn._xlws.FILTER" also starts with "_xlfn.", and that
        // match would look up "_xlws.FILTER", return false and leave the name unchanged.
        for (std::u16string_view prefix :
             {std::u16string_view(u"_xlfn._xlws."), std::u16string_view(u"_xlfn.")}) {
            if (!StartsWithIgnoringCase(name, prefix)) continue;
            const FunctionInfo* info = FindFunction(std::u16string_view(name).substr(prefix.size()));
            // The name is stripped only when the prefix found is the one the table gives that
            // function, so a function whose table prefix differs keeps what it had.
            if (!info || !SameNameIgnoringCase(Utf16FromAscii(info->filePrefix), prefix)) return false;
            name.erase(0, prefix.size());
            return true;
        }
        return false;
    });
}

}  // namespace kit::formula
