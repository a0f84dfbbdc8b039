// The two host helpers of fmhost scripts: a container made from a file, and a container's data
// written to a file. Both raise HostError with the path and the reason when the file fails.
#pragma once

#include "sim/host.h"

#include <string>

namespace sim {

// The container stream type a host gives a file of this name: PNGf for .png, JPEG for .jpg and
// .jpeg, GIFf for .gif (case-insensitive), FILE for anything else.
std::string StreamTypeForFile(const std::string& path);

// A container of the file: an FNAM stream with the file's name, then its bytes typed by extension.
fmx_Data ContainerFromFile(const std::string& path);

// Writes the container's data stream (its first stream that is not FNAM, SIZE or DPI_) to path.
void ExportContainer(const fmx_Data& value, const std::string& path);

}  // namespace sim
