// The workbook's pictures in the order they were added (ids from 0). A picture holds its bytes, or
// only the path of a linked file, or both when a linked file was also embedded; its format and natural
// size come from the bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/picture_types.h"

namespace kit {

struct Picture {
    PictureInfo info;
    // Shared so copies of the table (a loaded book, a saved one) never copy the bytes.
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // null for a link-only picture
    std::u16string linkPath;                            // empty unless linked

    bool embedded() const { return bytes != nullptr; }
    bool linked() const { return !linkPath.empty(); }
};

class BookPictures {
  public:
    int32_t count() const { return static_cast<int32_t>(pictures_.size()); }
    const std::vector<Picture>& all() const { return pictures_; }
    // The picture of `id`, null when there is none.
    const Picture* Find(int32_t id) const;

    // Adds a picture of `bytes` (moved in, never copied) and gives its id; false with *why for bytes the
    // kit does not recognise.
    bool AddBytes(std::vector<uint8_t> bytes, int32_t* id, std::string* why);
    // Adds a picture linked to `path`; `bytes`, the linked file's content, are embedded when `embed`.
    bool AddLink(std::u16string path, std::vector<uint8_t> bytes, bool embed, int32_t* id, std::string* why);
    // Readers: adds an already recognised picture.
    int32_t Append(Picture picture);

  private:
    std::vector<Picture> pictures_;
};

// Reads the whole file at `path` into *bytes; false with *why for a missing, unreadable or empty file.
bool ReadPictureFile(const std::u16string& path, std::vector<uint8_t>* bytes, std::string* why);

}  // namespace kit
