// The parse check the writers run before they accept a formula.
#include "formula/formula_error.h"
#include "formula/parser.h"
#include "formula/reference_edits.h"

namespace kit::formula {

std::optional<std::string> CheckFormula(std::u16string_view text, int32_t rowLimit, int32_t colLimit) {
    try {
        Parse(text, ParseOptions{GridLimits{rowLimit, colLimit}, ReferenceStyle::A1});
    } catch (const FormulaError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

}  // namespace kit::formula
