// Our reader agrees with LibreOffice on the names, sheet protection and tab colours of a workbook our
// writer made. scripts/libreoffice-xls-names-check wrote the sample in fixtures/libreoffice, let
// LibreOffice convert it to XLSX and recorded what LibreOffice wrote there: every defined name, every
// sheetProtection attribute, the tab colours and the formula that calls a name. Our reading of the sample
// must show the same, but where LibreOffice is known to depart from what the file holds (listed below
// with what xlrd or the record holds instead).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/colors.h"
#include "model/defined_names.h"
#include "model/sheet.h"
#include "peer_support.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

const std::string kSample = std::string(HQ_XLS_TEST_DIR) + "/fixtures/libreoffice/names-protection-tabs";

std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

Sheet& SheetAt(IBookT* book, const std::string& index) {
    return *static_cast<Sheet*>(book->GetSheet(std::stoi(index)));
}

// sheetProtection's permission attributes: the allowed-action flag each locks, and the value the schema
// gives an attribute that is not written (true: the action is locked).
struct Permission {
    int32_t flag;
    bool lockedWhenAbsent;
};
const std::map<std::string, Permission> kPermissions = {
    {"objects", {1, false}},
    {"scenarios", {2, false}},
    {"formatCells", {4, true}},
    {"formatColumns", {8, true}},
    {"formatRows", {16, true}},
    {"insertColumns", {32, true}},
    {"insertRows", {64, true}},
    {"insertHyperlinks", {128, true}},
    {"deleteColumns", {256, true}},
    {"deleteRows", {512, true}},
    {"selectLockedCells", {1024, false}},
    {"sort", {2048, true}},
    {"autoFilter", {4096, true}},
    {"pivotTables", {8192, true}},
    {"selectUnlockedCells", {16384, false}},
};

// Where LibreOffice shows something other than the file holds: the fact's key, and what our reader must
// show instead.
const std::map<std::string, std::string> kDepartures = {
    // LibreOffice keeps no hidden flag on names it reads; xlrd reads the name as hidden.
    {"name Secret -1 hidden", "1"},
    // LibreOffice reads the palette index of SHEETEXT (the nearest palette colour) and not the RGB
    // colour of the record's long form.
    {"tab 1", "123456"},
};

std::string Expected(const std::string& key, const std::string& libreOffice) {
    const auto departure = kDepartures.find(key);
    return departure == kDepartures.end() ? libreOffice : departure->second;
}

std::string Bool(bool value) {
    return value ? "true" : "false";
}

TEST(LibreOfficeNamesAgreement, NamesProtectionTabColoursAndNamedFormulas) {
    BookPtr book = Load(ReadBytes(kSample + ".xls"));
    const Book& model = Model(book.get());
    size_t names = 0;
    std::map<std::string, std::map<std::string, std::string>> protections;  // sheet -> attribute -> value
    std::map<std::string, std::string> tabs;
    for (const std::vector<std::string>& fact : ParseLines(ReadText(kSample + ".txt"))) {
        ASSERT_GE(fact.size(), 3u);
        if (fact[0] == "name") {
            ASSERT_EQ(fact.size(), 5u);
            ++names;
            const Sheet* scope = fact[2] == "-1" ? nullptr : &SheetAt(book.get(), fact[2]);
            const std::u16string text(fact[1].begin(), fact[1].end());
            const size_t index = model.names().Find(text, scope);
            ASSERT_NE(index, DefinedNames::kNone) << fact[1] << " in scope " << fact[2];
            const DefinedName& name = model.names()[index];
            const std::string key = "name " + fact[1] + " " + fact[2];
            EXPECT_EQ(name.hidden ? "1" : "0", Expected(key + " hidden", fact[3])) << key;
            EXPECT_EQ(Utf8(name.definition.c_str()), Expected(key + " definition", fact[4])) << key;
        } else if (fact[0] == "protection") {
            ASSERT_EQ(fact.size(), 4u);
            protections[fact[1]][fact[2]] = fact[3];
        } else if (fact[0] == "tab") {
            tabs[fact[1]] = fact[2];
        } else if (fact[0] == "formula") {
            ASSERT_EQ(fact.size(), 5u);
            Sheet& sheet = SheetAt(book.get(), fact[1]);
            const int32_t row = std::stoi(fact[2].substr(1)) - 1;
            const int32_t col = fact[2][0] - 'A';
            EXPECT_EQ(Utf8(sheet.ReadFormula(row, col, nullptr)), fact[3]);
            EXPECT_EQ(sheet.ReadNum(row, col, nullptr), std::stod(fact[4]));
        }
    }
    EXPECT_EQ(model.names().size(), names);
    EXPECT_FALSE(protections.empty());

    for (size_t i = 0; i < model.sheets().size(); ++i) {
        const std::string sheet = std::to_string(i);
        const SheetProtection& protection = model.sheets()[i]->content().protection;
        const std::map<std::string, std::string>& seen = protections[sheet];
        EXPECT_EQ(Bool(protection.on), seen.count("sheet") ? seen.at("sheet") : "false") << sheet;
        if (protection.on) {
            const int32_t allowed = ResolvedProtectionFlags(protection.allowed);
            for (const auto& [attribute, permission] : kPermissions) {
                const auto value = seen.find(attribute);
                const std::string expected =
                    value != seen.end() ? value->second : Bool(permission.lockedWhenAbsent);
                EXPECT_EQ(Bool((allowed & permission.flag) == 0),
                          Expected("protection " + sheet + " " + attribute, expected))
                    << sheet << " " << attribute;
            }
        }
        const std::optional<int32_t> tab = model.sheets()[i]->content().view.tabColor;
        std::string ours;
        if (tab) {
            const std::optional<Rgb> rgb = ColorToRgb(*tab);
            ASSERT_TRUE(rgb);
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X%02X%02X", rgb->red, rgb->green, rgb->blue);
            ours = hex;
        }
        const auto seenTab = tabs.find(sheet);
        EXPECT_EQ(ours, Expected("tab " + sheet, seenTab == tabs.end() ? "" : seenTab->second)) << sheet;
    }
}

}  // namespace
}  // namespace kit::xls::testing
