// Container values: reading the bytes of a container argument by a fixed order of stream
// preference, and building container results from a file name, bytes and a stream type.
#pragma once

#include <fmx/sdk.h>
#include <shell/arguments.h>
#include <shell/image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hq {

// The bytes of a container argument's chosen stream, or the UTF-8 bytes of a text argument.
// A position past the end gives empty bytes. A container without a stream to choose gives empty
// bytes and sets the last error code to 10 (message untouched). Host failures pass to the caller.
std::vector<uint8_t> ParamAsBytes(const Arguments& args, uint32_t pos);
// The same over the host's argument vector alone, which asks the host for its size first.
std::vector<uint8_t> ParamAsBytes(const fmx::DataVect& args, uint32_t pos);

// The stream to read: the one "MAIN" names, else "FILE", "ZLIB", "snd ", else the first stream that
// is neither metadata nor "JPEG", else the last "JPEG"; -1 when there is none.
int32_t ChooseStream(const fmx::BinaryData& container);

// StreamIndex of the type, except "MAIN": the index of the stream that the first four bytes of the
// "MAIN" stream name (-1 when absent).
int32_t FindStream(const fmx::BinaryData& container, const std::string& type);

// The host's index of the stream of that type (the text's first four characters), -1 when absent.
int32_t StreamIndex(const fmx::BinaryData& container, const std::string& type);
fmx::QuadChar StreamType(const fmx::BinaryData& container, int32_t index);
std::vector<uint8_t> ReadStream(const fmx::BinaryData& container, int32_t index);

bool IsType(const fmx::QuadChar& type, const std::string& text);
bool IsImageType(const fmx::QuadChar& type);     // JPEG GIFf EPS  META PNGf BMPf "PDF "
bool IsMetadataType(const fmx::QuadChar& type);  // DPI_ FNAM SIZE
bool IsJpegType(const fmx::QuadChar& type);
bool IsFileType(const fmx::QuadChar& type);
bool IsForkType(const fmx::QuadChar& type);
bool IsZlibType(const fmx::QuadChar& type);
bool HasZlibStream(const fmx::BinaryData& container);

// The QuadChar of exactly four characters; any other length throws std::out_of_range with
// "Type must be exactly 4 characters long".
fmx::QuadChar MakeQuadChar(const std::string& text);
std::string QuadCharToString(const fmx::QuadChar& type);

// An empty name gives a text result of the bytes (up to the first zero byte). Otherwise a container
// of a file name stream, a size stream (picture types only, when neither size is -1) and the data
// stream. The type is checked first: a bad type sets no result.
void SetResultContainer(const std::string& name, const std::vector<uint8_t>& bytes, const std::string& type,
                        int16_t width, int16_t height, fmx::Data& result);
void SetResultFile(const std::string& name, const std::vector<uint8_t>& bytes, fmx::Data& result);
void SetResultImage(const std::string& name, const ZdImage& image, fmx::Data& result);

}  // namespace hq
