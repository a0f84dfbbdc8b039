/*
 * Converts the book's pictures to and from the drawing group's blip store: a BStoreContainer
 * holding one BSE record per picture, with its blip inline. Writing happens in two steps:
 * BuildBlipStore prepares one StoredBlip per book picture, in the book's order, and counts sheet
 * placements as references; WriteBlipStore then lays them out. BlipStoreSize and WriteBlipStore
 * derive lengths from the same BseSize and BlipBodySize, so the container length agrees with the
 * bytes written. Reading walks the drawing group and turns each BSE into a picture or an empty
 * slot; FilePictures then maps the file's 1-based blip indices to the read pictures, numbered from
 * 0, takes link paths, and hands the pictures to the book.
 */
#include "xls/picture_blips.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "model/book.h"
#include "model/sheet.h"
#include "xls/byte_reader.h"
#include "xls/escher_records.h"
#include "xls/picture_digest.h"
#include "xls/record_writer.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

using escher::EscherRecord;

// The BMP file header that is removed from bitmaps before storing and rebuilt on reading.
constexpr size_t kBmpFileHeader = 14;
// The fixed part of a BSE body, before its name bytes and inline blip.
constexpr size_t kBseFixed = 36;
// The metafile header is 34 bytes: uncompressed size (4), bounds (16), size in EMU (8), saved size
// (4), compression (1) and filter (1), as WriteBlipStore lays it out.
constexpr size_t kMetafileHeader = 34;
constexpr uint8_t kNoCompression = 0xFE;
constexpr uint8_t kDeflate = 0x00;
// 914400 EMU per inch divided by 96 pixels per inch gives 9525.
constexpr int64_t kEmuPerPixel = 9525;
// An inflated metafile larger than this is refused rather than allocated on a header's word.
constexpr uint32_t kMaxMetafile = 256u << 20;

// How each format the kit reads goes into a blip: record type, instance and BSE format number.
struct BlipKind {
    int32_t pictureType;
    uint16_t recordType;
    uint16_t instance;
    // The BSE writes this number twice and puts it in its header's instance.
    uint8_t blipType;
    // Metafiles get the 34-byte header and are deflated; other pictures get a one-byte tag and are
    // stored as they are.
    bool metafile;
};

// The lookups return the first entry that matches.
constexpr BlipKind kKinds[] = {
    {static_cast<int32_t>(PictureType::Png), escher::kBlipPng, 0x6E0, 6, false},
    {static_cast<int32_t>(PictureType::Jpeg), escher::kBlipJpeg, 0x46A, 5, false},
    {static_cast<int32_t>(PictureType::Dib), escher::kBlipDib, 0x7A8, 7, false},
    {static_cast<int32_t>(PictureType::Tiff), escher::kBlipTiff, 0x6E4, 17, false},
    {static_cast<int32_t>(PictureType::Emf), escher::kBlipEmf, 0x3D4, 2, true},
    {static_cast<int32_t>(PictureType::Wmf), escher::kBlipWmf, 0x216, 3, true},
    {static_cast<int32_t>(PictureType::Pict), escher::kBlipPict, 0x542, 4, true},
};

// Linear search; returns null for a picture type the blip store cannot hold.
const BlipKind* KindOfType(int32_t pictureType) {
    for (const BlipKind& kind : kKinds)
        if (kind.pictureType == pictureType) return &kind;
    return nullptr;
}

const BlipKind* KindOfRecord(uint16_t recordType) {
    for (const BlipKind& kind : kKinds)
        if (kind.recordType == recordType) return &kind;
    return nullptr;
}

// The bytes that follow the blip's header: a metafile's deflated data, another picture's own bytes.
std::span<const uint8_t> Stored(const StoredBlip& blip) {
    return blip.metafile ? std::span<const uint8_t>(blip.deflated) : blip.data;
}

// The body is the 16-byte identifier, then the metafile header or the one-byte tag, then the
// stored bytes. For example, a 1000-byte PNG gives 16 + 1 + 1000 = 1017.
uint32_t BlipBodySize(const StoredBlip& blip) {
    return static_cast<uint32_t>(16 + (blip.metafile ? kMetafileHeader : 1) + Stored(blip).size());
}

// The output buffer starts at zlib's worst-case bound and is shrunk to the size actually written.
// A zlib failure raises XlsError.
std::vector<uint8_t> Deflate(std::span<const uint8_t> data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) !=
        Z_OK)
        throw XlsError("a metafile picture could not be compressed");
    out.resize(size);
    return out;
}

// The record header, fixed BSE fields, blip record header and blip body. The 1017-byte PNG body
// above gives 8 + 36 + 8 + 1017 = 1069.
uint32_t BseSize(const StoredBlip& blip) {
    return static_cast<uint32_t>(8 + kBseFixed + 8 + BlipBodySize(blip));
}

// The 14-byte file header a bitmap's bytes had before the blip store left it out: the pixels start
// after the bitmap header, its colour masks and its colour table.
std::vector<uint8_t> BmpFileHeader(std::span<const uint8_t> dib) {
    uint64_t offset = kBmpFileHeader;
    if (dib.size() >= 16) {
        const uint32_t headerSize = LoadU32(dib.data());
        uint64_t colours = 0, entry = 4, masks = 0;
        // A 12-byte core header keeps its bit count at offset 10 and uses 3-byte colour entries.
        if (headerSize == 12) {
            const uint16_t bits = LoadU16(dib.data() + 10);
            colours = bits <= 8 ? 1u << bits : 0;
            entry = 3;
        } else if (dib.size() >= 36) {
            const uint16_t bits = LoadU16(dib.data() + 14);
            const uint32_t compression = LoadU32(dib.data() + 16);
            const uint32_t used = LoadU32(dib.data() + 32);
            colours = used ? used : (bits <= 8 ? 1u << bits : 0);
            if (headerSize == 40 && compression == 3) masks = 12;
            if (headerSize == 40 && compression == 6) masks = 16;
        }
        // For example, a 40-byte header with 8 bits and 0 colours used has 256 four-byte entries,
        // so the offset is 14 + 40 + 1024 = 1078. Data shorter than 16 bytes leaves the offset at
        // 14.
        offset += headerSize + masks + colours * entry;
    }
    const uint64_t fileSize = kBmpFileHeader + dib.size();
    std::vector<uint8_t> header(kBmpFileHeader, 0);
    header[0] = 'B';
    header[1] = 'M';
    // Both the file size and the pixel offset are capped at the 32-bit maximum.
    StoreU32(header.data() + 2, static_cast<uint32_t>(std::min<uint64_t>(fileSize, UINT32_MAX)));
    StoreU32(header.data() + 10, static_cast<uint32_t>(std::min<uint64_t>(offset, UINT32_MAX)));
    return header;
}

// A WMF file's placeable header: its key, box, units per inch and checksum.
constexpr size_t kPlaceableHeader = 22;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int64_t kEmuPerInch = 914400;
// A PICT file's preamble, which the picture itself does not use.
constexpr size_t kPictPreamble = 512;

int16_t Signed16(const uint8_t* p) {
    return static_cast<int16_t>(LoadU16(p));
}

// The placeable header of a WMF whose box is `bounds` and whose width and height are `emu`.
std::array<uint8_t, kPlaceableHeader> PlaceableHeader(const int32_t (&bounds)[4], const int32_t (&emu)[2]) {
    // The handle at offset 4 and the reserved bytes at 16 stay zero. The bounds are clamped to 16
    // bits.
    std::array<uint8_t, kPlaceableHeader> h{};
    StoreU32(h.data(), kPlaceableKey);
    for (int i = 0; i < 4; ++i)
        StoreU16(h.data() + 6 + 2 * i,
                 static_cast<uint16_t>(std::clamp<int32_t>(bounds[i], INT16_MIN, INT16_MAX)));
    const int64_t width = std::abs(int64_t{bounds[2]} - bounds[0]),
                  height = std::abs(int64_t{bounds[3]} - bounds[1]);
    // Units per inch are derived from the width, or from the height when the width gives none,
    // rounded to nearest; otherwise 1440 is used. For example, a width of 1440 units over 914400
    // EMU gives 1440.
    int64_t perInch = 1440;
    if (width > 0 && emu[0] > 0)
        perInch = (width * kEmuPerInch + emu[0] / 2) / emu[0];
    else if (height > 0 && emu[1] > 0)
        perInch = (height * kEmuPerInch + emu[1] / 2) / emu[1];
    StoreU16(h.data() + 14, static_cast<uint16_t>(std::clamp<int64_t>(perInch, 1, UINT16_MAX)));
    uint16_t checksum = 0;
    // The checksum is the XOR of the ten 16-bit words that come before it.
    for (size_t i = 0; i < 20; i += 2) checksum ^= LoadU16(h.data() + i);
    StoreU16(h.data() + 20, checksum);
    return h;
}

// Leaves out what the blip store keeps elsewhere: a WMF's placeable header (when the header rebuilt from
// the blip's bounds and size is the same) and a PICT's empty preamble.
void TrimMetafile(const BlipKind& kind, StoredBlip& blip) {
    const std::span<const uint8_t> bytes = blip.data;
    if (kind.recordType == escher::kBlipWmf && bytes.size() > kPlaceableHeader &&
        LoadU32(bytes.data()) == kPlaceableKey) {
        const int32_t bounds[4] = {Signed16(bytes.data() + 6), Signed16(bytes.data() + 8),
                                   Signed16(bytes.data() + 10), Signed16(bytes.data() + 12)};
        // A units-per-inch value of zero is treated as 1, so the division below cannot fail.
        const int64_t perInch = std::max<int64_t>(LoadU16(bytes.data() + 14), 1);
        const int32_t emu[2] = {
            static_cast<int32_t>(std::abs(int64_t{bounds[2]} - bounds[0]) * kEmuPerInch / perInch),
            static_cast<int32_t>(std::abs(int64_t{bounds[3]} - bounds[1]) * kEmuPerInch / perInch)};
        // The header is dropped only when rebuilding it from the bounds and units gives the same
        // bytes, so that ReadBse can restore the file exactly. Otherwise the file is kept whole,
        // with the default bounds and size.
        const auto rebuilt = PlaceableHeader(bounds, emu);
        if (!std::equal(rebuilt.begin(), rebuilt.end(), bytes.begin())) return;
        std::copy(std::begin(bounds), std::end(bounds), blip.bounds);
        std::copy(std::begin(emu), std::end(emu), blip.emu);
        // The data stays a view into the picture's bytes; no copy is made.
        blip.data = bytes.subspan(kPlaceableHeader);
    }
    // A PICT preamble is dropped only when all 512 bytes are zero.
    if (kind.recordType == escher::kBlipPict && bytes.size() > kPictPreamble &&
        std::all_of(bytes.begin(), bytes.begin() + kPictPreamble, [](uint8_t b) { return b == 0; }))
        blip.data = bytes.subspan(kPictPreamble);
}

// A metafile blip's data after its identifiers and header: stored or deflated.
std::optional<std::vector<uint8_t>> MetafileBytes(std::span<const uint8_t> header,
                                                  std::span<const uint8_t> data) {
    // The uncompressed size is at offset 0, the saved size at 28, and the compression byte at 32.
    const uint32_t size = LoadU32(header.data());
    const uint32_t saved = LoadU32(header.data() + 28);
    const uint8_t compression = header[32];
    if (saved > data.size()) return std::nullopt;
    // Any bytes beyond the saved size are ignored.
    data = data.first(saved);
    if (compression == kNoCompression) return std::vector<uint8_t>(data.begin(), data.end());
    if (compression != kDeflate || size > kMaxMetafile) return std::nullopt;
    // Deflate cannot expand data more than about 1032 times; a header that claims more is damage.
    if (size / 1032 > data.size()) return std::nullopt;
    std::vector<uint8_t> out(size);
    uLongf outSize = size;
    // The inflated length must match the header exactly.
    if (uncompress(out.data(), &outSize, data.data(), static_cast<uLong>(data.size())) != Z_OK ||
        outSize != size)
        return std::nullopt;
    return out;
}

// The picture of one BSE record's body, when it holds one the kit reads.
std::optional<Picture> ReadBse(std::span<const uint8_t> bse) {
    if (bse.size() < kBseFixed) return std::nullopt;
    // The name length is at byte 33, and the blip follows the name inside the same record.
    const size_t nameBytes = bse[33];
    if (bse.size() - kBseFixed < nameBytes + 8) return std::nullopt;  // the blip is elsewhere, or absent
    const std::span<const uint8_t> blip = bse.subspan(kBseFixed + nameBytes);
    // The instance is the upper 12 bits of the first word.
    const uint16_t instance = LoadU16(blip.data()) >> 4;
    const uint16_t type = LoadU16(blip.data() + 2);
    const uint32_t length = LoadU32(blip.data() + 4);
    if (length > blip.size() - 8) return std::nullopt;
    const std::span<const uint8_t> body = blip.subspan(8, length);
    const BlipKind* kind = KindOfRecord(type);
    if (!kind) return std::nullopt;
    // The odd instance of each pair, and the CMYK JPEG pair, carry a second identifier.
    const size_t ids = (instance & 1) ? 32 : 16;
    std::vector<uint8_t> bytes;
    if (kind->metafile) {
        if (body.size() < ids + kMetafileHeader) return std::nullopt;
        const std::span<const uint8_t> header = body.subspan(ids, kMetafileHeader);
        auto data = MetafileBytes(header, body.subspan(ids + kMetafileHeader));
        if (!data) return std::nullopt;
        bytes = std::move(*data);
        PictureInfo info;
        std::string unused;
        // A WMF stored without its placeable header gets one rebuilt from the metafile header's
        // bounds and size.
        if (kind->recordType == escher::kBlipWmf &&
            (bytes.size() < 4 || LoadU32(bytes.data()) != kPlaceableKey)) {
            const int32_t bounds[4] = {static_cast<int32_t>(LoadU32(header.data() + 4)),
                                       static_cast<int32_t>(LoadU32(header.data() + 8)),
                                       static_cast<int32_t>(LoadU32(header.data() + 12)),
                                       static_cast<int32_t>(LoadU32(header.data() + 16))};
            const int32_t emu[2] = {static_cast<int32_t>(LoadU32(header.data() + 20)),
                                    static_cast<int32_t>(LoadU32(header.data() + 24))};
            const auto placeable = PlaceableHeader(bounds, emu);
            bytes.insert(bytes.begin(), placeable.begin(), placeable.end());
        } else if (kind->recordType == escher::kBlipPict && !DetectPicture(bytes, &info, &unused)) {
            bytes.insert(bytes.begin(), kPictPreamble, 0);
        }
    } else {
        if (body.size() < ids + 1) return std::nullopt;
        const std::span<const uint8_t> data = body.subspan(ids + 1);
        // A DIB gets a BMP file header rebuilt in front of its data.
        if (kind->recordType == escher::kBlipDib) {
            bytes = BmpFileHeader(data);
            bytes.reserve(bytes.size() + data.size());
        }
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    Picture picture;
    std::string why;
    // Bytes of a format the blip store cannot hold (a GIF in a PNG blip) are dropped: the workbook
    // could not be saved again.
    if (!DetectPicture(bytes, &picture.info, &why) || !KindOfType(picture.info.format.type))
        return std::nullopt;
    picture.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return picture;
}

}  // namespace

// Blips are built in the same order as the book's pictures, so a placement's pictureId indexes the
// result directly. Pictures that are only links, and formats outside kKinds, raise XlsError.
std::vector<StoredBlip> BuildBlipStore(const Book& book) {
    std::vector<StoredBlip> blips;
    const std::vector<Picture>& pictures = book.pictures().all();
    blips.reserve(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = pictures[i];
        const std::string which = "picture " + std::to_string(i);
        if (!picture.embedded())
            throw XlsError(which +
                           " is only a link to a file; an XLS file can hold a picture's bytes but not a link "
                           "alone (add the picture with its bytes, or save as XLSX)");
        const BlipKind* kind = KindOfType(picture.info.format.type);
        if (!kind)
            throw XlsError(which + " is a " +
                           (picture.info.format.type == kGifPictureType
                                ? std::string("GIF")
                                : std::string("picture of a format")) +
                           " that an XLS file cannot hold (PNG, JPEG, BMP, TIFF, EMF, WMF and PICT can be "
                           "stored; save as XLSX to keep it)");
        StoredBlip blip;
        blip.recordType = kind->recordType;
        blip.instance = kind->instance;
        blip.blipType = kind->blipType;
        blip.metafile = kind->metafile;
        blip.data = std::span<const uint8_t>(*picture.bytes);
        // The BMP file header is removed here; BmpFileHeader rebuilds it on reading.
        if (kind->recordType == escher::kBlipDib) {
            if (blip.data.size() < kBmpFileHeader) throw XlsError(which + " is a truncated bitmap");
            blip.data = blip.data.subspan(kBmpFileHeader);
        }
        blip.size = picture.info.size;
        // The bounds run from 0,0 to the size in pixels, and the size in EMU is pixels times 9525,
        // capped at the 32-bit maximum. For example, 100 by 50 pixels gives 952500 by 476250.
        blip.bounds[2] = blip.size.width;
        blip.bounds[3] = blip.size.height;
        blip.emu[0] =
            static_cast<int32_t>(std::min<int64_t>(int64_t{blip.size.width} * kEmuPerPixel, INT32_MAX));
        blip.emu[1] =
            static_cast<int32_t>(std::min<int64_t>(int64_t{blip.size.height} * kEmuPerPixel, INT32_MAX));
        // Trimming may replace the bounds and EMU size with those from a WMF's own header.
        if (kind->metafile) TrimMetafile(*kind, blip);
        // The limit leaves room under the 32-bit lengths for the headers added around the data.
        if (blip.data.size() > UINT32_MAX - 256) throw XlsError(which + " is too large for an XLS file");
        // The digest is taken over the stored bytes after trimming and before deflation.
        blip.uid = PictureDigest(blip.data);
        if (blip.metafile) blip.deflated = Deflate(blip.data);
        blips.push_back(std::move(blip));
    }
    for (const auto& sheet : book.sheets()) {
        for (const PicturePlacement& placed : sheet->content().pictures) {
            // Placements are counted across every sheet; ids out of range are not counted.
            if (placed.pictureId >= 0 && static_cast<size_t>(placed.pictureId) < blips.size())
                ++blips[static_cast<size_t>(placed.pictureId)].references;
        }
    }
    return blips;
}

uint32_t BlipStoreSize(const std::vector<StoredBlip>& blips) {
    // With no pictures, the store is empty and has length 0. Otherwise it is an 8-byte container
    // header plus each BSE, and anything beyond 32 bits raises XlsError.
    if (blips.empty()) return 0;
    uint64_t size = 8;
    for (const StoredBlip& blip : blips) size += BseSize(blip);
    if (size > UINT32_MAX) throw XlsError("the workbook's pictures are too large for an XLS file");
    return static_cast<uint32_t>(size);
}

void WriteBlipStore(const std::vector<StoredBlip>& blips, ContinuedRecord& out) {
    if (blips.empty()) return;
    auto header = [&](uint16_t versionAndInstance, uint16_t type, uint32_t length) {
        out.U16(versionAndInstance);
        out.U16(type);
        out.U32(length);
    };
    // The container's version is 0xF and its instance is the number of BSE records.
    header(static_cast<uint16_t>((blips.size() << 4) | 0xF), escher::kBStoreContainer,
           BlipStoreSize(blips) - 8);
    for (const StoredBlip& blip : blips) {
        // The BSE's version is 2 and its instance is the blip type.
        header(static_cast<uint16_t>((blip.blipType << 4) | 0x2), escher::kBse, BseSize(blip) - 8);
        out.U8(blip.blipType);  // for Windows
        out.U8(blip.blipType);  // for the Mac
        out.Bytes(blip.uid);
        out.U16(0x00FF);  // tag
        // The size of the blip record, including its own 8-byte header.
        out.U32(8 + BlipBodySize(blip));
        out.U32(blip.references);
        out.U32(0);  // no delay stream: the blip follows
        out.U32(0);  // unused, no name, unused
        // The blip record's instance comes from kKinds.
        header(static_cast<uint16_t>(blip.instance << 4), blip.recordType, BlipBodySize(blip));
        out.Bytes(blip.uid);
        if (blip.metafile) {
            // These fields land at the offsets MetafileBytes reads: size at 0, bounds at 4, size
            // in EMU at 20, saved size at 28 and compression at 32.
            out.U32(static_cast<uint32_t>(blip.data.size()));
            for (int32_t v : blip.bounds) out.U32(static_cast<uint32_t>(v));
            for (int32_t v : blip.emu) out.U32(static_cast<uint32_t>(v));
            out.U32(static_cast<uint32_t>(blip.deflated.size()));
            out.U8(kDeflate);
            out.U8(0xFE);  // no filter
        } else {
            out.U8(0xFF);  // tag
        }
        out.Bytes(Stored(blip));
    }
}

std::vector<std::optional<Picture>> ReadBlipStore(std::span<const uint8_t> drawingGroup) {
    std::vector<std::optional<Picture>> pictures;
    // Every BSE at depth 2 adds a slot, empty when unreadable, so each slot stays at its 1-based
    // blip index minus one.
    escher::WalkRecords(drawingGroup, [&](const EscherRecord& record) {
        if (record.type == escher::kBse && record.depth == 2) pictures.push_back(ReadBse(record.body));
    });
    return pictures;
}

FilePictures::FilePictures(std::span<const uint8_t> drawingGroup) : blips_(ReadBlipStore(drawingGroup)) {
    int32_t next = 0;
    // Read pictures are numbered from 0, and empty slots get -1. For example, slots [picture,
    // empty, picture] give [0, -1, 1].
    for (const auto& blip : blips_) bookIds_.push_back(blip ? next++ : -1);
}

int32_t FilePictures::BookId(uint32_t index) const {
    // Indices are 1-based; 0, or anything past the last slot, gives -1.
    return index >= 1 && index <= bookIds_.size() ? bookIds_[index - 1] : -1;
}

void FilePictures::SetLink(uint32_t index, std::u16string path) {
    // The call is ignored for an empty path or an unread blip; the first path set is the one that
    // is kept.
    if (BookId(index) < 0 || path.empty()) return;
    std::optional<Picture>& picture = blips_[index - 1];
    if (picture->linkPath.empty()) picture->linkPath = std::move(path);
}

// Moves the pictures in slot order, then clears both lists, so a later BookId returns -1 and a
// second call adds nothing.
void FilePictures::AddTo(BookPictures& pictures) {
    for (auto& blip : blips_)
        if (blip) pictures.Append(std::move(*blip));
    blips_.clear();
    bookIds_.clear();
}

}  // namespace kit::xls
