// Pictures in XLSX files: placements of each position mode, a picture shown twice, a link-only picture
// and a sheet that also has comments, through our writer and reader and as openpyxl reads our file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

std::string PicturePath(const std::string& name) {
    return std::string(HQ_FIXTURES_DIR) + "/pictures/" + name;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const std::vector<uint8_t>& Png() {
    static const std::vector<uint8_t> bytes = FileBytes(PicturePath("red-40x24-96dpi.png"));
    return bytes;
}

const std::vector<uint8_t>& Jpeg() {
    static const std::vector<uint8_t> bytes = FileBytes(PicturePath("red-48x36-72dpi.jpg"));
    return bytes;
}

// Sheet "Pics": the PNG moving and sizing with cells, the JPEG only moving, the PNG again at a fixed
// place. Sheet "Notes": a comment, the PNG once more and a picture that is only a link to a file.
BookPtr BookWithPictures() {
    BookPtr book = NewXlsxBook();
    const int32_t png = book->AddPicture2(Png().data(), static_cast<uint32_t>(Png().size()));
    const int32_t jpeg = book->AddPicture2(Jpeg().data(), static_cast<uint32_t>(Jpeg().size()));
    const std::u16string linkPath = ToUtf16(PicturePath("red-25x15.gif"));
    const int32_t linked = book->AddPictureAsLink(linkPath.c_str(), false);
    EXPECT_EQ(std::vector<int32_t>({png, jpeg, linked}), std::vector<int32_t>({0, 1, 2}));
    ISheetT* pics = book->AddSheet(u"Pics", nullptr);
    pics->SetPicture2(2, 1, png, 80, 48, 5, 3, kit::Position::MoveAndSize);
    pics->SetPicture2(10, 4, jpeg, -1, -1, 0, 0, kit::Position::OnlyMove);
    pics->SetPicture2(20, 0, png, -1, -1, 7, 2, kit::Position::Absolute);
    ISheetT* notes = book->AddSheet(u"Notes", nullptr);
    notes->WriteComment(0, 0, u"a note", u"me", 100, 50);
    notes->SetPicture2(0, 3, png, -1, -1, 0, 0, kit::Position::MoveAndSize);
    notes->SetPicture2(5, 0, linked, -1, -1, 0, 0, kit::Position::OnlyMove);
    EXPECT_EQ(std::string(book->ErrorMessage()), "ok");
    return book;
}

const std::vector<PicturePlacement>& Placements(IBookT& book, int32_t sheet) {
    return static_cast<Sheet*>(book.GetSheet(sheet))->content().pictures;
}

TEST(XlsxPictures, RoundTripKeepsPicturesAndPlacements) {
    BookPtr book = BookWithPictures();
    const uint8_t* saved = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book->SaveRaw(&saved, &size)) << book->ErrorMessage();
    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->LoadRaw(saved, size, -1, -1, -1)) << loaded->ErrorMessage();

    // One workbook picture per media part however many placements show it.
    ASSERT_EQ(loaded->PictureSize(), 3);
    const std::vector<std::vector<uint8_t>> expectedBytes = {Png(), Jpeg()};
    for (int32_t id = 0; id < 2; ++id) {
        const uint8_t *data = nullptr, *original = nullptr;
        uint32_t length = 0, originalLength = 0;
        EXPECT_EQ(loaded->GetPicture(id, &data, &length), book->GetPicture(id, &original, &originalLength));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(data, data + length), expectedBytes[static_cast<size_t>(id)]) << id;
    }
    const Picture* link = static_cast<Book&>(*loaded).pictures().Find(2);
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->embedded());
    EXPECT_EQ(ToUtf8(link->linkPath), PicturePath("red-25x15.gif"));

    for (int32_t sheet = 0; sheet < 2; ++sheet)
        EXPECT_EQ(Placements(*loaded, sheet), Placements(*book, sheet)) << "sheet " << sheet;

    int32_t rowTop = 0, colLeft = 0, rowBottom = 0, colRight = 0, width = 0, height = 0;
    EXPECT_EQ(loaded->GetSheet(0)->GetPicture(0, &rowTop, &colLeft, &rowBottom, &colRight, &width, &height,
                                              nullptr, nullptr),
              0);
    EXPECT_EQ(std::vector<int32_t>({rowTop, colLeft, rowBottom, colRight, width, height}),
              std::vector<int32_t>({2, 1, 4, 2, 80, 48}));
    // The sheet's comment and its drawing survive beside the pictures' drawing.
    EXPECT_EQ(Utf8(loaded->GetSheet(1)->ReadComment(0, 0)), "a note");
}

// A sheet that a partial load skips keeps its pictures when the book is saved again.
TEST(XlsxPictures, PartialLoadKeepsThePicturesOfSkippedSheets) {
    BookPtr book = BookWithPictures();
    const uint8_t* saved = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book->SaveRaw(&saved, &size)) << book->ErrorMessage();
    BookPtr partial = NewXlsxBook();
    ASSERT_TRUE(partial->LoadRaw(saved, size, 1, -1, -1)) << partial->ErrorMessage();
    const uint8_t* resaved = nullptr;
    ASSERT_TRUE(partial->SaveRaw(&resaved, &size)) << partial->ErrorMessage();
    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->LoadRaw(resaved, size, -1, -1, -1)) << loaded->ErrorMessage();
    EXPECT_EQ(loaded->PictureSize(), 3);
    EXPECT_EQ(Placements(*loaded, 0).size(), 3u);
    EXPECT_EQ(Placements(*loaded, 1).size(), 2u);
}

TEST(XlsxPictures, OpenpyxlFindsEachEmbeddedPictureAtItsCell) {
    TempDir dir;
    BookPtr book = BookWithPictures();
    const std::string file = dir.File("pictures.xlsx");
    const std::u16string path = ToUtf16(file);
    ASSERT_TRUE(book->Save(path.c_str(), false)) << book->ErrorMessage();
    std::string output;
    ASSERT_EQ(RunPeerScript("pictures_peer.py", {file}, &output, dir), 0) << output;

    // Default cells are 64 by 20 pixels; one pixel is 9525 EMU. The 48x36 JPEG at 72 DPI shows at 64x48
    // pixels. openpyxl leaves link-only pictures out.
    const std::string png = "png\tbytes=" + std::to_string(Png().size());
    const std::string jpeg = "jpeg\tbytes=" + std::to_string(Jpeg().size());
    const std::string expected =
        "Notes\t" + png +
        "\tTwoCellAnchor\trow=0\tcol=3\trowOff=0\tcolOff=0\ttoRow=1\ttoCol=3\ttoRowOff=38100\ttoColOff="
        "381000\n"
        "Pics\t" +
        jpeg +
        "\tOneCellAnchor\trow=10\tcol=4\trowOff=0\tcolOff=0\tcx=609600\tcy=457200\n"
        "Pics\t" +
        png +
        "\tAbsoluteAnchor\tx=66675\ty=3829050\tcx=381000\tcy=228600\n"
        "Pics\t" +
        png +
        "\tTwoCellAnchor\trow=2\tcol=1\trowOff=28575\tcolOff=47625\ttoRow=4\ttoCol=2\ttoRowOff=104775"
        "\ttoColOff=200025\n";
    EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace kit::xlsx::testing
