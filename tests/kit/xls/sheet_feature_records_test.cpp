// A sheet's tab colour (SHEETEXT) and the actions its protection allows (FEATHEADR): round trips through
// our writer and reader, and what a file LibreOffice wrote holds.
#include <string>
#include <vector>

#include "model/colors.h"
#include "model/sheet.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

Sheet& ModelSheet(ISheetT* sheet) {
    return *static_cast<Sheet*>(sheet);
}

// Palette colours keep their index; an RGB colour keeps its components through the record's long form.
const int32_t kTabColors[] = {10, 8, 63, 23, 0x01123456, 0x01FF8000, 0x01000000};

TEST(XlsTabColor, PaletteAndRgbColoursRoundTrip) {
    BookPtr book = NewXlsBook();
    for (size_t i = 0; i < std::size(kTabColors); ++i) {
        ISheetT* sheet =
            book->AddSheet((u"S" + std::u16string(1, static_cast<char16_t>(u'a' + i))).c_str(), nullptr);
        ModelSheet(sheet).content().view.tabColor = kTabColors[i];
    }
    book->AddSheet(u"Plain", nullptr);
    BookPtr loaded = RoundTrip(book.get());
    for (size_t i = 0; i < std::size(kTabColors); ++i) {
        EXPECT_EQ(ModelSheet(loaded->GetSheet(static_cast<int32_t>(i))).content().view.tabColor,
                  std::optional<int32_t>(kTabColors[i]))
            << i;
    }
    EXPECT_FALSE(
        ModelSheet(loaded->GetSheet(static_cast<int32_t>(std::size(kTabColors)))).content().view.tabColor);
}

struct ProtectionCase {
    bool on;
    int32_t allowed;
    int32_t readBack;
};

const ProtectionCase kProtections[] = {
    {true, kProtectionDefault, kProtectionDefault},
    {true, 0, 0},  // nothing allowed, not even selecting cells
    {true, kProtectionAllFlags, kProtectionAllFlags},
    {true, 4 | 64 | 1024 | 16384, 4 | 64 | 1024 | 16384},
    {true, 2048 | 4096, 2048 | 4096},
    {true, 1 | 2, 1 | 2},
    {false, 4 | 64, kProtectionDefault},  // an unprotected sheet writes no flags
};

TEST(XlsProtectionFlags, AllowedActionsRoundTripOnProtectedSheets) {
    BookPtr book = NewXlsBook();
    for (size_t i = 0; i < std::size(kProtections); ++i) {
        ISheetT* sheet =
            book->AddSheet((u"P" + std::u16string(1, static_cast<char16_t>(u'a' + i))).c_str(), nullptr);
        SheetProtection& protection = ModelSheet(sheet).content().protection;
        protection.on = kProtections[i].on;
        protection.allowed = kProtections[i].allowed;
        if (protection.on) SetProtectionPassword(protection, u"secret", FileKind::Xls);
    }
    BookPtr loaded = RoundTrip(book.get());
    for (size_t i = 0; i < std::size(kProtections); ++i) {
        const SheetProtection& read =
            ModelSheet(loaded->GetSheet(static_cast<int32_t>(i))).content().protection;
        EXPECT_EQ(read.on, kProtections[i].on) << i;
        EXPECT_EQ(read.allowed, kProtections[i].readBack) << i;
        if (read.on) {
            EXPECT_EQ(read.legacyHash, std::optional<uint16_t>(LegacyPasswordHash(u"secret"))) << i;
        }
    }
}

TEST(XlsProtectionFlags, DefaultProtectionWritesNoFeatureRecord) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Locked", nullptr);
    ModelSheet(sheet).content().protection.on = true;
    const std::vector<uint8_t> plain = Save(book.get());
    const uint8_t featHeadr[] = {0x67, 0x08, 0x17, 0x00};
    EXPECT_EQ(std::search(plain.begin(), plain.end(), std::begin(featHeadr), std::end(featHeadr)),
              plain.end());
    ModelSheet(sheet).content().protection.allowed = 4;
    const std::vector<uint8_t> flagged = Save(book.get());
    EXPECT_NE(std::search(flagged.begin(), flagged.end(), std::begin(featHeadr), std::end(featHeadr)),
              flagged.end());
}

TEST(XlsProtectionFlags, FlagsAndTabColourOfAFileLibreOfficeWroteLoad) {
    // fixtures/libreoffice-names.xls (scripts/make-name-fixtures): "Data" is protected and allows
    // formatting cells and inserting rows besides LibreOffice's defaults (objects, scenarios, selecting
    // cells); "Other" has the tab colour 123456, which LibreOffice keeps in its own palette.
    BookPtr book = Load(ReadBytes(std::string(HQ_XLS_TEST_DIR) + "/fixtures/libreoffice-names.xls"));
    const SheetProtection& data = ModelSheet(book->GetSheet(0)).content().protection;
    EXPECT_TRUE(data.on);
    EXPECT_EQ(data.allowed, 1 | 2 | 4 | 64 | 1024 | 16384);
    EXPECT_FALSE(ModelSheet(book->GetSheet(1)).content().protection.on);
    EXPECT_EQ(ModelSheet(book->GetSheet(1)).content().view.tabColor, std::optional<int32_t>(0x01123456));
}

}  // namespace
}  // namespace kit::xls::testing
