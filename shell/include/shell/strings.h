// The plug-in's texts: GetString answers, the string table read like a Windows string resource,
// and the name, prototype and description cut from a function's entry.
#pragma once

#include <fmx/sdk.h>

#include <cstdint>
#include <string>

namespace hq {

inline constexpr uint32_t kStringOptions = 1;
inline constexpr uint32_t kStringName = 128;
inline constexpr uint32_t kStringAbout = 129;
inline constexpr uint32_t kStringOptionsRequest = 131;
inline constexpr uint32_t kStringHelpAddress = 132;
inline constexpr uint32_t kStringAboutEntry = 65000;

// The GetString handler: 129 reads entry 65000, 131 reads entry 1, any other id its own entry.
// The language is not used. Returns 0.
int32_t GetPluginString(uint32_t id, uint64_t language, uint64_t size, char16_t* buffer);

// Copies the entry into the buffer, at most size - 1 units and a NUL; writes nothing for an id
// without entry (or a size of 0). Entry 65000 then gets its "%@" replaced by "1.5" and its line
// feeds turned into CR LF, cut again to size - 1 units. Returns 0.
int32_t LoadResourceString(uint32_t id, char16_t* buffer, uint32_t size);

enum FunctionTextPart : int32_t { kFunctionName = 0, kFunctionPrototype = 1, kFunctionDescription = 2 };

// Fills text with a part of the function's entry: the name (before the first " (" or "|"), the
// prototype (before the first "|") or the description (after the first "|"); the whole entry when
// the separator is missing. Host failures pass to the caller.
void LoadFunctionText(uint32_t id, fmx::Text& text, int32_t part);

// Replaces every occurrence of search, continuing behind each inserted replacement. An empty search
// text changes nothing.
void ReplaceAll(std::u16string& text, const std::u16string& search, const std::u16string& replacement);

}  // namespace hq
