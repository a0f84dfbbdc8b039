#include "model/shared_strings.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace kit {

namespace {

constexpr size_t kFirstBlockLength = 1024;       // characters
constexpr size_t kLargestBlockLength = 1 << 20;  // characters; a longer text gets a block of its own size
constexpr size_t kFewestSlots = 16;

// A fast 32-bit hash of the text's bytes, eight at a time, mixed well enough for a power-of-two table.
uint32_t HashText(std::u16string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t left = text.size() * sizeof(char16_t);
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ left;
    while (left >= 8) {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
        bytes += 8;
        left -= 8;
    }
    uint64_t tail = 0;
    if (left > 0) std::memcpy(&tail, bytes, left);
    hash = (hash ^ tail) * 0x94D049BB133111EBull;
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    return static_cast<uint32_t>(hash >> 32);
}

bool SameText(const char16_t* data, size_t length, std::u16string_view text) {
    return length == text.size() &&
           (length == 0 || std::memcmp(data, text.data(), length * sizeof(char16_t)) == 0);
}

size_t PowerOfTwoAtLeast(size_t n) {
    size_t size = kFewestSlots;
    while (size < n) size *= 2;
    return size;
}

}  // namespace

SharedStrings::SharedStrings(const SharedStrings& other) : slots_(other.slots_), indexed_(other.indexed_) {
    // The copy keeps its texts in one block of its own; the lookup holds indexes and hashes only, so it
    // is copied as it is.
    size_t total = 0;
    for (const Text& text : other.texts_) total += text.length;
    if (total > 0) {
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(total));
        free_ = blocks_.back().get();
        freeLength_ = lastBlockLength_ = total;
    }
    texts_.reserve(other.texts_.size());
    for (const Text& text : other.texts_) texts_.push_back({Store({text.data, text.length}), text.length});
}

SharedStrings& SharedStrings::operator=(const SharedStrings& other) {
    if (this != &other) {
        SharedStrings copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// A moved-from table is empty and usable: nothing of it points into the blocks it gave away.
SharedStrings::SharedStrings(SharedStrings&& other) noexcept {
    Swap(other);
}

SharedStrings& SharedStrings::operator=(SharedStrings&& other) noexcept {
    if (this != &other) {
        SharedStrings taken(std::move(other));
        Swap(taken);
    }
    return *this;
}

void SharedStrings::Swap(SharedStrings& other) noexcept {
    std::swap(blocks_, other.blocks_);
    std::swap(free_, other.free_);
    std::swap(freeLength_, other.freeLength_);
    std::swap(lastBlockLength_, other.lastBlockLength_);
    std::swap(texts_, other.texts_);
    std::swap(slots_, other.slots_);
    std::swap(indexed_, other.indexed_);
}

uint32_t SharedStrings::Intern(std::u16string_view text) {
    IndexAll(1);
    const uint32_t hash = HashText(text);
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    for (; slots_[at] != 0; at = (at + 1) & mask) {
        const Slot slot = slots_[at];
        if (static_cast<uint32_t>(slot >> 32) != hash) continue;
        const auto index = static_cast<uint32_t>(slot) - 1;
        if (SameText(texts_[index].data, texts_[index].length, text)) return index;
    }
    const uint32_t index = Append(text);
    slots_[at] = (static_cast<Slot>(hash) << 32) | (index + 1);
    indexed_ = texts_.size();
    return index;
}

uint32_t SharedStrings::Append(std::u16string_view text) {
    if (texts_.size() >= UINT32_MAX - 1) throw std::length_error("the shared string table is full");
    texts_.emplace_back();  // room first, so a failed allocation leaves the table as it was
    try {
        texts_.back() = {Store(text), text.size()};
    } catch (...) {
        texts_.pop_back();
        throw;
    }
    return static_cast<uint32_t>(texts_.size() - 1);
}

void SharedStrings::Reserve(size_t count) {
    texts_.reserve(texts_.size() + count);
}

const char16_t* SharedStrings::Store(std::u16string_view text) {
    if (text.empty()) return nullptr;
    if (text.size() > freeLength_) {
        // Blocks grow with the table, so a small book allocates little and a large one few blocks. The
        // rest of the last block stays unused; blocks never move, so `text` may lie in one of them.
        const size_t length = std::max(
            text.size(), std::min(std::max(kFirstBlockLength, 2 * lastBlockLength_), kLargestBlockLength));
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(length));
        free_ = blocks_.back().get();
        freeLength_ = lastBlockLength_ = length;
    }
    char16_t* stored = free_;
    std::memcpy(stored, text.data(), text.size() * sizeof(char16_t));
    free_ += text.size();
    freeLength_ -= text.size();
    return stored;
}

void SharedStrings::IndexAll(size_t extra) {
    const size_t wanted = 2 * (texts_.size() + extra);  // at most half full
    if (slots_.size() < wanted) Rehash(PowerOfTwoAtLeast(wanted));
    const size_t mask = slots_.size() - 1;
    // Appended texts join the lookup unless an equal text is there already: the first entry is found.
    for (; indexed_ < texts_.size(); ++indexed_) {
        const Text& text = texts_[indexed_];
        const uint32_t hash = HashText({text.data, text.length});
        size_t at = hash & mask;
        bool known = false;
        for (; slots_[at] != 0 && !known; at = (at + 1) & mask) {
            const Slot slot = slots_[at];
            if (static_cast<uint32_t>(slot >> 32) != hash) continue;
            const Text& other = texts_[static_cast<uint32_t>(slot) - 1];
            known = SameText(other.data, other.length, {text.data, text.length});
        }
        if (!known) slots_[at] = (static_cast<Slot>(hash) << 32) | (indexed_ + 1);
    }
}

void SharedStrings::Rehash(size_t slotCount) {
    std::vector<Slot> slots(slotCount, 0);
    const size_t mask = slotCount - 1;
    for (const Slot slot : slots_) {
        if (slot == 0) continue;
        size_t at = static_cast<uint32_t>(slot >> 32) & mask;
        while (slots[at] != 0) at = (at + 1) & mask;
        slots[at] = slot;
    }
    slots_ = std::move(slots);
}

}  // namespace kit
