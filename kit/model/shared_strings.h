// The workbook's shared string table: every distinct cell text once, addressed by index. Indexes stay
// valid for the life of the table (texts are never removed; a writer that wants only the texts still in
// use collects them from the cells).
//
// The texts live back to back in a few large blocks that never move, so a text costs its characters and
// 16 bytes, with no allocation of its own, and the view At() gives stays valid as long as the table.
// Lookup is an open-addressing hash table of indexes. A reader that takes a file's texts as they are
// appends them without lookup (Append); the lookup then covers them from the first Intern on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kit {

class SharedStrings {
  public:
    SharedStrings() = default;
    SharedStrings(const SharedStrings& other);
    SharedStrings& operator=(const SharedStrings& other);
    SharedStrings(SharedStrings&& other) noexcept;
    SharedStrings& operator=(SharedStrings&& other) noexcept;

    // The index of `text`, added when it is new.
    uint32_t Intern(std::u16string_view text);
    // Adds `text` as a new entry even when the table holds it already, and gives its index. Intern then
    // finds the first entry of equal texts.
    uint32_t Append(std::u16string_view text);
    // Makes room for `count` more texts. The caller bounds the count by what its source can really
    // hold (a file's declared count by the size of the part), since the room is allocated at once.
    void Reserve(size_t count);

    // index must be below Count(). The view stays valid as long as the table.
    std::u16string_view At(uint32_t index) const { return {texts_[index].data, texts_[index].length}; }
    size_t Count() const { return texts_.size(); }

  private:
    struct Text {
        const char16_t* data;
        size_t length;
    };
    // A slot of the lookup: the text's hash in the high half, its index + 1 in the low half; 0 is free.
    using Slot = uint64_t;

    const char16_t* Store(std::u16string_view text);
    // Brings the lookup up to date with every text, growing it to keep it at most half full.
    void IndexAll(size_t extra);
    void Rehash(size_t slotCount);
    void Swap(SharedStrings& other) noexcept;

    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    char16_t* free_ = nullptr;  // the unused end of the last block
    size_t freeLength_ = 0;
    size_t lastBlockLength_ = 0;
    std::vector<Text> texts_;
    std::vector<Slot> slots_;  // a power of two in size, or empty
    size_t indexed_ = 0;       // texts_[0, indexed_) are in slots_
};

}  // namespace kit
