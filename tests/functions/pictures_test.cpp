// The picture functions through the host stand-in, on XLSX and XLS workbooks: adding pictures from
// files, containers, texts and links, returning them as containers typed by format, and placing them
// on sheets.
#include <fmwrapper/host.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "module_fixture.h"

namespace hqtest {
namespace {

// Fixture pictures are found under the source tree named by HQ_SOURCE_DIR.
std::string PicturePath(const std::string& name) {
    return std::string(HQ_SOURCE_DIR) + "/tests/kit/fixtures/pictures/" + name;
}

// Reads the whole file as bytes. If the file cannot be opened, the stream buffer yields nothing
// and the vector is empty.
std::vector<uint8_t> FileBytes(const std::string& name) {
    std::ifstream file(PicturePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Builds the four-character stream type from the first four characters of `type`, so `type` needs
// at least four.
const fmx_Stream* StreamOf(const fmx_Data& result, const char* type) {
    return fmwrapper::FindContainerStream(result.container, {{type[0], type[1], type[2], type[3]}});
}

// Picture placements come back as text separated by carriage returns. For example, "0\r2\r1"
// splits into {"0", "2", "1"}, and a trailing '\r' adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line, '\r');) lines.push_back(line);
    return lines;
}

// The parameter chooses the workbook kind: true gives XLS, false gives XLSX. Each test gets a book
// with one sheet, "Pictures".
class PictureTest : public ModuleTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        book_ = GetParam() ? NewXlsBook() : NewXmlBook();
        sheet_ = AddSheet(book_, "Pictures");
    }
    // Adds a picture by its fixture file path and gives the id that QT_Book_AddPicture returns.
    double Add(const std::string& file) {
        return OkNumber("QT_Book_AddPicture", {Num(book_), Txt(PicturePath(file))});
    }
    double book_ = 0;
    double sheet_ = 0;
};

INSTANTIATE_TEST_SUITE_P(BothKinds, PictureTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Xls" : "Xlsx"; });

// Each format comes back as a container with the default name "Unknown", plus an extension for the
// formats that get one. PNG data sits in a PNGf stream, JPEG in a JPEG stream, and every other
// format in FILE. There are two streams in all.
TEST_P(PictureTest, PicturesComeBackAsContainersTypedByFormat) {
    const struct {
        const char* file;
        const char* name;      // with the default name
        const char* dataType;  // the data stream
    } cases[] = {
        {"red-40x24-96dpi.png", "Unknown.png", "PNGf"}, {"red-48x36-72dpi.jpg", "Unknown.jpg", "JPEG"},
        {"box-2x1in.wmf", "Unknown.wmf", "FILE"},       {"red-33x17.bmp", "Unknown.dib", "FILE"},
        {"frame-192x96.emf", "Unknown.emf", "FILE"},    {"red-64x32-192dpi.tif", "Unknown.tif", "FILE"},
        {"frame-144x72pt.pict", "Unknown", "FILE"},     {"red-25x15.gif", "Unknown", "FILE"},
    };
    // The book starts with no pictures; after the eight adds it holds 8.
    EXPECT_EQ(OkNumber("QT_Book_PictureSize", {Num(book_)}), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const double id = Add(c.file);
        const fmx_Data picture = Ok("QT_Book_GetPicture", {Num(book_), Num(id)});
        ASSERT_EQ(picture.kind, fmx_Data::Kind::Container);
        EXPECT_EQ(fmwrapper::Utf16ToUtf8(fmwrapper::ContainerFileName(picture.container)), c.name);
        const fmx_Stream* data = StreamOf(picture, c.dataType);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->bytes, FileBytes(c.file));
        EXPECT_EQ(StreamOf(picture, "SIZE"), nullptr);
        EXPECT_EQ(picture.container.streams.size(), 2u);
    }
    EXPECT_EQ(OkNumber("QT_Book_PictureSize", {Num(book_)}), 8);
    // A third argument names the file; the index never does.
    const fmx_Data named = Ok("QT_Book_GetPicture", {Num(book_), Num(0), Txt("logo")});
    EXPECT_EQ(fmwrapper::Utf16ToUtf8(fmwrapper::ContainerFileName(named.container)), "logo.png");
}

TEST_P(PictureTest, AddPicture2TakesAContainerStreamOrATextsBytes) {
    const std::vector<uint8_t> png = FileBytes("red-40x24-96dpi.png");
    const std::vector<uint8_t> jpeg = FileBytes("red-48x36-72dpi.jpg");
    // From a container with a name, a JPEG and a PNG stream, AddPicture2 gives id 0. Reading it
    // back shows the PNGf stream was the one chosen.
    EXPECT_EQ(
        OkNumber("QT_Book_AddPicture2",
                 {Num(book_), Container({Stream("FNAM", {'x'}), Stream("JPEG", jpeg), Stream("PNGf", png)})}),
        0);
    const fmx_Data back = Ok("QT_Book_GetPicture", {Num(book_), Num(0)});
    ASSERT_NE(StreamOf(back, "PNGf"), nullptr);
    EXPECT_EQ(StreamOf(back, "PNGf")->bytes, png);
    // A text's UTF-8 bytes are no picture: the workbook says why.
    const LastErrorSeen text = Fails("QT_Book_AddPicture2", {Num(book_), Txt("not a picture")});
    EXPECT_EQ(text.code, 1);
    EXPECT_NE(text.message.find("no format the kit knows"), std::string::npos) << text.message;
    // A container without a stream to choose: code 10 stays the call's code.
    const sim::CallOutcome none =
        Call("QT_Book_AddPicture2", {Num(book_), Container({Stream("FNAM", {'x'}), Stream("DPI_", {1})})});
    EXPECT_EQ(none.code, -1);
    EXPECT_EQ(LastError().code, 10);
    EXPECT_EQ(OkNumber("QT_Book_PictureSize", {Num(book_)}), 1);
}

TEST_P(PictureTest, LinkedPicturesGiveTheirBytesOnlyWhenInserted) {
    const std::string path = PicturePath("red-48x36-72dpi.jpg");
    // Without a third argument the picture is stored only as a link, with id 0. With 1 it is
    // inserted as well, with id 1.
    EXPECT_EQ(OkNumber("QT_Book_AddPictureAsLink", {Num(book_), Txt(path)}), 0);
    EXPECT_EQ(OkNumber("QT_Book_AddPictureAsLink", {Num(book_), Txt(path), Num(1)}), 1);
    const LastErrorSeen linkOnly = Fails("QT_Book_GetPicture", {Num(book_), Num(0)});
    EXPECT_EQ(linkOnly.code, 1);
    EXPECT_NE(linkOnly.message.find("only a link"), std::string::npos) << linkOnly.message;
    EXPECT_EQ(StreamOf(Ok("QT_Book_GetPicture", {Num(book_), Num(1)}), "JPEG")->bytes,
              FileBytes("red-48x36-72dpi.jpg"));
    const LastErrorSeen missing = Fails("QT_Book_AddPicture", {Num(book_), Txt(PicturePath("missing.png"))});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.message.find("cannot open"), std::string::npos) << missing.message;
    // Index 5 is past the two pictures the book holds.
    EXPECT_EQ(Fails("QT_Book_GetPicture", {Num(book_), Num(5)}).code, 1);
}

TEST_P(PictureTest, PlacementsComeBackAsNineIntegers) {
    const double id = Add("red-40x24-96dpi.png");
    EXPECT_EQ(OkNumber("QT_Sheet_PictureSize", {Num(sheet_)}), 0);
    // The default placement at row 2, column 1 reads back as the picture's own 40 by 24 pixels.
    Ok("QT_Sheet_SetPicture", {Num(sheet_), Num(2), Num(1), Num(id)});
    // Scale 2 doubles 40 by 24 to 80 by 48, with offsets 3 and 4. From offset 4, 48 pixels reach
    // pixel 52. At 20 pixels a row that is inside row 2 (40 to 59); at 17 it is inside row 3 (51
    // to 67).
    Ok("QT_Sheet_SetPicture", {Num(sheet_), Num(0), Num(0), Num(id), Num(2), Num(3), Num(4), Num(2)});
    Ok("QT_Sheet_SetPicture2", {Num(sheet_), Num(1), Num(1), Num(id)});
    // Width 200 is taken as given. Height -1 comes back as the picture's own 24.
    Ok("QT_Sheet_SetPicture2",
       {Num(sheet_), Num(0), Num(3), Num(id), Num(200), Num(-1), Num(6), Num(7), Num(1)});
    EXPECT_EQ(OkNumber("QT_Sheet_PictureSize", {Num(sheet_)}), 4);
    // Rows are 20 pixels high in an XLSX book (Calibri 11) and 17 in an XLS book (Arial 10).
    const std::vector<std::vector<std::string>> expected = {
        {"0", "2", "1", "3", "1", "40", "24", "0", "0"},
        {"0", "0", "0", GetParam() ? "3" : "2", "1", "80", "48", "3", "4"},
        {"0", "1", "1", "2", "1", "40", "24", "0", "0"},
        {"0", "0", "3", "1", "6", "200", "24", "6", "7"},
    };
    // Each placement is read as text and split into nine strings, which are compared as a whole.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Lines(OkText("QT_Sheet_GetPicture", {Num(sheet_), Num(static_cast<double>(i))})),
                  expected[i])
            << "placement " << i;
}

// Pictures and their placements survive SaveRaw and LoadRaw in both file kinds: the same bytes come
// back from GetPicture and each placement reports the same nine numbers.
TEST_P(PictureTest, PicturesAndPlacementsSurviveSaveRawAndLoadRaw) {
    const double png = Add("red-40x24-96dpi.png");
    const double jpeg = Add("red-48x36-72dpi.jpg");
    Ok("QT_Sheet_SetPicture", {Num(sheet_), Num(2), Num(1), Num(png)});
    Ok("QT_Sheet_SetPicture2",
       {Num(sheet_), Num(5), Num(3), Num(jpeg), Num(120), Num(90), Num(4), Num(2), Num(1)});
    Ok("QT_Sheet_SetPicture", {Num(sheet_), Num(9), Num(0), Num(png), Num(2)});
    // The placements are read before saving, so the loaded book is compared with what the same
    // functions reported.
    std::vector<std::vector<std::string>> placed;
    for (double i = 0; i < 3; ++i)
        placed.push_back(Lines(OkText("QT_Sheet_GetPicture", {Num(sheet_), Num(i)})));

    // The file name given to SaveRaw carries the book kind's extension.
    const fmx_Data saved =
        Ok("QT_Book_SaveRaw", {Num(book_), Txt(GetParam() ? "pictures.xls" : "pictures.xlsx")});
    const double loaded = GetParam() ? NewXlsBook() : NewXmlBook();
    // The data is loaded into a new book of the same kind. The picture ids from before the save
    // still reach the same bytes there.
    EXPECT_EQ(OkNumber("QT_Book_LoadRaw", {Num(loaded), saved}), 1);
    EXPECT_EQ(StreamOf(Ok("QT_Book_GetPicture", {Num(loaded), Num(png)}), "PNGf")->bytes,
              FileBytes("red-40x24-96dpi.png"));
    EXPECT_EQ(StreamOf(Ok("QT_Book_GetPicture", {Num(loaded), Num(jpeg)}), "JPEG")->bytes,
              FileBytes("red-48x36-72dpi.jpg"));
    const double sheet = OkNumber("QT_Book_GetSheet", {Num(loaded), Num(0)});
    EXPECT_EQ(OkNumber("QT_Sheet_PictureSize", {Num(sheet)}), 3);
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(Lines(OkText("QT_Sheet_GetPicture", {Num(sheet), Num(static_cast<double>(i))})), placed[i])
            << "placement " << i;
}

// Each case adds its numbers after the sheet handle. The call must fail with code 1, and its
// message must contain the reason.
TEST_P(PictureTest, BadPlacementsFailWithTheWorkbooksMessage) {
    const double id = Add("red-40x24-96dpi.png");
    const struct {
        const char* function;
        std::vector<double> args;
        const char* reason;
    } cases[] = {
        {"QT_Sheet_SetPicture", {0, 0, 3}, "invalid picture id 3"},
        {"QT_Sheet_SetPicture", {0, 0, id, -1}, "scale"},
        {"QT_Sheet_SetPicture2", {0, 0, id, -3, 10}, "width"},
        {"QT_Sheet_SetPicture", {1048576, 0, id}, "row"},
        {"QT_Sheet_GetPicture", {0}, "invalid picture placement index 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        std::vector<fmx_Data> args{Num(sheet_)};
        for (double a : c.args) args.push_back(Num(a));
        const LastErrorSeen seen = Fails(c.function, args);
        EXPECT_EQ(seen.code, 1);
        EXPECT_NE(seen.message.find(c.reason), std::string::npos) << seen.message;
    }
}

}  // namespace
}  // namespace hqtest
