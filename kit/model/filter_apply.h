// How an auto-filter's column filters judge one cell, as spreadsheet programs do: numbers compare as
// numbers with values that read as numbers, texts compare ignoring case, and Equal and NotEqual take
// the wildcards * (any run of characters) and ? (one character).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/filter_column.h"

namespace kit {

// A cell as the filters see it: empty (or blank), a number, or a text (booleans as TRUE and FALSE).
struct FilterCell {
    enum class Kind { Empty, Number, Text } kind = Kind::Empty;
    double number = 0;
    std::u16string text;
};

// Whether `text` matches `pattern` with * and ?, ignoring case.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view text);

// Whether a cell passes a value or custom filter (other types let every cell pass).
bool PassesValues(const FilterColumnData& column, const FilterCell& cell);
bool PassesCustom(const FilterColumnData& column, const FilterCell& cell);

// Whether a cell passes a top 10 filter over the column's numbers `numbers` (only numbers pass).
class Top10Judge {
  public:
    Top10Judge(const FilterColumnData& column, std::vector<double> numbers);
    bool Passes(const FilterCell& cell) const;

  private:
    bool top_ = true;
    bool any_ = false;
    double threshold_ = 0;
};

}  // namespace kit
