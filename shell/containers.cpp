/*
 * Turns container arguments into bytes and builds container results, all keyed by four-character
 * stream types. ParamAsBytes picks one stream with ChooseStream and reads it with ReadStream.
 * ChooseStream tries MAIN (resolved to the stream MAIN names), then FILE, ZLIB and "snd " in that
 * order, then the first stream that is neither metadata nor JPEG, then the last JPEG. An argument
 * with no streams is read as UTF-8 text instead. SetResultContainer goes the other way, storing a
 * file name, an optional size and the data under one type. A failed stream call becomes
 * runtime_error, and a type that isn't four characters becomes out_of_range.
 */
#include <shell/containers.h>
#include <shell/error_codes.h>
#include <shell/last_error.h>
#include <shell/params.h>
#include <shell/results.h>

#include <array>
#include <limits>
#include <stdexcept>

namespace hq {

namespace {

constexpr const char* kBadTypeMessage = "Type must be exactly 4 characters long";

// A stream operation that answers a non-zero code has not delivered what was asked for.
void RequireOk(fmx_errcode code) {
    if (code != 0) throw std::runtime_error("container stream operation failed");
}

}  // namespace

std::vector<uint8_t> ParamAsBytes(const Arguments& args, uint32_t pos) {
    // A position past the last argument gives empty bytes and sets no error code.
    if (pos >= args.Count()) return {};

    const fmx::BinaryData container(args.Vect().AtAsBinaryData(pos));
    // With no streams at all, the argument's text is used. An empty text gives empty bytes, just
    // as a zero-size stream would.
    if (container.GetCount() <= 0) {
        const std::string text = ParamAsUtf8(args, pos, std::string());
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    const int32_t index = ChooseStream(container);
    // No usable stream sets kCodeNotFound, so a caller can tell this empty result from an empty
    // stream only through the last error.
    if (index < 0) {
        SetLastErrorCode(kCodeNotFound);
        return {};
    }
    return ReadStream(container, index);
}

std::vector<uint8_t> ParamAsBytes(const fmx::DataVect& args, uint32_t pos) {
    return ParamAsBytes(Arguments(args), pos);
}

int32_t ChooseStream(const fmx::BinaryData& container) {
    // The first type found wins. A container holding both FILE and ZLIB yields the FILE stream.
    for (const char* preferred : {"MAIN", "FILE", "ZLIB", "snd "}) {
        const int32_t index = FindStream(container, preferred);
        if (index >= 0) return index;
    }

    int32_t lastJpeg = -1;
    const int32_t count = container.GetCount();
    for (int32_t index = 0; index < count; ++index) {
        const fmx::QuadChar type = StreamType(container, index);
        if (IsMetadataType(type)) continue;
        // A JPEG is only kept as a fallback, and a later JPEG replaces an earlier one. Any other
        // non-metadata type returns at once, so with JPEG at index 0 and PNGf at index 1 the
        // result is 1.
        if (IsJpegType(type)) {
            lastJpeg = index;
            continue;
        }
        return index;
    }
    return lastJpeg;
}

int32_t FindStream(const fmx::BinaryData& container, const std::string& type) {
    if (type != "MAIN") return StreamIndex(container, type);

    // The first four bytes of MAIN name another stream type, and that stream's index is the
    // answer. A MAIN naming an absent type gives whatever GetIndex answers for it.
    const int32_t mainIndex = StreamIndex(container, "MAIN");
    if (mainIndex < 0) return -1;
    std::array<char, 4> named{};
    RequireOk(container.GetData(mainIndex, 0, static_cast<uint32_t>(named.size()), named.data()));
    return StreamIndex(container, std::string(named.data(), named.size()));
}

int32_t StreamIndex(const fmx::BinaryData& container, const std::string& type) {
    // substr keeps longer type names down to four characters, while shorter ones throw in
    // MakeQuadChar.
    return container.GetIndex(MakeQuadChar(type.substr(0, 4)));
}

fmx::QuadChar StreamType(const fmx::BinaryData& container, int32_t index) {
    fmx::QuadChar type;
    container.GetType(index, type);
    return type;
}

std::vector<uint8_t> ReadStream(const fmx::BinaryData& container, int32_t index) {
    const uint32_t size = container.GetSize(index);
    std::vector<uint8_t> bytes(size);
    // A zero-size stream skips GetData and returns an empty vector.
    if (size > 0) RequireOk(container.GetData(index, 0, size, bytes.data()));
    return bytes;
}

bool IsType(const fmx::QuadChar& type, const std::string& text) {
    return type == MakeQuadChar(text);
}

bool IsImageType(const fmx::QuadChar& type) {
    for (const char* image : {"JPEG", "GIFf", "EPS ", "META", "PNGf", "BMPf", "PDF "}) {
        if (IsType(type, image)) return true;
    }
    return false;
}

bool IsMetadataType(const fmx::QuadChar& type) {
    return IsType(type, "DPI_") || IsType(type, "FNAM") || IsType(type, "SIZE");
}

bool IsJpegType(const fmx::QuadChar& type) {
    return IsType(type, "JPEG");
}
bool IsFileType(const fmx::QuadChar& type) {
    return IsType(type, "FILE");
}
bool IsForkType(const fmx::QuadChar& type) {
    return IsType(type, "FORK");
}
bool IsZlibType(const fmx::QuadChar& type) {
    return IsType(type, "ZLIB");
}

bool HasZlibStream(const fmx::BinaryData& container) {
    return StreamIndex(container, "ZLIB") >= 0;
}

fmx::QuadChar MakeQuadChar(const std::string& text) {
    // Every type string passes through here, so any length other than 4 throws out_of_range with
    // kBadTypeMessage.
    if (text.size() != 4) throw std::out_of_range(kBadTypeMessage);
    return fmx::QuadChar(text[0], text[1], text[2], text[3]);
}

std::string QuadCharToString(const fmx::QuadChar& type) {
    std::string text;
    for (int32_t i = 0; i < 4; ++i) text.push_back(static_cast<char>(type[i]));
    return text;
}

void SetResultContainer(const std::string& name, const std::vector<uint8_t>& bytes, const std::string& type,
                        int16_t width, int16_t height, fmx::Data& result) {
    // The type is checked before the empty-name test, so a bad type throws even when the result is
    // written as text.
    const fmx::QuadChar dataType = MakeQuadChar(type);
    if (name.empty()) {
        SetResultBytesAsText(bytes, result);
        return;
    }

    fmx::BinaryData container;
    fmx::Text fileName;
    fileName.Assign(name.c_str(), kFmxEncodingUtf8);
    container.AddFNAMData(fileName);
    // The size goes in only for image types, and only when neither dimension is -1. SetResultFile
    // passes FILE, which is not an image type, so its 0, 0 never reach AddSIZEData.
    if (IsImageType(dataType) && width != -1 && height != -1) container.AddSIZEData(width, height);
    // This guard comes before the cast to uint32_t, so no length is cut short when it is passed to
    // Add.
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("container data too large");
    RequireOk(container.Add(dataType, static_cast<uint32_t>(bytes.size()), bytes.data()));
    RequireOk(result.SetBinaryData(container, true));
}

void SetResultFile(const std::string& name, const std::vector<uint8_t>& bytes, fmx::Data& result) {
    SetResultContainer(name, bytes, "FILE", 0, 0, result);
}

void SetResultImage(const std::string& name, const ZdImage& image, fmx::Data& result) {
    // The image's width and height are cast to int16_t. A value of -1 here leaves out the SIZE
    // stream.
    SetResultContainer(name, image.Data(), image.type(), static_cast<int16_t>(image.width()),
                       static_cast<int16_t>(image.height()), result);
}

}  // namespace hq
