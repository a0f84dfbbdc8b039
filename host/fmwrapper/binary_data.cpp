// BinaryData: a container, an ordered list of typed streams. A container holds at most one stream of
// each type: adding a second stream of a type it already holds is refused (code 2), so the stream a
// reader finds by type is always the one that was added.
#include <fmwrapper/host.h>

#include <algorithm>
#include <limits>

#include "container_metadata.h"
#include "guard.h"

using fmwrapper::detail::Guard;
using fmwrapper::detail::GuardCode;
using fmwrapper::detail::Refuse;
using fmwrapper::detail::Require;

namespace {

const fmx_Stream& StreamAt(const fmx_BinaryData& container, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= container.streams.size()) Refuse();
    return container.streams[static_cast<size_t>(index)];
}

void AddStream(fmx_BinaryData& container, const std::array<char, 4>& type, std::vector<uint8_t> bytes) {
    if (fmwrapper::FindContainerStream(container, type) != nullptr) Refuse();
    if (container.streams.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) Refuse();
    container.streams.push_back(fmx_Stream{type, std::move(bytes)});
}

}  // namespace

extern "C" {

fmx_BinaryData* FM_BinaryData_Constructor(fmx_ErrorRecord* err) {
    return Guard(err, static_cast<fmx_BinaryData*>(nullptr), [] { return new fmx_BinaryData; });
}

fmx_BinaryData* FM_BinaryData_ConstructorCopy(const fmx_BinaryData* other, fmx_ErrorRecord* err) {
    return Guard(err, static_cast<fmx_BinaryData*>(nullptr),
                 [&] { return new fmx_BinaryData(Require(other)); });
}

void FM_BinaryData_Delete(fmx_BinaryData* self, fmx_ErrorRecord* err) {
    fmwrapper::detail::GuardDelete(err, self);
}

int32_t FM_BinaryData_GetCount(const fmx_BinaryData* self, fmx_ErrorRecord* err) {
    return Guard(err, int32_t{0}, [&] { return static_cast<int32_t>(Require(self).streams.size()); });
}

// The index of the stream of that type, or -1 when the container holds none.
int32_t FM_BinaryData_GetIndex(const fmx_BinaryData* self, const fmx_QuadChar* type, fmx_ErrorRecord* err) {
    return Guard(err, int32_t{-1}, [&] {
        const fmx_BinaryData& container = Require(self);
        const fmx_Stream* stream = fmwrapper::FindContainerStream(container, Require(type).chars);
        return stream == nullptr ? -1 : static_cast<int32_t>(stream - container.streams.data());
    });
}

void FM_BinaryData_GetType(const fmx_BinaryData* self, int32_t index, fmx_QuadChar* type,
                           fmx_ErrorRecord* err) {
    Guard(err, [&] {
        const fmx_Stream& stream = StreamAt(Require(self), index);
        Require(type).chars = stream.type;
    });
}

uint32_t FM_BinaryData_GetSize(const fmx_BinaryData* self, int32_t index, fmx_ErrorRecord* err) {
    return Guard(err, 0u, [&] { return static_cast<uint32_t>(StreamAt(Require(self), index).bytes.size()); });
}

// Copies amount bytes from offset; a range that does not lie within the stream is refused and
// nothing is copied. The buffer may be null only when no byte is asked for.
fmx_errcode FM_BinaryData_GetData(const fmx_BinaryData* self, int32_t index, uint32_t offset, uint32_t amount,
                                  void* buffer, fmx_ErrorRecord* err) {
    return GuardCode(err, [&]() -> fmx_errcode {
        const std::vector<uint8_t>& bytes = StreamAt(Require(self), index).bytes;
        if (static_cast<uint64_t>(offset) + amount > bytes.size()) Refuse();
        if (amount == 0) return 0;
        std::copy_n(bytes.data() + offset, amount, static_cast<uint8_t*>(fmwrapper::detail::NonNull(buffer)));
        return 0;
    });
}

// Appends a stream of size bytes copied from data (which may be null only when size is 0).
fmx_errcode FM_BinaryData_Add(fmx_BinaryData* self, const fmx_QuadChar* type, uint32_t size, const void* data,
                              fmx_ErrorRecord* err) {
    return GuardCode(err, [&]() -> fmx_errcode {
        fmx_BinaryData& container = Require(self);
        const fmx_QuadChar& tag = Require(type);
        std::vector<uint8_t> bytes;
        if (size > 0) {
            const auto* first = static_cast<const uint8_t*>(fmwrapper::detail::NonNull(data));
            bytes.assign(first, first + size);
        }
        AddStream(container, tag.chars, std::move(bytes));
        return 0;
    });
}

// Adds the "FNAM" stream of a file name (layout in container_metadata.h); true when added.
bool FM_BinaryData_AddFNAMData(fmx_BinaryData* self, const fmx_Text* fileName, fmx_ErrorRecord* err) {
    return Guard(err, false, [&] {
        fmx_BinaryData& container = Require(self);
        AddStream(container, fmwrapper::detail::kFileNameType,
                  fmwrapper::detail::EncodeFileName(Require(fileName).units));
        return true;
    });
}

// Adds the "SIZE" stream of a picture's width and height; true when added.
bool FM_BinaryData_AddSIZEData(fmx_BinaryData* self, int16_t width, int16_t height, fmx_ErrorRecord* err) {
    return Guard(err, false, [&] {
        AddStream(Require(self), fmwrapper::detail::kSizeType,
                  fmwrapper::detail::EncodeImageSize(width, height));
        return true;
    });
}

}  // extern "C"
