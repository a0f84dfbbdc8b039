// QT_Sheet_ functions on single cells: type queries, reads and writes of every value kind, formats,
// comments, error values, copying a cell, and QT_Sheet_ReadCell, which reads a cell of any type.
#include <kit/enums.h>
#include <kit/format.h>
#include <kit/sheet.h>

#include <optional>
#include <string>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::IFormatT;
using kit::ISheetT;

// The cell a function works on: arguments 1 and 2.
struct Cell {
    int32_t row;
    int32_t col;
};

Cell ReadCellArgs(const CallArgs& call) {
    const int32_t row = call.Long(1);
    const int32_t col = call.Long(2);
    return {row, col};
}

// ReadBlank and ReadFormula give back the cell's format as a new Format handle beside their value.
// The check right after the operation stands for the whole result: the format is registered (also
// when it is none) and the list is set without a second check.
template <class Read, class AddValue>
int16_t ReadWithFormatHandle(SheetCall& call, Read read, AddValue addValue) {
    const Cell cell = ReadCellArgs(call);
    IFormatT* format = call.ObjectArg<IFormatT>(3);
    auto value = read(call.Target(), cell, &format);
    const int16_t code = call.Check();
    if (code != 0) return code;
    const int32_t formatHandle = call.RegisterNew(format);
    ValueList list;
    addValue(list, value);
    list.Integer(formatHandle);
    SetResultWide(list.str(), call.Out());
    return 0;
}

fmx_errcode QT_Sheet_ReadBlank(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        return ReadWithFormatHandle(
            call,
            [](ISheetT& sheet, Cell cell, IFormatT** format) {
                return sheet.ReadBlank(cell.row, cell.col, format);
            },
            [](ValueList& list, bool ok) { list.Flag(ok); });
    });
}

fmx_errcode QT_Sheet_ReadFormula(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        return ReadWithFormatHandle(
            call,
            [](ISheetT& sheet, Cell cell, IFormatT** format) {
                // Copied at once: the kit's text lives only until the next call on the workbook.
                const char16_t* formula = sheet.ReadFormula(cell.row, cell.col, format);
                return formula == nullptr ? std::optional<std::u16string>() : std::u16string(formula);
            },
            [](ValueList& list, const std::optional<std::u16string>& formula) {
                if (formula) {
                    list.Text(*formula);
                } else {
                    list.Empty();
                }
            });
    });
}

// A missing sheet adds its not-found text to the message an earlier failure left, on a line of its
// own, instead of replacing it.
int16_t AppendSheetNotFound(int32_t handle) {
    std::string& message = ThreadLastError().message;
    if (!message.empty()) message += '\r';
    message += HandleNotFoundMessage(handle, HandleKind::Sheet);
    return kCodeNotFound;
}

// Reads a cell of any type: asks for the cell's type first and then makes the one read that fits.
// Its own departures from the shape: a missing sheet appends its message; a workbook error right
// after the type query, and a type it does not read (an error value), give code 10300; the format
// argument is read only after the type query and its check.
fmx_errcode QT_Sheet_ReadCell(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunProtected([&]() -> int16_t {
        SheetCall call(args, result);
        const Cell cell = ReadCellArgs(call);
        ISheetT* sheet = call.Find();
        if (sheet == nullptr) return AppendSheetNotFound(call.Handle());
        const kit::CellType type = sheet->CellType(cell.row, cell.col);
        if (call.Check() != 0) return kCodeUnreadableCell;
        IFormatT* format = call.ObjectArg<IFormatT>(3);
        switch (type) {
            case kit::CellType::Empty:
            case kit::CellType::Blank:
                return 0;
            case kit::CellType::Number:
                return call.Number(sheet->ReadNum(cell.row, cell.col, &format));
            case kit::CellType::String:
                return call.Text(sheet->ReadStr(cell.row, cell.col, &format));
            case kit::CellType::Boolean:
                return call.Flag(sheet->ReadBool(cell.row, cell.col, &format));
            default:
                return kCodeUnreadableCell;
        }
    });
}

// The typed reads hand their operation a format variable that starts as the format argument; the
// operation may put the cell's format there, and these reads drop it, so the handle passed in keeps
// naming what it named. WriteStr always says the cell holds a string and WriteBool that it holds no
// error value; a boolean written defaults to true. A comment is 129 by 75 unless told.
const FunctionEntry kRows[] = {
    {1800, Forward<&ISheetT::CellType>, 3, 3},
    {1801, Forward<&ISheetT::IsFormula>, 3, 3},
    {1802, Forward<&ISheetT::CellFormat>, 3, 3},
    {1803, Forward<&ISheetT::SetCellFormat>, 4, 4},
    {1804, Forward<&ISheetT::ReadStr>, 3, 4},
    {1805, Forward<&ISheetT::WriteStr, Fixed<5, kit::CellType::String>>, 4, 5},
    {1806, Forward<&ISheetT::ReadNum>, 3, 4},
    {1807, Forward<&ISheetT::WriteNum>, 4, 5},
    {1808, Forward<&ISheetT::ReadBool>, 3, 4},
    {1809, Forward<&ISheetT::WriteBool, Default<3, true>, Fixed<5, kit::ErrorType::NoError>>, 4, 5},
    {1810, QT_Sheet_ReadBlank, 3, 4},
    {1811, Forward<&ISheetT::WriteBlank>, 4, 4},
    {1812, QT_Sheet_ReadFormula, 3, 4},
    {1813, Forward<&ISheetT::WriteFormula>, 4, 5},
    {1814, Forward<&ISheetT::ReadComment>, 3, 3},
    {1815, Forward<&ISheetT::WriteComment, Default<5, 129>, Default<6, 75>>, 4, 7},
    {1816, Forward<&ISheetT::IsDate>, 3, 3},
    {1817, Forward<&ISheetT::ReadError>, 3, 3},
    {1855, Forward<&ISheetT::CopyCell>, 5, 5},
    {2223, Forward<&ISheetT::WriteFormulaNum>, 5, 6},
    {2224, Forward<&ISheetT::WriteFormulaStr>, 5, 6},
    {2225, Forward<&ISheetT::WriteFormulaBool, Default<4, true>>, 5, 6},
    {2226, Forward<&ISheetT::RemoveComment>, 3, 3},
    {2227, Forward<&ISheetT::WriteError>, 4, 5},
    {3000, QT_Sheet_ReadCell, 3, 4},
};

}  // namespace

std::span<const FunctionEntry> SheetCellRows() {
    return kRows;
}

}  // namespace hq
