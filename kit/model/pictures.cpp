/*
 * Keeps the workbook's picture table and reads picture files from disk. AddBytes and AddLink both
 * run DetectPicture before anything is stored, so a picture that fails recognition never gets an
 * id. Both end in Append, which pushes onto the vector and returns the new index. ReadPictureFile
 * only fills a byte vector, which can then be given to either adder.
 */
#include "model/pictures.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>

#include "model/message_text.h"
#include "model/text_codec.h"

namespace kit {

const Picture* BookPictures::Find(int32_t id) const {
    // The pointer is into the vector, so it is valid only until an Append that makes the vector
    // grow.
    if (id < 0 || id >= count()) return nullptr;
    return &pictures_[static_cast<size_t>(id)];
}

bool BookPictures::AddBytes(std::vector<uint8_t> bytes, int32_t* id, std::string* why) {
    Picture picture;
    // Detection reads the bytes before they are moved into the shared pointer. On failure nothing
    // is appended and the bytes are dropped with the parameter.
    if (!DetectPicture(bytes, &picture.info, why)) return false;
    picture.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    *id = Append(std::move(picture));
    return true;
}

bool BookPictures::AddLink(std::u16string path, std::vector<uint8_t> bytes, bool embed, int32_t* id,
                           std::string* why) {
    Picture picture;
    if (!DetectPicture(bytes, &picture.info, why)) return false;
    // Without embed, the bytes serve only to detect format and size. They are then discarded, and
    // the picture stays link-only with null bytes.
    if (embed) picture.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    picture.linkPath = std::move(path);
    *id = Append(std::move(picture));
    return true;
}

int32_t BookPictures::Append(Picture picture) {
    pictures_.push_back(std::move(picture));
    // The new picture's index: after the first push the size is 1, so its id is 0.
    return count() - 1;
}

bool ReadPictureFile(const std::u16string& path, std::vector<uint8_t>* bytes, std::string* why) {
    if (path.empty()) {
        *why = "no picture file was named";
        return false;
    }
    const std::string name = ToUtf8(path);
    std::error_code error;
    // This is checked before opening so a folder gets its own message. The error_code overload
    // does not throw, so a failed check falls through to the open.
    if (std::filesystem::is_directory(name, error)) {
        *why = "the picture file " + MessageText(path) + " is a folder";
        return false;
    }
    // Opening at the end makes tellg report the file's length.
    std::ifstream file(name, std::ios::binary | std::ios::ate);
    if (!file) {
        *why = "cannot open the picture file " + MessageText(path) + ": " + std::strerror(errno);
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0) {
        *why = "cannot read the picture file " + MessageText(path);
        return false;
    }
    if (size == 0) {
        *why = "the picture file " + MessageText(path) + " is empty";
        return false;
    }
    // The workbook gives a picture's byte count as a 32-bit number.
    if (static_cast<uint64_t>(size) > std::numeric_limits<uint32_t>::max()) {
        *why = "the picture file " + MessageText(path) + " is larger than 4 GB";
        return false;
    }
    // Sized once from the file, so a large picture is read straight into its final place.
    bytes->resize(static_cast<size_t>(size));
    // This returns to the start, because the stream was opened at the end.
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes->data()), size)) {
        *why = "cannot read the picture file " + MessageText(path);
        // Cleared so a failed read never leaves a partly filled buffer for the caller.
        bytes->clear();
        return false;
    }
    return true;
}

}  // namespace kit
