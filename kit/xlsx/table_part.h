// Table parts (xl/tables/tableN.xml) and the worksheet's <tableParts> that names them through its
// relationships.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/tables.h"

namespace kit::xlsx {

class XmlPullParser;
class XmlWriter;

// The table part of `table`, with the workbook-wide `id` the package gives it.
std::string WriteTable(const Table& table, uint32_t id);
// <tableParts> of the relationship ids; nothing when there are none.
void WriteTableParts(XmlWriter& xml, const std::vector<std::string>& relIds);

// Called on the start of <tableParts>; consumes it and appends the relationship ids in file order.
void ReadTableParts(XmlPullParser& parser, std::vector<std::string>& relIds);
// Reads a table part; a table without a name or a range of the grid raises PackageError.
Table ReadTable(const std::string& xml, std::string_view partName);

}  // namespace kit::xlsx
