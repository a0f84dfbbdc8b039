/*
 * Writes and reads the enhanced protection FEATHEADR record, which holds a protected sheet's
 * allowed-action flags when they differ from the default set. Writing emits a fixed 23-byte
 * layout. Reading checks the record's length and feature kind, then stores the masked, normalized
 * flags only on a sheet already marked protected.
 */
#include "xls/protection_feature_records.h"

#include "model/sheet.h"
#include "model/sheet_protection.h"
#include "xls/byte_reader.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

constexpr uint16_t kEnhancedProtection = 0x0002;
// The header data size that says the flags follow as the feature's header data.
constexpr uint32_t kFlagsFollow = 0xFFFFFFFF;
// Future record header (12), feature kind (2), a reserved 1 (1), header data size (4), flags (4).
constexpr size_t kRecordSize = 23;

}  // namespace

void WriteProtectionFeature(const Sheet& sheet, RecordWriter& out) {
    const SheetProtection& protection = sheet.content().protection;
    // An unprotected sheet, or one allowing only the default actions, gets no record at all.
    if (!protection.on || NormalizedProtectionFlags(protection.allowed) == kProtectionDefault) return;
    out.Begin(rec::kFeatHeadr);
    ByteWriter& b = out.bytes();
    // The 12-byte future record header repeats the record type, then holds two zero bytes and
    // eight reserved zero bytes.
    b.U16(rec::kFeatHeadr);
    b.U16(0);
    b.U32(0);
    b.U32(0);
    b.U16(kEnhancedProtection);
    b.U8(1);
    b.U32(kFlagsFollow);
    b.U32(static_cast<uint32_t>(ResolvedProtectionFlags(protection.allowed)));
    out.End();
}

bool ReadProtectionFeature(const Record& record, Sheet& sheet) {
    if (record.type != rec::kFeatHeadr) return false;
    const std::span<const uint8_t> d = record.data;
    if (d.size() < kRecordSize || LoadU16(d.data() + 12) != kEnhancedProtection) return true;
    SheetProtection& protection = sheet.content().protection;
    // The flags only apply to a sheet already marked protected; otherwise the record is consumed
    // and ignored.
    if (!protection.on) return true;
    // Offset 19 lies past the header (12), kind (2), reserved byte (1) and size (4); bits outside
    // the known flags are dropped.
    const auto flags = static_cast<int32_t>(LoadU32(d.data() + 19) & kProtectionAllFlags);
    protection.allowed = NormalizedProtectionFlags(flags);
    return true;
}

}  // namespace kit::xls
