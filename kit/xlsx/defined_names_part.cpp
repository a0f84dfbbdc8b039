#include "xlsx/defined_names_part.h"

#include <optional>
#include <string>
#include <vector>

#include "model/book.h"
#include "model/defined_names.h"
#include "model/print_names.h"
#include "model/sheet.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {

const CellRange* FilterRange(const Sheet& sheet) {
    const std::optional<AutoFilterData>& filter = sheet.content().filters.autoFilter;
    return filter && filter->hasRange ? &filter->range : nullptr;
}

// The names as the file carries them. Spreadsheet programs take a sheet's auto-filter conditions only
// together with the hidden _xlnm._FilterDatabase name over its range (without it they drop the
// conditions), so each sheet with an auto-filter gets that name from the filter's range, in place of
// one a loaded file brought.
std::vector<DefinedName> NamesToWrite(const Book& book) {
    const std::u16string filterName = ReservedNameText(ReservedName::FilterDatabase);
    std::vector<DefinedName> names;
    for (const DefinedName& name : book.names().all()) {
        const bool replaced = name.scope && FilterRange(*name.scope) &&
                              ReservedNameOf(name.name) == ReservedName::FilterDatabase;
        if (!replaced) names.push_back(name);
    }
    for (const auto& sheet : book.sheets()) {
        if (const CellRange* range = FilterRange(*sheet))
            names.push_back({filterName, sheet.get(), true, PrintAreaDefinition(sheet->name(), *range)});
    }
    return names;
}

}  // namespace

void WriteDefinedNames(XmlWriter& xml, const Book& book) {
    const std::vector<DefinedName> names = NamesToWrite(book);
    if (names.empty()) return;
    xml.Open("definedNames");
    for (const DefinedName& name : names) {
        xml.Open("definedName");
        xml.Attr("name", std::u16string_view(name.name));
        if (name.scope) xml.Attr("localSheetId", book.SheetIndexOf(name.scope));
        if (name.hidden) xml.Attr("hidden", "1");
        xml.Text(std::u16string_view(name.definition));
        xml.Close();
    }
    xml.Close();
}

void ReadDefinedNames(const pugi::xml_node& workbook, Book& book) {
    DefinedNames& names = book.names();
    const auto& sheets = book.sheets();
    for (pugi::xml_node node : Children(Child(workbook, "definedNames"), "definedName")) {
        DefinedName name;
        name.name = DecodeText(Attribute(node, "name").value());
        if (name.name.empty()) continue;
        if (std::optional<int64_t> local = AttrInt(node, "localSheetId")) {
            if (*local < 0 || static_cast<uint64_t>(*local) >= sheets.size()) continue;
            name.scope = sheets[static_cast<size_t>(*local)].get();
        }
        name.hidden = AttrBool(node, "hidden", false);
        name.definition = DecodeText(node.child_value());
        if (!name.definition.empty() && name.definition[0] == u'=') name.definition.erase(0, 1);
        if (names.Find(name.name, name.scope) != DefinedNames::kNone) continue;
        names.Add(std::move(name));
    }
}

}  // namespace kit::xlsx
