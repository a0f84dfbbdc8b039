/*
 * Applies one seeded structural change to an unpacked XLSX package held as a list of named
 * entries. MutatePackage seeds a small linear congruential generator and uses its first draw to
 * pick one of five changes: copies of a worksheet, reordered rows, a shared-formula row, an extra
 * relationship, or extra entries. Every later choice draws from the same generator, so one seed on
 * one input always gives the same result. Most changes insert XML text before the last closing tag
 * they look for. They return false when an entry or marker they need is missing.
 */
#include "package_mutators.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kit::fuzz {

namespace {

// A small generator of its own, so a seed always gives the same change.
struct Random {
    uint32_t state;
    uint32_t Next() {
        // Unsigned arithmetic wraps modulo 2^32, and Next returns the top 24 bits. For seed 0,
        // state becomes 1013904223 and Next returns 3960563.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Below(0) returns 0 without drawing, so there is no division by zero and the state does not
    // advance.
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : Next() % n; }
};

// Matches a substring anywhere in the name and returns the first hit. A search for "workbook.xml"
// can therefore also land on "workbook.xml.rels" if that entry comes first.
StoredEntry* FindEntry(std::vector<StoredEntry>& entries, std::string_view part) {
    for (StoredEntry& entry : entries)
        if (entry.name.find(part) != std::string::npos) return &entry;
    return nullptr;
}

// Uses the last occurrence of the marker. If the marker is absent, the text is left untouched and
// false is returned.
bool InsertBefore(std::string& text, std::string_view marker, const std::string& addition) {
    const size_t at = text.rfind(marker);
    if (at == std::string::npos) return false;
    text.insert(at, addition);
    return true;
}

// Copies of the first worksheet, each listed in the workbook with a relationship of its own.
bool MultiplySheets(std::vector<StoredEntry>& entries, Random& random) {
    StoredEntry* workbook = FindEntry(entries, "workbook.xml");
    StoredEntry* rels = FindEntry(entries, "workbook.xml.rels");
    StoredEntry* sheet = FindEntry(entries, "worksheets/sheet");
    // Refuses when the workbook search hit the relationships part itself.
    if (!workbook || !rels || !sheet || workbook == rels) return false;
    // Copied before any push_back, since growing the vector can invalidate the sheet pointer.
    const std::string sheetData = sheet->data;
    std::string sheets, relationships;
    // Between 1 and 300 copies, numbered from 9000. The first copy is sheet M9000 with id rIdM9000
    // and part xl/worksheets/m9000.xml.
    const uint32_t copies = 1 + random.Below(300);
    for (uint32_t i = 0; i < copies; ++i) {
        const std::string n = std::to_string(9000 + i);
        sheets += "<sheet name=\"M" + n + "\" sheetId=\"" + n + "\" r:id=\"rIdM" + n + "\"/>";
        relationships += "<Relationship Id=\"rIdM" + n +
                         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                         "worksheet\" Target=\"worksheets/m" +
                         n + ".xml\"/>";
        entries.push_back({"xl/worksheets/m" + n + ".xml", sheetData});
    }
    // entries may have moved; find the two parts again.
    workbook = FindEntry(entries, "workbook.xml");
    rels = FindEntry(entries, "workbook.xml.rels");
    // If </sheets> is missing, the relationships insert is skipped, and the copied entries stay in
    // the list although false is returned.
    return InsertBefore(workbook->data, "</sheets>", sheets) &&
           InsertBefore(rels->data, "</Relationships>", relationships);
}

// The rows of a worksheet's sheet data in reverse order, or with their cells reversed too.
bool ReverseRows(std::vector<StoredEntry>& entries, Random& random) {
    StoredEntry* sheet = FindEntry(entries, "worksheets/sheet");
    if (!sheet) return false;
    std::string& xml = sheet->data;
    const size_t first = xml.find("<row");
    const size_t end = xml.rfind("</row>");
    if (first == std::string::npos || end == std::string::npos || end < first) return false;
    std::vector<std::string> rows;
    // Each chunk runs from just after the previous </row> to the end of its own </row>, so text
    // between rows travels with the row that follows it.
    for (size_t at = first; at < end + 6;) {
        size_t close = xml.find("</row>", at);
        if (close == std::string::npos || close > end) break;
        rows.push_back(xml.substr(at, close + 6 - at));
        at = close + 6;
    }
    std::reverse(rows.begin(), rows.end());
    // On about half the seeds, the row that was originally first appears twice at the end.
    if (random.Below(2) == 0 && !rows.empty()) rows.push_back(rows.back());  // a row listed twice
    std::string joined;
    for (const std::string& row : rows) joined += row;
    xml.replace(first, end + 6 - first, joined);
    return true;
}

// A row of cells that share one formula, the first cell holding its text.
bool AddSharedFormula(std::vector<StoredEntry>& entries, Random& random) {
    StoredEntry* sheet = FindEntry(entries, "worksheets/sheet");
    if (!sheet) return false;
    // The row number is 1 to 70000 and the shared index si is 0 to 3. For row 5, A5 holds the
    // formula with ref A5:D5, and B5 to D5 name only si. The row goes at the end of sheetData
    // whatever its number.
    const std::string row = std::to_string(1 + random.Below(70000));
    const std::string si = std::to_string(random.Below(4));
    std::string cells = "<row r=\"" + row + "\"><c r=\"A" + row + "\"><f t=\"shared\" si=\"" + si +
                        "\" ref=\"A" + row + ":D" + row + "\">B1+$C$2*Sheet1!A1</f><v>1</v></c>";
    for (const char* col : {"B", "C", "D"})
        cells += "<c r=\"" + std::string(col) + row + "\"><f t=\"shared\" si=\"" + si + "\"/></c>";
    cells += "</row>";
    return InsertBefore(sheet->data, "</sheetData>", cells);
}

// A relationship to a part that may or may not exist, of a kind the reader looks for.
bool AddRelationship(std::vector<StoredEntry>& entries, Random& random) {
    std::vector<StoredEntry*> rels;
    for (StoredEntry& entry : entries)
        if (entry.name.find(".rels") != std::string::npos) rels.push_back(&entry);
    if (rels.empty()) return false;
    static const char* kKinds[] = {"comments",      "vmlDrawing", "styles",
                                   "sharedStrings", "worksheet",  "drawing"};
    static const char* kTargets[] = {"../comments1.xml", "sheet1.xml", "/xl/styles.xml",
                                     "../../x.xml",      "",           "worksheets/sheet1.xml"};
    // Kind and target are drawn independently; the id rIdX0 to rIdX99 may repeat one the file
    // already has.
    const std::string kind = kKinds[random.Below(6)];
    const std::string target = kTargets[random.Below(6)];
    // The relationships file is drawn from every entry whose name contains ".rels".
    return InsertBefore(rels[random.Below(static_cast<uint32_t>(rels.size()))]->data, "</Relationships>",
                        "<Relationship Id=\"rIdX" + std::to_string(random.Below(100)) +
                            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
                            kind + "\" Target=\"" + target + "\"/>");
}

// Entries nobody refers to, some with names that differ from real parts only in case.
bool AddEntries(std::vector<StoredEntry>& entries, Random& random) {
    if (entries.empty()) return false;
    // Adds 1 to 2000 entries, xl/extra/e0.bin upward, each holding "x". The name to mimic is drawn
    // before they are added.
    const uint32_t count = 1 + random.Below(2000);
    const std::string like = entries[random.Below(static_cast<uint32_t>(entries.size()))].name;
    for (uint32_t i = 0; i < count; ++i) entries.push_back({"xl/extra/e" + std::to_string(i) + ".bin", "x"});
    std::string upper = like;
    // Only ASCII a to z are raised. A name already in capitals gives an exact duplicate of an
    // existing entry name.
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    entries.push_back({upper, "<broken"});
    return true;
}

}  // namespace

bool MutatePackage(std::vector<StoredEntry>& entries, uint32_t seed) {
    Random random{seed};
    // For seed 0 the first draw is 3960563, and 3960563 % 5 = 3, which picks AddRelationship.
    switch (random.Below(5)) {
        case 0:
            return MultiplySheets(entries, random);
        case 1:
            return ReverseRows(entries, random);
        case 2:
            return AddSharedFormula(entries, random);
        case 3:
            return AddRelationship(entries, random);
        default:
            return AddEntries(entries, random);
    }
}

}  // namespace kit::fuzz
