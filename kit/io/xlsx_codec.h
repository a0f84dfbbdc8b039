// The XLSX package reader and writer (kit/xlsx) as a codec.
#pragma once

#include "io/codec.h"

namespace kit::io {

class XlsxCodec final : public Codec {
  public:
    void Read(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into) const override;
    void Write(const Book& book, ByteSink& sink) const override;
    bool KeepsSkippedContent() const override { return true; }
};

}  // namespace kit::io
