// The locale names a book accepts.
//
// The kit keeps every text as Unicode, so a locale only has to name the UTF-8 encoding for narrow texts.
// Accepted (letter case ignored): "C", "POSIX", "UTF-8" and "UTF8", "C.UTF-8", ".UTF-8" (the Windows form),
// and language[_TERRITORY][.codeset][@modifier] with an ISO 639-1 language code, a two-letter territory
// ("-" also separates them, as in "en-US") and the codeset UTF-8 when one is given ("en", "en_US",
// "en_US.UTF-8", "de_DE.utf8", "sr_RS.UTF-8@latin").
#pragma once

#include <string>
#include <string_view>

namespace kit {

// True when the name is accepted; otherwise false with a message in *error.
bool IsAcceptedLocale(std::string_view name, std::string* error);

}  // namespace kit
