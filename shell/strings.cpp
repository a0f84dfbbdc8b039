/*
 * Serves plug-in strings from the resource table. GetPluginString maps host string ids to resource
 * ids and clamps the buffer size. LoadResourceString copies the entry, cut to fit, and rewrites
 * the about text. LoadFunctionText splits a function's entry at its first '|' into name, prototype
 * or description for registration.
 */
#include <resources/string_table.h>
#include <shell/strings.h>

#include <algorithm>
#include <array>
#include <limits>

namespace hq {

namespace {

constexpr size_t kFunctionTextBufferUnits = 4096;
constexpr std::u16string_view kVersionPlaceholder = u"%@";
constexpr std::u16string_view kVersion = u"1.5";

// Copies text into the buffer, at most size - 1 units, and terminates it with NUL.
void CopyCut(std::u16string_view text, char16_t* buffer, uint32_t size) {
    // size is never 0 here because LoadResourceString returns before, so size - 1 cannot wrap. A
    // 5-unit buffer takes 4 units plus NUL.
    const size_t units = std::min<size_t>(text.size(), size - 1);
    std::copy_n(text.data(), units, buffer);
    buffer[units] = u'\0';
}

// The about text: version in place of its first "%@", line ends as CR LF.
void ProcessAboutText(char16_t* buffer, uint32_t size) {
    // Works on a copy because the version and the CR LF expansion can grow the text past the
    // buffer; CopyCut then cuts it back to size.
    std::u16string text(buffer);
    const size_t placeholder = text.find(kVersionPlaceholder);
    if (placeholder != std::u16string::npos) text.replace(placeholder, kVersionPlaceholder.size(), kVersion);
    ReplaceAll(text, u"\n", u"\r\n");
    CopyCut(text, buffer, size);
}

}  // namespace

int32_t GetPluginString(uint32_t id, uint64_t /*language*/, uint64_t size, char16_t* buffer) {
    uint32_t resourceId = id;
    if (id == kStringAbout) resourceId = kStringAboutEntry;
    if (id == kStringOptionsRequest) resourceId = kStringOptions;
    const uint32_t units =
        static_cast<uint32_t>(std::min<uint64_t>(size, std::numeric_limits<uint32_t>::max()));
    return LoadResourceString(resourceId, buffer, units);
}

int32_t LoadResourceString(uint32_t id, char16_t* buffer, uint32_t size) {
    // Returns 0 whether or not a string was found. With a null buffer, zero size or no entry,
    // nothing is written.
    if (buffer == nullptr || size == 0) return 0;
    const char16_t* entry = FindStringResource(id);
    if (entry == nullptr) return 0;
    CopyCut(entry, buffer, size);
    if (id == kStringAboutEntry) ProcessAboutText(buffer, size);
    return 0;
}

void LoadFunctionText(uint32_t id, fmx::Text& text, int32_t part) {
    // Zero-filled, so an id without a resource gives empty text.
    std::array<char16_t, kFunctionTextBufferUnits> buffer{};
    GetPluginString(id, 0, buffer.size(), buffer.data());
    text.AssignUnicode(buffer.data());

    fmx::Text bar;
    bar.AssignUnicode(u"|");
    const uint32_t barPos = text.Find(bar, 0);

    switch (part) {
        case kFunctionName: {
            fmx::Text paren;
            paren.AssignUnicode(u" (");
            // The name ends at the earlier of '|' and " (". For example, "Name ( x )|Does y" keeps
            // "Name", while the prototype is "Name ( x )" and the description "Does y".
            const uint32_t cut = std::min(barPos, text.Find(paren, 0));
            if (cut != kFmxTextEnd) text.DeleteText(cut, kFmxTextEnd);
            break;
        }
        case kFunctionPrototype:
            if (barPos != kFmxTextEnd) text.DeleteText(barPos, kFmxTextEnd);
            break;
        case kFunctionDescription:
            if (barPos != kFmxTextEnd) text.DeleteText(0, barPos + 1);
            break;
        default:
            break;
    }
}

void ReplaceAll(std::u16string& text, const std::u16string& search, const std::u16string& replacement) {
    if (search.empty()) return;
    size_t pos = text.find(search);
    while (pos != std::u16string::npos) {
        text.replace(pos, search.size(), replacement);
        // Searching on past the inserted text keeps a replacement that contains the search, as
        // "\r\n" contains "\n", from being replaced again.
        pos = text.find(search, pos + replacement.size());
    }
}

}  // namespace hq
