// Our reader agrees with LibreOffice on pictures. scripts/libreoffice-xls-pictures-check wrote
// fixtures/libreoffice-pictures.xls with our writer, let LibreOffice convert it to XLSX and recorded what
// LibreOffice placed there (libreoffice-pictures.json): each picture's sheet, from-cell, how it is
// anchored and its media, and the comments still there. (LibreOffice reads metafile pictures only when
// they are deflated, as the blip store's other writers keep them.) It also made an XLS with a picture through
// LibreOffice from an xlsxwriter workbook (libreoffice-picture-from-xlsxwriter.xls) and recorded where
// xlsxwriter put the picture. Our reading of both files must show the same.
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "model/sheet.h"
#include "model/text_codec.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

std::string Fixture(const std::string& name) {
    return std::string(HQ_XLS_TEST_DIR) + "/fixtures/" + name;
}

struct Placed {
    std::string sheet;
    int32_t row = 0, col = 0;
    std::string anchor;  // "absolute", "oneCell", "twoCell" (how the picture follows its cells)
    std::string format;
    size_t length = 0;
};

struct Facts {
    std::vector<Placed> pictures;
    std::vector<std::vector<std::string>> comments;  // sheet, cell, text
};

std::string Field(const std::string& line, const std::string& key, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(line, match, std::regex("\"" + key + "\": " + pattern)))
        ADD_FAILURE() << "no " << key << " in " << line;
    return match.size() > 1 ? match[1].str() : "";
}

// The fixture: JSON with every entry of its lists on a line of its own.
Facts ReadFacts(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    Facts facts;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"sheet\":") != std::string::npos) {
            Placed p;
            p.sheet = Field(line, "sheet", "\"([^\"]*)\"");
            p.row = std::stoi(Field(line, "from", "\\[(\\d+),"));
            p.col = std::stoi(Field(line, "from", "\\[\\d+, (\\d+)\\]"));
            if (line.find("\"anchor\"") != std::string::npos)
                p.anchor = Field(line, "anchor", "\"(?:twoCell/)?([A-Za-z]*)\"");
            p.format = Field(line, "format", "\"([^\"]*)\"");
            p.length = std::stoul(Field(line, "length", "(\\d+)"));
            facts.pictures.push_back(p);
        } else if (std::smatch m;
                   std::regex_search(line, m, std::regex(R"re(^\s*\["([^"]*)", "([^"]*)", "([^"]*)"\])re"))) {
            facts.comments.push_back({m[1].str(), m[2].str(), m[3].str()});
        }
    }
    return facts;
}

// The format of our picture as LibreOffice writes its media in XLSX: bitmaps become PNG.
std::string ExportedFormat(int32_t type) {
    switch (static_cast<PictureType>(type)) {
        case PictureType::Png:
        case PictureType::Dib:
            return "png";
        case PictureType::Jpeg:
            return "jpeg";
        case PictureType::Emf:
            return "emf";
        case PictureType::Wmf:
            return "wmf";
        case PictureType::Tiff:
            return "tiff";
        default:
            return "other";
    }
}

std::string Utf8Of(const std::u16string& text) {
    return MessageText(text.c_str());
}

TEST(XlsLibreOfficePictures, OurReadingShowsWhatLibreOfficePlaced) {
    const Facts facts = ReadFacts(Fixture("libreoffice-pictures.json"));
    ASSERT_FALSE(facts.pictures.empty());
    BookPtr book = Load(ReadBytes(Fixture("libreoffice-pictures.xls")));
    Book& model = Model(book.get());

    std::vector<Placed> ours;
    std::vector<std::vector<std::string>> comments;
    for (int32_t s = 0; s < book->SheetCount(); ++s) {
        const Sheet& sheet = *static_cast<Sheet*>(book->GetSheet(s));
        const std::string name = Utf8Of(sheet.name());
        for (const PicturePlacement& placed : sheet.content().pictures) {
            const Picture* picture = model.pictures().Find(placed.pictureId);
            ASSERT_NE(picture, nullptr);
            Placed p;
            p.sheet = name;
            p.row = static_cast<int32_t>(placed.row);
            p.col = static_cast<int32_t>(placed.col);
            p.anchor = placed.position == kit::Position::Absolute ? "absolute" : "cell";
            p.format = ExportedFormat(picture->info.format.type);
            // LibreOffice keeps the bytes of a PNG and an EMF as they are; JPEGs, bitmaps and TIFFs it
            // writes again, and a WMF without its placeable header.
            const auto type = static_cast<PictureType>(picture->info.format.type);
            if (type == PictureType::Png || type == PictureType::Emf) p.length = picture->bytes->size();
            ours.push_back(p);
        }
        for (const auto& [key, comment] : sheet.cells().comments()) {
            std::string cell(1, static_cast<char>('A' + KeyCol(key)));
            comments.push_back({name, cell + std::to_string(KeyRow(key) + 1), Utf8Of(comment.text)});
        }
    }
    ASSERT_EQ(ours.size(), facts.pictures.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        const Placed &lo = facts.pictures[i], &mine = ours[i];
        EXPECT_EQ(mine.sheet, lo.sheet) << i;
        EXPECT_EQ(mine.row, lo.row) << i;
        EXPECT_EQ(mine.col, lo.col) << i;
        // LibreOffice tells a fixed picture from one that follows its cells.
        EXPECT_EQ(mine.anchor, lo.anchor == "absolute" ? "absolute" : "cell") << i;
        EXPECT_EQ(mine.format, lo.format) << i;
        if (mine.length) {
            EXPECT_EQ(mine.length, lo.length) << i;
        }
    }
    EXPECT_EQ(comments, facts.comments);
}

TEST(XlsLibreOfficePictures, PictureOfAnXlsLibreOfficeWroteLoadsWithItsBytesAndCell) {
    const Facts facts = ReadFacts(Fixture("libreoffice-picture-from-xlsxwriter.json"));
    ASSERT_EQ(facts.pictures.size(), 1u);
    BookPtr book = Load(ReadBytes(Fixture("libreoffice-picture-from-xlsxwriter.xls")));
    Book& model = Model(book.get());
    ASSERT_EQ(model.pictures().count(), 1);
    const std::vector<uint8_t> png = ReadBytes(Fixture("red-4x3.png"));
    ASSERT_EQ(png.size(), facts.pictures[0].length);
    EXPECT_EQ(*model.pictures().Find(0)->bytes, png);
    EXPECT_EQ(model.pictures().Find(0)->info.format.type, static_cast<int32_t>(PictureType::Png));

    const Sheet& sheet = *static_cast<Sheet*>(book->GetSheet(0));
    EXPECT_EQ(Utf8Of(sheet.name()), facts.pictures[0].sheet);
    ASSERT_EQ(sheet.content().pictures.size(), 1u);
    const PicturePlacement& placed = sheet.content().pictures[0];
    EXPECT_EQ(placed.pictureId, 0);
    EXPECT_EQ(static_cast<int32_t>(placed.row), facts.pictures[0].row);
    EXPECT_EQ(static_cast<int32_t>(placed.col), facts.pictures[0].col);
    EXPECT_GT(placed.width, 0);
    EXPECT_GT(placed.height, 0);
}

}  // namespace
}  // namespace kit::xls::testing
