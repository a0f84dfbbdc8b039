// The kit's two workbook factories: a new, empty workbook of each format (no sheets yet), or null when
// none can be made. The caller ends a workbook with IBookT::Release.
#pragma once

#include "kit/book.h"

namespace kit {

// An XLS (BIFF8) workbook.
IBookT* CreateXlsBook();
// An XLSX (Office Open XML) workbook.
IBookT* CreateXmlBook();

}  // namespace kit
