// Text: UTF-16 units. Positions and counts are in UTF-16 units; a count of kFmxTextEnd means "to the
// end", and ranges that run past the end are cut at the end (GetUnicode excepted: it refuses them).
#include <fmwrapper/host.h>

#include <algorithm>
#include <string_view>

#include "guard.h"
#include "utf.h"

using fmwrapper::detail::Guard;
using fmwrapper::detail::NonNull;
using fmwrapper::detail::Refuse;
using fmwrapper::detail::Require;

namespace {

// The part of units that starts at position and holds at most count units; empty when position lies
// past the end.
std::u16string_view Range(const std::u16string& units, uint32_t position, uint32_t count) {
    const std::u16string_view all(units);
    if (position >= all.size()) return {};
    return all.substr(position, count == kFmxTextEnd ? std::u16string_view::npos : count);
}

// Native texts are UTF-8 on this platform, so both encodings the host knows read the same way.
void RequireKnownEncoding(int32_t encoding) {
    if (encoding != kFmxEncodingNative && encoding != kFmxEncodingUtf8) Refuse();
}

}  // namespace

extern "C" {

fmx_Text* FM_Text_Constructor(fmx_ErrorRecord* err) {
    return Guard(err, static_cast<fmx_Text*>(nullptr), [] { return new fmx_Text; });
}

void FM_Text_Delete(fmx_Text* self, fmx_ErrorRecord* err) {
    fmwrapper::detail::GuardDelete(err, self);
}

void FM_Text_Assign(fmx_Text* self, const char* bytes, int32_t encoding, fmx_ErrorRecord* err) {
    Guard(err, [&] {
        fmx_Text& text = Require(self);
        RequireKnownEncoding(encoding);
        text.units = fmwrapper::detail::Utf8ToUtf16(std::string_view(NonNull(bytes)));
    });
}

void FM_Text_AssignWide(fmx_Text* self, const char16_t* text, fmx_ErrorRecord* err) {
    Guard(err, [&] { Require(self).units = std::u16string(NonNull(text)); });
}

void FM_Text_AssignUnicode(fmx_Text* self, const char16_t* text, fmx_ErrorRecord* err) {
    Guard(err, [&] { Require(self).units = std::u16string(NonNull(text)); });
}

void FM_Text_SetText(fmx_Text* self, const fmx_Text* source, uint32_t position, uint32_t size,
                     fmx_ErrorRecord* err) {
    Guard(err, [&] {
        fmx_Text& text = Require(self);
        // Copied before the assignment: source may be self.
        std::u16string part(Range(Require(source).units, position, size));
        text.units = std::move(part);
    });
}

void FM_Text_AppendText(fmx_Text* self, const fmx_Text* source, uint32_t position, uint32_t size,
                        fmx_ErrorRecord* err) {
    Guard(err, [&] {
        fmx_Text& text = Require(self);
        std::u16string part(Range(Require(source).units, position, size));
        text.units += part;
    });
}

uint32_t FM_Text_GetSize(const fmx_Text* self, fmx_ErrorRecord* err) {
    return Guard(err, 0u, [&] { return static_cast<uint32_t>(Require(self).units.size()); });
}

// Copies exactly size units (kFmxTextEnd: every unit from position); a range that does not lie
// within the text is refused rather than cut, because the caller could not tell how many units of
// its buffer were written. No terminating zero is written.
void FM_Text_GetUnicode(const fmx_Text* self, char16_t* buffer, uint32_t position, uint32_t size,
                        fmx_ErrorRecord* err) {
    Guard(err, [&] {
        const std::u16string& units = Require(self).units;
        char16_t* out = NonNull(buffer);
        if (position > units.size()) Refuse();
        const size_t available = units.size() - position;
        const size_t count = size == kFmxTextEnd ? available : size;
        if (count > available) Refuse();
        std::copy_n(units.data() + position, count, out);
    });
}

// Writes the UTF-8 form of the range into buffer, never more than bufferSize bytes: a character
// whose bytes do not all fit is left out with everything after it. A zero byte follows when there
// is room for it.
void FM_Text_GetBytes(const fmx_Text* self, char* buffer, uint32_t bufferSize, uint32_t position,
                      uint32_t size, int32_t encoding, fmx_ErrorRecord* err) {
    Guard(err, [&] {
        const std::u16string_view range = Range(Require(self).units, position, size);
        RequireKnownEncoding(encoding);
        char* out = NonNull(buffer);
        size_t written = 0;
        size_t index = 0;
        while (index < range.size()) {
            const char32_t codePoint = fmwrapper::detail::NextCodePoint(range, index);
            const size_t length = fmwrapper::detail::Utf8Length(codePoint);
            if (length > bufferSize - written) break;
            fmwrapper::detail::EncodeUtf8(codePoint, out + written);
            written += length;
        }
        if (written < bufferSize) out[written] = '\0';
    });
}

// The first position at or after position where search occurs, kFmxTextEnd when there is none. An
// empty search text is never found.
uint32_t FM_Text_Find(const fmx_Text* self, const fmx_Text* search, uint32_t position, fmx_ErrorRecord* err) {
    return Guard(err, kFmxTextEnd, [&] {
        const std::u16string& units = Require(self).units;
        const std::u16string& wanted = Require(search).units;
        if (wanted.empty() || position >= units.size()) return kFmxTextEnd;
        const size_t found = units.find(wanted, position);
        return found == std::u16string::npos ? kFmxTextEnd : static_cast<uint32_t>(found);
    });
}

// Removes size units from position (kFmxTextEnd: to the end); nothing when position lies past the
// end.
void FM_Text_DeleteText(fmx_Text* self, uint32_t position, uint32_t size, fmx_ErrorRecord* err) {
    Guard(err, [&] {
        std::u16string& units = Require(self).units;
        if (position >= units.size()) return;
        units.erase(position, size == kFmxTextEnd ? std::u16string::npos : size);
    });
}

}  // extern "C"
