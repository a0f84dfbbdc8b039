// How fmhost prints calculation values: one line per value.
#pragma once

#include <fmwrapper/host.h>

#include <optional>
#include <string>

namespace sim {

// printf's %.15g.
std::string FormatNumber(double value);
// UTF-8, each carriage return shown as ¶.
std::string FormatText(const std::u16string& text);
// "container", then " TYPE=size" per stream, then " name" when the container has a file name.
std::string FormatContainer(const fmx_BinaryData& container);
// Any value; "(no result)" for the Empty kind (a result the callback left untouched).
std::string FormatValue(const fmx_Data& value);

// The file name held by the container's FNAM stream, if it has one that can be read.
std::optional<std::string> ContainerFileName(const fmx_BinaryData& container);

}  // namespace sim
