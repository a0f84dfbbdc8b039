// QT_Book_ functions that give a workbook its content and its sheets: loads and saves (files and
// raw bytes), adding, fetching, naming, moving and deleting sheets, the active sheet, the
// workbook's own error message, and its release.
#include <kit/book.h>
#include <kit/sheet.h>
#include <shell/containers.h>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::IBookT;
using kit::ISheetT;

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

// Load always passes no temporary file and Save never asks for one; LoadRaw loads every sheet and
// every row of the bytes of a container (or of a text's UTF-8 bytes). The temporary file of LoadSheet
// and LoadPartially is a text even when absent.
const FunctionEntry kRows[] = {
    {1600, Forward<&IBookT::Load, Fixed<2, nullptr>>, 2, 2},
    {1601, Forward<&IBookT::Save, Fixed<2, false>>, 2, 2},
    {1602, Forward<&IBookT::LoadRaw, Fixed<3, -1>, Fixed<4, -1>, Fixed<5, -1>>, 2, 2},
    {1603, QT_Book_SaveRaw, 2, 2},
    {1604, Forward<&IBookT::AddSheet>, 2, 3},
    {1605, Forward<&IBookT::InsertSheet>, 3, 4},
    {1606, Forward<&IBookT::GetSheet>, 2, 2},
    {1607, Forward<&IBookT::SheetType>, 2, 2},
    {1608, Forward<&IBookT::DelSheet>, 2, 2},
    {1609, Forward<&IBookT::SheetCount>, 1, 1},
    {1622, Forward<&IBookT::ActiveSheet>, 1, 1},
    {1623, Forward<&IBookT::SetActiveSheet>, 2, 2},
    {1641, QT_Book_ErrorMessage, 1, 1},
    {1642, QT_Book_Release, 1, 1},
    {2216, Forward<&IBookT::LoadSheet>, 3, 4},
    {2217, Forward<&IBookT::LoadPartially>, 5, 6},
    {2218, Forward<&IBookT::LoadInfo>, 2, 2},
    {2219, Forward<&IBookT::GetSheetName>, 2, 2},
    {2220, Forward<&IBookT::MoveSheet>, 3, 3},
};

}  // namespace

std::span<const FunctionEntry> BookFileAndSheetRows() {
    return kRows;
}

}  // namespace hq
