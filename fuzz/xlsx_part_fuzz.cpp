// Fuzz target for the XLSX reader: the input's first byte picks one part of a small valid package and
// the rest of the input replaces that part, so the fuzzer spends its time inside the part readers
// rather than on the ZIP container. Every load must either succeed (and the workbook then saves) or
// refuse with a message and leave the workbook exactly as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "kit/sheet.h"
#include "xlsx/zip_archive.h"

namespace {

using kit::IBookT;

const char* const kParts[] = {
    "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml",     "xl/workbook.xml",
    "xl/comments1.xml",         "[Content_Types].xml",  "xl/_rels/workbook.xml.rels",
};

IBookT* BookWithOneSheet() {
    IBookT* book = kit::CreateXmlBook();
    kit::ISheetT* sheet = book->AddSheet(u"Before", nullptr);
    sheet->WriteNum(0, 0, 1.5, nullptr);
    sheet->WriteStr(1, 0, u"text", nullptr, kit::CellType::String);
    sheet->WriteComment(0, 0, u"note", u"me", 129, 75);
    return book;
}

// The entries of a small valid package, made once by our own writer.
const std::vector<kit::xlsx::ZipEntry>& TemplateEntries() {
    static const std::vector<kit::xlsx::ZipEntry> entries = [] {
        IBookT* book = BookWithOneSheet();
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        if (!book->SaveRaw(&data, &size)) std::abort();
        std::vector<uint8_t> bytes(data, data + size);
        book->Release();
        kit::xlsx::ZipReader reader(bytes);
        std::vector<kit::xlsx::ZipEntry> result;
        for (const std::string& name : reader.Names()) result.push_back({name, *reader.Read(name)});
        return result;
    }();
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string part = kParts[data[0] % (sizeof kParts / sizeof kParts[0])];
    std::vector<kit::xlsx::ZipEntry> entries = TemplateEntries();
    bool replaced = false;
    for (auto& entry : entries) {
        if (entry.name == part) {
            entry.data.assign(reinterpret_cast<const char*>(data + 1), size - 1);
            replaced = true;
        }
    }
    if (!replaced) entries.push_back({part, std::string(reinterpret_cast<const char*>(data + 1), size - 1)});
    const std::vector<uint8_t> package = kit::xlsx::WriteZip(entries);

    IBookT* book = BookWithOneSheet();
    if (book->LoadRaw(package.data(), static_cast<uint32_t>(package.size()), -1, -1, -1)) {
        const uint8_t* saved = nullptr;
        uint32_t savedSize = 0;
        if (book->SheetCount() > 0 && !book->SaveRaw(&saved, &savedSize)) std::abort();
    } else {
        // A refused load leaves the workbook as it was.
        if (book->SheetCount() != 1 || book->GetSheet(0)->ReadNum(0, 0, nullptr) != 1.5) std::abort();
    }
    book->Release();
    return 0;
}
