// The workbook's shared string table: every distinct cell text once, addressed by index. Indexes stay
// valid for the life of the table (texts are never removed; a writer that wants only the texts still in
// use collects them from the cells).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kit {

class SharedStrings {
  public:
    SharedStrings() = default;
    SharedStrings(const SharedStrings& other);
    SharedStrings& operator=(const SharedStrings& other);
    SharedStrings(SharedStrings&&) noexcept = default;
    SharedStrings& operator=(SharedStrings&&) noexcept = default;

    // The index of `text`, added when it is new.
    uint32_t Intern(std::u16string_view text);
    // index must be below Count().
    const std::u16string& At(uint32_t index) const { return texts_[index]; }
    size_t Count() const { return texts_.size(); }

  private:
    std::deque<std::u16string> texts_;  // a deque keeps the texts in place, so the views below stay valid
    std::unordered_map<std::u16string_view, uint32_t> index_;
};

}  // namespace kit
