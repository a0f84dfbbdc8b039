// The ZIP reader on archives composed field by field here: damaged end records and directories, entries
// whose sizes, checksum, method or flags do not hold, and the forms other writers use (stored entries,
// data descriptors, ZIP64 records, archive comments, old code page names, names differing by case).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xlsx/package_error.h"
#include "xlsx/zip_archive.h"

namespace kit::xlsx {
namespace {

// kDescriptorFlag makes Compose write zeros for the local header's CRC and sizes, and put the real
// values in a descriptor after the data; kUtf8Flag is set on every entry unless a test clears it.
constexpr uint16_t kUtf8Flag = 0x0800;
constexpr uint16_t kDescriptorFlag = 0x0008;

// An entry as it will lie in the archive: `stored` is its data after compression.
struct CraftedEntry {
    // The name is written raw into both headers, so non-UTF-8 bytes go through unchanged.
    std::string name;
    std::string stored;
    uint16_t method = 0;
    uint16_t flags = kUtf8Flag;
    // crc and size describe the data before compression, and compressedSize the bytes of stored;
    // tests set them apart from the data to damage an entry.
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
};

uint32_t Crc(const std::string& data) {
    // zlib's crc32 started from 0 gives the CRC of the whole text, the value the headers carry.
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Raw deflate through zlib, a compressor independent of the reader's inflater.
std::string Deflated(const std::string& data) {
    z_stream stream{};
    // Level 9 with window bits -15 gives raw deflate without a zlib header or trailer; EXPECT
    // rather than ASSERT because gtest's ASSERT macros only work in functions returning void.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound sizes the buffer so that a single Z_FINISH call can finish the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

CraftedEntry StoredEntry(const std::string& name, const std::string& data) {
    // Method 0 keeps the data as it is, so both sizes equal its length.
    return {name, data, 0, kUtf8Flag, Crc(data), data.size(), data.size()};
}

CraftedEntry DeflatedEntry(const std::string& name, const std::string& data) {
    const std::string stored = Deflated(data);
    // Method 8, with the length of the deflated text as compressed size and the original length as
    // size.
    return {name, stored, 8, kUtf8Flag, Crc(data), stored.size(), data.size()};
}

void Put16(std::vector<uint8_t>& out, uint64_t value) {
    // Little-endian, low byte first; only the low 16 bits of value are written, so callers pass
    // values that fit.
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint64_t value) {
    // Two 16-bit halves, low half first; Put64 is built from two Put32 calls the same way.
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}
void Put64(std::vector<uint8_t>& out, uint64_t value) {
    Put32(out, value & 0xFFFFFFFF);
    Put32(out, value >> 32);
}
void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

struct ArchiveForm {
    bool zip64 = false;   // ZIP64 extra fields in the directory and the ZIP64 end records
    std::string comment;  // the archive comment after the end record
};

// Where the fields of a composed archive lie, for cases that damage one of them.
struct Layout {
    // Byte offsets into the composed archive of each local header and each central header, in
    // entry order.
    std::vector<size_t> localHeaders;
    std::vector<size_t> centralHeaders;
    size_t end = 0;  // the end of central directory record
};

// Local headers carry the sizes and CRC unless the entry has a data descriptor, which then follows the
// data; the central directory always carries them, in ZIP64 extra fields when `form.zip64`.
std::vector<uint8_t> Compose(const std::vector<CraftedEntry>& entries, const ArchiveForm& form = {},
                             Layout* layout = nullptr) {
    Layout where;
    std::vector<uint8_t> out;
    std::vector<uint64_t> offsets;
    for (const CraftedEntry& e : entries) {
        const bool descriptor = (e.flags & kDescriptorFlag) != 0;
        // offsets and localHeaders record the same positions; offsets feed the central directory
        // below.
        offsets.push_back(out.size());
        where.localHeaders.push_back(out.size());
        // Local header: 30 fixed bytes with the name length at byte 26 and no extra field, then
        // the name and the stored data. So an entry's data starts 30 plus the name length bytes
        // after its header.
        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, e.flags);
        Put16(out, e.method);
        Put16(out, 0);
        Put16(out, 0x21);
        // With a descriptor these three fields are zero, and the real values follow the data.
        Put32(out, descriptor ? 0 : e.crc);
        Put32(out, descriptor ? 0 : e.compressedSize);
        Put32(out, descriptor ? 0 : e.size);
        Put16(out, e.name.size());
        Put16(out, 0);
        PutText(out, e.name);
        PutText(out, e.stored);
        if (descriptor) {
            // The descriptor repeats the CRC and both sizes, each in 32 bits, after its signature.
            Put32(out, 0x08074b50);
            Put32(out, e.crc);
            Put32(out, e.compressedSize);
            Put32(out, e.size);
        }
    }
    // The central directory starts right after the last entry's data or descriptor.
    const uint64_t directoryOffset = out.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const CraftedEntry& e = entries[i];
        where.centralHeaders.push_back(out.size());
        // Central header: 46 fixed bytes, then the name, then the extra field in ZIP64 form; the
        // name length sits at byte 28 and the local header offset at byte 42.
        Put32(out, 0x02014b50);
        Put16(out, form.zip64 ? 45 : 20);
        Put16(out, form.zip64 ? 45 : 20);
        Put16(out, e.flags);
        Put16(out, e.method);
        Put16(out, 0);
        Put16(out, 0x21);
        Put32(out, e.crc);
        // In ZIP64 form the 32-bit sizes and offset hold all ones, and the real values go to the
        // extra field below.
        Put32(out, form.zip64 ? 0xFFFFFFFF : e.compressedSize);
        Put32(out, form.zip64 ? 0xFFFFFFFF : e.size);
        Put16(out, e.name.size());
        // 4 bytes for the extra field's id and length, plus 24 bytes for three 64-bit values.
        Put16(out, form.zip64 ? 4 + 24 : 0);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, 0);
        Put32(out, form.zip64 ? 0xFFFFFFFF : offsets[i]);
        PutText(out, e.name);
        if (form.zip64) {
            // Extra field id 1 holds size, compressed size and offset, in that order, each in 64
            // bits.
            Put16(out, 0x0001);
            Put16(out, 24);
            Put64(out, e.size);
            Put64(out, e.compressedSize);
            Put64(out, offsets[i]);
        }
    }
    // For TwoEntries this is two headers of 46 + 5 bytes, 102 bytes in all.
    const uint64_t directorySize = out.size() - directoryOffset;
    if (form.zip64) {
        // The ZIP64 end record comes first, then a 20-byte locator that points back to it; the
        // classic end record follows.
        const uint64_t record = out.size();
        Put32(out, 0x06064b50);
        // 44 is the record's length after its first 12 bytes: 2 + 2 + 4 + 4 + 8 + 8 + 8 + 8.
        Put64(out, 44);
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        Put64(out, entries.size());
        Put64(out, entries.size());
        Put64(out, directorySize);
        Put64(out, directoryOffset);
        // The locator holds its signature, disk 0, the record's offset at its byte 8, and a count
        // of 1 disk; it ends right where the end record begins, which is why tests find it at end
        // - 20.
        Put32(out, 0x07064b50);
        Put32(out, 0);
        Put64(out, record);
        Put32(out, 1);
    }
    where.end = out.size();
    // End record: 22 bytes before the comment, with the disk number at byte 4, the entry counts at
    // 8 and 10, the directory size at 12, the directory offset at 16 and the comment length at 20.
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    // In ZIP64 form these fields hold all ones, so the values sit only in the ZIP64 record.
    Put16(out, form.zip64 ? 0xFFFF : entries.size());
    Put16(out, form.zip64 ? 0xFFFF : entries.size());
    Put32(out, form.zip64 ? 0xFFFFFFFF : directorySize);
    Put32(out, form.zip64 ? 0xFFFFFFFF : directoryOffset);
    Put16(out, form.comment.size());
    PutText(out, form.comment);
    // Layout is filled only after composing, and only when asked for.
    if (layout) *layout = where;
    return out;
}

void Patch16(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
    // Overwrites in place, low byte first; at and at + 1 must lie inside bytes.
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
void Patch32(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
    Patch16(bytes, at, value & 0xFFFF);
    Patch16(bytes, at + 2, (value >> 16) & 0xFFFF);
}

std::string Message(const std::function<void()>& action) {
    // Only PackageError is caught, so any other exception still fails the test; when nothing is
    // thrown the result is the text no error.
    try {
        action();
    } catch (const PackageError& e) {
        return e.what();
    }
    return "no error";
}

// A text that compresses well, like the markup of a sheet.
std::string Markup(int rows) {
    std::string text;
    // Row r holds the value 3r; for example, row 2 is <row r="2"><c><v>6</v></c></row>.
    for (int r = 1; r <= rows; ++r)
        text += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r * 3) + "</v></c></row>";
    return text;
}

// Built once, and compared with what the reader returns for a.xml.
const std::string kSheet = Markup(400);

// Two entries: a deflated a.xml and a stored b.xml.
std::vector<CraftedEntry> TwoEntries() {
    // a.xml comes first, so entries[0] in WithEntry and centralHeaders[0] in WithBytes are a.xml.
    return {DeflatedEntry("a.xml", kSheet), StoredEntry("b.xml", "<b/>")};
}

struct DamagedArchive {
    // The label shown through SCOPED_TRACE.
    const char* what;
    // Composes the archive and damages it.
    std::function<std::vector<uint8_t>()> make;
    // The entry read after opening, or none when the open itself must fail.
    std::optional<std::string> read;
    // The exact PackageError text expected.
    std::string message;
};

// Composes TwoEntries() with a change to one entry before composing.
std::function<std::vector<uint8_t>()> WithEntry(std::function<void(CraftedEntry&)> change) {
    // The change runs only when make() is called, on a fresh copy, so cases share no state; CRC
    // and sizes are not recomputed, which is how a change damages the entry.
    return [change] {
        std::vector<CraftedEntry> entries = TwoEntries();
        change(entries[0]);
        return Compose(entries);
    };
}

// Composes TwoEntries() and changes bytes of the result.
std::function<std::vector<uint8_t>()> WithBytes(
    std::function<void(std::vector<uint8_t>&, const Layout&)> change, ArchiveForm form = {}) {
    // form is captured by value and used on every call.
    return [change, form] {
        Layout layout;
        std::vector<uint8_t> bytes = Compose(TwoEntries(), form, &layout);
        change(bytes, layout);
        return bytes;
    };
}

const std::string kNotPackage = "file is not an XLSX package: ";

std::vector<DamagedArchive> DamagedArchives() {
    // Cutting 5 bytes leaves the end record short of its 22. A comment length of 10 claims bytes
    // past the archive's end. A directory offset of size + 100, or a directory size of 4000
    // against the real 102 bytes, puts the directory outside the archive. A disk number of 1 marks
    // the archive as split.
    return {
        {"end record cut short",
         WithBytes([](std::vector<uint8_t>& b, const Layout&) { b.resize(b.size() - 5); }), std::nullopt,
         kNotPackage + "not a ZIP archive"},
        {"end record's comment runs past the end",
         WithBytes([](std::vector<uint8_t>& b, const Layout& l) { Patch16(b, l.end + 20, 10); }),
         std::nullopt, kNotPackage + "not a ZIP archive"},
        {"central directory starting past the end",
         WithBytes([](std::vector<uint8_t>& b, const Layout& l) { Patch32(b, l.end + 16, b.size() + 100); }),
         std::nullopt, kNotPackage + "damaged ZIP archive (the central directory lies outside the archive)"},
        {"central directory running into the end record",
         WithBytes([](std::vector<uint8_t>& b, const Layout& l) { Patch32(b, l.end + 12, 4000); }),
         std::nullopt, kNotPackage + "damaged ZIP archive (the central directory lies outside the archive)"},
        {"more entries declared than the directory's bytes can hold",
         WithBytes([](std::vector<uint8_t>& b, const Layout& l) {
             // 60000 entries need at least 60000 * 46 bytes of headers, far more than the 102
             // bytes the directory has.
             Patch16(b, l.end + 8, 60000);
             Patch16(b, l.end + 10, 60000);
         }),
         std::nullopt,
         kNotPackage + "damaged ZIP archive (the central directory holds fewer entries than it declares)"},
        {"one entry more declared than the directory holds",
         [] {
             // Long names leave room in the directory's byte count for a third header that is not there.
             Layout layout;
             // Headers of 46 + 60 and 46 + 5 bytes make 157 bytes, which by count leaves room for
             // a third 46-byte header, so the reader reaches entry 3 before finding it missing.
             std::vector<uint8_t> b =
                 Compose({StoredEntry(std::string(60, 'n'), "x"), StoredEntry("b.xml", "y")}, {}, &layout);
             // Both count fields are patched so that they agree with each other.
             Patch16(b, layout.end + 8, 3);
             Patch16(b, layout.end + 10, 3);
             return b;
         },
         std::nullopt, kNotPackage + "damaged ZIP archive (entry 3 of the central directory is missing)"},
        {"directory entry whose name runs past the directory",
         WithBytes(
             [](std::vector<uint8_t>& b, const Layout& l) { Patch16(b, l.centralHeaders[1] + 28, 500); }),
         std::nullopt,
         kNotPackage + "damaged ZIP archive (entry 2 of the central directory runs past its end)"},
        {"directory entry with a bad signature",
         WithBytes([](std::vector<uint8_t>& b, const Layout& l) { b[l.centralHeaders[1]] = 'X'; }),
         std::nullopt, kNotPackage + "damaged ZIP archive (entry 2 of the central directory is missing)"},
        {"archive split over disks",
         WithBytes([](std::vector<uint8_t>& b, const Layout& l) { Patch16(b, l.end + 4, 1); }), std::nullopt,
         kNotPackage + "the ZIP archive is split over several files"},
        {"ZIP64 locator pointing nowhere",
         WithBytes([](std::vector<uint8_t>& b, const Layout& l) { Patch32(b, l.end - 20 + 8, 3); },
                   ArchiveForm{true, ""}),
         std::nullopt, kNotPackage + "damaged ZIP archive (the ZIP64 end record is missing)"},
        {"local header offset past the end", WithBytes([](std::vector<uint8_t>& b, const Layout& l) {
             // Byte 42 of a central header is the local header offset; here it points at the
             // archive's end. The next case points it at byte 40, inside a.xml's compressed data,
             // which starts at 35, after the 30-byte local header and the 5-byte name.
             Patch32(b, l.centralHeaders[0] + 42, b.size());
         }),
         "a.xml", kNotPackage + "part a.xml is damaged (its local header is missing)"},
        {"local header offset inside another entry's data",
         WithBytes(
             [](std::vector<uint8_t>& b, const Layout& l) { Patch32(b, l.centralHeaders[0] + 42, 40); }),
         "a.xml", kNotPackage + "part a.xml is damaged (its local header is missing)"},
        {"local name length pushing the data past the end",
         WithBytes(
             [](std::vector<uint8_t>& b, const Layout& l) { Patch16(b, l.localHeaders[1] + 26, 0xFFFF); }),
         "b.xml", kNotPackage + "part b.xml is damaged (its data runs past the end of the archive)"},
        {"compressed size past the end", WithEntry([](CraftedEntry& e) { e.compressedSize = 1u << 30; }),
         "a.xml", kNotPackage + "part a.xml is damaged (its data runs past the end of the archive)"},
        {"stated size one smaller than the inflated data", WithEntry([](CraftedEntry& e) { --e.size; }),
         "a.xml", kNotPackage + "part a.xml is damaged (its size does not match its compressed data)"},
        {"stated size one larger than the inflated data", WithEntry([](CraftedEntry& e) { ++e.size; }),
         "a.xml", kNotPackage + "part a.xml is damaged (its size does not match its compressed data)"},
        {"stated size far beyond what the compressed data can give",
         WithEntry([](CraftedEntry& e) { e.size = 400u << 20; }), "a.xml",
         kNotPackage + "part a.xml is damaged (its size does not match its compressed data)"},
        {"checksum that does not match", WithEntry([](CraftedEntry& e) { e.crc ^= 1; }), "a.xml",
         kNotPackage + "part a.xml is damaged (its checksum does not match)"},
        {"compressed data that is no deflate stream",
         WithEntry([](CraftedEntry& e) { e.stored[0] = '\xff'; }), "a.xml",
         kNotPackage + "part a.xml is damaged (its compressed data is invalid)"},
        {"stored entry whose two sizes differ", WithEntry([](CraftedEntry& e) {
             // abc is stored as 3 bytes while size claims 2.
             e = StoredEntry("a.xml", "abc");
             e.size = 2;
         }),
         "a.xml", kNotPackage + "part a.xml is damaged (its sizes differ)"},
        {"stored entry with a wrong checksum", WithEntry([](CraftedEntry& e) {
             // A small stored entry whose crc 0 is not the CRC of abc.
             e = StoredEntry("a.xml", "abc");
             e.crc = 0;
         }),
         "a.xml", kNotPackage + "part a.xml is damaged (its checksum does not match)"},
        {"unsupported compression method", WithEntry([](CraftedEntry& e) { e.method = 12; }), "a.xml",
         kNotPackage + "part a.xml uses compression method 12, which is not supported"},
        {"encrypted entry", WithEntry([](CraftedEntry& e) { e.flags |= 0x0001; }), "a.xml",
         kNotPackage + "part a.xml is encrypted"},
    };
}

TEST(ZipCrafted, DamagedArchivesAreRefused) {
    // Each case composes its own bytes, so one damaged archive does not carry over into the next.
    for (const DamagedArchive& c : DamagedArchives()) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = c.make();
        if (!c.read) {
            // For these cases the constructor alone must throw.
            EXPECT_EQ(Message([&] { ZipReader reader(bytes); }), c.message);
            continue;
        }
        // optional lets the reader be built inside the lambda and used after it.
        std::optional<ZipReader> reader;
        // ASSERT, so a failed open stops the case before reader is dereferenced.
        ASSERT_EQ(Message([&] { reader.emplace(bytes); }), "no error");
        EXPECT_EQ(Message([&] { reader->Read(*c.read); }), c.message);
        // The other entry of the archive still reads.
        const bool readA = *c.read == "a.xml";
        // A damaged entry must not spoil the other: after a failed a.xml read b.xml still reads,
        // and the other way round.
        EXPECT_EQ(reader->Read(readA ? "b.xml" : "a.xml"), readA ? "<b/>" : kSheet);
    }
}

TEST(ZipCrafted, TheFormsOtherWritersUseRead) {
    const std::string big = Markup(3000);
    CraftedEntry described = DeflatedEntry("xl/described.xml", big);
    described.flags |= kDescriptorFlag;
    // The length 7 keeps the NUL bytes; the data holds PK\3\4, the same bytes as the local header
    // signature Compose writes in little-endian order, placed inside stored data with a
    // descriptor.
    CraftedEntry storedDescribed = StoredEntry("stored-described.bin", std::string("\0\1\2PK\3\4", 7));
    storedDescribed.flags |= kDescriptorFlag;
    // The list mixes both methods, empty data under both methods, and descriptors on both a
    // deflated and a stored entry.
    const std::vector<CraftedEntry> entries = {DeflatedEntry("[Content_Types].xml", "<Types/>"),
                                               StoredEntry("xl/stored.xml", kSheet),
                                               DeflatedEntry("empty.xml", ""),
                                               StoredEntry("empty-stored", ""),
                                               described,
                                               storedDescribed};
    const std::vector<std::string> expected = {"<Types/>", kSheet, "",
                                               "",         big,    std::string("\0\1\2PK\3\4", 7)};

    struct Form {
        const char* what;
        ArchiveForm form;
    };
    // A comment that holds an end record signature of its own, which must not be taken for the real one.
    const std::string trickyComment = std::string("made by hand PK\5\6") + std::string(30, '.');
    for (const Form& f : {Form{"plain", {}}, Form{"ZIP64 records and extra fields", {true, ""}},
                          Form{"archive comment", {false, trickyComment}},
                          Form{"ZIP64 with a comment", {true, std::string(65535, 'c')}}}) {
        SCOPED_TRACE(f.what);
        const std::vector<uint8_t> bytes = Compose(entries, f.form);
        ZipReader reader(bytes);
        std::vector<std::string> names;
        for (const CraftedEntry& e : entries) names.push_back(e.name);
        // Names come back in directory order.
        EXPECT_EQ(reader.Names(), names);
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(reader.Read(entries[i].name), expected[i]) << entries[i].name;
    }
}

TEST(ZipCrafted, AnArchiveWithoutEntriesOpens) {
    const std::vector<uint8_t> bytes = Compose({});
    // 22 bytes: only the end record, with no directory and no comment.
    ASSERT_EQ(bytes.size(), 22u);
    ZipReader reader(bytes);
    EXPECT_TRUE(reader.Names().empty());
    EXPECT_FALSE(reader.Has("a.xml"));
    // A missing name gives nullopt rather than an error.
    EXPECT_EQ(reader.Read("a.xml"), std::nullopt);
}

TEST(ZipCrafted, NamesThatDifferOnlyByCaseFindTheFirst) {
    // Three names fold to the same text, so lookup must return the first of them in directory
    // order.
    const std::vector<uint8_t> bytes =
        Compose({StoredEntry("xl/Workbook.xml", "first"), StoredEntry("XL/workbook.XML", "second"),
                 StoredEntry("xl/workbook.xml", "third"), StoredEntry("xl/other.xml", "other")});
    ZipReader reader(bytes);
    EXPECT_EQ(reader.Names(), (std::vector<std::string>{"xl/Workbook.xml", "XL/workbook.XML",
                                                        "xl/workbook.xml", "xl/other.xml"}));
    // Any mix of case finds the first entry.
    for (const char* name : {"xl/workbook.xml", "XL/WORKBOOK.XML", "XL/workbook.XML"}) {
        EXPECT_TRUE(reader.Has(name)) << name;
        EXPECT_EQ(reader.Read(name), "first") << name;
    }
    EXPECT_EQ(reader.Read("XL/OTHER.xml"), "other");
    EXPECT_FALSE(reader.Has("xl/workbook.xm"));
    // The explicit length 16 keeps a trailing NUL, so this name differs from the stored one by
    // that byte and is not found.
    EXPECT_FALSE(reader.Has(std::string("xl/workbook.xml\0", 16)));
}

// Only the ASCII letters fold: the bytes next to 'A' and 'Z', and bytes above 0x7F whose low seven bits
// are a capital, match only themselves, wherever they stand in a long name.
TEST(ZipCrafted, OnlyAsciiLettersFold) {
    // 34 bytes, so each tested byte lies well past the start of the name.
    const std::string prefix = "xl/a-name-longer-than-eight-bytes/";
    const std::vector<std::pair<std::string, std::string>> unlike = {
        {"@", "`"}, {"[", "{"}, {"Z", "z"}, {"\xc1", "\xe1"}, {"\xda", "\xfa"}, {"A", "a"}};
    std::vector<CraftedEntry> entries;
    for (const auto& [stored, other] : unlike) {
        // Each byte is stored alone, after the prefix, and between the prefix and .xml; each
        // entry's data is its own name.
        for (const std::string& name : {stored, prefix + stored, prefix + stored + ".xml"})
            entries.push_back(StoredEntry(name, name));
    }
    const std::vector<uint8_t> bytes = Compose(entries);
    ZipReader reader(bytes);
    for (const auto& [stored, other] : unlike) {
        const bool letters = stored == "Z" || stored == "A";
        for (const std::string& name : {other, prefix + other, prefix + other + ".xml"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(reader.Has(name), letters);
            if (letters) {
                // The data is the stored name, which has the same length as the queried one
                // because only case differs.
                EXPECT_EQ(reader.Read(name)->size(), name.size());
            }
        }
    }
}

// Names without the UTF-8 flag that are not UTF-8 are in code page 437, the archive's old default;
// unflagged names that are UTF-8 already stay as they are.
TEST(ZipCrafted, UnflaggedNamesAreReadAsTheirWritersMeantThem) {
    CraftedEntry cp437 = StoredEntry("xl/media/\x81\x9b\xe1.png", "cp437");  // u-umlaut, cent, sharp s
    // Clearing flags drops the UTF-8 flag.
    cp437.flags = 0;
    CraftedEntry utf8 = StoredEntry("xl/media/\xc3\xa9t\xc3\xa9.png", "utf8");
    utf8.flags = 0;
    const std::vector<uint8_t> bytes = Compose({cp437, utf8});
    ZipReader reader(bytes);
    // Lookup uses the converted names, as the reads below show.
    EXPECT_EQ(reader.Names(), (std::vector<std::string>{"xl/media/\xc3\xbc\xc2\xa2\xc3\x9f.png",
                                                        "xl/media/\xc3\xa9t\xc3\xa9.png"}));
    EXPECT_EQ(reader.Read("xl/media/\xc3\xbc\xc2\xa2\xc3\x9f.png"), "cp437");
    EXPECT_EQ(reader.Read("xl/media/\xc3\xa9t\xc3\xa9.png"), "utf8");
}

TEST(ZipCrafted, LimitsHoldForStatedSizesAndTheTotal) {
    const std::vector<uint8_t> bytes =
        Compose({DeflatedEntry("a.xml", kSheet), DeflatedEntry("b.xml", kSheet), StoredEntry("c.xml", "c")});
    ZipLimits limits;
    // The limit equals the two sheets exactly, so reading a.xml and b.xml reaches it and the
    // single byte of c.xml goes over; the total adds up across reads.
    limits.maxTotalRead = kSheet.size() * 2;
    ZipReader reader(bytes, limits);
    EXPECT_EQ(reader.Read("a.xml"), kSheet);
    EXPECT_EQ(reader.Read("b.xml"), kSheet);
    EXPECT_EQ(Message([&] { reader.Read("c.xml"); }),
              kNotPackage + "the parts add up to more than " + std::to_string(kSheet.size() * 2) + " bytes");

    limits = {};
    // Three entries against a limit of 2 are refused at opening, while a limit of 3 lets them
    // open, so an entry count equal to the limit is allowed.
    limits.maxEntries = 2;
    EXPECT_EQ(Message([&] { ZipReader r(bytes, limits); }),
              kNotPackage + "the archive has more than 2 entries");
    limits.maxEntries = 3;
    EXPECT_EQ(Message([&] { ZipReader r(bytes, limits); }), "no error");
}

}  // namespace
}  // namespace kit::xlsx
