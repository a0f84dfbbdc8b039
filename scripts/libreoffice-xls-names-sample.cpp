// The sample workbook of scripts/libreoffice-xls-names-check, written by our XLS codec through the kit's
// own operations: named ranges in the workbook's and a sheet's scope, a hidden one, one a cell formula
// calls, print areas and print titles (rows only, columns only, both), protected sheets with allowed
// actions, and tab colours of both kinds.
//
//     libreoffice-xls-names-sample OUTDIR
//
// writes OUTDIR/names-protection-tabs.xls.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "kit/sheet.h"
#include "libreoffice_xls_sample.h"
#include "model/book.h"
#include "xls/xls_codec.h"

namespace {

using namespace kit;

using xls_sample::BookPtr;
using xls_sample::Check;
using xls_sample::Save;

Protection Allow(int32_t flags) {
    return static_cast<Protection>(flags);
}

void WriteNamesProtectionTabs(const std::filesystem::path& path) {
    BookPtr book(CreateXlsBook());
    ISheetT* data = book->AddSheet(u"Data", nullptr);
    ISheetT* other = book->AddSheet(u"Other", nullptr);
    ISheetT* spaced = book->AddSheet(u"My Sheet", nullptr);
    Check(*book, "sheets");
    for (int32_t row = 0; row < 3; ++row) data->WriteNum(row, 0, row + 1.0, nullptr);
    Check(*book, "numbers");

    data->SetNamedRange(u"Total", 0, 2, 0, 1, -1, false);
    Check(*book, "Total");
    data->SetNamedRange(u"Total", 0, 8, 2, 2, 1, false);
    Check(*book, "Other's Total");
    data->SetNamedRange(u"Secret", 3, 3, 3, 3, -1, true);
    Check(*book, "Secret");
    spaced->SetNamedRange(u"Spaced", 0, 4, 0, 0, -1, false);
    Check(*book, "Spaced");
    data->WriteFormulaNum(5, 5, u"SUM(Total)*2", 12, nullptr);
    Check(*book, "formula");

    data->SetPrintArea(0, 9, 0, 3);
    data->SetPrintRepeatRows(0, 1);
    other->SetPrintRepeatCols(0, 1);
    spaced->SetPrintRepeatRows(0, 0);
    spaced->SetPrintRepeatCols(0, 0);
    Check(*book, "print ranges");

    data->SetProtect(true, u"secret", Allow(4 | 64 | 1024 | 16384));  // format cells, insert rows, select
    other->SetProtect(true, u"", Allow(0x7FFF));                      // everything
    spaced->SetProtect(true, u"", Protection::Default);
    Check(*book, "protection");

    data->SetTabColor(static_cast<Color>(10));  // red, a palette colour
    other->SetTabColor(0x12, 0x34, 0x56);
    Check(*book, "tab colours");
    Save(*book, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        WriteNamesProtectionTabs(dir / "names-protection-tabs.xls");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "libreoffice-xls-names-sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
