// Whole-file reads and safe whole-file writes for workbook files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit::xlsx {

// Reads a whole file (path in UTF-8). Raises PackageError with "cannot open file: <reason>" when it
// cannot be read, and refuses files over maxBytes.
std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t maxBytes = 2048ull << 20);

// Writes the bytes to a temporary file in the target's folder and renames it over the target, so a
// failed save never leaves a half-written file in place of the old one. Raises PackageError with
// "cannot save file: <reason>".
void WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace kit::xlsx
