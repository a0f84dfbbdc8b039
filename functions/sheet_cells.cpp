// QT_Sheet_ functions on single cells: type queries, reads and writes of every value kind, formats,
// comments, error values, copying a cell, and QT_Sheet_ReadCell, which reads a cell of any type.
#include <kit/enums.h>
#include <kit/format.h>
#include <kit/sheet.h>

#include <optional>
#include <string>

#include "functions/family_parts.h"
#include "functions/shape.h"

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

fmx_errcode QT_Sheet_CellType(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        return call.Number(static_cast<int32_t>(call.Target().CellType(cell.row, cell.col)));
    });
}

fmx_errcode QT_Sheet_IsFormula(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        return call.Flag(call.Target().IsFormula(cell.row, cell.col));
    });
}

fmx_errcode QT_Sheet_CellFormat(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        return call.NewHandle(call.Target().CellFormat(cell.row, cell.col));
    });
}

fmx_errcode QT_Sheet_SetCellFormat(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        IFormatT* format = call.ObjectArg<IFormatT>(3);
        call.Target().SetCellFormat(cell.row, cell.col, format);
        return call.None();
    });
}

// The reads below hand the operation a format variable that starts as the format argument; the
// operation may put the cell's format there, and these reads drop it. The handle passed in keeps
// naming what it named.
fmx_errcode QT_Sheet_ReadStr(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        IFormatT* format = call.ObjectArg<IFormatT>(3);
        return call.Text(call.Target().ReadStr(cell.row, cell.col, &format));
    });
}

fmx_errcode QT_Sheet_WriteStr(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        const std::u16string value = call.Wide(3);
        IFormatT* format = call.ObjectArg<IFormatT>(4);
        return call.Flag(
            call.Target().WriteStr(cell.row, cell.col, value.c_str(), format, kit::CellType::String));
    });
}

fmx_errcode QT_Sheet_ReadNum(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        IFormatT* format = call.ObjectArg<IFormatT>(3);
        return call.Number(call.Target().ReadNum(cell.row, cell.col, &format));
    });
}

fmx_errcode QT_Sheet_WriteNum(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        const double value = call.Double(3);
        IFormatT* format = call.ObjectArg<IFormatT>(4);
        return call.Flag(call.Target().WriteNum(cell.row, cell.col, value, format));
    });
}

fmx_errcode QT_Sheet_ReadBool(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        IFormatT* format = call.ObjectArg<IFormatT>(3);
        return call.Flag(call.Target().ReadBool(cell.row, cell.col, &format));
    });
}

fmx_errcode QT_Sheet_WriteBool(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        const bool value = call.Bool(3, true);
        IFormatT* format = call.ObjectArg<IFormatT>(4);
        return call.Flag(call.Target().WriteBool(cell.row, cell.col, value, format, kit::ErrorType::NoError));
    });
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

fmx_errcode QT_Sheet_WriteBlank(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        IFormatT* format = call.ObjectArg<IFormatT>(3);
        return call.Flag(call.Target().WriteBlank(cell.row, cell.col, format));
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

fmx_errcode QT_Sheet_WriteFormula(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        const std::u16string expr = call.Wide(3);
        IFormatT* format = call.ObjectArg<IFormatT>(4);
        return call.Flag(call.Target().WriteFormula(cell.row, cell.col, expr.c_str(), format));
    });
}

fmx_errcode QT_Sheet_ReadComment(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        return call.Text(call.Target().ReadComment(cell.row, cell.col));
    });
}

fmx_errcode QT_Sheet_WriteComment(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        const std::u16string value = call.Wide(3);
        const std::u16string author = call.Wide(4);
        const int32_t width = call.Long(5, 129);
        const int32_t height = call.Long(6, 75);
        call.Target().WriteComment(cell.row, cell.col, value.c_str(), author.c_str(), width, height);
        return call.None();
    });
}

fmx_errcode QT_Sheet_IsDate(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        return call.Flag(call.Target().IsDate(cell.row, cell.col));
    });
}

fmx_errcode QT_Sheet_ReadError(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        return call.Number(static_cast<int32_t>(call.Target().ReadError(cell.row, cell.col)));
    });
}

fmx_errcode QT_Sheet_CopyCell(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const int32_t rowSrc = call.Long(1);
        const int32_t colSrc = call.Long(2);
        const int32_t rowDst = call.Long(3);
        const int32_t colDst = call.Long(4);
        return call.Flag(call.Target().CopyCell(rowSrc, colSrc, rowDst, colDst));
    });
}

fmx_errcode QT_Sheet_WriteFormulaNum(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args,
                                     fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        const std::u16string expr = call.Wide(3);
        const double value = call.Double(4);
        IFormatT* format = call.ObjectArg<IFormatT>(5);
        return call.Flag(call.Target().WriteFormulaNum(cell.row, cell.col, expr.c_str(), value, format));
    });
}

fmx_errcode QT_Sheet_WriteFormulaStr(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args,
                                     fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        const std::u16string expr = call.Wide(3);
        const std::u16string value = call.Wide(4);
        IFormatT* format = call.ObjectArg<IFormatT>(5);
        return call.Flag(
            call.Target().WriteFormulaStr(cell.row, cell.col, expr.c_str(), value.c_str(), format));
    });
}

fmx_errcode QT_Sheet_WriteFormulaBool(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args,
                                      fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        const std::u16string expr = call.Wide(3);
        const bool value = call.Bool(4, true);
        IFormatT* format = call.ObjectArg<IFormatT>(5);
        return call.Flag(call.Target().WriteFormulaBool(cell.row, cell.col, expr.c_str(), value, format));
    });
}

fmx_errcode QT_Sheet_RemoveComment(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        call.Target().RemoveComment(cell.row, cell.col);
        return call.None();
    });
}

// The error type is a plain number passed on as it is (0 is the #NULL! value), never a handle.
fmx_errcode QT_Sheet_WriteError(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) {
        const Cell cell = ReadCellArgs(call);
        const auto error = static_cast<kit::ErrorType>(call.Long(3));
        IFormatT* format = call.ObjectArg<IFormatT>(4);
        call.Target().WriteError(cell.row, cell.col, error, format);
        return call.None();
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

const FunctionEntry kEntries[] = {
    {1800, &QT_Sheet_CellType, 3, 3, false},        {1801, &QT_Sheet_IsFormula, 3, 3, false},
    {1802, &QT_Sheet_CellFormat, 3, 3, false},      {1803, &QT_Sheet_SetCellFormat, 4, 4, false},
    {1804, &QT_Sheet_ReadStr, 3, 4, false},         {1805, &QT_Sheet_WriteStr, 4, 5, false},
    {1806, &QT_Sheet_ReadNum, 3, 4, false},         {1807, &QT_Sheet_WriteNum, 4, 5, false},
    {1808, &QT_Sheet_ReadBool, 3, 4, false},        {1809, &QT_Sheet_WriteBool, 4, 5, false},
    {1810, &QT_Sheet_ReadBlank, 3, 4, false},       {1811, &QT_Sheet_WriteBlank, 4, 4, false},
    {1812, &QT_Sheet_ReadFormula, 3, 4, false},     {1813, &QT_Sheet_WriteFormula, 4, 5, false},
    {1814, &QT_Sheet_ReadComment, 3, 3, false},     {1815, &QT_Sheet_WriteComment, 4, 7, false},
    {1816, &QT_Sheet_IsDate, 3, 3, false},          {1817, &QT_Sheet_ReadError, 3, 3, false},
    {1855, &QT_Sheet_CopyCell, 5, 5, false},        {2223, &QT_Sheet_WriteFormulaNum, 5, 6, false},
    {2224, &QT_Sheet_WriteFormulaStr, 5, 6, false}, {2225, &QT_Sheet_WriteFormulaBool, 5, 6, false},
    {2226, &QT_Sheet_RemoveComment, 3, 3, false},   {2227, &QT_Sheet_WriteError, 4, 5, false},
    {3000, &QT_Sheet_ReadCell, 3, 4, false},
};

}  // namespace

std::span<const FunctionEntry> SheetCellEntries() {
    return kEntries;
}

}  // namespace hq
