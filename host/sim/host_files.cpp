// Containers from files and back.
#include "sim/host_files.h"

#include <fmx/sdk.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sim {
namespace {

// Each char passes through unsigned char, because std::tolower is undefined for negative values
// other than EOF.
std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsMetadataStream(const fmx_Stream& stream) {
    // The stream type is compared as its raw characters. Only the first stream that is not one of
    // these three is written out by ExportContainer.
    const std::string type(stream.type.data(), stream.type.size());
    return type == "FNAM" || type == "SIZE" || type == "DPI_";
}

std::string SystemReason() {
    return std::strerror(errno);
}

}  // namespace

std::string StreamTypeForFile(const std::string& path) {
    // extension() keeps the dot and only the last suffix. "photo.JPG" gives ".jpg" and so JPEG;
    // "data.tar.gz" gives ".gz" and so FILE; a name without an extension gives FILE.
    const std::string extension = Lowercase(std::filesystem::path(path).extension().string());
    if (extension == ".png") return "PNGf";
    if (extension == ".jpg" || extension == ".jpeg") return "JPEG";
    if (extension == ".gif") return "GIFf";
    return "FILE";
}

fmx_Data ContainerFromFile(const std::string& path) {
    std::error_code ignored;
    // The error_code overload does not throw. If the check itself fails, the path is treated as
    // not a directory, and the open below reports the reason.
    if (std::filesystem::is_directory(path, ignored))
        throw HostError("HostFile: " + path + " is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError("HostFile: cannot open " + path + ": " + SystemReason());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw HostError("HostFile: cannot read " + path + ": " + SystemReason());
    // Add takes a uint32_t size, so a larger file could not be stored in one stream.
    if (bytes.size() > UINT32_MAX) throw HostError("HostFile: " + path + " is too large for a container");

    const std::string type = StreamTypeForFile(path);
    const std::string name = std::filesystem::path(path).filename().string();
    try {
        // Built through the host's own calls, as a host makes a container from a dropped file.
        fmx::BinaryData container;
        fmx::Text fileName;
        fileName.Assign(name.c_str(), kFmxEncodingUtf8);
        container.AddFNAMData(fileName);
        // StreamTypeForFile only returns four-character types, so indexes 0 to 3 are always
        // present.
        fmx::QuadChar streamType(type[0], type[1], type[2], type[3]);
        container.Add(streamType, static_cast<uint32_t>(bytes.size()), bytes.data());
        return fmwrapper::ContainerValue(*container.get());
    } catch (const std::exception& error) {
        throw HostError("HostFile: the host could not build a container of " + path + ": " + error.what());
    }
}

// Writes the bytes of the first non-metadata stream. For streams FNAM and PNGf, the PNGf bytes go
// to the file. trunc replaces any existing file.
void ExportContainer(const fmx_Data& value, const std::string& path) {
    if (value.kind != fmx_Data::Kind::Container) {
        throw HostError("HostExport: the value for " + path + " is not a container");
    }
    const auto& streams = value.container.streams;
    auto data = std::find_if(streams.begin(), streams.end(),
                             [](const fmx_Stream& s) { return !IsMetadataStream(s); });
    if (data == streams.end())
        throw HostError("HostExport: the container for " + path + " holds no data stream");

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw HostError("HostExport: cannot create " + path + ": " + SystemReason());
    out.write(reinterpret_cast<const char*>(data->bytes.data()),
              static_cast<std::streamsize>(data->bytes.size()));
    // Closing before the check catches errors that only appear when buffered bytes are flushed.
    out.close();
    if (!out) throw HostError("HostExport: cannot write " + path + ": " + SystemReason());
}

}  // namespace sim
