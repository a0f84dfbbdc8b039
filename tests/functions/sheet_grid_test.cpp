// QT_Sheet_ grid functions through the host, on both kinds of workbook: column widths and row heights
// with their format and hidden state, merged ranges and their value lists, outline groups, clearing,
// inserting and removing rows and columns (with the formulas of every sheet following), the used
// range and the auto-fit area; the defaults of missing arguments; and refusals that leave the sheet as
// it was.
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "module_fixture.h"

namespace hqtest {
namespace {

enum class Kind { Xlsx, Xls };

struct Grid {
    int32_t rows;
    int32_t cols;
};

Grid GridOf(Kind kind) {
    return kind == Kind::Xlsx ? Grid{1048576, 16384} : Grid{65536, 256};
}

std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::Xlsx ? "Xlsx" : "Xls";
}

// A workbook of the test's kind with two sheets, "Data" (the one edited) and "Other".
class GridTest : public ModuleTest, public ::testing::WithParamInterface<Kind> {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        book_ = NewBook();
        sheet_ = AddSheet(book_, "Data");
        other_ = AddSheet(book_, "Other");
        grid_ = GridOf(GetParam());
    }

    double NewBook() { return GetParam() == Kind::Xlsx ? NewXmlBook() : NewXlsBook(); }

    // The arguments of a call on the edited sheet.
    std::vector<fmx_Data> On(std::vector<double> numbers) const {
        std::vector<fmx_Data> args{Num(sheet_)};
        for (double number : numbers) args.push_back(Num(number));
        return args;
    }

    double Number(const std::string& name, std::vector<double> numbers) {
        return OkNumber(name, On(std::move(numbers)));
    }

    // A setter without a result: it succeeds and leaves the host's result untouched.
    void Setter(const std::string& name, std::vector<double> numbers) {
        EXPECT_TRUE(IsUntouched(Ok(name, On(std::move(numbers))))) << name << " set a result";
    }

    void WriteNum(double sheet, int row, int col, double value) {
        EXPECT_EQ(OkNumber("QT_Sheet_WriteNum", {Num(sheet), Num(row), Num(col), Num(value)}), 1);
    }

    // The cell's type number: 0 for an empty cell.
    double TypeAt(double sheet, int row, int col) {
        return OkNumber("QT_Sheet_CellType", {Num(sheet), Num(row), Num(col)});
    }

    // The formula text of a cell; its value list also holds a format handle, which is left out.
    std::string FormulaAt(double sheet, int row, int col) {
        const std::string list = OkText("QT_Sheet_ReadFormula", {Num(sheet), Num(row), Num(col)});
        return list.substr(0, list.find('\r'));
    }

    // What the grid functions show of the edited sheet, to compare before and after a refused call.
    std::string Snapshot() {
        std::ostringstream shown;
        for (int i = 0; i < 5; ++i) {
            shown << Number("QT_Sheet_ColWidth", {double(i)}) << ' '
                  << Number("QT_Sheet_RowHeight", {double(i)}) << ' '
                  << Number("QT_Sheet_ColHidden", {double(i)}) << ' '
                  << Number("QT_Sheet_RowHidden", {double(i)}) << ' ' << TypeAt(sheet_, i, i) << ' '
                  << TypeAt(sheet_, i, 0) << ";";
        }
        shown << " merges " << Number("QT_Sheet_MergeSize", {});
        for (int i = 0; i < Number("QT_Sheet_MergeSize", {}); ++i)
            shown << " [" << OkText("QT_Sheet_Merge", On({double(i)})) << "]";
        shown << " used " << Number("QT_Sheet_FirstRow", {}) << '-' << Number("QT_Sheet_LastRow", {}) << ' '
              << Number("QT_Sheet_FirstCol", {}) << '-' << Number("QT_Sheet_LastCol", {});
        shown << " formula " << FormulaAt(sheet_, 4, 4);
        return shown.str();
    }

    // A scratch file of this test's own.
    std::string ScratchPath(const std::string& fileName) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string dirName = std::string("hq_grid_") + info->test_suite_name() + "_" + info->name();
        for (char& c : dirName)
            if (c == '/') c = '_';
        const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / dirName;
        std::filesystem::create_directories(dir);
        return (dir / fileName).string();
    }

    // Saves the workbook and loads the file into a new workbook of the same kind; gives its first sheet.
    double SavedAndLoadedSheet(const std::string& fileName) {
        const std::string path = ScratchPath(fileName);
        EXPECT_EQ(OkNumber("QT_Book_Save", {Num(book_), Txt(path)}), 1);
        const double loaded = NewBook();
        EXPECT_EQ(OkNumber("QT_Book_Load", {Num(loaded), Txt(path)}), 1);
        return OkNumber("QT_Book_GetSheet", {Num(loaded), Num(0)});
    }

    const char* FileName() const { return GetParam() == Kind::Xlsx ? "grid.xlsx" : "grid.xls"; }

    double book_ = 0;
    double sheet_ = 0;
    double other_ = 0;
    Grid grid_{};
};

INSTANTIATE_TEST_SUITE_P(BothKinds, GridTest, ::testing::Values(Kind::Xlsx, Kind::Xls), KindName);

// ---- Columns and rows ---------------------------------------------------------------------------------

TEST_P(GridTest, ColumnWidthsAndRowHeightsReadBackWithTheirFraction) {
    const double defaultWidth = Number("QT_Sheet_ColWidth", {5});
    const double defaultHeight = Number("QT_Sheet_RowHeight", {5});
    EXPECT_GT(defaultWidth, 8);
    EXPECT_LT(defaultWidth, 9);
    EXPECT_GT(defaultHeight, 12);
    EXPECT_LT(defaultHeight, 16);

    EXPECT_EQ(Number("QT_Sheet_SetCol", {1, 3, 12.75}), 1);
    for (int col : {1, 2, 3}) EXPECT_EQ(Number("QT_Sheet_ColWidth", {double(col)}), 12.75) << col;
    EXPECT_EQ(Number("QT_Sheet_ColWidth", {0}), defaultWidth);
    EXPECT_EQ(Number("QT_Sheet_ColWidth", {4}), defaultWidth);

    EXPECT_EQ(Number("QT_Sheet_SetRow", {2, 22.5}), 1);
    EXPECT_EQ(Number("QT_Sheet_RowHeight", {2}), 22.5);
    EXPECT_EQ(Number("QT_Sheet_RowHeight", {3}), defaultHeight);

    // -1 asks for a width fitted when the book is saved; until then it reads as -1.
    EXPECT_EQ(Number("QT_Sheet_SetCol", {6, 6, -1}), 1);
    EXPECT_EQ(Number("QT_Sheet_ColWidth", {6}), -1);

    // The last column and row of the grid are in it.
    EXPECT_EQ(Number("QT_Sheet_SetCol", {double(grid_.cols - 1), double(grid_.cols - 1), 3}), 1);
    EXPECT_EQ(Number("QT_Sheet_ColWidth", {double(grid_.cols - 1)}), 3);
    EXPECT_EQ(Number("QT_Sheet_SetRow", {double(grid_.rows - 1), 30}), 1);
    EXPECT_EQ(Number("QT_Sheet_RowHeight", {double(grid_.rows - 1)}), 30);
}

TEST_P(GridTest, SetColAndSetRowSetTheHiddenStateAsGivenAndDefaultToShown) {
    EXPECT_EQ(Number("QT_Sheet_SetCol", {2, 2, 10, 0, 1}), 1);
    EXPECT_EQ(Number("QT_Sheet_ColHidden", {2}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetRow", {2, 20, 0, 1}), 1);
    EXPECT_EQ(Number("QT_Sheet_RowHidden", {2}), 1);

    // Without the hidden argument the column or row is shown again.
    EXPECT_EQ(Number("QT_Sheet_SetCol", {2, 2, 11}), 1);
    EXPECT_EQ(Number("QT_Sheet_ColHidden", {2}), 0);
    EXPECT_EQ(Number("QT_Sheet_ColWidth", {2}), 11);
    EXPECT_EQ(Number("QT_Sheet_SetRow", {2, 21}), 1);
    EXPECT_EQ(Number("QT_Sheet_RowHidden", {2}), 0);
    EXPECT_EQ(Number("QT_Sheet_RowHeight", {2}), 21);
}

TEST_P(GridTest, SetColAndSetRowTakeAFormatOfTheirOwnBook) {
    const double format = OkNumber("QT_Book_AddFormat", {Num(book_)});
    EXPECT_EQ(OkNumber("QT_Sheet_SetCol", {Num(sheet_), Num(0), Num(1), Num(9.5), Num(format), Num(1)}), 1);
    EXPECT_EQ(Number("QT_Sheet_ColWidth", {1}), 9.5);
    EXPECT_EQ(Number("QT_Sheet_ColHidden", {1}), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_SetRow", {Num(sheet_), Num(3), Num(18), Num(format)}), 1);
    EXPECT_EQ(Number("QT_Sheet_RowHeight", {3}), 18);
}

TEST_P(GridTest, HiddenRowsAndColumnsReadBackWhatWasSet) {
    EXPECT_EQ(Number("QT_Sheet_SetRowHidden", {4, 1}), 1);
    EXPECT_EQ(Number("QT_Sheet_RowHidden", {4}), 1);
    EXPECT_EQ(Number("QT_Sheet_RowHidden", {5}), 0);
    EXPECT_EQ(Number("QT_Sheet_SetRowHidden", {4, 0}), 1);
    EXPECT_EQ(Number("QT_Sheet_RowHidden", {4}), 0);

    EXPECT_EQ(Number("QT_Sheet_SetColHidden", {7, 1}), 1);
    EXPECT_EQ(Number("QT_Sheet_ColHidden", {7}), 1);
    EXPECT_EQ(Number("QT_Sheet_ColHidden", {6}), 0);
    EXPECT_EQ(Number("QT_Sheet_SetColHidden", {7, 0}), 1);
    EXPECT_EQ(Number("QT_Sheet_ColHidden", {7}), 0);
}

// ---- Merged ranges ------------------------------------------------------------------------------------

TEST_P(GridTest, MergedRangesAreFoundByCellAndByIndexAsValueLists) {
    EXPECT_EQ(Number("QT_Sheet_SetMerge", {1, 2, 1, 3}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetMerge", {5, 5, 0, 1}), 1);
    EXPECT_EQ(Number("QT_Sheet_MergeSize", {}), 2);

    // ok, rowFirst, rowLast, colFirst, colLast
    EXPECT_EQ(OkText("QT_Sheet_GetMerge", On({2, 3})), "1\r1\r2\r1\r3");
    EXPECT_EQ(OkText("QT_Sheet_GetMerge", On({1, 1})), "1\r1\r2\r1\r3");
    EXPECT_EQ(OkText("QT_Sheet_GetMerge", On({5, 1})), "1\r5\r5\r0\r1");
    EXPECT_EQ(OkText("QT_Sheet_Merge", On({0})), "1\r1\r2\r1\r3");
    EXPECT_EQ(OkText("QT_Sheet_Merge", On({1})), "1\r5\r5\r0\r1");

    // Deleting moves the later ranges down by one index.
    EXPECT_EQ(Number("QT_Sheet_DelMerge", {2, 2}), 1);
    EXPECT_EQ(Number("QT_Sheet_MergeSize", {}), 1);
    EXPECT_EQ(OkText("QT_Sheet_Merge", On({0})), "1\r5\r5\r0\r1");
    EXPECT_EQ(Number("QT_Sheet_DelMergeByIndex", {0}), 1);
    EXPECT_EQ(Number("QT_Sheet_MergeSize", {}), 0);
}

TEST_P(GridTest, AMergeLookupThatFindsNothingFailsWithTheWorkbookMessageAndNoResult) {
    EXPECT_EQ(Number("QT_Sheet_SetMerge", {1, 2, 1, 3}), 1);
    struct Lookup {
        const char* function;
        std::vector<double> args;
    };
    const Lookup lookups[] = {
        {"QT_Sheet_GetMerge", {0, 0}}, {"QT_Sheet_GetMerge", {3, 1}}, {"QT_Sheet_Merge", {1}},
        {"QT_Sheet_Merge", {-1}},      {"QT_Sheet_DelMerge", {4, 4}}, {"QT_Sheet_DelMergeByIndex", {1}},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.function);
        const LastErrorSeen seen = Fails(lookup.function, On(lookup.args));
        EXPECT_EQ(seen.code, 1);
        EXPECT_FALSE(seen.message.empty());
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book_)}));
        EXPECT_EQ(Number("QT_Sheet_MergeSize", {}), 1);
    }
}

// ---- Outline groups -----------------------------------------------------------------------------------

TEST_P(GridTest, GroupsAreCollapsedUnlessTheFourthArgumentSaysOtherwise) {
    // Three arguments: collapsed, so the grouped rows and columns are hidden.
    EXPECT_EQ(Number("QT_Sheet_GroupRows", {2, 4}), 1);
    EXPECT_EQ(Number("QT_Sheet_GroupCols", {1, 2}), 1);
    for (int row : {2, 3, 4}) EXPECT_EQ(Number("QT_Sheet_RowHidden", {double(row)}), 1) << row;
    for (int col : {1, 2}) EXPECT_EQ(Number("QT_Sheet_ColHidden", {double(col)}), 1) << col;
    EXPECT_EQ(Number("QT_Sheet_RowHidden", {5}), 0);
    EXPECT_EQ(Number("QT_Sheet_ColHidden", {3}), 0);

    // A fourth argument 0 groups them open.
    EXPECT_EQ(Number("QT_Sheet_GroupRows", {10, 12, 0}), 1);
    EXPECT_EQ(Number("QT_Sheet_GroupCols", {8, 9, 0}), 1);
    for (int row : {10, 11, 12}) EXPECT_EQ(Number("QT_Sheet_RowHidden", {double(row)}), 0) << row;
    for (int col : {8, 9}) EXPECT_EQ(Number("QT_Sheet_ColHidden", {double(col)}), 0) << col;
}

TEST_P(GridTest, TheSummarySidesStartBelowAndRight) {
    EXPECT_EQ(Number("QT_Sheet_GroupSummaryBelow", {}), 1);
    EXPECT_EQ(Number("QT_Sheet_GroupSummaryRight", {}), 1);
    Setter("QT_Sheet_SetGroupSummaryBelow", {0});
    Setter("QT_Sheet_SetGroupSummaryRight", {0});
    EXPECT_EQ(Number("QT_Sheet_GroupSummaryBelow", {}), 0);
    EXPECT_EQ(Number("QT_Sheet_GroupSummaryRight", {}), 0);
}

TEST_P(GridTest, GroupsNestSevenLevelsDeepAndNoDeeper) {
    for (int level = 1; level <= 7; ++level) EXPECT_EQ(Number("QT_Sheet_GroupRows", {1, 3, 0}), 1) << level;
    const LastErrorSeen seen = Fails("QT_Sheet_GroupRows", On({2, 2, 0}));
    EXPECT_EQ(seen.code, 1);
    EXPECT_FALSE(seen.message.empty());
}

// ---- Clearing -----------------------------------------------------------------------------------------

TEST_P(GridTest, ClearWithTheSheetAloneClearsTheWholeGrid) {
    WriteNum(sheet_, 0, 0, 1);
    WriteNum(sheet_, 7, 3, 2);
    WriteNum(sheet_, grid_.rows - 1, grid_.cols - 1, 3);
    WriteNum(other_, 0, 0, 4);
    Setter("QT_Sheet_Clear", {});
    EXPECT_EQ(TypeAt(sheet_, 0, 0), 0);
    EXPECT_EQ(TypeAt(sheet_, 7, 3), 0);
    EXPECT_EQ(TypeAt(sheet_, grid_.rows - 1, grid_.cols - 1), 0);
    EXPECT_EQ(Number("QT_Sheet_LastRow", {}), 0);
    EXPECT_EQ(TypeAt(other_, 0, 0), 1);  // another sheet keeps its cells
}

TEST_P(GridTest, ClearWithAFirstRowAloneClearsFromThatRowToTheEndOfEveryColumn) {
    WriteNum(sheet_, 1, 5, 1);
    WriteNum(sheet_, 2, 0, 2);
    WriteNum(sheet_, grid_.rows - 1, grid_.cols - 1, 3);
    Setter("QT_Sheet_Clear", {2});
    EXPECT_EQ(TypeAt(sheet_, 1, 5), 1);
    EXPECT_EQ(TypeAt(sheet_, 2, 0), 0);
    EXPECT_EQ(TypeAt(sheet_, grid_.rows - 1, grid_.cols - 1), 0);
}

TEST_P(GridTest, ClearWithAllBoundsClearsOnlyTheRange) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) WriteNum(sheet_, row, col, row * 10 + col);
    Setter("QT_Sheet_Clear", {1, 2, 1, 2});
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const bool inside = row >= 1 && row <= 2 && col >= 1 && col <= 2;
            EXPECT_EQ(TypeAt(sheet_, row, col), inside ? 0 : 1) << row << "," << col;
        }
    }
}

// ---- The used range -----------------------------------------------------------------------------------

TEST_P(GridTest, TheUsedRangeRunsFromTheFirstCellToOnePastTheLast) {
    EXPECT_EQ(Number("QT_Sheet_FirstRow", {}), 0);
    EXPECT_EQ(Number("QT_Sheet_LastRow", {}), 0);
    EXPECT_EQ(Number("QT_Sheet_FirstCol", {}), 0);
    EXPECT_EQ(Number("QT_Sheet_LastCol", {}), 0);
    WriteNum(sheet_, 3, 5, 1);
    WriteNum(sheet_, 9, 2, 1);
    EXPECT_EQ(Number("QT_Sheet_FirstRow", {}), 3);
    EXPECT_EQ(Number("QT_Sheet_LastRow", {}), 10);
    EXPECT_EQ(Number("QT_Sheet_FirstCol", {}), 2);
    EXPECT_EQ(Number("QT_Sheet_LastCol", {}), 6);
}

// ---- Insertion and removal ----------------------------------------------------------------------------

enum class Edit { InsertRow, RemoveRow, InsertCol, RemoveCol };

const char* EditFunction(Edit edit) {
    switch (edit) {
        case Edit::InsertRow:
            return "QT_Sheet_InsertRow";
        case Edit::RemoveRow:
            return "QT_Sheet_RemoveRow";
        case Edit::InsertCol:
            return "QT_Sheet_InsertCol";
        case Edit::RemoveCol:
            return "QT_Sheet_RemoveCol";
    }
    return "";
}

// A formula at A1 of "Data" (the edited sheet) or "Other", before and after an edit of rows or
// columns 2-3 of "Data" (rows 3-4, columns C-D). A1 itself never moves.
struct FormulaCase {
    Edit edit;
    bool onOther;
    const char* before;
    const char* after;
};

const FormulaCase kFormulaCases[] = {
    // Rows inserted before row 3: what lies at or below it moves down by two.
    {Edit::InsertRow, false, "A2+B3", "A2+B5"},
    {Edit::InsertRow, false, "$B$3*2", "$B$5*2"},
    {Edit::InsertRow, false, "B$3+$B4", "B$5+$B6"},
    {Edit::InsertRow, false, "SUM(B1:B10)", "SUM(B1:B12)"},
    {Edit::InsertRow, false, "SUM(B3:C4)", "SUM(B5:C6)"},
    {Edit::InsertRow, true, "Data!B3+B3", "Data!B5+B3"},
    {Edit::InsertRow, true, "SUM(Data!$A$1:$A$3)", "SUM(Data!$A$1:$A$5)"},
    {Edit::InsertRow, true, "Other!B3", "Other!B3"},
    // Rows 3-4 removed: what lay below moves up by two; a reference to a removed cell is #REF!.
    {Edit::RemoveRow, false, "B5+B2", "B3+B2"},
    {Edit::RemoveRow, false, "B3*2", "#REF!*2"},
    {Edit::RemoveRow, false, "$B$4", "#REF!"},
    {Edit::RemoveRow, false, "SUM(B1:B10)", "SUM(B1:B8)"},
    {Edit::RemoveRow, false, "SUM(B4:B6)", "SUM(B3:B4)"},
    {Edit::RemoveRow, true, "Data!B6-Data!B4", "Data!B4-Data!#REF!"},
    {Edit::RemoveRow, true, "B6", "B6"},
    // Columns inserted before column C.
    {Edit::InsertCol, false, "B2+C2", "B2+E2"},
    {Edit::InsertCol, false, "$C$1&D$2", "$E$1&F$2"},
    {Edit::InsertCol, false, "SUM(B2:Z2)", "SUM(B2:AB2)"},
    {Edit::InsertCol, true, "'Data'!C5*C5", "'Data'!E5*C5"},
    // Columns C-D removed.
    {Edit::RemoveCol, false, "E2/B2", "C2/B2"},
    {Edit::RemoveCol, false, "D2", "#REF!"},
    {Edit::RemoveCol, false, "SUM(B2:F2)", "SUM(B2:D2)"},
    {Edit::RemoveCol, true, "Data!$C$2+Data!F2", "Data!#REF!+Data!D2"},
};

TEST_P(GridTest, FormulasOfEverySheetFollowInsertedAndRemovedRowsAndColumns) {
    for (const FormulaCase& each : kFormulaCases) {
        SCOPED_TRACE(std::string(EditFunction(each.edit)) + " " + (each.onOther ? "Other " : "Data ") +
                     each.before);
        const double target = each.onOther ? other_ : sheet_;
        ASSERT_EQ(OkNumber("QT_Sheet_WriteFormula", {Num(target), Num(0), Num(0), Txt(each.before)}), 1);
        EXPECT_EQ(Number(EditFunction(each.edit), {2, 3}), 1);
        EXPECT_EQ(FormulaAt(target, 0, 0), each.after);
        Setter("QT_Sheet_Clear", {});
        Ok("QT_Sheet_Clear", {Num(other_)});
    }
}

TEST_P(GridTest, CellsMergedRangesAndRowRecordsMoveWithTheEdit) {
    WriteNum(sheet_, 5, 5, 55);
    EXPECT_EQ(Number("QT_Sheet_SetRow", {5, 25}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetCol", {5, 5, 20}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetMerge", {5, 6, 5, 6}), 1);

    EXPECT_EQ(Number("QT_Sheet_InsertRow", {1, 1}), 1);
    EXPECT_EQ(Number("QT_Sheet_InsertCol", {0, 1}), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_ReadNum", {Num(sheet_), Num(6), Num(7)}), 55);
    EXPECT_EQ(TypeAt(sheet_, 5, 5), 0);
    EXPECT_EQ(Number("QT_Sheet_RowHeight", {6}), 25);
    EXPECT_EQ(Number("QT_Sheet_ColWidth", {7}), 20);
    EXPECT_EQ(OkText("QT_Sheet_Merge", On({0})), "1\r6\r7\r7\r8");

    // Removing part of the merged range shrinks it; removing the rest deletes it.
    EXPECT_EQ(Number("QT_Sheet_RemoveRow", {6, 6}), 1);
    EXPECT_EQ(OkText("QT_Sheet_Merge", On({0})), "1\r6\r6\r7\r8");
    EXPECT_EQ(Number("QT_Sheet_RemoveCol", {7, 8}), 1);
    EXPECT_EQ(Number("QT_Sheet_MergeSize", {}), 0);
}

TEST_P(GridTest, TheHiddenFourthArgumentOfInsertAndRemoveIsAccepted) {
    WriteNum(sheet_, 4, 4, 1);
    for (const Edit edit : {Edit::InsertRow, Edit::InsertCol, Edit::RemoveRow, Edit::RemoveCol}) {
        SCOPED_TRACE(EditFunction(edit));
        EXPECT_EQ(Number(EditFunction(edit), {0, 0, 0}), 1);
        EXPECT_EQ(Number(EditFunction(edit), {0, 0, 1}), 1);
    }
    EXPECT_EQ(TypeAt(sheet_, 4, 4), 1);
}

// ---- The auto-fit area --------------------------------------------------------------------------------

// Column B holds a long text in row 1 and a short one in row 6; its width is fitted when the book is
// saved (and stays fitted after), over the area given. Which text was measured shows in the width.
TEST_P(GridTest, TheAutoFitAreaTakesItsBoundsInThePrototypesOrder) {
    EXPECT_EQ(OkNumber("QT_Sheet_WriteStr", {Num(sheet_), Num(0), Num(1), Txt(std::string(60, 'W'))}), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_WriteStr", {Num(sheet_), Num(5), Num(1), Txt("ab")}), 1);
    const double defaultWidth = Number("QT_Sheet_ColWidth", {0});
    const auto fittedWidth = [&](std::vector<double> area, const std::string& fileName) {
        EXPECT_EQ(Number("QT_Sheet_SetCol", {1, 1, -1}), 1);
        Setter("QT_Sheet_SetAutoFitArea", std::move(area));
        const double loaded = SavedAndLoadedSheet(fileName + FileName());
        return OkNumber("QT_Sheet_ColWidth", {Num(loaded), Num(1)});
    };

    // Rows from 5 and columns from 1 (rowFirst 5, colFirst 1): only the short text is measured.
    const double narrow = fittedWidth({5, 1}, "short_");
    EXPECT_GT(narrow, 0);
    EXPECT_LT(narrow, defaultWidth);

    // The whole sheet: the long text is measured.
    EXPECT_GT(fittedWidth({}, "all_"), 40);

    // Closed bounds in the order rowFirst, colFirst, rowLast, colLast: rows 0-0, columns 1-1 take in
    // the long text; rows 1-9, columns 1-1 only the short one.
    EXPECT_GT(fittedWidth({0, 1, 0, 1}, "first_row_"), 40);
    EXPECT_EQ(fittedWidth({1, 1, 9, 1}, "later_rows_"), narrow);

    // Columns from 2: column B has nothing to measure and gets the default width.
    EXPECT_EQ(fittedWidth({0, 2}, "right_"), defaultWidth);
}

// ---- The grid's state after a save and a load ---------------------------------------------------------

TEST_P(GridTest, WidthsHeightsHiddenStateMergesAndGroupsSurviveASaveAndALoad) {
    WriteNum(sheet_, 0, 0, 1);
    EXPECT_EQ(Number("QT_Sheet_SetCol", {1, 2, 14.5}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetRow", {3, 24}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetColHidden", {4, 1}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetRowHidden", {5, 1}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetMerge", {7, 8, 0, 2}), 1);
    EXPECT_EQ(Number("QT_Sheet_GroupRows", {10, 12, 1}), 1);
    Setter("QT_Sheet_SetGroupSummaryBelow", {0});

    const double loaded = SavedAndLoadedSheet(FileName());
    const auto number = [&](const char* function, std::vector<double> numbers) {
        std::vector<fmx_Data> args{Num(loaded)};
        for (double value : numbers) args.push_back(Num(value));
        return OkNumber(function, args);
    };
    EXPECT_NEAR(number("QT_Sheet_ColWidth", {2}), 14.5, 0.01);
    EXPECT_EQ(number("QT_Sheet_RowHeight", {3}), 24);
    EXPECT_EQ(number("QT_Sheet_ColHidden", {4}), 1);
    EXPECT_EQ(number("QT_Sheet_RowHidden", {5}), 1);
    EXPECT_EQ(number("QT_Sheet_RowHidden", {11}), 1);
    EXPECT_EQ(number("QT_Sheet_GroupSummaryBelow", {}), 0);
    EXPECT_EQ(number("QT_Sheet_MergeSize", {}), 1);
    EXPECT_EQ(OkText("QT_Sheet_Merge", {Num(loaded), Num(0)}), "1\r7\r8\r0\r2");
}

// ---- Refusals -----------------------------------------------------------------------------------------

// A call the kit refuses: code 1, the workbook's message, no result, and the sheet as it was.
struct Refusal {
    const char* what;
    const char* function;
    // The arguments after the sheet; kRowsEdge and kColsEdge stand for the first row and column past
    // the grid of the workbook's kind.
    std::vector<double> args;
};

constexpr double kRowsEdge = 1e12;  // stands for the first row past the grid
constexpr double kColsEdge = 2e12;  // stands for the first column past the grid
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const Refusal kRefusals[] = {
    {"a column left of the grid", "QT_Sheet_ColWidth", {-1}},
    {"a column past the grid", "QT_Sheet_ColWidth", {kColsEdge}},
    {"a row past the grid", "QT_Sheet_RowHeight", {kRowsEdge}},
    {"a negative width", "QT_Sheet_SetCol", {0, 1, -2}},
    {"a NaN width", "QT_Sheet_SetCol", {0, 1, kNaN}},
    {"a width over 255", "QT_Sheet_SetCol", {0, 1, 256}},
    {"inverted columns", "QT_Sheet_SetCol", {3, 1, 10}},
    {"columns reaching past the grid", "QT_Sheet_SetCol", {1, kColsEdge, 10}},
    {"a negative height", "QT_Sheet_SetRow", {1, -1}},
    {"a NaN height", "QT_Sheet_SetRow", {1, kNaN}},
    {"a height over 409", "QT_Sheet_SetRow", {1, 410}},
    {"a row past the grid", "QT_Sheet_SetRow", {kRowsEdge, 10}},
    {"a hidden row past the grid", "QT_Sheet_SetRowHidden", {kRowsEdge, 1}},
    {"a hidden column left of the grid", "QT_Sheet_SetColHidden", {-1, 1}},
    {"a hidden-state read past the grid", "QT_Sheet_RowHidden", {-5}},
    {"a merge of inverted rows", "QT_Sheet_SetMerge", {3, 1, 0, 0}},
    {"a merge of inverted columns", "QT_Sheet_SetMerge", {0, 0, 3, 1}},
    {"a merge past the grid", "QT_Sheet_SetMerge", {0, 1, 0, kColsEdge}},
    {"a merge overlapping another", "QT_Sheet_SetMerge", {2, 3, 2, 3}},
    {"a merge index past the end", "QT_Sheet_DelMergeByIndex", {1}},
    {"a negative merge index", "QT_Sheet_DelMergeByIndex", {-1}},
    {"a group of inverted rows", "QT_Sheet_GroupRows", {5, 2}},
    {"a group of columns past the grid", "QT_Sheet_GroupCols", {0, kColsEdge}},
    {"a clear starting past the grid", "QT_Sheet_Clear", {kRowsEdge}},
    {"a clear starting left of the grid", "QT_Sheet_Clear", {0, 5, -1, 5}},
    {"an inverted clear", "QT_Sheet_Clear", {4, 1, 0, 5}},
    {"an insertion of inverted rows", "QT_Sheet_InsertRow", {3, 1}},
    {"an insertion pushing a cell past the grid", "QT_Sheet_InsertRow", {0, 0}},
    {"an insertion pushing a cell past the grid's columns", "QT_Sheet_InsertCol", {0, 0}},
    {"a removal of rows past the grid", "QT_Sheet_RemoveRow", {1, kRowsEdge}},
    {"a removal of inverted columns", "QT_Sheet_RemoveCol", {2, 1}},
    {"an auto-fit area of inverted rows", "QT_Sheet_SetAutoFitArea", {5, 0, 2, -1}},
    {"an auto-fit area starting past the grid", "QT_Sheet_SetAutoFitArea", {0, kColsEdge}},
};

TEST_P(GridTest, RefusedCallsFailWithCode1AndAMessageAndLeaveTheSheetAsItWas) {
    // A sheet with something of everything: widths, heights, hidden state, a merge, cells, a formula,
    // and cells at the grid's last row and column so that an insertion would push them out.
    EXPECT_EQ(Number("QT_Sheet_SetCol", {1, 1, 12}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetRow", {1, 20}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetColHidden", {3, 1}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetRowHidden", {3, 1}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetMerge", {2, 2, 2, 3}), 1);
    for (int i = 0; i < 5; ++i) WriteNum(sheet_, i, 0, i);
    EXPECT_EQ(OkNumber("QT_Sheet_WriteFormula", {Num(sheet_), Num(4), Num(4), Txt("SUM(A1:A4)+$B$3")}), 1);
    WriteNum(sheet_, grid_.rows - 1, 0, 1);
    WriteNum(sheet_, 0, grid_.cols - 1, 1);
    const std::string before = Snapshot();

    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(std::string(refusal.function) + ": " + refusal.what);
        std::vector<double> args = refusal.args;
        for (double& arg : args) {
            if (arg == kRowsEdge) arg = grid_.rows;
            if (arg == kColsEdge) arg = grid_.cols;
        }
        const LastErrorSeen seen = Fails(refusal.function, On(args));
        EXPECT_EQ(seen.code, 1);
        EXPECT_FALSE(seen.message.empty());
        EXPECT_NE(seen.message, "ok");
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book_)}));
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_P(GridTest, AFormatOfAnotherBookIsRefusedAndTheColumnAndRowKeepTheirState) {
    const double stranger = Track(OkNumber("QT_XlCreateXMLBook"));
    const double foreign = OkNumber("QT_Book_AddFormat", {Num(stranger)});
    EXPECT_EQ(Number("QT_Sheet_SetCol", {1, 1, 12}), 1);
    EXPECT_EQ(Number("QT_Sheet_SetRow", {1, 20}), 1);

    LastErrorSeen seen =
        Fails("QT_Sheet_SetCol", {Num(sheet_), Num(1), Num(1), Num(30), Num(foreign), Num(1)});
    EXPECT_EQ(seen.code, 1);
    EXPECT_FALSE(seen.message.empty());
    EXPECT_EQ(Number("QT_Sheet_ColWidth", {1}), 12);
    EXPECT_EQ(Number("QT_Sheet_ColHidden", {1}), 0);

    seen = Fails("QT_Sheet_SetRow", {Num(sheet_), Num(1), Num(30), Num(foreign), Num(1)});
    EXPECT_EQ(seen.code, 1);
    EXPECT_FALSE(seen.message.empty());
    EXPECT_EQ(Number("QT_Sheet_RowHeight", {1}), 20);
    EXPECT_EQ(Number("QT_Sheet_RowHidden", {1}), 0);
}

// ---- Handles ------------------------------------------------------------------------------------------

TEST_P(GridTest, SetColLooksItsFormatUpBeforeTheSheetIsTested) {
    EXPECT_EQ(Number("QT_Sheet_SetCol", {1, 1, 12}), 1);

    // Sheet 0 with an unregistered format: the format is reported.
    LastErrorSeen seen = Fails("QT_Sheet_SetCol", {Num(0), Num(1), Num(1), Num(30), Num(616161)});
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, "Format object  #616161 not found");

    // Sheet 0 with format 0: the sheet is reported.
    seen = Fails("QT_Sheet_SetCol", {Num(0), Num(1), Num(1), Num(30), Num(0)});
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, "Sheet object  #0 not found");

    // An unregistered sheet is reported whatever the format.
    seen = Fails("QT_Sheet_SetCol", {Num(727272), Num(1), Num(1), Num(30), Num(616161)});
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, "Sheet object  #727272 not found");

    // A sheet's handle as the format: code -2, and the column is not touched.
    seen = Fails("QT_Sheet_SetCol", {Num(sheet_), Num(1), Num(1), Num(30), Num(sheet_)});
    EXPECT_EQ(seen.code, -2);
    EXPECT_EQ(seen.message, "Format expected. Found Sheet");
    seen = Fails("QT_Sheet_SetRow", {Num(sheet_), Num(1), Num(30), Num(sheet_)});
    EXPECT_EQ(seen.code, -2);
    EXPECT_EQ(Number("QT_Sheet_ColWidth", {1}), 12);
    EXPECT_EQ(Number("QT_Sheet_RowHeight", {1}), Number("QT_Sheet_RowHeight", {2}));
}

TEST_P(GridTest, EveryGridFunctionRefusesAMissingOrWrongSheet) {
    // Each function with as many arguments as it needs at least.
    struct Needs {
        const char* function;
        size_t args;
    };
    const Needs calls[] = {
        {"QT_Sheet_ColWidth", 2},
        {"QT_Sheet_RowHeight", 2},
        {"QT_Sheet_SetCol", 4},
        {"QT_Sheet_SetRow", 3},
        {"QT_Sheet_RowHidden", 2},
        {"QT_Sheet_SetRowHidden", 3},
        {"QT_Sheet_ColHidden", 2},
        {"QT_Sheet_SetColHidden", 3},
        {"QT_Sheet_GetMerge", 3},
        {"QT_Sheet_SetMerge", 5},
        {"QT_Sheet_DelMerge", 3},
        {"QT_Sheet_MergeSize", 1},
        {"QT_Sheet_Merge", 2},
        {"QT_Sheet_DelMergeByIndex", 2},
        {"QT_Sheet_GroupRows", 3},
        {"QT_Sheet_GroupCols", 3},
        {"QT_Sheet_GroupSummaryBelow", 1},
        {"QT_Sheet_SetGroupSummaryBelow", 2},
        {"QT_Sheet_GroupSummaryRight", 1},
        {"QT_Sheet_SetGroupSummaryRight", 2},
        {"QT_Sheet_Clear", 1},
        {"QT_Sheet_InsertRow", 3},
        {"QT_Sheet_InsertCol", 3},
        {"QT_Sheet_RemoveRow", 3},
        {"QT_Sheet_RemoveCol", 3},
        {"QT_Sheet_FirstRow", 1},
        {"QT_Sheet_LastRow", 1},
        {"QT_Sheet_FirstCol", 1},
        {"QT_Sheet_LastCol", 1},
        {"QT_Sheet_SetAutoFitArea", 1},
    };
    WriteNum(sheet_, 1, 1, 5);
    const std::string before = Snapshot();
    for (const Needs& call : calls) {
        SCOPED_TRACE(call.function);
        const auto args = [&](double handle) {
            std::vector<fmx_Data> values{Num(handle)};
            values.resize(call.args, Num(1));
            return values;
        };
        LastErrorSeen seen = Fails(call.function, args(0));
        EXPECT_EQ(seen.code, 10);
        EXPECT_EQ(seen.message, "Sheet object  #0 not found");
        seen = Fails(call.function, args(book_));
        EXPECT_EQ(seen.code, -2);
        EXPECT_EQ(seen.message, "Sheet expected. Found Book");
    }
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace hqtest
