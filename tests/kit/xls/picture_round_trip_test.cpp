// Pictures in XLS files through our writer and reader: the workbook's pictures come back byte for byte,
// in order, and every placement with its cell, offsets, size and position mode, beside the sheet's
// comments. Pictures the XLS form cannot hold are refused with a message; a damaged drawing leaves the
// rest of the file loading.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "model/sheet.h"
#include "model/text_codec.h"
#include "xls/byte_reader.h"
#include "xls/byte_writer.h"
#include "xls/cfb_reader.h"
#include "xls/cfb_writer.h"
#include "xls/escher_records.h"
#include "xls/picture_digest.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

std::string PicturePath(const std::string& name) {
    return std::string(HQ_XLS_TEST_DIR) + "/../fixtures/pictures/" + name;
}

// Each fixture is read once and kept in a function-local map for the whole run; the returned
// reference stays valid because std::map never moves its elements when others are added.
const std::vector<uint8_t>& Bytes(const std::string& name) {
    static std::map<std::string, std::vector<uint8_t>> cache;
    auto [it, added] = cache.try_emplace(name);
    if (added) it->second = ReadBytes(PicturePath(name));
    return it->second;
}

// Failures are reported with EXPECT rather than ASSERT so the calling lambda goes on, and a failed
// AddPicture2 id is returned unchanged to the caller.
int32_t Add(IBookT& book, const std::string& name) {
    const std::vector<uint8_t>& bytes = Bytes(name);
    EXPECT_FALSE(bytes.empty()) << name;
    const int32_t id = book.AddPicture2(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_GE(id, 0) << name << ": " << book.ErrorMessage();
    return id;
}

// The cast assumes every sheet of these books is a model Sheet, which the tests need in order to
// compare placements and comments directly.
Sheet& ModelSheet(IBookT& book, int32_t index) {
    return *static_cast<Sheet*>(book.GetSheet(index));
}

// A 24-bit bitmap of width x height pixels, large enough to need several records past a few hundred.
std::vector<uint8_t> Bitmap(int32_t width, int32_t height) {
    // Each pixel row is padded to a multiple of 4 bytes: for width 150, 450 bytes round up to 452,
    // and 100 rows give 45200 pixel bytes.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t pixels = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> bytes;
    ByteWriter b(bytes);
    b.U8('B');
    b.U8('M');
    // The file size is the 14-byte file header plus the 40-byte info header plus the pixels, 45254
    // bytes for 150 by 100.
    b.U32(14 + 40 + pixels);
    b.U32(0);
    // Pixel data starts right after both headers, at byte 54.
    b.U32(14 + 40);
    b.U32(40);
    b.U32(static_cast<uint32_t>(width));
    b.U32(static_cast<uint32_t>(height));
    // One plane and 24 bits per pixel, followed by no compression and the pixel byte count.
    b.U16(1);
    b.U16(24);
    b.U32(0);
    b.U32(pixels);
    b.U32(3780);
    b.U32(3780);
    b.U32(0);
    b.U32(0);
    // The pixel bytes cycle through i * 7 modulo 256 instead of repeating one value.
    for (uint32_t i = 0; i < pixels; ++i) b.U8(static_cast<uint8_t>(i * 7));
    return bytes;
}

constexpr auto kMoveAndSize = kit::Position::MoveAndSize;
constexpr auto kOnlyMove = kit::Position::OnlyMove;
constexpr auto kAbsolute = kit::Position::Absolute;

// A round-trip case: the name becomes the test's name, and build fills a fresh XLS book before it
// is saved and loaded.
struct Case {
    const char* name;
    std::function<void(IBookT&)> build;
};

const Case kCases[] = {
    {"png moving and sizing with its cells",
     [](IBookT& b) {
         const int32_t png = Add(b, "red-40x24-96dpi.png");
         b.AddSheet(u"Pics", nullptr)->SetPicture2(2, 1, png, 80, 48, 5, 3, kMoveAndSize);
     }},
    {"jpeg only moving",
     [](IBookT& b) {
         const int32_t jpeg = Add(b, "red-48x36-72dpi.jpg");
         b.AddSheet(u"Pics", nullptr)->SetPicture2(10, 4, jpeg, -1, -1, 0, 0, kOnlyMove);
     }},
    {"bmp at a fixed place",
     [](IBookT& b) {
         const int32_t bmp = Add(b, "red-33x17.bmp");
         b.AddSheet(u"Pics", nullptr)->SetPicture2(20, 0, bmp, -1, -1, 7, 2, kAbsolute);
     }},
    {"one picture placed twice",
     [](IBookT& b) {
         const int32_t png = Add(b, "red-40x24-96dpi.png");
         ISheetT* sheet = b.AddSheet(u"Pics", nullptr);
         sheet->SetPicture2(0, 0, png, -1, -1, 0, 0, kMoveAndSize);
         sheet->SetPicture(5, 3, png, 2.5, 10, 4, kOnlyMove);
     }},
    {"pictures on two sheets, a sheet between without any",
     [](IBookT& b) {
         const int32_t png = Add(b, "red-40x24-96dpi.png");
         const int32_t jpeg = Add(b, "red-48x36-72dpi.jpg");
         b.AddSheet(u"First", nullptr)->SetPicture2(1, 1, jpeg, 30, 30, 0, 0, kMoveAndSize);
         // The middle sheet has a cell but no picture, so the drawings of the other two are
         // numbered around a sheet that has none.
         b.AddSheet(u"Empty", nullptr)->WriteNum(0, 0, 1, nullptr);
         ISheetT* third = b.AddSheet(u"Third", nullptr);
         third->SetPicture2(3, 2, png, -1, -1, 1, 1, kAbsolute);
         third->SetPicture2(40, 7, jpeg, 200, 100, 0, 0, kOnlyMove);
     }},
    {"pictures and comments on one sheet",
     [](IBookT& b) {
         const int32_t png = Add(b, "red-40x24-96dpi.png");
         ISheetT* sheet = b.AddSheet(u"Notes", nullptr);
         sheet->WriteComment(0, 0, u"first note", u"me", 100, 50);
         sheet->SetPicture2(0, 3, png, -1, -1, 0, 0, kMoveAndSize);
         sheet->WriteComment(7, 2, u"second note", u"you", 150, 60);
         sheet->SetPicture2(9, 0, png, 10, 10, 2, 2, kOnlyMove);
         // A second sheet carries a comment and no picture.
         b.AddSheet(u"Only notes", nullptr)->WriteComment(3, 3, u"alone", u"me", 129, 75);
     }},
    {"every format the blip store holds",
     [](IBookT& b) {
         ISheetT* sheet = b.AddSheet(u"Formats", nullptr);
         uint32_t row = 0;
         // One placement per format, ten rows apart, with each file added as its own picture.
         for (const char* name :
              {"red-40x24-96dpi.png", "red-48x36-72dpi.jpg", "red-33x17.bmp", "grey-20x10.tif",
               "frame-192x96.emf", "box-2x1in.wmf", "frame-144x72pt.pict"}) {
             sheet->SetPicture2(static_cast<int32_t>(row), 1, Add(b, name), -1, -1, 0, 0, kMoveAndSize);
             row += 10;
         }
     }},
    {"a picture larger than a record, beside a small one",
     [](IBookT& b) {
         // 150 by 100 pixels give 45254 bytes, which the writer must spread over more than one
         // record.
         const std::vector<uint8_t> large = Bitmap(150, 100);
         const int32_t id = b.AddPicture2(large.data(), static_cast<uint32_t>(large.size()));
         ISheetT* sheet = b.AddSheet(u"Pics", nullptr);
         sheet->SetPicture2(1, 1, id, -1, -1, 0, 0, kMoveAndSize);
         sheet->SetPicture2(12, 1, Add(b, "red-40x24-96dpi.png"), -1, -1, 0, 0, kMoveAndSize);
     }},
    {"a picture no sheet shows",
     [](IBookT& b) {
         // The JPEG is added but never placed, so it still has to come back, and the placed PNG is
         // picture 1.
         Add(b, "red-48x36-72dpi.jpg");
         const int32_t png = Add(b, "red-40x24-96dpi.png");
         b.AddSheet(u"Pics", nullptr)->SetPicture2(1, 1, png, -1, -1, 0, 0, kMoveAndSize);
     }},
    {"a linked picture with its bytes",
     [](IBookT& b) {
         const std::u16string path = ToUtf16(PicturePath("red-40x24-96dpi.png"));
         // Passing true keeps the bytes along with the link; the round trip expects this picture
         // back embedded and with the same link path.
         const int32_t linked = b.AddPictureAsLink(path.c_str(), true);
         b.AddSheet(u"Pics", nullptr)->SetPicture2(2, 2, linked, -1, -1, 0, 0, kOnlyMove);
     }},
    {"wide columns and tall rows",
     [](IBookT& b) {
         const int32_t png = Add(b, "red-40x24-96dpi.png");
         ISheetT* sheet = b.AddSheet(u"Grid", nullptr);
         sheet->SetCol(1, 3, 30, nullptr, false);
         sheet->SetRow(4, 45, nullptr, false);
         // Placed at row 4, column 1, inside the widened columns 1 to 3 and on the row made 45
         // high, 500 wide and 90 high, with offsets 100 and 30.
         sheet->SetPicture2(4, 1, png, 500, 90, 100, 30, kMoveAndSize);
         sheet->SetPicture2(3, 2, png, 40, 24, 0, 0, kAbsolute);
     }},
};

class XlsPictureRoundTrip : public ::testing::TestWithParam<Case> {};

// Pictures are compared in order by bytes, format, size and link path, then each sheet's
// placements and comments by equality, so any reordering or renumbering fails.
TEST_P(XlsPictureRoundTrip, KeepsPicturesPlacementsAndComments) {
    BookPtr book = NewXlsBook();
    GetParam().build(*book);
    ASSERT_EQ(std::string(book->ErrorMessage()), "ok");
    BookPtr loaded = RoundTrip(book.get());

    const std::vector<Picture>& before = Model(book.get()).pictures().all();
    const std::vector<Picture>& after = Model(loaded.get()).pictures().all();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Every picture must come back embedded, the linked case included.
        ASSERT_TRUE(after[i].embedded()) << i;
        EXPECT_EQ(*after[i].bytes, *before[i].bytes) << "picture " << i;
        EXPECT_EQ(after[i].info.format.type, before[i].info.format.type) << i;
        EXPECT_EQ(after[i].info.size, before[i].info.size) << i;
        EXPECT_EQ(after[i].linkPath, before[i].linkPath) << i;
    }
    ASSERT_EQ(loaded->SheetCount(), book->SheetCount());
    for (int32_t s = 0; s < book->SheetCount(); ++s) {
        const Sheet& original = ModelSheet(*book, s);
        const Sheet& read = ModelSheet(*loaded, s);
        EXPECT_EQ(read.content().pictures, original.content().pictures) << "sheet " << s;
        EXPECT_EQ(read.cells().comments(), original.cells().comments()) << "sheet " << s;
    }
}

// Test names may hold only letters, digits and underscores, so every other character of a case
// name becomes an underscore; the unsigned char cast keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Cases, XlsPictureRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(XlsPictureDigest, IsMd4) {
    const auto hex = [](std::span<const uint8_t> bytes) {
        std::string text;
        // Each byte is written high nibble first, as two lowercase hex digits.
        for (uint8_t v : bytes) text += "0123456789abcdef"[v >> 4], text += "0123456789abcdef"[v & 15];
        return text;
    };
    const std::string abc = "abc";
    // Three inputs are checked against their known MD4 digests: empty, the three letters abc, and
    // eighty digits.
    EXPECT_EQ(hex(PictureDigest({})), "31d6cfe0d16ae931b73c59d7e0c089c0");
    EXPECT_EQ(hex(PictureDigest({reinterpret_cast<const uint8_t*>(abc.data()), abc.size()})),
              "a448017aaf21d8525fc10ae87aa6729d");
    const std::string digits =
        "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    EXPECT_EQ(hex(PictureDigest({reinterpret_cast<const uint8_t*>(digits.data()), digits.size()})),
              "e33b4ddc9c38f2199c3e7b164fcc0536");
}

// The messages of saving a book the XLS form cannot hold.
std::string SaveRefusal(IBookT& book) {
    // A book that saves returns "saved", so the message comparisons in the callers fail visibly
    // instead of passing.
    try {
        Save(&book);
    } catch (const XlsError& e) {
        return e.what();
    }
    return "saved";
}

TEST(XlsPictureRefusals, GifAndLinkOnlyPicturesAreRefusedWithAMessage) {
    BookPtr gif = NewXlsBook();
    gif->AddSheet(u"Pics", nullptr)
        ->SetPicture2(0, 0, Add(*gif, "red-25x15.gif"), -1, -1, 0, 0, kMoveAndSize);
    EXPECT_EQ(
        SaveRefusal(*gif),
        "picture 0 is a GIF that an XLS file cannot hold (PNG, JPEG, BMP, TIFF, EMF, WMF and PICT can be "
        "stored; save as XLSX to keep it)");

    BookPtr link = NewXlsBook();
    const std::u16string path = ToUtf16(PicturePath("red-40x24-96dpi.png"));
    // Adding the JPEG first makes the link-only picture index 1, the index the message names.
    Add(*link, "red-48x36-72dpi.jpg");
    ASSERT_EQ(link->AddPictureAsLink(path.c_str(), false), 1);
    // The sheet places no picture; the link-only picture is refused simply for being in the book.
    link->AddSheet(u"Pics", nullptr);
    EXPECT_EQ(
        SaveRefusal(*link),
        "picture 1 is only a link to a file; an XLS file can hold a picture's bytes but not a link alone "
        "(add the picture with its bytes, or save as XLSX)");
}

TEST(XlsPictureRefusals, SaveRawReportsTheRefusalAndLoadRawTheBook) {
    BookPtr book = NewXlsBook();
    const int32_t png = Add(*book, "red-40x24-96dpi.png");
    book->AddSheet(u"Pics", nullptr)->SetPicture2(3, 2, png, 50, 30, 4, 6, kOnlyMove);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // SaveRaw and LoadRaw report through their bool result and ErrorMessage, not by throwing.
    ASSERT_TRUE(book->SaveRaw(&data, &size)) << book->ErrorMessage();
    BookPtr loaded = NewXlsBook();
    ASSERT_TRUE(loaded->LoadRaw(data, size, -1, -1, -1)) << loaded->ErrorMessage();
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(loaded->GetPicture(0, &bytes, &length), PictureType::Png);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), Bytes("red-40x24-96dpi.png"));
    int32_t top = 0, left = 0, bottom = 0, right = 0, width = 0, height = 0, dx = 0, dy = 0;
    EXPECT_EQ(loaded->GetSheet(0)->GetPicture(0, &top, &left, &bottom, &right, &width, &height, &dx, &dy), 0);
    // Row 3, column 2, width 50, height 30 and offsets 4 and 6 come back as set; bottom and right
    // are not checked.
    EXPECT_EQ(std::vector<int32_t>({top, left, width, height, dx, dy}),
              std::vector<int32_t>({3, 2, 50, 30, 4, 6}));

    // Adding a GIF after a successful save makes picture 1 a GIF, so the next SaveRaw of the same
    // book fails.
    book->AddPicture2(Bytes("red-25x15.gif").data(), static_cast<uint32_t>(Bytes("red-25x15.gif").size()));
    EXPECT_FALSE(book->SaveRaw(&data, &size));
    EXPECT_NE(std::string(book->ErrorMessage()).find("picture 1 is a GIF that an XLS file cannot hold"),
              std::string::npos)
        << book->ErrorMessage();
}

// ---- damaged drawings: the Workbook stream's records, changed and packed again ----

struct RawRecord {
    uint16_t type;
    std::vector<uint8_t> data;
};

// Splits the Workbook stream into records, each a 16-bit type and a 16-bit length followed by that
// many bytes; the loop ends when fewer than 4 bytes remain or at a zero type with zero length.
std::vector<RawRecord> Records(const std::vector<uint8_t>& file) {
    const CompoundFileReader container(file);
    const std::vector<uint8_t> stream = *container.ReadStream(u"Workbook");
    std::vector<RawRecord> records;
    for (size_t pos = 0; pos + 4 <= stream.size();) {
        const uint16_t type = LoadU16(stream.data() + pos), length = LoadU16(stream.data() + pos + 2);
        if (type == 0 && length == 0) break;  // the padding after the last EOF
        records.push_back({type,
                           {stream.begin() + static_cast<ptrdiff_t>(pos + 4),
                            stream.begin() + static_cast<ptrdiff_t>(pos + 4 + length)}});
        pos += 4 + length;
    }
    return records;
}

// Packs the records again, every BOUNDSHEET pointing at its sheet's BOF.
std::vector<uint8_t> Pack(const std::vector<RawRecord>& records) {
    std::vector<uint8_t> stream;
    std::vector<size_t> boundSheets, sheetBofs;
    for (const RawRecord& r : records) {
        // The BOUNDSHEET's first 4 body bytes, just past its 4-byte header, hold the position of
        // its sheet in the stream.
        if (r.type == rec::kBoundSheet) boundSheets.push_back(stream.size() + 4);
        // The first BOF, at offset 0, opens the workbook globals rather than a sheet, so only the
        // later ones are sheet starts.
        if (r.type == rec::kBof && !stream.empty()) sheetBofs.push_back(stream.size());
        ByteWriter b(stream);
        b.U16(r.type);
        b.U16(static_cast<uint16_t>(r.data.size()));
        b.Bytes(r.data);
    }
    // The i-th BOUNDSHEET is matched with the i-th sheet BOF; damage that changes a record's
    // length shifts every later offset, and this patch makes those offsets right again.
    for (size_t i = 0; i < boundSheets.size() && i < sheetBofs.size(); ++i)
        StoreU32(stream.data() + boundSheets[i], static_cast<uint32_t>(sheetBofs[i]));
    // Short streams are filled with zeros up to 4096 bytes; Records stops at the first zero type
    // and length, so the filler never reads as records.
    stream.resize(std::max<size_t>(stream.size(), 4096), 0);
    const StreamToWrite streams[] = {{u"Workbook", stream}};
    return WriteCompoundFile(streams);
}

// The shape ids, drawing ids, shape counts and reference counts of a saved workbook agree: every sheet's
// drawing has the id and the shape count its cluster in the drawing group gives, its shapes' ids lie in
// that cluster, once each, with the drawing's last id the highest, and each blip store entry counts the
// picture shapes that name it.
TEST(XlsPictureDrawingIds, AgreeBetweenTheGroupAndTheSheets) {
    BookPtr book = NewXlsBook();
    const int32_t png = Add(*book, "red-40x24-96dpi.png");
    const int32_t jpeg = Add(*book, "red-48x36-72dpi.jpg");
    Add(*book, "red-33x17.bmp");
    ISheetT* first = book->AddSheet(u"First", nullptr);
    first->WriteComment(0, 0, u"note", u"me", 100, 50);
    first->SetPicture2(1, 1, png, -1, -1, 0, 0, kMoveAndSize);
    first->SetPicture2(5, 1, png, -1, -1, 0, 0, kMoveAndSize);
    book->AddSheet(u"Bare", nullptr);
    ISheetT* third = book->AddSheet(u"Third", nullptr);
    third->SetPicture2(1, 1, jpeg, -1, -1, 0, 0, kMoveAndSize);
    for (int32_t i = 0; i < 3; ++i) third->WriteComment(10 + i, 0, u"more", u"me", 100, 50);

    std::vector<uint8_t> group;
    std::vector<std::vector<uint8_t>> drawings;  // per sheet, in order
    std::vector<std::vector<uint16_t>> objects;
    int sheet = -1;
    for (const RawRecord& r : Records(Save(book.get()))) {
        // sheet stays 0 for the globals, and each later BOF opens a new entry, so drawings[0] and
        // objects[0] belong to the first worksheet.
        if (r.type == rec::kBof && ++sheet > 0) drawings.emplace_back(), objects.emplace_back();
        std::vector<uint8_t>* into = r.type == rec::kMsoDrawingGroup ? &group
                                     : r.type == rec::kMsoDrawing    ? &drawings.back()
                                                                     : nullptr;
        // CONTINUE records extend the drawing group only in the globals; those inside sheets are
        // ignored.
        if (r.type == rec::kContinue && sheet == 0) into = &group;
        if (into) into->insert(into->end(), r.data.begin(), r.data.end());
        // The 16-bit value at byte 6 of each OBJ is compared below with 1, 2, ... per sheet.
        if (r.type == rec::kObj) objects.back().push_back(LoadU16(r.data.data() + 6));
    }
    ASSERT_EQ(drawings.size(), 3u);

    std::map<uint32_t, std::pair<uint32_t, uint32_t>> clusters;  // drawing id -> first id, shape count
    std::vector<uint32_t> references;
    uint32_t cluster = 1, drawingsSaved = 0;
    // In the FDGG, byte 12 holds the count of saved drawings, and from byte 16 each 8 bytes give a
    // drawing id and its shape count; cluster n starts at id n * 1024, so the first pair maps to
    // 1024 and the second to 2048.
    ASSERT_TRUE(escher::WalkRecords(group, [&](const escher::EscherRecord& e) {
        if (e.type == escher::kFdgg) {
            drawingsSaved = LoadU32(e.body.data() + 12);
            for (size_t at = 16; at + 8 <= e.body.size(); at += 8, ++cluster)
                clusters[LoadU32(e.body.data() + at)] = {cluster * 1024, LoadU32(e.body.data() + at + 4)};
        }
        // The 32-bit value at byte 24 of each BSE is its reference count, with one entry per
        // stored picture in order.
        if (e.type == escher::kBse) references.push_back(LoadU32(e.body.data() + 24));
    }));
    // Only two sheets have drawings; Bare has none.
    EXPECT_EQ(drawingsSaved, 2u);

    std::vector<uint32_t> pictureShapes(references.size(), 0);
    // 1 + 1 + 2 is the group shape, one comment and two pictures on First; 1 + 3 + 1 is the group
    // shape, three comments and one picture on Third; Bare has no drawing.
    const size_t expectedShapes[] = {1 + 1 + 2, 0, 1 + 3 + 1};
    for (size_t s = 0; s < drawings.size(); ++s) {
        SCOPED_TRACE(s);
        if (expectedShapes[s] == 0) {
            EXPECT_TRUE(drawings[s].empty());
            continue;
        }
        uint32_t drawingId = 0, count = 0, lastId = 0;
        std::vector<uint32_t> ids;
        ASSERT_TRUE(escher::WalkRecords(drawings[s], [&](const escher::EscherRecord& e) {
            // The FDG's instance is the drawing id, and its body holds the shape count followed by
            // the last shape id used.
            if (e.type == escher::kFdg) {
                drawingId = e.instance;
                count = LoadU32(e.body.data());
                lastId = LoadU32(e.body.data() + 4);
            }
            if (e.type == escher::kFsp) ids.push_back(LoadU32(e.body.data()));
            // The FOPT's instance is its property count, 6 bytes each; a property id of 0x0104 in
            // the low 14 bits carries a 1-based blip index, and at() throws if that index names no
            // BSE.
            if (e.type == escher::kFopt)
                for (size_t at = 0; at + 6 <= 6u * e.instance; at += 6)
                    if ((LoadU16(e.body.data() + at) & 0x3FFF) == 0x0104)
                        ++pictureShapes.at(LoadU32(e.body.data() + at + 2) - 1);
        }));
        ASSERT_TRUE(clusters.count(drawingId));
        const auto [firstId, clusterShapes] = clusters[drawingId];
        EXPECT_EQ(count, expectedShapes[s]);
        EXPECT_EQ(clusterShapes, count);
        EXPECT_EQ(ids.size(), count);
        std::vector<uint32_t> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        // On the sorted ids, adjacent_find finds any id used twice.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        EXPECT_EQ(sorted.front(), firstId);
        EXPECT_EQ(sorted.back(), lastId);
        // All of a drawing's ids fit inside its cluster of 1024.
        EXPECT_LT(lastId, firstId + 1024);
        // One OBJ per shape after the group, with the ids 1, 2, ...
        std::vector<uint16_t> objectIds(count - 1);
        std::iota(objectIds.begin(), objectIds.end(), uint16_t{1});
        EXPECT_EQ(objects[s], objectIds);
    }
    // The PNG is placed twice, the JPEG once and the BMP never, and each BSE counts exactly the
    // FOPTs that name it.
    EXPECT_EQ(references, std::vector<uint32_t>({2, 1, 0}));
    EXPECT_EQ(pictureShapes, references);
}

// A WMF goes into the blip store without its placeable header and a PICT without its empty preamble,
// deflated, as other programs read them; reading puts both back (the round trip above compares the bytes).
TEST(XlsPictureMetafiles, BlipsHoldThePictureWithoutTheFileHeaderDeflated) {
    BookPtr book = NewXlsBook();
    Add(*book, "box-2x1in.wmf");
    Add(*book, "frame-144x72pt.pict");
    Add(*book, "frame-192x96.emf");
    std::vector<uint8_t> group;
    // CONTINUE records are joined only once the drawing group has begun.
    for (const RawRecord& r : Records(Save(book.get())))
        if (r.type == rec::kMsoDrawingGroup || (r.type == rec::kContinue && !group.empty()))
            group.insert(group.end(), r.data.begin(), r.data.end());
    std::map<uint16_t, std::pair<uint32_t, uint8_t>> metafiles;  // blip type -> size, compression
    ASSERT_TRUE(escher::WalkRecords(group, [&](const escher::EscherRecord& e) {
        if (e.type == escher::kBse) {
            // The blip follows the BSE's 36 bytes, with its 16-bit type field at byte 2; its
            // metafile header follows an 8-byte record header and a 16-byte identifier, with the
            // stored size first and the compression byte at 32.
            const std::span<const uint8_t> blip = e.body.subspan(36);
            const uint16_t type = LoadU16(blip.data() + 2);
            const uint8_t* header = blip.data() + 8 + 16;
            metafiles[type] = {LoadU32(header), header[32]};
        }
    }));
    // The WMF is stored 22 bytes shorter and the PICT 512 bytes shorter than their files, the EMF
    // at full size, and the compression byte reads 0 for all three.
    const std::map<uint16_t, std::pair<uint32_t, uint8_t>> expected = {
        {escher::kBlipWmf, {static_cast<uint32_t>(Bytes("box-2x1in.wmf").size() - 22), 0}},
        {escher::kBlipPict, {static_cast<uint32_t>(Bytes("frame-144x72pt.pict").size() - 512), 0}},
        {escher::kBlipEmf, {static_cast<uint32_t>(Bytes("frame-192x96.emf").size()), 0}},
    };
    EXPECT_EQ(metafiles, expected);
}

// A metafile blip that claims to inflate to 4 GB, or whose deflated data is broken, is dropped without
// allocating what it claims; the rest of the workbook loads and saves.
TEST(XlsPictureMetafiles, ImplausibleOrBrokenDeflatedDataIsDropped) {
    // claimHuge raises the stated size to 0xFFFFFFF0; otherwise one byte of the compressed data is
    // inverted.
    for (const bool claimHuge : {true, false}) {
        SCOPED_TRACE(claimHuge);
        BookPtr book = NewXlsBook();
        const int32_t emf = Add(*book, "frame-192x96.emf");
        const int32_t png = Add(*book, "red-40x24-96dpi.png");
        ISheetT* sheet = book->AddSheet(u"Pics", nullptr);
        sheet->SetPicture2(0, 0, emf, -1, -1, 0, 0, kMoveAndSize);
        sheet->SetPicture2(9, 0, png, -1, -1, 0, 0, kMoveAndSize);
        std::vector<RawRecord> records = Records(Save(book.get()));
        for (RawRecord& r : records) {
            if (r.type != rec::kMsoDrawingGroup) continue;
            escher::WalkRecords(r.data, [&](const escher::EscherRecord& e) {
                // The blip follows the BSE's 36 bytes; its metafile header follows its identifier.
                uint8_t* blip = r.data.data() + e.offset + 8 + 36;
                // e.offset locates the record's 8-byte header, so adding 8 and then 36 reaches the
                // blip; only EMF blips are changed.
                if (e.type != escher::kBse || LoadU16(blip + 2) != escher::kBlipEmf) return;
                uint8_t* header = blip + 8 + 16;
                if (claimHuge)
                    StoreU32(header, 0xFFFFFFF0u);
                else
                    header[34 + 4] ^= 0xFF;  // a byte of the deflated stream
            });
        }
        // Pack repairs the BOUNDSHEET offsets; after loading, the EMF and its placement are gone,
        // the PNG becomes picture 0, and its placement at row 9 remains.
        BookPtr loaded = Load(Pack(records));
        const Book& model = Model(loaded.get());
        ASSERT_EQ(model.pictures().count(), 1);
        EXPECT_EQ(*model.pictures().Find(0)->bytes, Bytes("red-40x24-96dpi.png"));
        const auto& placements = ModelSheet(*loaded, 0).content().pictures;
        ASSERT_EQ(placements.size(), 1u);
        EXPECT_EQ(placements[0].row, 9u);
        EXPECT_NO_THROW(Save(loaded.get()));
    }
}

// One number at (4, 4), one comment at (1, 1) and one picture at (2, 2), so damage to the drawings
// can be checked against cells and comments that must still load.
BookPtr PicturesAndCommentBook() {
    BookPtr book = NewXlsBook();
    const int32_t png = Add(*book, "red-40x24-96dpi.png");
    ISheetT* sheet = book->AddSheet(u"Pics", nullptr);
    sheet->WriteNum(4, 4, 42, nullptr);
    sheet->WriteComment(1, 1, u"kept", u"me", 100, 50);
    sheet->SetPicture2(2, 2, png, -1, -1, 0, 0, kMoveAndSize);
    return book;
}

using Damage = std::function<void(std::vector<RawRecord>&)>;

struct DamageCase {
    const char* name;
    Damage damage;
    // Whether the single picture placement should still be present after the damage.
    bool picturesSurvive;
};

// Changes the first record of `type`.
Damage InFirst(uint16_t type, std::function<void(std::vector<uint8_t>&)> change) {
    return [type, change](std::vector<RawRecord>& records) {
        // Returning from inside the loop leaves every later record of the same type unchanged.
        for (RawRecord& r : records)
            if (r.type == type) return change(r.data);
    };
}

const DamageCase kDamage[] = {
    {"nothing changed", [](std::vector<RawRecord>&) {}, true},
    {"drawing group cut short", InFirst(rec::kMsoDrawingGroup, [](auto& d) { d.resize(d.size() / 2); }),
     false},
    {"drawing group claiming 4 GB",
     InFirst(rec::kMsoDrawingGroup, [](auto& d) { StoreU32(d.data() + 4, 0xFFFFFFF0u); }), false},
    {"blip store entry claiming more than it holds",
     InFirst(rec::kMsoDrawingGroup,
             [](auto& d) {
                 // The BSE record follows the container, the FDGG and the store's header.
                 const size_t fdgg = 8 + 8 + LoadU32(d.data() + 8 + 4);
                 // fdgg is where the blip store begins: the container's 8-byte header, the FDGG's
                 // 8-byte header, and the FDGG length read at byte 12. Adding 8 reaches the BSE,
                 // whose length field at +4 is set to 0x7FFFFFFF.
                 StoreU32(d.data() + fdgg + 8 + 4, 0x7FFFFFFFu);
             }),
     false},
    {"blip holding a GIF",
     InFirst(rec::kMsoDrawingGroup,
             [](auto& d) {
                 // The PNG's bytes end the blip store; a GIF, padded to their length, takes their place.
                 const std::vector<uint8_t>& png = Bytes("red-40x24-96dpi.png");
                 std::vector<uint8_t> gif = Bytes("red-25x15.gif");
                 // Zero padding keeps the record at its old length, so nothing around it moves.
                 gif.resize(png.size(), 0);
                 auto at = std::search(d.begin(), d.end(), png.begin(), png.end());
                 // ASSERT_NE in this void lambda returns from the lambda only, after recording the
                 // failure.
                 ASSERT_NE(at, d.end());
                 std::copy(gif.begin(), gif.end(), at);
             }),
     false},
    {"sheet drawing nested past any real depth",
     InFirst(rec::kMsoDrawing,
             [](auto& d) {
                 std::vector<uint8_t> nested;
                 ByteWriter b(nested);
                 for (int i = 0; i < 200; ++i) {
                     b.U16(0x000F);
                     b.U16(0xF004);
                     // 200 container headers, each claiming exactly the bytes of those inside it:
                     // the outermost claims 8 * 199 = 1592 and the innermost 0.
                     b.U32(static_cast<uint32_t>(8 * (199 - i)));
                 }
                 d = nested;
             }),
     false},
    {"sheet drawing cut short", InFirst(rec::kMsoDrawing, [](auto& d) { d.resize(12); }), false},
    {"anchor naming a column past the grid",
     [](std::vector<RawRecord>& records) {
         // Counts MSODRAWING records up to the picture's, the third, and sets its anchor's column
         // field, 2 bytes into the anchor, to 300, beyond the 256 columns of an XLS sheet.
         int seen = 0;
         for (RawRecord& r : records)
             if (r.type == rec::kMsoDrawing && ++seen == 3) {
                 // The picture's record ends with its anchor's 18 bytes and the empty client data.
                 StoreU16(r.data.data() + r.data.size() - 8 - 18 + 2, 300);
             }
     },
     false},
};

class XlsDamagedDrawing : public ::testing::TestWithParam<DamageCase> {};

// Whatever the damage, the number and the comment load; only the picture count depends on the
// case, each surviving placement must name a stored picture, and the loaded book must save again.
TEST_P(XlsDamagedDrawing, LeavesCellsAndCommentsLoading) {
    BookPtr book = PicturesAndCommentBook();
    std::vector<RawRecord> records = Records(Save(book.get()));
    GetParam().damage(records);
    BookPtr loaded = Load(Pack(records));
    EXPECT_EQ(loaded->GetSheet(0)->ReadNum(4, 4, nullptr), 42);
    EXPECT_EQ(Text(loaded->GetSheet(0)->ReadComment(1, 1)), u"kept");
    const Sheet& sheet = ModelSheet(*loaded, 0);
    EXPECT_EQ(sheet.content().pictures.size(), GetParam().picturesSurvive ? 1u : 0u);
    for (const PicturePlacement& placed : sheet.content().pictures)
        EXPECT_NE(Model(loaded.get()).pictures().Find(placed.pictureId), nullptr);
    // What was read saves again.
    EXPECT_NO_THROW(Save(loaded.get()));
}

// Same naming rule as the round-trip cases.
INSTANTIATE_TEST_SUITE_P(Cases, XlsDamagedDrawing, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
}  // namespace kit::xls::testing
