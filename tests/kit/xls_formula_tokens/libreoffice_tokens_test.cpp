// LibreOffice's BIFF8 tokens (recorded by scripts/record-libreoffice-formulas): our reader gives the formulas
// LibreOffice meant, and our writer gives the tokens LibreOffice wrote for the same text.
#include <gtest/gtest.h>

#include "formula/formula.h"
#include "libreoffice_fixture.h"

namespace kit::xls {
namespace {

using formula::test::U8;
using test::Canonical;

std::string Where(const test::LibreOfficeCell& cell) {
    return cell.sheet + "!" + U8(formula::ColumnLetters(cell.col)) + std::to_string(cell.row + 1) + " " +
           U8(cell.written);
}

// LibreOffice writes the error value #N/A in place of a formula it cannot write to XLS.
bool LibreOfficeGaveUp(const test::LibreOfficeCell& cell) {
    return cell.rgce == std::vector<uint8_t>{ptg::kErr, 0x2A} && cell.written != u"#N/A";
}

// LibreOffice's XLS reading and XLSX writing agree on what the formula means.
bool LibreOfficeKeptIt(const test::LibreOfficeCell& cell) {
    return Canonical(cell.written) == Canonical(cell.readBack);
}

TEST(XlsFormulaTokensLibreOffice, ReaderGivesWhatLibreOfficeMeant) {
    auto cells = test::LibreOfficeCells();
    ASSERT_GT(cells.size(), 50u);
    test::LibreOfficeContext context;
    size_t compared = 0;
    for (const auto& cell : cells) {
        if (LibreOfficeGaveUp(cell)) continue;
        ++compared;
        std::u16string decoded;
        try {
            decoded = DecodeFormula(cell.rgce, cell.extra, context, cell.row, cell.col);
        } catch (const FormulaError& error) {
            ADD_FAILURE() << Where(cell) << ": " << error.what();
            continue;
        }
        std::string ours = Canonical(decoded);
        EXPECT_TRUE(ours == Canonical(cell.written) || ours == Canonical(cell.readBack))
            << Where(cell) << " decoded as " << U8(decoded);
    }
    EXPECT_GT(compared, cells.size() / 2) << "the fixture's formulas were mostly skipped";
}

// The tokens of a list as words, without what LibreOffice and we may choose differently: evaluation hints
// (tAttr other than SUM, tMem headers), whitespace, the number token chosen for a value, string encodings.
std::vector<std::string> TokenWords(const std::vector<uint8_t>& rgce) {
    std::vector<std::string> words;
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(rgce.at(at) | (rgce.at(at + 1) << 8)); };
    auto hex = [&](size_t at, size_t count) {
        std::string text;
        for (size_t k = 0; k < count; ++k) text += std::to_string(rgce.at(at + k)) + ".";
        return text;
    };
    size_t i = 0;
    while (i < rgce.size()) {
        uint8_t code = rgce[i];
        uint8_t base = ptg::BaseCode(code);
        std::string cls = code >= 0x20 ? std::string(1, "?RVA"[code >> 5 & 3]) : "";
        if (base >= ptg::kAdd && base <= ptg::kMissArg) {
            words.push_back("op" + std::to_string(base));
            i += 1;
        } else if (base == ptg::kStr) {
            size_t count = rgce.at(i + 1);
            bool wide = rgce.at(i + 2) & 1;
            std::string text;
            for (size_t k = 0; k < count; ++k)
                text += std::to_string(wide ? u16(i + 3 + 2 * k) : rgce.at(i + 3 + k)) + ",";
            words.push_back("str:" + text);
            i += 3 + count * (wide ? 2 : 1);
        } else if (base == ptg::kAttr) {
            uint8_t options = rgce.at(i + 1);
            if (options & ptg::kAttrSum) words.push_back("Vfunc:4:1");  // SUM of one argument
            i += 4 + ((options & ptg::kAttrChoose) ? 2 * (u16(i + 2) + 1u) : 0);
        } else if (base == ptg::kErr || base == ptg::kBool) {
            words.push_back("const" + std::to_string(base) + ":" + std::to_string(rgce.at(i + 1)));
            i += 2;
        } else if (base == ptg::kInt) {
            words.push_back("num:" + U8(FormatFormulaNumber(u16(i + 1))));
            i += 3;
        } else if (base == ptg::kNum) {
            uint64_t bits = 0;
            for (int k = 7; k >= 0; --k) bits = (bits << 8) | rgce.at(i + 1 + static_cast<size_t>(k));
            words.push_back("num:" + U8(FormatFormulaNumber(std::bit_cast<double>(bits))));
            i += 9;
        } else if (base == ptg::kFunc && (u16(i + 1) == 34 || u16(i + 1) == 35)) {
            // TRUE() and FALSE() give the constants a tBool holds.
            words.push_back("const" + std::to_string(ptg::kBool) + ":" + (u16(i + 1) == 34 ? "1" : "0"));
            i += 3;
        } else if (base == ptg::kArray) {
            words.push_back(cls + "array");  // its seven bytes are unused
            i += 8;
        } else if (base == ptg::kFunc) {
            const auto* info = formula::FindFunctionByBiffId(u16(i + 1));
            words.push_back(cls + "func:" + std::to_string(u16(i + 1)) + ":" +
                            std::to_string(info ? info->minArgs : 0));
            i += 3;
        } else if (base == ptg::kFuncVar) {
            words.push_back(cls + "func:" + std::to_string(u16(i + 2)) + ":" +
                            std::to_string(rgce.at(i + 1) & 0x7F));
            i += 4;
        } else if (base == ptg::kMemArea || base == ptg::kMemErr || base == ptg::kMemNoMem) {
            i += 7;
        } else if (base == ptg::kMemFunc) {
            i += 3;
        } else {
            size_t size =
                base == ptg::kArray                                                                     ? 7
                : base == ptg::kName || base == ptg::kRef || base == ptg::kRefErr || base == ptg::kRefN ? 4
                : base == ptg::kArea || base == ptg::kAreaErr || base == ptg::kAreaN                    ? 8
                : base == ptg::kNameX || base == ptg::kRef3d || base == ptg::kRefErr3d                  ? 6
                : base == ptg::kArea3d || base == ptg::kAreaErr3d                                       ? 10
                                                                                                        : 0;
            if (size == 0) {
                words.push_back("unknown");
                break;
            }
            words.push_back(cls + std::to_string(base) + ":" + hex(i + 1, size));
            i += 1 + size;
        }
    }
    return words;
}

// Functions without a BIFF8 index carry no argument classes in our table; LibreOffice knows its own. The
// classes of formulas that call them are left out of the comparison.
std::string Join(std::vector<std::string> words) {
    bool named = false;
    for (const std::string& word : words) named = named || word.find("func:255:") != std::string::npos;
    std::string out;
    for (std::string& word : words) {
        if (named && !word.empty() && (word[0] == 'R' || word[0] == 'V' || word[0] == 'A')) word.erase(0, 1);
        out += word + " ";
    }
    return out;
}

TEST(XlsFormulaTokensLibreOffice, WriterGivesTheTokensLibreOfficeWrote) {
    auto cells = test::LibreOfficeCells();
    test::LibreOfficeContext context;
    size_t compared = 0;
    for (const auto& cell : cells) {
        if (LibreOfficeGaveUp(cell) || !LibreOfficeKeptIt(cell)) continue;
        ++compared;
        EncodedFormula ours;
        try {
            ours = EncodeFormula(cell.written, context, FormulaUse::Cell, false, cell.row, cell.col);
        } catch (const FormulaError& error) {
            ADD_FAILURE() << Where(cell) << ": " << error.what();
            continue;
        }
        EXPECT_EQ(Join(TokenWords(ours.rgce)), Join(TokenWords(cell.rgce))) << Where(cell);
        EXPECT_EQ(ours.extra, cell.extra) << Where(cell);
    }
    EXPECT_GT(compared, cells.size() / 2) << "the fixture's formulas were mostly skipped";
}

}  // namespace
}  // namespace kit::xls
