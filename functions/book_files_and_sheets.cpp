// QT_Book_ functions that give a workbook its content and its sheets: loads and saves (files and
// raw bytes), adding, fetching, naming, moving and deleting sheets, the active sheet, the
// workbook's own error message, and its release.
#include <kit/book.h>
#include <kit/sheet.h>
#include <shell/containers.h>

#include "functions/family_parts.h"
#include "functions/shape.h"

namespace hq {

namespace {

using kit::IBookT;
using kit::ISheetT;

fmx_errcode QT_Book_Load(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const std::u16string filename = call.Wide(1);
        return call.Flag(call.Target().Load(filename.c_str(), nullptr));
    });
}

fmx_errcode QT_Book_Save(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const std::u16string filename = call.Wide(1);
        return call.Flag(call.Target().Save(filename.c_str(), false));
    });
}

// Loads every sheet and every row of the bytes of a container (or of a text's UTF-8 bytes).
fmx_errcode QT_Book_LoadRaw(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const std::vector<uint8_t> bytes = call.Bytes(1);
        const auto size = static_cast<uint32_t>(bytes.size());
        return call.Flag(call.Target().LoadRaw(bytes.data(), size, -1, -1, -1));
    });
}

// The workbook as a file container. The file name is read only after the save and its check; the
// bytes are copied out of the workbook's own buffer, which stays the workbook's.
fmx_errcode QT_Book_SaveRaw(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) -> int16_t {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        call.Target().SaveRaw(&data, &size);
        const int16_t code = call.Check();
        if (code != 0) return code;
        std::vector<uint8_t> bytes;
        if (data != nullptr) bytes.assign(data, data + size);
        call.AllowLateReads();
        const std::string filename = call.Utf8(1, "Unknown.xls");
        SetResultFile(filename, bytes, call.Out());
        return 0;
    });
}

fmx_errcode QT_Book_AddSheet(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const std::u16string name = call.Wide(1);
        ISheetT* initSheet = call.ObjectArg<ISheetT>(2);
        return call.NewHandle(call.Target().AddSheet(name.c_str(), initSheet));
    });
}

fmx_errcode QT_Book_InsertSheet(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const int32_t index = call.Long(1);
        const std::u16string name = call.Wide(2);
        ISheetT* initSheet = call.ObjectArg<ISheetT>(3);
        return call.NewHandle(call.Target().InsertSheet(index, name.c_str(), initSheet));
    });
}

fmx_errcode QT_Book_GetSheet(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const int32_t index = call.Long(1);
        return call.NewHandle(call.Target().GetSheet(index));
    });
}

fmx_errcode QT_Book_SheetType(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const int32_t index = call.Long(1);
        return call.Number(static_cast<int32_t>(call.Target().SheetType(index)));
    });
}

fmx_errcode QT_Book_DelSheet(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const int32_t index = call.Long(1);
        return call.Flag(call.Target().DelSheet(index));
    });
}

fmx_errcode QT_Book_SheetCount(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result,
                                 [](BookCall& call) { return call.Number(call.Target().SheetCount()); });
}

fmx_errcode QT_Book_ActiveSheet(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result,
                                 [](BookCall& call) { return call.Number(call.Target().ActiveSheet()); });
}

fmx_errcode QT_Book_SetActiveSheet(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const int32_t index = call.Long(1);
        call.Target().SetActiveSheet(index);
        return call.None();
    });
}

// The workbook's own message as UTF-8; no workbook check, so the last error message stays as it was.
fmx_errcode QT_Book_ErrorMessage(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) -> int16_t {
        const char* message = call.Target().ErrorMessage();
        if (message != nullptr) SetResultUtf8(message, call.Out());
        return 0;
    });
}

// Destroys the workbook, then forgets its handle and every handle registered under it.
fmx_errcode QT_Book_Release(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) -> int16_t {
        call.Target().Release();
        ReleaseHandle(call.Handle());
        return 0;
    });
}

fmx_errcode QT_Book_LoadSheet(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const std::u16string filename = call.Wide(1);
        const int32_t sheetIndex = call.Long(2);
        const std::u16string tempFile = call.Wide(3);
        return call.Flag(call.Target().LoadSheet(filename.c_str(), sheetIndex, tempFile.c_str()));
    });
}

fmx_errcode QT_Book_LoadPartially(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const std::u16string filename = call.Wide(1);
        const int32_t sheetIndex = call.Long(2);
        const int32_t firstRow = call.Long(3);
        const int32_t lastRow = call.Long(4);
        const std::u16string tempFile = call.Wide(5);
        return call.Flag(
            call.Target().LoadPartially(filename.c_str(), sheetIndex, firstRow, lastRow, tempFile.c_str()));
    });
}

fmx_errcode QT_Book_LoadInfo(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const std::u16string filename = call.Wide(1);
        return call.Flag(call.Target().LoadInfo(filename.c_str()));
    });
}

fmx_errcode QT_Book_GetSheetName(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const int32_t index = call.Long(1);
        return call.Text(call.Target().GetSheetName(index));
    });
}

fmx_errcode QT_Book_MoveSheet(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) {
        const int32_t srcIndex = call.Long(1);
        const int32_t dstIndex = call.Long(2);
        return call.Flag(call.Target().MoveSheet(srcIndex, dstIndex));
    });
}

const FunctionEntry kEntries[] = {
    {1600, &QT_Book_Load, 2, 2, false},         {1601, &QT_Book_Save, 2, 2, false},
    {1602, &QT_Book_LoadRaw, 2, 2, false},      {1603, &QT_Book_SaveRaw, 2, 2, false},
    {1604, &QT_Book_AddSheet, 2, 3, false},     {1605, &QT_Book_InsertSheet, 3, 4, false},
    {1606, &QT_Book_GetSheet, 2, 2, false},     {1607, &QT_Book_SheetType, 2, 2, false},
    {1608, &QT_Book_DelSheet, 2, 2, false},     {1609, &QT_Book_SheetCount, 1, 1, false},
    {1622, &QT_Book_ActiveSheet, 1, 1, false},  {1623, &QT_Book_SetActiveSheet, 2, 2, false},
    {1641, &QT_Book_ErrorMessage, 1, 1, false}, {1642, &QT_Book_Release, 1, 1, false},
    {2216, &QT_Book_LoadSheet, 3, 4, false},    {2217, &QT_Book_LoadPartially, 5, 6, false},
    {2218, &QT_Book_LoadInfo, 2, 2, false},     {2219, &QT_Book_GetSheetName, 2, 2, false},
    {2220, &QT_Book_MoveSheet, 3, 3, false},
};

}  // namespace

std::span<const FunctionEntry> BookFileAndSheetEntries() {
    return kEntries;
}

}  // namespace hq
