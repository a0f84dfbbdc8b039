#include "model/shared_strings.h"

namespace kit {

SharedStrings::SharedStrings(const SharedStrings& other) : texts_(other.texts_) {
    // The copied texts live at new addresses, so the index is rebuilt over them.
    index_.reserve(texts_.size());
    for (uint32_t i = 0; i < texts_.size(); ++i) index_.emplace(texts_[i], i);
}

SharedStrings& SharedStrings::operator=(const SharedStrings& other) {
    if (this != &other) {
        SharedStrings copy(other);
        *this = std::move(copy);
    }
    return *this;
}

uint32_t SharedStrings::Intern(std::u16string_view text) {
    if (auto found = index_.find(text); found != index_.end()) return found->second;
    const auto index = static_cast<uint32_t>(texts_.size());
    texts_.emplace_back(text);
    try {
        index_.emplace(texts_.back(), index);
    } catch (...) {
        texts_.pop_back();
        throw;
    }
    return index;
}

}  // namespace kit
