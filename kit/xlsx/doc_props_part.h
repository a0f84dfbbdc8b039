// The document properties parts: docProps/core.xml (creator and other core properties) and
// docProps/app.xml (the application and the sheet titles). They carry no timestamps, so the same
// workbook always gives the same bytes.
#pragma once

#include <string>

namespace kit {
class Book;
}

namespace kit::xlsx {

std::string WriteCoreProperties();
std::string WriteAppProperties(const Book& book);

}  // namespace kit::xlsx
