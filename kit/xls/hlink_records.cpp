#include "xls/hlink_records.h"

#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "xls/byte_reader.h"
#include "xls/byte_writer.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

using Guid = std::array<uint8_t, 16>;

// The class ids of the hyperlink object, the URL moniker and the file moniker, in stored byte order.
constexpr Guid kStdLink = {0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                           0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr Guid kUrlMoniker = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                              0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr Guid kFileMoniker = {0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Flags of the hyperlink object.
constexpr uint32_t kHasMoniker = 0x01;
constexpr uint32_t kIsAbsolute = 0x02;
constexpr uint32_t kHasLocation = 0x08;
constexpr uint32_t kHasDisplayName = 0x10;
constexpr uint32_t kHasFrameName = 0x80;
constexpr uint32_t kMonikerSavedAsString = 0x100;

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// A target a URL moniker carries: anything with a scheme ("http://", "mailto:", ...). Plain paths,
// including "C:\..." with its one-letter drive, go in a file moniker.
bool IsUrl(std::u16string_view target) {
    const size_t colon = target.find(u':');
    if (colon == std::u16string_view::npos || colon < 2) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char16_t c = target[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.');
        if (!letter && !other) return false;
    }
    return true;
}

bool IsAbsolutePath(std::u16string_view path) {
    return StartsWith(path, u"\\\\") || StartsWith(path, u"/") || (path.size() >= 2 && path[1] == u':');
}

void Guid16(ByteWriter& out, const Guid& guid) {
    out.Bytes(guid);
}

// A string of the hyperlink object: its length in characters with the terminating zero, then the
// characters as UTF-16 and the zero.
void LinkString(ByteWriter& out, std::u16string_view text) {
    out.U32(static_cast<uint32_t>(text.size() + 1));
    for (char16_t c : text) out.U16(c);
    out.U16(0);
}

void UrlMoniker(ByteWriter& out, std::u16string_view url) {
    Guid16(out, kUrlMoniker);
    out.U32(static_cast<uint32_t>(2 * (url.size() + 1)));
    for (char16_t c : url) out.U16(c);
    out.U16(0);
}

void FileMoniker(ByteWriter& out, std::u16string_view path) {
    Guid16(out, kFileMoniker);
    out.U16(0);  // parent folders to climb: a relative path keeps its "..\\" parts itself
    // The 8-bit path, with "?" for the characters that do not fit; the full path follows as UTF-16.
    out.U32(static_cast<uint32_t>(path.size() + 1));
    for (char16_t c : path) out.U8(c < 0x100 ? static_cast<uint8_t>(c) : '?');
    out.U8(0);
    out.U16(0xFFFF);  // end of the server part: none
    out.U16(0xDEAD);  // version
    out.Zeros(20);
    out.U32(static_cast<uint32_t>(4 + 2 + 2 * path.size()));
    out.U32(static_cast<uint32_t>(2 * path.size()));
    out.U16(3);  // key value
    for (char16_t c : path) out.U16(c);
}

void Range(ByteWriter& out, const CellRange& range) {
    out.U16(static_cast<uint16_t>(range.rowFirst));
    out.U16(static_cast<uint16_t>(range.rowLast));
    out.U16(static_cast<uint16_t>(range.colFirst));
    out.U16(static_cast<uint16_t>(range.colLast));
}

std::vector<uint8_t> HLinkData(const Hyperlink& link) {
    std::vector<uint8_t> data;
    ByteWriter out(data);
    Range(out, link.range);
    Guid16(out, kStdLink);
    out.U32(2);  // stream version
    std::u16string_view target = link.target;
    if (link.IsInternal()) {
        out.U32(kHasLocation);
        LinkString(out, link.Location());
        return data;
    }
    if (IsUrl(target)) {
        out.U32(kHasMoniker | kIsAbsolute);
        UrlMoniker(out, target);
    } else {
        out.U32(kHasMoniker | (IsAbsolutePath(target) ? kIsAbsolute : 0));
        FileMoniker(out, target);
    }
    return data;
}

std::vector<uint8_t> TooltipData(const Hyperlink& link) {
    std::vector<uint8_t> data;
    ByteWriter out(data);
    out.U16(rec::kHLinkTooltip);  // the record type again, then the link's range
    Range(out, link.range);
    for (char16_t c : link.tooltip) out.U16(c);
    out.U16(0);
    return data;
}

// The record's data with the data of its CONTINUE records after it.
std::vector<uint8_t> WholeData(const Record& record) {
    std::vector<uint8_t> data(record.data.begin(), record.data.end());
    for (std::span<const uint8_t> part : record.continues) data.insert(data.end(), part.begin(), part.end());
    return data;
}

// Reads the fields of one HLINK record, each checked against the record's end.
class LinkCursor {
  public:
    explicit LinkCursor(std::span<const uint8_t> data) : data_(data) {}

    const uint8_t* Take(size_t count) {
        if (count > data_.size() - at_) ThrowDamaged("an HLINK record is truncated");
        const uint8_t* p = data_.data() + at_;
        at_ += count;
        return p;
    }
    uint16_t U16() { return LoadU16(Take(2)); }
    uint32_t U32() { return LoadU32(Take(4)); }
    bool TakeGuid(const Guid& guid) {
        if (data_.size() - at_ < 16 || std::memcmp(data_.data() + at_, guid.data(), 16) != 0) return false;
        at_ += 16;
        return true;
    }
    // `count` UTF-16 units, up to the first zero.
    std::u16string Chars(size_t count) {
        if (count > (data_.size() - at_) / 2) ThrowDamaged("an HLINK record is truncated");
        std::u16string text;
        for (size_t i = 0; i < count; ++i) text.push_back(static_cast<char16_t>(U16()));
        return text.substr(0, text.find(u'\0'));  // a URL's own length may cover data after its end
    }
    std::u16string LinkString() { return Chars(U32()); }

  private:
    std::span<const uint8_t> data_;
    size_t at_ = 0;
};

CellRange ReadRange(LinkCursor& in) {
    CellRange range;
    range.rowFirst = in.U16();
    range.rowLast = in.U16();
    range.colFirst = in.U16();
    range.colLast = in.U16();
    if (range.rowFirst > range.rowLast || range.colFirst > range.colLast)
        ThrowDamaged("a hyperlink's cell range is reversed");
    return range;
}

std::u16string ReadFileMoniker(LinkCursor& in) {
    const uint16_t upLevels = in.U16();
    const uint32_t ansiLength = in.U32();
    const uint8_t* ansi = in.Take(ansiLength);
    std::u16string path;
    for (uint32_t i = 0; i < ansiLength && ansi[i] != 0; ++i) path.push_back(ansi[i]);
    in.Take(24);  // server part end, version and reserved fields
    if (in.U32() != 0) {
        const uint32_t bytes = in.U32();
        in.U16();  // key value
        path = in.Chars(bytes / 2);
    }
    std::u16string prefix;
    for (uint16_t i = 0; i < upLevels; ++i) prefix += u"..\\";
    return prefix + path;
}

// The target a hyperlink object names, in the model's form.
std::u16string ReadTarget(LinkCursor& in) {
    in.U32();  // stream version
    const uint32_t flags = in.U32();
    if (flags & kHasDisplayName) in.LinkString();
    if (flags & kHasFrameName) in.LinkString();
    std::u16string target;
    if (flags & kHasMoniker) {
        if (flags & kMonikerSavedAsString) {
            target = in.LinkString();
        } else if (in.TakeGuid(kUrlMoniker)) {
            const uint32_t bytes = in.U32();
            target = in.Chars(bytes / 2);
        } else if (in.TakeGuid(kFileMoniker)) {
            target = ReadFileMoniker(in);
        } else {
            // A moniker of another kind (a composite or an item moniker): its length is not stored, so
            // the location after it cannot be found either.
            return {};
        }
    }
    if (flags & kHasLocation) {
        const std::u16string location = in.LinkString();
        target += u'#';
        target += location;
    }
    return target;
}

}  // namespace

void WriteHyperlinks(const Hyperlinks& links, RecordWriter& out) {
    for (const Hyperlink& link : links.all()) {
        out.Write(rec::kHLink, HLinkData(link));
        if (!link.tooltip.empty()) out.Write(rec::kHLinkTooltip, TooltipData(link));
    }
}

bool HyperlinkReader::OnRecord(const Record& record) {
    if (record.type == rec::kHLinkTooltip) {
        const std::vector<uint8_t> data = WholeData(record);
        LinkCursor in(data);
        in.Take(2);  // the record type again
        const CellRange range = ReadRange(in);
        if (lastWasLink_ && links_.size() > 0 && links_.all().back().range == range) {
            Hyperlink link = links_.all().back();
            link.tooltip = in.Chars((data.size() - 10) / 2);
            links_.Erase(links_.size() - 1);
            links_.Add(std::move(link));
        }
        lastWasLink_ = false;
        return true;
    }
    if (record.type != rec::kHLink) {
        lastWasLink_ = false;
        return false;
    }
    const std::vector<uint8_t> data = WholeData(record);
    LinkCursor in(data);
    const CellRange range = ReadRange(in);
    if (!in.TakeGuid(kStdLink)) ThrowDamaged("an HLINK record holds no hyperlink object");
    std::u16string target = ReadTarget(in);
    lastWasLink_ = false;
    if (target.empty() || target.size() > kMaxHyperlinkLength) return true;
    links_.Add({range, std::move(target), {}});
    lastWasLink_ = true;
    return true;
}

}  // namespace kit::xls
