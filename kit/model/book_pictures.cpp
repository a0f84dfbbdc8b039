// The workbook's picture operations: adding pictures from files, bytes and links, and giving them back.
#include <string>
#include <utility>
#include <vector>

#include "model/book.h"
#include "model/message_text.h"

namespace kit {

int32_t Book::PictureSize() {
    Ok();
    return pictures_.count();
}

kit::PictureType Book::GetPicture(int32_t index, const uint8_t** data, uint32_t* size) {
    *data = nullptr;
    *size = 0;
    const Picture* picture = pictures_.Find(index);
    if (!picture) {
        Fail("invalid picture index " + std::to_string(index) + ": the workbook has " +
             std::to_string(pictures_.count()) + " picture" + (pictures_.count() == 1 ? "" : "s"));
        return kit::PictureType::Error;
    }
    if (!picture->embedded()) {
        Fail("picture " + std::to_string(index) + " is only a link to " + MessageText(picture->linkPath) +
             "; its bytes are not in the workbook");
        return kit::PictureType::Error;
    }
    *data = picture->bytes->data();
    *size = static_cast<uint32_t>(picture->bytes->size());
    Ok();
    return static_cast<kit::PictureType>(picture->info.format.type);
}

int32_t Book::AddPicture(const char16_t* filename) {
    std::vector<uint8_t> bytes;
    std::string why;
    int32_t id = -1;
    if (!ReadPictureFile(filename ? filename : u"", &bytes, &why) ||
        !pictures_.AddBytes(std::move(bytes), &id, &why)) {
        Fail(why);
        return -1;
    }
    Ok();
    return id;
}

int32_t Book::AddPicture2(const uint8_t* data, uint32_t size) {
    std::string why;
    int32_t id = -1;
    // The caller's bytes are copied once, straight into the picture.
    std::vector<uint8_t> bytes(data, data + (data ? size : 0));
    if (!pictures_.AddBytes(std::move(bytes), &id, &why)) {
        Fail(why);
        return -1;
    }
    Ok();
    return id;
}

int32_t Book::AddPictureAsLink(const char16_t* filename, bool insert) {
    std::vector<uint8_t> bytes;
    std::string why;
    int32_t id = -1;
    // The linked file is read either way: its format and size are what a placement shows.
    const std::u16string path = filename ? filename : u"";
    if (!ReadPictureFile(path, &bytes, &why) ||
        !pictures_.AddLink(path, std::move(bytes), insert, &id, &why)) {
        Fail(why);
        return -1;
    }
    Ok();
    return id;
}

}  // namespace kit
