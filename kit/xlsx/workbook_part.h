// The workbook part (xl/workbook.xml): the sheets in order with their names, the active sheet and the
// workbook settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/enums.h"

namespace kit {
class Book;
}

namespace pugi {
class xml_node;
}

namespace kit::xlsx {

// sheetRelIds[i]: the relationship id, in the workbook's relationships, of sheet i's part.
std::string WriteWorkbook(const Book& book, const std::vector<std::string>& sheetRelIds);

struct WorkbookSheetEntry {
    std::u16string name;
    std::string relId;
    kit::SheetState state = kit::SheetState::Visible;
};

struct WorkbookInfo {
    std::vector<WorkbookSheetEntry> sheets;
    int32_t activeTab = 0;  // as the file says; the caller checks it against the sheets
};

// Reads the sheet list and the active tab of a parsed <workbook> element.
WorkbookInfo ReadWorkbook(const pugi::xml_node& workbook);

}  // namespace kit::xlsx
