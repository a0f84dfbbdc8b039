/*
 * Builds the two document property parts from fixed text plus the book's sheet list. The core part
 * carries only a creator. The app part carries the application name, a Worksheets heading pair
 * that counts the sheets, and one title per sheet in the book's order. Neither function reads a
 * clock or any outside state, so the output depends only on the sheet names and their count.
 */
#include "xlsx/doc_props_part.h"

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {
// The same name is written both as dc:creator in core.xml and as Application in app.xml.
constexpr const char* kApplication = "HalvonQuelt";
}

std::string WriteCoreProperties() {
    XmlWriter xml;
    xml.Declaration();
    xml.Open("cp:coreProperties");
    xml.Attr("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    xml.Attr("xmlns:dc", "http://purl.org/dc/elements/1.1/");
    xml.Attr("xmlns:dcterms", "http://purl.org/dc/terms/");
    xml.Attr("xmlns:dcmitype", "http://purl.org/dc/dcmitype/");
    xml.Attr("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    xml.Element("dc:creator", kApplication);
    xml.Close();
    return xml.Take();
}

std::string WriteAppProperties(const Book& book) {
    XmlWriter xml;
    xml.Declaration();
    xml.Open("Properties");
    xml.Attr("xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
    xml.Attr("xmlns:vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes");
    xml.Element("Application", kApplication);
    xml.Element("DocSecurity", "0");
    xml.Element("ScaleCrop", "false");
    const auto& sheets = book.sheets();
    // HeadingPairs is a two-variant vector: the group label, then how many titles TitlesOfParts
    // lists for it. Both counts come from sheets.size(), so three sheets give "Worksheets", 3 and
    // a title vector of size 3.
    xml.Open("HeadingPairs");
    xml.Open("vt:vector");
    xml.Attr("size", "2");
    xml.Attr("baseType", "variant");
    xml.Open("vt:variant");
    xml.Element("vt:lpstr", "Worksheets");
    xml.Close();
    xml.Open("vt:variant");
    xml.Element("vt:i4", std::to_string(sheets.size()));
    xml.Close();
    xml.Close();
    xml.Close();
    xml.Open("TitlesOfParts");
    xml.Open("vt:vector");
    xml.Attr("size", static_cast<int64_t>(sheets.size()));
    xml.Attr("baseType", "lpstr");
    // Titles follow the book's sheet order, and their count matches the one given in HeadingPairs.
    for (const auto& sheet : sheets) xml.Element("vt:lpstr", std::u16string_view(sheet->name()));
    xml.Close();
    xml.Close();
    xml.Element("LinksUpToDate", "false");
    xml.Element("SharedDoc", "false");
    xml.Element("HyperlinksChanged", "false");
    xml.Element("AppVersion", "12.0000");
    xml.Close();
    return xml.Take();
}

}  // namespace kit::xlsx
