/*
 * Holds a picture's copied bytes, its width and height, and a type text that stays empty until
 * SetType fills it.
 */
#include <shell/image.h>

namespace hq {

ZdImage::ZdImage(const std::vector<uint8_t>& bytes, int32_t width, int32_t height)
    : data_(bytes), width_(width), height_(height) {}

ZdImage::~ZdImage() = default;

std::string ZdImage::type() const {
    return type_;
}

void ZdImage::SetType(const std::string& type) {
    type_ = type;
}

// Returns by value, so each call copies every byte.
std::vector<uint8_t> ZdImage::Data() const {
    return data_;
}

}  // namespace hq
