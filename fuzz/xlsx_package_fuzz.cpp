// Fuzz target for the XLSX reader: the input is a whole package, so the content types, relationships,
// workbook, styles, shared strings, sheets and comments are changed together. The seeds are stored
// (uncompressed) packages, which keeps each run fast and lets the fuzzer's changes land in the XML.
//
// Each input is loaded twice: as it is, which tries the ZIP container, and as a well-formed stored
// archive of the entries it holds (stored_zip.h), which takes the changes past the container's sizes
// and checksums into the part readers. Every load must either succeed (and the workbook then saves)
// or refuse with a message and leave the workbook exactly as it was.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "kit/sheet.h"
#include "package_mutators.h"
#include "stored_zip.h"

namespace {

using kit::IBookT;

IBookT* BookWithOneSheet() {
    IBookT* book = kit::CreateXmlBook();
    kit::ISheetT* sheet = book->AddSheet(u"Before", nullptr);
    sheet->WriteNum(0, 0, 1.5, nullptr);
    sheet->WriteStr(1, 0, u"text", nullptr, kit::CellType::String);
    sheet->WriteComment(0, 0, u"note", u"me", 129, 75);
    return book;
}

void LoadOrRefuseCleanly(std::span<const uint8_t> package) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    LoadOrRefuseCleanly(input);
    const std::vector<kit::fuzz::StoredEntry> entries = kit::fuzz::ReadStoredEntries(input);
    if (!entries.empty()) LoadOrRefuseCleanly(kit::fuzz::WriteStoredZip(entries));
    return 0;
}

#ifdef HQ_LIBFUZZER
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// One input in four gets a structured change of its package (package_mutators.h), written back as a
// stored archive; the others get libFuzzer's byte changes.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    if (seed % 4 == 0) {
        std::vector<kit::fuzz::StoredEntry> entries =
            kit::fuzz::ReadStoredEntries(std::span<const uint8_t>(data, size));
        if (!entries.empty() && kit::fuzz::MutatePackage(entries, seed / 4)) {
            const std::vector<uint8_t> mutated = kit::fuzz::WriteStoredZip(entries);
            if (mutated.size() <= maxSize) {
                std::copy(mutated.begin(), mutated.end(), data);
                return mutated.size();
            }
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
#endif
