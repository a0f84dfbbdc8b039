/*
 * Maps cell error values between their spelling and ErrorType with a linear search of one table,
 * so both directions use the same seven spellings.
 */
#include "xlsx/cell_errors.h"

namespace kit::xlsx {

namespace {

struct ErrorName {
    kit::ErrorType type;
    std::string_view text;
};

constexpr ErrorName kErrors[] = {
    {kit::ErrorType::Null, "#NULL!"}, {kit::ErrorType::Div0, "#DIV/0!"}, {kit::ErrorType::Value, "#VALUE!"},
    {kit::ErrorType::Ref, "#REF!"},   {kit::ErrorType::Name, "#NAME?"},  {kit::ErrorType::Num, "#NUM!"},
    {kit::ErrorType::NA, "#N/A"},
};

}  // namespace

std::string_view ErrorText(int32_t error) {
    for (const ErrorName& e : kErrors) {
        if (static_cast<int32_t>(e.type) == error) return e.text;
    }
    // Any number not in the table is written as "#N/A".
    return "#N/A";
}

std::optional<kit::ErrorType> ParseErrorText(std::string_view text) {
    for (const ErrorName& e : kErrors) {
        // Matching is exact and case-sensitive: "#div/0!" is not found here, but it still starts
        // with '#', so it reads as NA below.
        if (e.text == text) return e.type;
    }
    // Newer programs know more error values (#GETTING_DATA, #SPILL!, ...); the kit holds them as #N/A.
    if (!text.empty() && text.front() == '#') return kit::ErrorType::NA;
    return std::nullopt;
}

}  // namespace kit::xlsx
