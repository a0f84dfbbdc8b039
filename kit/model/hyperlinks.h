// The hyperlinks of a sheet, each over a range of cells, in the order they were added (file order for
// a loaded sheet). A target that starts with "#" is a place in the workbook ("#'Sheet 2'!A1"); any
// other target (a URL, a mailto: address, a file path) points outside and is kept as given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/merged_ranges.h"

namespace kit {

// The longest target a hyperlink may have, in UTF-16 units.
inline constexpr size_t kMaxHyperlinkLength = 2079;

struct Hyperlink {
    CellRange range;
    std::u16string target;
    std::u16string tooltip;  // the text a spreadsheet program shows over the link; may be empty

    bool IsInternal() const { return !target.empty() && target[0] == u'#'; }
    // The place in the workbook without its "#"; only for an internal link.
    std::u16string_view Location() const { return std::u16string_view(target).substr(1); }

    friend bool operator==(const Hyperlink&, const Hyperlink&) = default;
};

class Hyperlinks {
  public:
    size_t size() const { return links_.size(); }
    const Hyperlink& operator[](size_t index) const { return links_[index]; }
    const std::vector<Hyperlink>& all() const { return links_; }
    void Add(Hyperlink link) { links_.push_back(std::move(link)); }
    void Erase(size_t index) { links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(index)); }

    // Rows or columns inserted before `at` or removed (first..last): links move with their cells,
    // grow or shrink, and go when they lose every cell or are pushed off the grid (`limit`).
    void Insert(bool rows, uint32_t at, uint32_t count, uint32_t limit);
    void Remove(bool rows, uint32_t first, uint32_t last);

    friend bool operator==(const Hyperlinks&, const Hyperlinks&) = default;

  private:
    std::vector<Hyperlink> links_;
};

}  // namespace kit
