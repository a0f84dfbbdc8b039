/*
 * Builds the two message kinds of XlsError, each with its fixed prefix and the given reason.
 */
#include "xls/xls_error.h"

namespace kit::xls {

void ThrowNotXls(std::string_view why) {
    throw XlsError("file is not an XLS workbook: " + std::string(why));
}

void ThrowDamaged(std::string_view why) {
    throw XlsError("the XLS file is damaged: " + std::string(why));
}

}  // namespace kit::xls
