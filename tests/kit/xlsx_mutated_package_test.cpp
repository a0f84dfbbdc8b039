// Damaged parts never crash the reader: a package whose XML parts were changed at random either loads
// or is refused with a short, printable message, and a refused load leaves the workbook as it was.
#include <gtest/gtest.h>

#include <random>

#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

std::vector<ZipEntry> SampleEntries() {
    BookPtr book = NewXlsxBook();
    ISheetT* sheet = book->AddSheet(u"One", nullptr);
    for (int row = 0; row < 5; ++row) {
        sheet->WriteStr(row, 0, u"text", nullptr, CellType::String);
        sheet->WriteNum(row, 1, row * 1.5, nullptr);
        sheet->WriteFormulaNum(row, 2, u"B1*2", 3, nullptr);
        sheet->WriteBool(row, 3, row % 2 == 0, nullptr, ErrorType::NoError);
    }
    sheet->WriteComment(1, 1, u"note", u"me", 100, 50);
    sheet->SetCol(0, 2, 14, nullptr, false);
    sheet->SetRow(3, 22, nullptr, true);
    sheet->SetMerge(6, 7, 0, 1);
    sheet->GroupRows(8, 9, true);
    sheet->SetGroupSummaryBelow(false);
    book->AddSheet(u"Two", nullptr)->WriteError(0, 0, ErrorType::Ref, nullptr);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(book->SaveRaw(&data, &size));
    std::vector<uint8_t> bytes(data, data + size);
    ZipReader reader(bytes);
    std::vector<ZipEntry> entries;
    for (const std::string& name : reader.Names()) entries.push_back({name, *reader.Read(name)});
    return entries;
}

// Changes a few characters of the text: to markup characters, digits, letters or random bytes, or cuts
// it short.
void Mutate(std::string& text, std::mt19937& random) {
    static const char kPieces[] = "<>/=\"'&;:!#0123456789-xXrsvtAZ \x01\xff";
    std::uniform_int_distribution<size_t> pick(0, text.size() - 1);
    std::uniform_int_distribution<int> kind(0, 9);
    int changes = 1 + kind(random) % 4;
    for (int i = 0; i < changes && !text.empty(); ++i) {
        size_t at = pick(random) % text.size();
        switch (kind(random)) {
            case 0:
                text.resize(at);
                break;
            case 1:
                text.erase(at, 1 + at % 7);
                break;
            case 2:
                text.insert(at, text.substr(at / 2, 1 + at % 20));
                break;
            default:
                text[at] = kPieces[random() % (sizeof kPieces - 1)];
                break;
        }
    }
}

bool Printable(const std::string& message) {
    for (char c : message) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

TEST(XlsxMutatedPackage, LoadsOrRefusesCleanly) {
    const std::vector<ZipEntry> original = SampleEntries();
    std::mt19937 random(20240229);
    int loaded = 0, refused = 0;
    for (size_t part = 0; part < original.size(); ++part) {
        for (int round = 0; round < 12; ++round) {
            std::vector<ZipEntry> entries = original;
            Mutate(entries[part].data, random);
            std::vector<uint8_t> bytes = WriteZip(entries);

            BookPtr book = NewXlsxBook();
            ASSERT_TRUE(book->AddSheet(u"Keep", nullptr)->WriteNum(0, 0, 1, nullptr));
            bool ok = book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1);
            std::string message = book->ErrorMessage();
            const std::string where = original[part].name + " round " + std::to_string(round);
            if (ok) {
                ++loaded;
                EXPECT_EQ(message, "ok") << where;
                // What loaded can be saved again.
                const uint8_t* data = nullptr;
                uint32_t size = 0;
                EXPECT_TRUE(book->SaveRaw(&data, &size)) << where << ": " << book->ErrorMessage();
            } else {
                ++refused;
                EXPECT_FALSE(message.empty()) << where;
                EXPECT_LT(message.size(), 300u) << where;
                EXPECT_TRUE(Printable(message)) << where << ": " << message;
                ASSERT_EQ(book->SheetCount(), 1) << where;
                EXPECT_EQ(book->GetSheet(0)->ReadNum(0, 0, nullptr), 1) << where;
            }
        }
    }
    // Both outcomes occurred, so the loop reached the readers rather than failing early every time.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace kit::xlsx::testing
