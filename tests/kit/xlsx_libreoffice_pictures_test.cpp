// Our pictures are where LibreOffice shows them. scripts/record-libreoffice-pictures wrote
// fixtures/libreoffice/pictures.xlsx with our writer (a PNG and a JPEG, each placed twice, one
// placement per position mode), let LibreOffice convert it to XLSX and recorded, per picture of its
// drawing, the anchor's from cell and offsets, the to cell, the extent and the media's format and pixel
// size (pictures.json). Our reading of the sample must place each picture at the same cell, offset and
// size, over the same cells, showing the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json_fixture.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

using kit::testing::Json;

const std::string kFolder = std::string(HQ_FIXTURES_DIR) + "/libreoffice/";
constexpr double kEmuPerPixel = 9525;  // 914400 EMU an inch, 96 pixels an inch

struct Placement {
    int32_t id = -1, rowTop = 0, colLeft = 0, rowBottom = 0, colRight = 0, width = 0, height = 0, offsetX = 0,
            offsetY = 0;
};

class LibreOfficePictures : public ::testing::Test {
  protected:
    void SetUp() override {
        answers_ = Json::Parse(ReadText(kFolder + "pictures.json"));
        ASSERT_TRUE(book_->Load(ToUtf16(kFolder + answers_["sample"].Text()).c_str(), nullptr))
            << book_->ErrorMessage();
        ISheetT* sheet = book_->GetSheet(0);
        for (int32_t i = 0; i < sheet->PictureSize(); ++i) {
            Placement p;
            p.id = sheet->GetPicture(i, &p.rowTop, &p.colLeft, &p.rowBottom, &p.colRight, &p.width, &p.height,
                                     &p.offsetX, &p.offsetY);
            ASSERT_GE(p.id, 0) << book_->ErrorMessage();
            ours_.push_back(p);
        }
    }

    static int32_t Pixels(const Json& emu) {
        return static_cast<int32_t>(std::lround(emu.Number() / kEmuPerPixel));
    }
    static bool Absolute(const Json& picture) {
        return !picture["editAs"].IsNull() && picture["editAs"].Text() == "absolute";
    }

    // The distance in pixels from the sheet's top left corner to the start of a column or row plus an
    // offset: a column is its width in digits of 7 pixels and 5 pixels of padding, a row its height in
    // points at 96 DPI.
    double X(int32_t col, double offset) {
        ISheetT* sheet = book_->GetSheet(0);
        for (int32_t c = 0; c < col; ++c) offset += std::lround(sheet->ColWidth(c) * 7) + 5;
        return offset;
    }
    double Y(int32_t row, double offset) {
        ISheetT* sheet = book_->GetSheet(0);
        for (int32_t r = 0; r < row; ++r) offset += sheet->RowHeight(r) * 96 / 72;
        return offset;
    }

    Json answers_;
    BookPtr book_ = NewXlsxBook();
    std::vector<Placement> ours_;
};

TEST_F(LibreOfficePictures, LibreOfficeShowsEveryPlacement) {
    EXPECT_EQ(ours_.size(), answers_["pictures"].size());
    EXPECT_EQ(book_->PictureSize(), 2);
}

// A picture that moves with its cells starts at the same cell and offset. LibreOffice keeps the
// offsets to 1/100 mm, which rounds to the same pixels.
TEST_F(LibreOfficePictures, EachPictureStartsAtTheSameCellAndOffset) {
    const Json& pictures = answers_["pictures"];
    for (size_t i = 0; i < ours_.size() && i < pictures.size(); ++i) {
        if (Absolute(pictures[i])) continue;
        const Json& from = pictures[i]["from"];
        EXPECT_EQ(ours_[i].colLeft, from[0].Int()) << "picture " << i;
        EXPECT_EQ(ours_[i].offsetX, Pixels(from[1])) << "picture " << i;
        EXPECT_EQ(ours_[i].rowTop, from[2].Int()) << "picture " << i;
        EXPECT_EQ(ours_[i].offsetY, Pixels(from[3])) << "picture " << i;
    }
}

// A picture that stays where it is, whatever the cells do, is where LibreOffice shows it, to a pixel:
// LibreOffice anchors it to the cell under that point, which rounding may put one cell earlier.
TEST_F(LibreOfficePictures, EachPictureIsAtTheSamePointOfTheSheet) {
    const Json& pictures = answers_["pictures"];
    for (size_t i = 0; i < ours_.size() && i < pictures.size(); ++i) {
        const Json& from = pictures[i]["from"];
        EXPECT_NEAR(X(ours_[i].colLeft, ours_[i].offsetX), X(from[0].Int(), from[1].Number() / kEmuPerPixel),
                    1)
            << "picture " << i;
        EXPECT_NEAR(Y(ours_[i].rowTop, ours_[i].offsetY), Y(from[2].Int(), from[3].Number() / kEmuPerPixel),
                    1)
            << "picture " << i;
    }
}

TEST_F(LibreOfficePictures, EachPictureHasTheSameSizeAndCoversTheSameCells) {
    const Json& pictures = answers_["pictures"];
    for (size_t i = 0; i < ours_.size() && i < pictures.size(); ++i) {
        const Json& ext = pictures[i]["ext"];
        EXPECT_EQ(ours_[i].width, Pixels(ext[0])) << "picture " << i;
        EXPECT_EQ(ours_[i].height, Pixels(ext[1])) << "picture " << i;
        const Json& to = pictures[i]["to"];
        if (to.IsNull() || Absolute(pictures[i])) continue;
        EXPECT_EQ(ours_[i].colRight, to[0].Int()) << "picture " << i;
        EXPECT_EQ(ours_[i].rowBottom, to[2].Int()) << "picture " << i;
    }
}

// The placement shows the picture LibreOffice shows there: the same format, and placements of one
// picture show media of one pixel size.
TEST_F(LibreOfficePictures, EachPlacementShowsTheSamePicture) {
    const Json& pictures = answers_["pictures"];
    for (size_t i = 0; i < ours_.size() && i < pictures.size(); ++i) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        const PictureType type = book_->GetPicture(ours_[i].id, &data, &size);
        const std::string format = pictures[i]["media"][0].Text();
        EXPECT_EQ(type == PictureType::Png    ? "PNG"
                  : type == PictureType::Jpeg ? "JPEG"
                                              : "other",
                  format)
            << "picture " << i;
        for (size_t j = 0; j < i; ++j) {
            const bool sameMedia = pictures[j]["media"][1].Int() == pictures[i]["media"][1].Int() &&
                                   pictures[j]["media"][2].Int() == pictures[i]["media"][2].Int();
            EXPECT_EQ(ours_[j].id == ours_[i].id, sameMedia) << "pictures " << j << " and " << i;
        }
    }
}

}  // namespace
}  // namespace kit::xlsx::testing
