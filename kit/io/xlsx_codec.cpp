/*
 * Plugs the XLSX package reader and writer into the Codec interface, forwarding each call
 * unchanged.
 */
#include "io/xlsx_codec.h"

#include "xlsx/packager.h"
#include "xlsx/unpackager.h"

namespace kit::io {

void XlsxCodec::Read(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into) const {
    xlsx::ReadPackage(bytes, options, into);
}

void XlsxCodec::Write(const Book& book, ByteSink& sink) const {
    xlsx::WritePackage(book, sink);
}

}  // namespace kit::io
