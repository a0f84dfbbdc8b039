#include "xls/property_sets.h"

#include <array>

#include "xls/byte_writer.h"

namespace kit::xls {

namespace {

using FormatId = std::array<uint8_t, 16>;

// {F29F85E0-4FF9-1068-AB91-08002B27B3D9} and {D5CDD502-2E9C-101B-9397-08002B2CF9AE} in their byte order.
constexpr FormatId kSummaryInformation = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                          0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
constexpr FormatId kDocumentSummaryInformation = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                                  0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

constexpr uint32_t kCodePageProperty = 1;
constexpr uint16_t kTypeI2 = 0x0002;
constexpr uint16_t kWindowsLatin1 = 1252;

// A property set stream with one section holding one property: the code page.
std::vector<uint8_t> CodePageOnlySet(const FormatId& formatId) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.U16(0xFFFE);      // byte order
    out.U16(0);           // version
    out.U32(0x00020105);  // system: Windows 5.1
    out.Zeros(16);        // class id
    out.U32(1);           // one section
    out.Bytes(formatId);
    out.U32(48);  // the section starts after this header
    // Section: size, property count, (id, offset) pairs, then the values.
    constexpr uint32_t kSectionSize = 8 + 8 + 8;
    out.U32(kSectionSize);
    out.U32(1);
    out.U32(kCodePageProperty);
    out.U32(16);
    out.U16(kTypeI2);
    out.U16(0);
    out.U16(kWindowsLatin1);
    out.U16(0);  // values are padded to four bytes
    return bytes;
}

}  // namespace

std::vector<uint8_t> SummaryInformationStream() {
    return CodePageOnlySet(kSummaryInformation);
}

std::vector<uint8_t> DocumentSummaryInformationStream() {
    return CodePageOnlySet(kDocumentSummaryInformation);
}

}  // namespace kit::xls
