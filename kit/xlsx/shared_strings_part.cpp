#include "xlsx/shared_strings_part.h"

#include <algorithm>

#include "model/shared_strings.h"
#include "xlsx/rich_text.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {
constexpr uint32_t kUnused = UINT32_MAX;
}

uint32_t SharedStringsCollector::Use(uint32_t modelIndex) {
    if (fileIndex_.size() <= modelIndex)
        fileIndex_.resize(std::max<size_t>(strings_.Count(), modelIndex + 1), kUnused);
    ++uses_;
    uint32_t& index = fileIndex_[modelIndex];
    if (index == kUnused) {
        index = static_cast<uint32_t>(order_.size());
        order_.push_back(modelIndex);
    }
    return index;
}

std::string SharedStringsCollector::Write() const {
    XmlWriter xml;
    xml.Declaration();
    xml.Open("sst");
    xml.Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    xml.Attr("count", static_cast<int64_t>(uses_));
    xml.Attr("uniqueCount", static_cast<int64_t>(order_.size()));
    for (uint32_t modelIndex : order_) {
        xml.Open("si");
        WriteTextElement(xml, strings_.At(modelIndex));
        xml.Close();
    }
    xml.Close();
    return xml.Take();
}

std::vector<std::u16string> ReadSharedStrings(const std::string& xml, std::string_view partName) {
    pugi::xml_document doc;
    ParsePart(xml, partName, doc);
    std::vector<std::u16string> texts;
    for (pugi::xml_node si : Children(RootElement(doc), "si")) texts.push_back(PlainText(si));
    return texts;
}

}  // namespace kit::xlsx
