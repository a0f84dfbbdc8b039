/*
 * Reads one host argument at a position as a whole number, boolean, double, UTF-16 text or UTF-8
 * text. When the position is absent or the conversion throws, it falls back to a default (or to
 * empty text for ParamAsWide). The DataVect overloads wrap the vector in Arguments and forward.
 * TextToUtf8 is shared by ParamAsUtf8 and converts host text through a zero-filled buffer sized
 * for the worst case.
 */
#include <shell/params.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace hq {

int32_t ParamAsLong(const Arguments& args, uint32_t pos, int32_t def) {
    if (!args.Has(pos)) return def;
    try {
        // Any exception from the host conversion yields def instead of leaving the function.
        return args.Vect().AtAsNumber(pos).AsLong();
    } catch (...) {
        return def;
    }
}

bool ParamAsBool(const Arguments& args, uint32_t pos, bool def) {
    if (!args.Has(pos)) return def;
    try {
        return args.Vect().AtAsBoolean(pos);
    } catch (...) {
        return def;
    }
}

double ParamAsDouble(const Arguments& args, uint32_t pos, double def) {
    if (!args.Has(pos)) return def;
    try {
        return args.Vect().AtAsNumber(pos).AsFloat();
    } catch (...) {
        return def;
    }
}

std::u16string ParamAsWide(const Arguments& args, uint32_t pos) {
    if (!args.Has(pos)) return std::u16string();
    try {
        fmx::Text text;
        text.SetText(args.Vect().AtAsText(pos), 0, kFmxTextEnd);
        const uint32_t size = text.GetSize();
        // The one extra unit stays zero, so the string built below has a terminator even when
        // GetUnicode fills all size units.
        std::vector<char16_t> buffer(static_cast<size_t>(size) + 1, u'\0');
        if (size > 0) text.GetUnicode(buffer.data(), 0, size);
        return std::u16string(buffer.data());  // ends at the first U+0000
    } catch (...) {
        return std::u16string();
    }
}

std::string ParamAsUtf8(const Arguments& args, uint32_t pos, const std::string& def) {
    // result starts as def, so a throw inside the try still returns the default.
    std::string result = def;
    if (!args.Has(pos)) return result;
    try {
        fmx::Text text;
        text.SetText(args.Vect().AtAsText(pos), 0, kFmxTextEnd);
        result = TextToUtf8(text);
    } catch (...) {
    }
    return result;
}

int32_t ParamAsLong(const fmx::DataVect& args, uint32_t pos, int32_t def) {
    return ParamAsLong(Arguments(args), pos, def);
}

bool ParamAsBool(const fmx::DataVect& args, uint32_t pos, bool def) {
    return ParamAsBool(Arguments(args), pos, def);
}

double ParamAsDouble(const fmx::DataVect& args, uint32_t pos, double def) {
    return ParamAsDouble(Arguments(args), pos, def);
}

std::u16string ParamAsWide(const fmx::DataVect& args, uint32_t pos) {
    return ParamAsWide(Arguments(args), pos);
}

std::string ParamAsUtf8(const fmx::DataVect& args, uint32_t pos, const std::string& def) {
    return ParamAsUtf8(Arguments(args), pos, def);
}

std::string TextToUtf8(const fmx::Text& text) {
    try {
        const uint64_t units = text.GetSize();
        // Three bytes cover every UTF-16 unit (a surrogate pair takes four for two units); one more
        // byte stays zero behind the longest form.
        const uint64_t wanted = units * 3 + 1;
        // Clamped so the cast to 32 bits cannot wrap. For example, 10 units ask for 31 bytes.
        const uint32_t bufferSize =
            static_cast<uint32_t>(std::min<uint64_t>(wanted, std::numeric_limits<uint32_t>::max()));
        std::vector<char> buffer(bufferSize, '\0');
        text.GetBytes(buffer.data(), bufferSize, 0, kFmxTextEnd, kFmxEncodingUtf8);
        // Forces a terminator even if GetBytes filled every byte, so the string built next stops
        // inside the buffer.
        buffer.back() = '\0';
        return std::string(buffer.data());
    } catch (...) {
        return std::string();
    }
}

}  // namespace hq
