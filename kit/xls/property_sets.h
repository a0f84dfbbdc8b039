// The summary information streams that spreadsheet programs put beside the Workbook stream
// (\005SummaryInformation and \005DocumentSummaryInformation): property sets holding only their code
// page, which is what a valid set needs at least.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit::xls {

inline const std::u16string kSummaryInformationName = u"\u0005SummaryInformation";
inline const std::u16string kDocumentSummaryInformationName = u"\u0005DocumentSummaryInformation";

std::vector<uint8_t> SummaryInformationStream();
std::vector<uint8_t> DocumentSummaryInformationStream();

}  // namespace kit::xls
