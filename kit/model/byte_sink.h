// Where a writer puts the bytes of a workbook file as it makes them: a file being written, or memory.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kit {

class ByteSink {
  public:
    // Appends the bytes. Raises FileError when they cannot be stored.
    virtual void Write(std::span<const uint8_t> bytes) = 0;

  protected:
    ~ByteSink() = default;
};

// A sink that collects the bytes in memory.
class ByteVectorSink final : public ByteSink {
  public:
    void Write(std::span<const uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

}  // namespace kit
