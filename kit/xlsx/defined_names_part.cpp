/*
 * Moves the workbook's defined names between the Book model and the <definedNames> element.
 * WriteDefinedNames emits each name in the model's order and gives its scope as a sheet index.
 * ReadDefinedNames turns localSheetId back into a sheet pointer, so the book's sheets must be
 * loaded before the names are read.
 */
#include "xlsx/defined_names_part.h"

#include <string>

#include "model/book.h"
#include "model/defined_names.h"
#include "model/sheet.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

void WriteDefinedNames(XmlWriter& xml, const Book& book) {
    const DefinedNames& names = book.names();
    if (names.size() == 0) return;
    xml.Open("definedNames");
    for (const DefinedName& name : names.all()) {
        xml.Open("definedName");
        xml.Attr("name", std::u16string_view(name.name));
        // A null scope means the name is workbook-wide and writes no localSheetId; otherwise the
        // scope sheet's position in the book becomes the index.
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
            // An index outside 0..sheets.size()-1 drops the name instead of attaching it to some
            // other sheet.
            if (*local < 0 || static_cast<uint64_t>(*local) >= sheets.size()) continue;
            name.scope = sheets[static_cast<size_t>(*local)].get();
        }
        name.hidden = AttrBool(node, "hidden", false);
        name.definition = DecodeText(node.child_value());
        // One leading '=' is stripped, so "=Sheet1!$A$1" and "Sheet1!$A$1" store the same
        // definition.
        if (!name.definition.empty() && name.definition[0] == u'=') name.definition.erase(0, 1);
        // The first name read in a scope wins; a later entry that Find matches in the same scope
        // is skipped.
        if (names.Find(name.name, name.scope) != DefinedNames::kNone) continue;
        names.Add(std::move(name));
    }
}

}  // namespace kit::xlsx
