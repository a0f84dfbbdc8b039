/*
 * Adapts the xls layer's read and write to Codec; Write passes the finished bytes to the sink at
 * once.
 */
#include "io/xls_codec.h"

#include "xls/xls_codec.h"

namespace kit::io {

void XlsCodec::Read(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into) const {
    xls::ReadWorkbook(bytes, options, into);
}

void XlsCodec::Write(const Book& book, ByteSink& sink) const {
    sink.Write(xls::WriteWorkbook(book));
}

}  // namespace kit::io
