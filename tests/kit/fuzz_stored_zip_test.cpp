// The stored archives of the package fuzz target: well formed for our ZIP reader, and a change the
// fuzzer makes inside a part (even one that changes its length) reaches the part, not a checksum error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stored_zip.h"
#include "xlsx/zip_archive.h"

namespace kit::fuzz {
namespace {

// The parts include one of zero length, so an empty stored entry is written and read too.
const std::vector<StoredEntry> kEntries = {
    {"[Content_Types].xml", "<Types/>"},
    {"xl/workbook.xml", "<workbook><sheets/></workbook>"},
    {"xl/empty.xml", ""},
};

// Entries come back in the order Names() gives. Read's result is dereferenced without a check, so
// each listed name has to be readable.
std::vector<StoredEntry> ReadWithOurReader(const std::vector<uint8_t>& bytes) {
    xlsx::ZipReader reader(bytes);
    std::vector<StoredEntry> entries;
    for (const std::string& name : reader.Names()) entries.push_back({name, *reader.Read(name)});
    return entries;
}

// Both readers, the xlsx one and the fuzz target's own, must agree on what WriteStoredZip
// produced.
TEST(FuzzStoredZip, OurReaderReadsWhatItWrites) {
    const std::vector<uint8_t> bytes = WriteStoredZip(kEntries);
    EXPECT_EQ(ReadWithOurReader(bytes), kEntries);
    EXPECT_EQ(ReadStoredEntries(bytes), kEntries);
}

// Stored parts are not compressed, so the workbook's text appears byte for byte in the archive and
// can be found by search.
TEST(FuzzStoredZip, ChangesInsidePartsSurviveTheRepair) {
    const std::vector<uint8_t> original = WriteStoredZip(kEntries);
    const std::string marker = "<sheets/>";
    const auto at = std::search(original.begin(), original.end(), marker.begin(), marker.end());
    ASSERT_NE(at, original.end());
    const size_t offset = static_cast<size_t>(at - original.begin());

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string workbook;
    };
    // Three edits at the marker: insert bytes before it (the part grows), erase it (the part
    // shrinks), or turn 's' into 'S' (same length, but the old checksum no longer matches).
    std::vector<uint8_t> grown = original, shrunk = original, changed = original;
    const std::string inserted = "<sheet name=\"x\"/>";
    grown.insert(grown.begin() + static_cast<std::ptrdiff_t>(offset), inserted.begin(), inserted.end());
    shrunk.erase(shrunk.begin() + static_cast<std::ptrdiff_t>(offset),
                 shrunk.begin() + static_cast<std::ptrdiff_t>(offset + marker.size()));
    changed[offset + 1] = 'S';
    const Case cases[] = {
        {"bytes inserted", grown, "<workbook><sheet name=\"x\"/><sheets/></workbook>"},
        {"bytes removed", shrunk, "<workbook></workbook>"},
        {"a byte changed", changed, "<workbook><Sheets/></workbook>"},
    };
    for (const Case& c : cases) {
        // ReadStoredEntries recovers the parts from the edited bytes, and WriteStoredZip writes
        // them again with fresh headers. Only then does the strict reader see them.
        const std::vector<StoredEntry> repaired =
            ReadWithOurReader(WriteStoredZip(ReadStoredEntries(c.bytes)));
        ASSERT_EQ(repaired.size(), kEntries.size()) << c.what;
        EXPECT_EQ(repaired[1].data, c.workbook) << c.what;
        // The parts before and after the edited one must be unchanged, so a length change did not
        // spill into its neighbours.
        EXPECT_EQ(repaired[0], kEntries[0]) << c.what;
        EXPECT_EQ(repaired[2], kEntries[2]) << c.what;
    }
}

TEST(FuzzStoredZip, InputsWithoutALocalHeaderGiveNoEntries) {
    // Empty input, three bytes too short to hold a local header, and 100 bytes of filler all give
    // no entries rather than throwing.
    const std::vector<std::vector<uint8_t>> inputs = {{}, {'P', 'K', 3}, std::vector<uint8_t>(100, 'x')};
    for (const auto& input : inputs) EXPECT_TRUE(ReadStoredEntries(input).empty()) << input.size();
}

}  // namespace
}  // namespace kit::fuzz
