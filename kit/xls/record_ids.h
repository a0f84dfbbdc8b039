// The BIFF8 record types the codec reads or writes.
#pragma once

#include <cstdint>

namespace kit::xls::rec {

inline constexpr uint16_t kFormula = 0x0006;
inline constexpr uint16_t kEof = 0x000A;
inline constexpr uint16_t kCalcCount = 0x000C;
inline constexpr uint16_t kCalcMode = 0x000D;
inline constexpr uint16_t kPrecision = 0x000E;
inline constexpr uint16_t kRefMode = 0x000F;
inline constexpr uint16_t kDelta = 0x0010;
inline constexpr uint16_t kIteration = 0x0011;
inline constexpr uint16_t kProtect = 0x0012;
inline constexpr uint16_t kPassword = 0x0013;
inline constexpr uint16_t kExternSheet = 0x0017;
inline constexpr uint16_t kName = 0x0018;
inline constexpr uint16_t kWindowProtect = 0x0019;
inline constexpr uint16_t kNote = 0x001C;
inline constexpr uint16_t kDateMode = 0x0022;
inline constexpr uint16_t kFilePass = 0x002F;
inline constexpr uint16_t kFont = 0x0031;
inline constexpr uint16_t kContinue = 0x003C;
inline constexpr uint16_t kWindow1 = 0x003D;
inline constexpr uint16_t kBackup = 0x0040;
inline constexpr uint16_t kCodePage = 0x0042;
inline constexpr uint16_t kDefColWidth = 0x0055;
inline constexpr uint16_t kWriteAccess = 0x005C;
inline constexpr uint16_t kObj = 0x005D;
inline constexpr uint16_t kSaveRecalc = 0x005F;
inline constexpr uint16_t kGuts = 0x0080;
inline constexpr uint16_t kWsBool = 0x0081;
inline constexpr uint16_t kGridSet = 0x0082;
inline constexpr uint16_t kCountry = 0x008C;
inline constexpr uint16_t kHideObj = 0x008D;
inline constexpr uint16_t kBoundSheet = 0x0085;
inline constexpr uint16_t kPalette = 0x0092;
inline constexpr uint16_t kMulRk = 0x00BD;
inline constexpr uint16_t kMulBlank = 0x00BE;
inline constexpr uint16_t kMms = 0x00C1;
inline constexpr uint16_t kRString = 0x00D6;
inline constexpr uint16_t kDbCell = 0x00D7;
inline constexpr uint16_t kBookBool = 0x00DA;
inline constexpr uint16_t kXf = 0x00E0;
inline constexpr uint16_t kInterfaceHdr = 0x00E1;
inline constexpr uint16_t kInterfaceEnd = 0x00E2;
inline constexpr uint16_t kMsoDrawingGroup = 0x00EB;
inline constexpr uint16_t kMsoDrawing = 0x00EC;
inline constexpr uint16_t kSst = 0x00FC;
inline constexpr uint16_t kLabelSst = 0x00FD;
inline constexpr uint16_t kExtSst = 0x00FF;
inline constexpr uint16_t kTabId = 0x013D;
inline constexpr uint16_t kUsesElfs = 0x0160;
inline constexpr uint16_t kDsf = 0x0161;
inline constexpr uint16_t kSupBook = 0x01AE;
inline constexpr uint16_t kProt4Rev = 0x01AF;
inline constexpr uint16_t kTxo = 0x01B6;
inline constexpr uint16_t kRefreshAll = 0x01B7;
inline constexpr uint16_t kProt4RevPass = 0x01BC;
inline constexpr uint16_t kDimensions = 0x0200;
inline constexpr uint16_t kBlank = 0x0201;
inline constexpr uint16_t kNumber = 0x0203;
inline constexpr uint16_t kLabel = 0x0204;
inline constexpr uint16_t kBoolErr = 0x0205;
inline constexpr uint16_t kString = 0x0207;
inline constexpr uint16_t kRow = 0x0208;
inline constexpr uint16_t kIndex = 0x020B;
inline constexpr uint16_t kArray = 0x0221;
inline constexpr uint16_t kDefaultRowHeight = 0x0225;
inline constexpr uint16_t kWindow2 = 0x023E;
inline constexpr uint16_t kRk = 0x027E;
inline constexpr uint16_t kStyle = 0x0293;
inline constexpr uint16_t kFormat = 0x041E;
inline constexpr uint16_t kShrFmla = 0x04BC;
inline constexpr uint16_t kBof = 0x0809;

// The BOF records of the versions before BIFF5, whose files are plain streams without a container.
inline constexpr uint16_t kBofBiff2 = 0x0009;
inline constexpr uint16_t kBofBiff3 = 0x0209;
inline constexpr uint16_t kBofBiff4 = 0x0409;

// The sheet grid: column records and merged ranges.
inline constexpr uint16_t kColInfo = 0x007D;
inline constexpr uint16_t kMergedCells = 0x00E5;

// Hyperlinks of a sheet and their tooltips.
inline constexpr uint16_t kHLink = 0x01B8;
inline constexpr uint16_t kHLinkTooltip = 0x0800;

// Defined names are kName with kExternSheet and kSupBook above. The sheet's tab colour and the
// enhanced protection flags.
inline constexpr uint16_t kSheetExt = 0x0862;
inline constexpr uint16_t kFeatHeadr = 0x0867;
// One group of ranges whose formula errors the spreadsheet program does not flag.
inline constexpr uint16_t kFeat = 0x0868;
// Auto-filters and data validations of a sheet.
inline constexpr uint16_t kSort = 0x0090;
inline constexpr uint16_t kFilterMode = 0x009B;
inline constexpr uint16_t kAutoFilterInfo = 0x009D;
inline constexpr uint16_t kAutoFilter = 0x009E;
inline constexpr uint16_t kDval = 0x01B2;
inline constexpr uint16_t kDv = 0x01BE;

}  // namespace kit::xls::rec
