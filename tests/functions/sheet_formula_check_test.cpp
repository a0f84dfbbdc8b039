// Formulas that do not parse are refused by every formula writer, with the parser's message, and the
// cell keeps what it held.
#include <gtest/gtest.h>

#include <string>

#include "module_fixture.h"

namespace hqtest {
namespace {

class SheetFormulaCheck : public SheetTest {
  protected:
    // The formula text of a cell: the first value of ReadFormula's list (the format handle follows).
    std::string FormulaAt(double row, double col) {
        const std::string list = OkText("QT_Sheet_ReadFormula", At(row, col));
        return list.substr(0, list.find('\r'));
    }
};

struct Malformed {
    std::string formula;
    std::string message;  // the whole message, or empty where only its form is checked
};

const Malformed kMalformed[] = {
    {"SUM(A1:A1", "formula: missing closing parenthesis at 10"},
    {"=SUM(A1:A1", "formula: missing closing parenthesis at 10"},
    {"1+", ""},
    {"SUM(A1))", ""},
    {"\"open text", ""},
    {"A1+*2", ""},
    {"IF(A1,", ""},
    {"{1,2", ""},
};

TEST_F(SheetFormulaCheck, EveryFormulaWriterRefusesWhatDoesNotParse) {
    struct Writer {
        const char* name;
        std::vector<fmx_Data> (*value)();
    } writers[] = {
        {"QT_Sheet_WriteFormula", [] { return std::vector<fmx_Data>{}; }},
        {"QT_Sheet_WriteFormulaNum", [] { return std::vector<fmx_Data>{Num(5)}; }},
        {"QT_Sheet_WriteFormulaStr", [] { return std::vector<fmx_Data>{Txt("five")}; }},
        {"QT_Sheet_WriteFormulaBool", [] { return std::vector<fmx_Data>{Num(1)}; }},
    };
    Ok("QT_Sheet_WriteNum", At(0, 0, {Num(42)}));
    Ok("QT_Sheet_WriteFormulaNum", At(1, 0, {Txt("A1*2"), Num(84)}));
    for (const Writer& writer : writers) {
        for (const Malformed& malformed : kMalformed) {
            for (int row : {0, 1}) {
                std::vector<fmx_Data> extra{Txt(malformed.formula)};
                for (fmx_Data& value : writer.value()) extra.push_back(std::move(value));
                const LastErrorSeen seen = Fails(writer.name, At(row, 0, std::move(extra)));
                EXPECT_EQ(seen.code, 1) << writer.name << " " << malformed.formula;
                if (!malformed.message.empty())
                    EXPECT_EQ(seen.message, malformed.message) << writer.name;
                else
                    EXPECT_EQ(seen.message.rfind("formula: ", 0), 0u) << writer.name << " " << seen.message;
            }
        }
    }
    EXPECT_EQ(OkNumber("QT_Sheet_ReadNum", At(0, 0)), 42);
    EXPECT_EQ(OkNumber("QT_Sheet_IsFormula", At(0, 0)), 0);
    EXPECT_EQ(FormulaAt(1, 0), "A1*2");
    EXPECT_EQ(OkNumber("QT_Sheet_ReadNum", At(1, 0)), 84);
}

TEST_F(SheetFormulaCheck, WellFormedFormulasAreKeptAsWritten) {
    const char* formulas[] = {
        "SUM(A1:A3)",
        "CONCAT(\"a\",\"b\")",
        "IFS(A1>0,1,TRUE,2)",
        "TEXTJOIN(\"-\",TRUE,A1:A3)",
        "XLOOKUP(2,A1:A3,B1:B3)",
        "SUM( A1 , B1 )",
        "'My Sheet'!A1*2",
        "{1,2;3,4}",
        "-A1%",
        "IF(A1,,2)",
    };
    for (int row = 0; row < static_cast<int>(std::size(formulas)); ++row) {
        EXPECT_EQ(OkNumber("QT_Sheet_WriteFormula", At(row, 0, {Txt(formulas[row])})), 1) << formulas[row];
        EXPECT_EQ(FormulaAt(row, 0), formulas[row]);
    }
}

// The check uses the grid of the book's own format: a row past the XLS grid does not parse there.
TEST_F(SheetFormulaCheck, ReferencesAreCheckedAgainstTheBooksGrid) {
    const double xls = NewXlsBook();
    const double xlsSheet = AddSheet(xls, "Data");
    EXPECT_EQ(OkNumber("QT_Sheet_WriteFormula", At(0, 0, {Txt("A70000+IV1")})), 1);
    for (const char* formula : {"A70000+1", "IW1+1"}) {
        const LastErrorSeen seen =
            Fails("QT_Sheet_WriteFormula", {Num(xlsSheet), Num(0), Num(0), Txt(formula)});
        EXPECT_EQ(seen.code, 1) << formula;
        EXPECT_EQ(seen.message.rfind("formula: ", 0), 0u) << seen.message;
    }
    EXPECT_EQ(OkNumber("QT_Sheet_WriteFormula", {Num(xlsSheet), Num(0), Num(0), Txt("A65536+IV1")}), 1);
}

}  // namespace
}  // namespace hqtest
