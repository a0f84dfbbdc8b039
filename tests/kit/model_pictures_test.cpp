// Workbook pictures: format and natural size from the bytes of real files of every format, refusals of
// damaged and hostile bytes, linked pictures, and placements on sheets with the cells they cover.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "model_test_support.h"

namespace kit::testing {
namespace {

std::string PicturePath(const std::string& name) {
    return std::string(HQ_FIXTURES_DIR) + "/pictures/" + name;
}

// A file that cannot be opened yields an empty vector, which the tests check before use.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each char becomes one UTF-16 unit, so only ASCII paths come through unchanged.
std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The fields follow GetPicture's out-parameters in call order; id holds its return value, which is
// -1 for a bad index.
struct Placement {
    int32_t id, rowTop, colLeft, rowBottom, colRight, width, height, offsetX, offsetY;
};

Placement Placed(ISheetT* sheet, int32_t index) {
    Placement p{};
    p.id = sheet->GetPicture(index, &p.rowTop, &p.colLeft, &p.rowBottom, &p.colRight, &p.width, &p.height,
                             &p.offsetX, &p.offsetY);
    return p;
}

struct FormatCase {
    const char* file;
    int32_t type;
    int32_t width, height;  // natural pixels at 96 DPI
};

// Made by scripts/make-picture-fixtures.
const FormatCase kFormats[] = {
    {"red-30x20-192dpi.png", 0, 15, 10}, {"red-40x24-96dpi.png", 0, 40, 24},
    {"red-48x36-72dpi.jpg", 1, 64, 48},  {"red-25x15.gif", 2, 25, 15},
    {"red-33x17.bmp", 4, 33, 17},        {"box-2x1in.wmf", 3, 192, 96},
    {"frame-192x96.emf", 5, 192, 96},    {"red-64x32-192dpi.tif", 7, 32, 16},
    {"grey-20x10.tif", 7, 20, 10},       {"frame-144x72pt.pict", 6, 192, 96},
};

TEST(ModelPictures, FormatAndNaturalSizeComeFromTheBytes) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.file);
        BookPtr book = NewXlsx();
        ISheetT* sheet = book->AddSheet(u"Pictures", nullptr);
        const std::vector<uint8_t> bytes = FileBytes(PicturePath(c.file));
        ASSERT_FALSE(bytes.empty());
        // From a file and from bytes alike.
        ASSERT_EQ(book->AddPicture(Wide(PicturePath(c.file)).c_str()), 0) << Message(*book);
        ASSERT_EQ(book->AddPicture2(bytes.data(), static_cast<uint32_t>(bytes.size())), 1) << Message(*book);
        EXPECT_EQ(book->PictureSize(), 2);
        for (int32_t id : {0, 1}) {
            const uint8_t* data = nullptr;
            uint32_t size = 0;
            EXPECT_EQ(static_cast<int32_t>(book->GetPicture(id, &data, &size)), c.type);
            ASSERT_EQ(size, bytes.size());
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), data));
        }
        // A width and height of -1 place the picture at its natural size, taken at 96 DPI: the
        // 72-DPI JPEG of 48x36 becomes 64x48, and the 192-DPI PNG of 30x20 becomes 15x10.
        sheet->SetPicture2(0, 0, 1, -1, -1, 0, 0, Position::MoveAndSize);
        ASSERT_STREQ(book->ErrorMessage(), "ok");
        const Placement p = Placed(sheet, 0);
        EXPECT_EQ(p.id, 1);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}

// Most significant byte first, the order PNG uses for its sizes.
std::vector<uint8_t> Be32(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// A PNG signature and IHDR chunk claiming the given size, with nothing after it.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height}) {
        const std::vector<uint8_t> b = Be32(v);
        png.insert(png.end(), b.begin(), b.end());
    }
    png.insert(png.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return png;
}

// A little-endian TIFF whose first image directory points back at itself.
std::vector<uint8_t> TiffWithLoopingDirectories() {
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, /* directory at 8 */ 2, 0};
    tiff.insert(tiff.end(), {0, 1, 3, 0, 1, 0, 0, 0, 10, 0, 0, 0});  // width 10
    tiff.insert(tiff.end(), {1, 1, 3, 0, 1, 0, 0, 0, 10, 0, 0, 0});  // height 10
    tiff.insert(tiff.end(), {8, 0, 0, 0});                           // next directory: itself
    return tiff;
}

TEST(ModelPictures, DamagedAndHostileBytesAreRefusedWithAReason) {
    const std::vector<uint8_t> png = FileBytes(PicturePath("red-40x24-96dpi.png"));
    const std::vector<uint8_t> jpeg = FileBytes(PicturePath("red-48x36-72dpi.jpg"));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Each case must fail for its stated reason, not merely fail: the 2^31-square PNG is whole up
    // to its sizes, so it is the dimension check, not truncation, that has to refuse it.
    const Case cases[] = {
        {"unknown bytes", {'h', 'e', 'l', 'l', 'o'}, "no format the kit knows"},
        {"truncated PNG", std::vector<uint8_t>(png.begin(), png.begin() + 18), "ends early"},
        {"PNG claiming 2^31 x 2^31", PngClaiming(0x80000000u, 0x80000000u), "beyond 2147483647 pixels"},
        {"JPEG cut before its frame", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 4), "ends early"},
        {"TIFF looping directories", TiffWithLoopingDirectories(), "loop"},
        {"GIF signature only", {'G', 'I', 'F', '8', '9', 'a'}, "ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BookPtr book = NewXlsx();
        // -1 marks a refusal, and the size staying 0 shows that a refused picture adds nothing.
        EXPECT_EQ(book->AddPicture2(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), -1);
        EXPECT_NE(Message(*book).find(c.reason), std::string::npos) << Message(*book);
        EXPECT_EQ(book->PictureSize(), 0);
    }
    BookPtr book = NewXlsx();
    // Null data with size 0 is refused as empty.
    EXPECT_EQ(book->AddPicture2(nullptr, 0), -1);
    EXPECT_NE(Message(*book).find("empty"), std::string::npos) << Message(*book);
}

TEST(ModelPictures, MissingEmptyAndFolderFilesAreRefused) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hq-model-pictures";
    std::filesystem::create_directories(dir);
    // Opening and closing an ofstream creates a zero-byte file.
    std::ofstream((dir / "empty.png").string()).close();
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{(dir / "missing.png").string(), "cannot open"},
                 {(dir / "empty.png").string(), "is empty"},
                 {dir.string(), "is a folder"},
                 {"", "no picture file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        BookPtr book = NewXlsx();
        EXPECT_EQ(book->AddPicture(Wide(c.path).c_str()), -1);
        EXPECT_NE(Message(*book).find(c.reason), std::string::npos) << Message(*book);
        // Adding the same path as a link is refused as well.
        EXPECT_EQ(book->AddPictureAsLink(Wide(c.path).c_str(), true), -1);
        EXPECT_EQ(book->PictureSize(), 0);
    }
    // The folder is removed so later runs start fresh; create_directories also accepts a folder
    // that already exists.
    std::filesystem::remove_all(dir);
}

TEST(ModelPictures, LinkedPicturesHaveBytesOnlyWhenInserted) {
    BookPtr book = NewXlsx();
    const std::u16string path = Wide(PicturePath("red-48x36-72dpi.jpg"));
    // The second argument decides whether the bytes are read in: false keeps only the link, true
    // reads the file as well.
    ASSERT_EQ(book->AddPictureAsLink(path.c_str(), false), 0) << Message(*book);
    ASSERT_EQ(book->AddPictureAsLink(path.c_str(), true), 1) << Message(*book);
    const uint8_t* data = nullptr;
    // size starts at 7 to show that a refused GetPicture resets it to 0 and the data pointer to
    // null.
    uint32_t size = 7;
    EXPECT_EQ(book->GetPicture(0, &data, &size), PictureType::Error);
    EXPECT_NE(Message(*book).find("only a link"), std::string::npos) << Message(*book);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(book->GetPicture(1, &data, &size), PictureType::Jpeg);
    EXPECT_EQ(size, FileBytes(PicturePath("red-48x36-72dpi.jpg")).size());
    // A link-only picture still places at its natural size, read from the linked file.
    ISheetT* sheet = book->AddSheet(u"S", nullptr);
    // At scale 1.0 the 72-DPI JPEG places at its natural 64 pixels wide.
    sheet->SetPicture(0, 0, 0, 1.0, 0, 0, Position::OnlyMove);
    EXPECT_EQ(Placed(sheet, 0).width, 64);
    // Both an index below zero and one past the two pictures are refused.
    for (int32_t index : {-1, 2}) {
        EXPECT_EQ(book->GetPicture(index, &data, &size), PictureType::Error);
        EXPECT_NE(Message(*book).find("invalid picture index"), std::string::npos);
    }
}

TEST(ModelPictures, LargePictureKeepsEveryByte) {
    std::vector<uint8_t> big = PngClaiming(4000, 3000);
    // 50 MiB, mostly filler after the claimed header; only the header has to parse.
    big.resize(50u << 20, 0x5a);
    BookPtr book = NewXlsx();
    ASSERT_EQ(book->AddPicture2(big.data(), static_cast<uint32_t>(big.size())), 0) << Message(*book);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(book->GetPicture(0, &data, &size), PictureType::Png);
    ASSERT_EQ(size, big.size());
    // The last byte shows the copy reaches the very end.
    EXPECT_EQ(data[size - 1], 0x5a);
    // The book keeps its own copy, not a pointer into the caller's buffer.
    EXPECT_NE(data, big.data());
}

class PlacementTest : public ::testing::Test {
  protected:
    // Every test gets a fresh XLSX book holding the 40x24 PNG as id 0, plus one sheet.
    void SetUp() override {
        const std::vector<uint8_t> png = FileBytes(PicturePath("red-40x24-96dpi.png"));  // 40 x 24
        ASSERT_EQ(book->AddPicture2(png.data(), static_cast<uint32_t>(png.size())), 0);
        sheet = book->AddSheet(u"S", nullptr);
    }
    BookPtr book = NewXlsx();
    ISheetT* sheet = nullptr;
};

// Default columns are 64 pixels wide and default rows 20 pixels high (Calibri 11).
TEST_F(PlacementTest, CoveredCellsFollowColumnWidthsAndRowHeights) {
    // The arguments are row 2, column 1, picture 0, scale 1, and offsets of 30 and 5 pixels from
    // the anchor cell's corner.
    sheet->SetPicture(2, 1, 0, 1.0, 30, 5, Position::MoveAndSize);
    Placement p = Placed(sheet, 0);
    EXPECT_EQ(p.id, 0);
    EXPECT_EQ(p.rowTop, 2);
    EXPECT_EQ(p.colLeft, 1);
    EXPECT_EQ(p.rowBottom, 3);  // 5 + 24 pixels pass the 20-pixel row 2
    EXPECT_EQ(p.colRight, 2);   // 30 + 40 pixels pass the 64-pixel column 1
    EXPECT_EQ(p.offsetX, 30);
    EXPECT_EQ(p.offsetY, 5);
    // Wider columns and taller rows keep the picture in its anchor cell.
    ASSERT_TRUE(sheet->SetCol(1, 1, 20, nullptr, false));
    ASSERT_TRUE(sheet->SetRow(2, 30, nullptr, false));
    p = Placed(sheet, 0);
    EXPECT_EQ(p.rowBottom, 2);
    EXPECT_EQ(p.colRight, 1);
    // Scale and explicit sizes.
    sheet->SetPicture(0, 0, 0, 2.5, 0, 0, Position::Absolute);
    p = Placed(sheet, 1);
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.height, 60);
    // Only the width is given, so the height alone falls back to the natural 24, with no keeping
    // of proportions.
    sheet->SetPicture2(0, 0, 0, 300, -1, 0, 0, Position::OnlyMove);
    p = Placed(sheet, 2);
    EXPECT_EQ(p.width, 300);
    EXPECT_EQ(p.height, 24);
    EXPECT_EQ(sheet->PictureSize(), 3);
}

TEST_F(PlacementTest, BadPlacementsAreRefused) {
    BookPtr xls = NewXls();
    const std::vector<uint8_t> png = FileBytes(PicturePath("red-40x24-96dpi.png"));
    ASSERT_EQ(xls->AddPicture2(png.data(), static_cast<uint32_t>(png.size())), 0);
    ISheetT* xlsSheet = xls->AddSheet(u"S", nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void()> place;
        IBookT* book;
        const char* reason;
    };
    // The lambdas capture the raw sheet pointer; the fixture's book outlives the loop.
    ISheetT* s = sheet;
    const Case cases[] = {
        {"unknown picture id", [s] { s->SetPicture(0, 0, 1, 1.0, 0, 0, Position::MoveAndSize); }, book.get(),
         "invalid picture id 1"},
        {"negative id", [s] { s->SetPicture2(0, 0, -1, -1, -1, 0, 0, Position::MoveAndSize); }, book.get(),
         "invalid picture id -1"},
        {"negative scale", [s] { s->SetPicture(0, 0, 0, -0.5, 0, 0, Position::MoveAndSize); }, book.get(),
         "scale"},
        {"NaN scale", [s, nan] { s->SetPicture(0, 0, 0, nan, 0, 0, Position::MoveAndSize); }, book.get(),
         "scale"},
        {"width -2", [s] { s->SetPicture2(0, 0, 0, -2, 10, 0, 0, Position::MoveAndSize); }, book.get(),
         "width"},
        {"height -5", [s] { s->SetPicture2(0, 0, 0, 10, -5, 0, 0, Position::MoveAndSize); }, book.get(),
         "height"},
        {"negative offset", [s] { s->SetPicture(0, 0, 0, 1.0, -1, 0, Position::MoveAndSize); }, book.get(),
         "offsets"},
        {"position 3", [s] { s->SetPicture(0, 0, 0, 1.0, 0, 0, static_cast<Position>(3)); }, book.get(),
         "position"},
        {"row past the XLS grid",
         [xlsSheet] { xlsSheet->SetPicture(65536, 0, 0, 1.0, 0, 0, Position::MoveAndSize); }, xls.get(),
         "row"},
        {"negative column", [s] { s->SetPicture(0, -1, 0, 1.0, 0, 0, Position::MoveAndSize); }, book.get(),
         "column"},
    };
    // Each call must leave an error that names the faulty argument; the counts after the loop show
    // that none of them added a placement.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        EXPECT_NE(Message(*c.book).find(c.reason), std::string::npos) << Message(*c.book);
    }
    EXPECT_EQ(sheet->PictureSize(), 0);
    EXPECT_EQ(xlsSheet->PictureSize(), 0);
    // GetPicture on an empty placement list returns -1 and names the index.
    EXPECT_EQ(sheet->GetPicture(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              -1);
    EXPECT_NE(Message(*book).find("invalid picture placement index 0"), std::string::npos);
}

TEST_F(PlacementTest, PlacementsFollowInsertedAndRemovedRowsAsTheirPositionSays) {
    // A 40 x 60 picture from row 2 (rows are 20 pixels), so it spans rows 2-4 and ends at row 5.
    for (Position position : {Position::MoveAndSize, Position::OnlyMove, Position::Absolute})
        sheet->SetPicture2(2, 1, 0, 40, 60, 0, 0, position);
    struct Step {
        const char* name;
        bool insert;
        int32_t first, last;
        int32_t rowMoveAndSize, heightMoveAndSize, rowOnlyMove;
    };
    // Starting at rows 2-4: inserting rows 0-1 moves both movable pictures to row 4, inserting row
    // 5 stretches MoveAndSize to 80 pixels while OnlyMove keeps 60, removing rows 6-7 brings it to
    // 40, removing row 0 moves both to row 3, and removing the anchor row leaves 20; Absolute
    // never moves.
    const Step steps[] = {
        {"insert above", true, 0, 1, 4, 60, 4},   {"insert inside", true, 5, 5, 4, 80, 4},
        {"insert below", true, 10, 12, 4, 80, 4}, {"remove inside", false, 6, 7, 4, 40, 4},
        {"remove above", false, 0, 0, 3, 40, 3},  {"remove the anchor row", false, 3, 3, 3, 20, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.insert ? sheet->InsertRow(s.first, s.last, true)
                             : sheet->RemoveRow(s.first, s.last, true))
            << Message(*book);
        const Placement moveAndSize = Placed(sheet, 0), onlyMove = Placed(sheet, 1),
                        absolute = Placed(sheet, 2);
        EXPECT_EQ(moveAndSize.rowTop, s.rowMoveAndSize);
        EXPECT_EQ(moveAndSize.height, s.heightMoveAndSize);
        EXPECT_EQ(onlyMove.rowTop, s.rowOnlyMove);
        EXPECT_EQ(onlyMove.height, 60);
        EXPECT_EQ(absolute.rowTop, 2);
        EXPECT_EQ(absolute.height, 60);
    }
    // Columns move the same way.
    ASSERT_TRUE(sheet->InsertCol(0, 0, true));
    EXPECT_EQ(Placed(sheet, 0).colLeft, 2);
    EXPECT_EQ(Placed(sheet, 2).colLeft, 1);
}

}  // namespace
}  // namespace kit::testing
