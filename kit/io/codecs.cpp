/*
 * Builds writing into memory on each codec's own Write, and picks the codec for a workbook kind.
 */
#include "io/codec.h"

#include "io/xls_codec.h"
#include "io/xlsx_codec.h"

namespace kit::io {

std::vector<uint8_t> Codec::WriteBytes(const Book& book) const {
    ByteVectorSink sink;
    Write(book, sink);
    return sink.Take();
}

// Each call makes a new codec object, owned by the caller.
std::unique_ptr<const Codec> CodecFor(FileKind kind) {
    switch (kind) {
        case FileKind::Xlsx:
            return std::make_unique<XlsxCodec>();
        case FileKind::Xls:
            return std::make_unique<XlsCodec>();
    }
    return nullptr;
}

}  // namespace kit::io
