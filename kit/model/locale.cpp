/*
 * Decides whether a locale name is one the kit accepts and, when it is not, writes the reason into
 * *error. IsAcceptedLocale first accepts the whole-name forms C, POSIX and a bare UTF-8 codeset.
 * It then takes the name apart from the right: first an @modifier, then a .codeset, then a
 * language and optional territory split at the first '_' or '-'. The helpers below do ASCII-only
 * case folding, letter checks and the lookup in the fixed language table, so matching ignores
 * letter case throughout.
 */
#include "model/locale.h"

#include <algorithm>
#include <array>

namespace kit {
namespace {

// ISO 639-1 language codes.
constexpr std::array<std::string_view, 184> kLanguages = {
    "aa", "ab", "ae", "af", "ak", "am", "an", "ar", "as", "av", "ay", "az", "ba", "be", "bg", "bh", "bi",
    "bm", "bn", "bo", "br", "bs", "ca", "ce", "ch", "co", "cr", "cs", "cu", "cv", "cy", "da", "de", "dv",
    "dz", "ee", "el", "en", "eo", "es", "et", "eu", "fa", "ff", "fi", "fj", "fo", "fr", "fy", "ga", "gd",
    "gl", "gn", "gu", "gv", "ha", "he", "hi", "ho", "hr", "ht", "hu", "hy", "hz", "ia", "id", "ie", "ig",
    "ii", "ik", "io", "is", "it", "iu", "ja", "jv", "ka", "kg", "ki", "kj", "kk", "kl", "km", "kn", "ko",
    "kr", "ks", "ku", "kv", "kw", "ky", "la", "lb", "lg", "li", "ln", "lo", "lt", "lu", "lv", "mg", "mh",
    "mi", "mk", "ml", "mn", "mr", "ms", "mt", "my", "na", "nb", "nd", "ne", "ng", "nl", "nn", "no", "nr",
    "nv", "ny", "oc", "oj", "om", "or", "os", "pa", "pi", "pl", "ps", "pt", "qu", "rm", "rn", "ro", "ru",
    "rw", "sa", "sc", "sd", "se", "sg", "si", "sk", "sl", "sm", "sn", "so", "sq", "sr", "ss", "st", "su",
    "sv", "sw", "ta", "te", "tg", "th", "ti", "tk", "tl", "tn", "to", "tr", "ts", "tt", "tw", "ty", "ug",
    "uk", "ur", "uz", "ve", "vi", "vo", "wa", "wo", "xh", "yi", "yo", "za", "zh", "zu",
};

// Folds only ASCII A-Z. Every other byte, including those of multibyte UTF-8, passes through
// unchanged, so a non-ASCII name never matches an accepted form.
std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool IsUtf8Codeset(std::string_view codeset) {
    const std::string lower = Lowered(codeset);
    return lower == "utf-8" || lower == "utf8";
}

// Gives true for an empty string, as std::all_of does, so a caller that needs at least one letter
// must check the size itself.
bool IsLetters(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// A linear search of the table, whose entries all have two letters. A string of any other length
// never matches, so the empty language of a name such as "_US" is refused here.
bool IsLanguageCode(std::string_view s) {
    const std::string lower = Lowered(s);
    return std::find(kLanguages.begin(), kLanguages.end(), lower) != kLanguages.end();
}

// The name as it may stand in a message: printable ASCII, anything else as '?'.
std::string Printable(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c < 0x20 || c > 0x7E) c = '?';
    }
    return out;
}

}  // namespace

bool IsAcceptedLocale(std::string_view name, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) {
            *error = "unknown locale \"" + Printable(name.substr(0, 64)) + "\": " + why +
                     " (try \"UTF-8\" or a name such as \"en_US.UTF-8\")";
        }
        return false;
    };
    if (name.empty()) {
        if (error) *error = "no locale given: try \"UTF-8\" or a name such as \"en_US.UTF-8\"";
        return false;
    }
    const std::string lower = Lowered(name);
    if (lower == "c" || lower == "posix" || IsUtf8Codeset(lower)) return true;

    std::string_view rest = name;
    // The name is split at '@' first, so that a '.' inside the modifier is not taken as the
    // codeset. For example, "sr_RS.UTF-8@latin" leaves "sr_RS.UTF-8", which gives codeset "UTF-8",
    // then language "sr" and territory "RS".
    if (const size_t at = rest.find('@'); at != std::string_view::npos) {
        const std::string_view modifier = rest.substr(at + 1);
        if (modifier.empty() || !IsLetters(modifier))
            return refuse("the modifier after \"@\" must be letters");
        rest = rest.substr(0, at);
    }
    if (const size_t dot = rest.find('.'); dot != std::string_view::npos) {
        if (!IsUtf8Codeset(rest.substr(dot + 1))) return refuse("only the UTF-8 codeset is supported");
        rest = rest.substr(0, dot);
        if (rest.empty() || Lowered(rest) == "c") return true;  // ".UTF-8", "C.UTF-8"
    }
    std::string_view language = rest;
    if (const size_t sep = rest.find_first_of("_-"); sep != std::string_view::npos) {
        language = rest.substr(0, sep);
        const std::string_view territory = rest.substr(sep + 1);
        if (territory.size() != 2 || !IsLetters(territory)) {
            return refuse("the territory must be a two-letter code such as US");
        }
    }
    if (!IsLanguageCode(language)) return refuse("not a language code");
    return true;
}

}  // namespace kit
