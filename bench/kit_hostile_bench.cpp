// Packages from strangers that once loaded far slower than their size: 200,000 rows stored last to
// first (against the same rows in order), and a workbook of 200 sheets in an archive padded with
// 20,000 extra entries (against the same sheets alone). Each pair should load in about the same time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "stored_zip.h"

namespace {

using Entries = std::vector<kit::fuzz::StoredEntry>;

// Each row holds two cells, so one sheet of this benchmark holds 400,000 cells.
constexpr int kRows = 200000;
constexpr int kSheets = 200;
constexpr int kExtraEntries = 20000;

const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* kDocRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Builds a minimal package: a root relationship to xl/workbook.xml, and a workbook that lists one
// sheet per element of sheetData, named S1, S2 and so on, each tied by rIdN to
// worksheets/sheetN.xml. Element i becomes the content of sheetData in sheet i+1.
Entries Package(const std::vector<std::string>& sheetData) {
    std::string workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"" +
        std::string(kDocRel) + "\"><sheets>";
    std::string rels = "<Relationships xmlns=\"" + std::string(kRelsNs) + "\">";
    Entries sheets;
    for (size_t i = 0; i < sheetData.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        workbook += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kDocRel +
                "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        // Sheet parts are gathered apart so that they follow the three fixed parts in the archive.
        sheets.push_back({"xl/worksheets/sheet" + n + ".xml",
                          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<sheetData>" +
                              sheetData[i] + "</sheetData></worksheet>"});
    }
    Entries entries = {
        {"_rels/.rels", "<Relationships xmlns=\"" + std::string(kRelsNs) +
                            "\"><Relationship Id=\"rId1\" Type=\"" + kDocRel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", workbook + "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels + "</Relationships>"},
    };
    entries.insert(entries.end(), sheets.begin(), sheets.end());
    return entries;
}

// The same rows either way, only their order differs: with reversed, i = 0 gives row 200000 and
// the last i gives row 1. Column A holds the row's own number and column B holds 1.5.
std::string Rows(bool reversed) {
    std::string data;
    for (int i = 0; i < kRows; ++i) {
        const std::string r = std::to_string(reversed ? kRows - i : i + 1);
        data += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"B" + r +
                "\"><v>1.5</v></c></row>";
    }
    return data;
}

// Each pass creates, loads and releases a book. On a failed load the book is released before
// returning, since the raw pointer has no owner.
void Load(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    for (auto _ : state) {
        kit::IBookT* book = kit::CreateXmlBook();
        if (!book->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1)) {
            state.SkipWithError(book->ErrorMessage());
            book->Release();
            return;
        }
        // Using the sheet count keeps the load's result observable.
        benchmark::DoNotOptimize(book->SheetCount());
        book->Release();
    }
    // Bytes processed are iterations times the package size, so the two variants of a pair compare
    // by throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_KitLoadRows(benchmark::State& state) {
    // Function-local statics are built once, before the timed loop, and reused by both arguments.
    static const std::vector<uint8_t> inOrder = kit::fuzz::WriteStoredZip(Package({Rows(false)}));
    static const std::vector<uint8_t> reversed = kit::fuzz::WriteStoredZip(Package({Rows(true)}));
    Load(state, state.range(0) ? reversed : inOrder);
}
BENCHMARK(BM_KitLoadRows)->ArgName("reversed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KitLoadManyEntries(benchmark::State& state) {
    // The padding entries are empty and named under xl/media, and no relationship refers to them.
    // The 200 sheets are the same in both packages.
    auto make = [](bool padded) {
        Entries entries =
            Package(std::vector<std::string>(kSheets, "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
        if (padded) {
            for (int i = 0; i < kExtraEntries; ++i)
                entries.push_back({"xl/media/pad" + std::to_string(i) + ".bin", ""});
        }
        return kit::fuzz::WriteStoredZip(entries);
    };
    static const std::vector<uint8_t> plain = make(false);
    static const std::vector<uint8_t> padded = make(true);
    Load(state, state.range(0) ? padded : plain);
}
BENCHMARK(BM_KitLoadManyEntries)
    ->ArgName("padded")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
