// A picture on its way to a container result: bytes, four-character container type, size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hq {

class ZdImage {
  public:
    // Copies the bytes; the type starts empty and is set by the maker before use.
    explicit ZdImage(const std::vector<uint8_t>& bytes, int32_t width = -1, int32_t height = -1);
    virtual ~ZdImage();

    virtual std::string type() const;  // a copy of the type text
    void SetType(const std::string& type);

    std::vector<uint8_t> Data() const;  // a copy of the bytes
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

  private:
    std::vector<uint8_t> data_;
    std::string type_;
    int32_t width_;   // -1 when not given
    int32_t height_;  // -1 when not given
};

}  // namespace hq
