// Printing calculation values.
#include "sim/output_format.h"

#include <charconv>
#include <cstdint>

namespace sim {
namespace {

std::string StreamTypeText(const fmx_Stream& stream) {
    return std::string(stream.type.data(), stream.type.size());
}

}  // namespace

std::string FormatNumber(double value) {
    char buffer[64];
    // A whole number below 1e15 prints as its digits under %.15g; most results (handles, flags, counts)
    // are such numbers. Negative zero keeps its sign through the general path.
    constexpr double kExactWhole = 1e15;
    if (value > -kExactWhole && value < kExactWhole && value != 0 && value == static_cast<int64_t>(value)) {
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
        return std::string(buffer, written.ptr);
    }
    // to_chars with a format and a precision writes what printf's %.15g writes in the C locale.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, written.ptr);
}

std::string FormatText(const std::u16string& text) {
    std::string utf8 = fmwrapper::Utf16ToUtf8(text);
    std::string shown;
    shown.reserve(utf8.size());
    for (char c : utf8) {
        if (c == '\r') {
            shown += "\xC2\xB6";
        } else {
            shown += c;
        }
    }
    return shown;
}

std::optional<std::string> ContainerFileName(const fmx_BinaryData& container) {
    if (fmwrapper::FindContainerStream(container, {{'F', 'N', 'A', 'M'}}) == nullptr) return std::nullopt;
    return fmwrapper::Utf16ToUtf8(fmwrapper::ContainerFileName(container));
}

std::string FormatContainer(const fmx_BinaryData& container) {
    std::string shown = "container";
    for (const fmx_Stream& stream : container.streams) {
        shown.append(" ")
            .append(StreamTypeText(stream))
            .append("=")
            .append(std::to_string(stream.bytes.size()));
    }
    if (auto name = ContainerFileName(container)) {
        shown.append(" ").append(FormatText(fmwrapper::Utf8ToUtf16(*name)));
    }
    return shown;
}

std::string FormatValue(const fmx_Data& value) {
    switch (value.kind) {
        case fmx_Data::Kind::Empty:
            return "(no result)";
        case fmx_Data::Kind::Number:
            return FormatNumber(value.number.value);
        case fmx_Data::Kind::Text:
            return FormatText(value.text.units);
        case fmx_Data::Kind::Container:
            return FormatContainer(value.container);
    }
    return "(unknown value)";
}

}  // namespace sim
