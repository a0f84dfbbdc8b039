// The XLS (BIFF8) reader and writer (kit/xls) as a codec.
#pragma once

#include "io/codec.h"

namespace kit::io {

class XlsCodec final : public Codec {
  public:
    void Read(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into) const override;
    void Write(const Book& book, ByteSink& sink) const override;
};

}  // namespace kit::io
