/*
 * Builds UTF-8 XML text in one growing string. After Open() the start tag stays unfinished so that
 * attributes can be added. The first text, child or raw markup ends it with '>', or Close() ends
 * it with "/>" when nothing came. Open names are stacked in openNames_ with their offsets in
 * openStarts_, so Close() copies the end tag's name from there. Each text and attribute value
 * passes through AppendEscaped: plain ASCII is copied directly, and anything else is decoded to
 * code points and escaped one by one.
 */
#include "xlsx/xml_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/text_codec.h"

namespace kit::xlsx {

namespace {

bool IsXmlChar(char32_t cp) {
    // The XML 1.0 character set: below U+0020 only tab, line feed and carriage return are allowed;
    // surrogates, U+FFFE, U+FFFF and values past U+10FFFF are not.
    if (cp < 0x20) return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    return cp != 0xFFFE && cp != 0xFFFF && cp <= 0x10FFFF;
}

bool IsHex(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void AppendHexEscape(std::string& out, char32_t unit) {
    char buf[16];
    // "%04X" pads to at least four upper-case digits: U+0001 becomes "_x0001_", and U+FFFE becomes
    // "_xFFFE_".
    std::snprintf(buf, sizeof buf, "_x%04X_", static_cast<unsigned>(unit));
    out += buf;
}

// Appends one code point with XML and "_xHHHH_" escaping. `literalEscapeFollows` tells that this is an
// underscore starting a literal "_xHHHH_" in the text, which must itself be escaped.
void AppendCodePoint(std::string& out, char32_t cp, bool attr, bool literalEscapeFollows) {
    switch (cp) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += attr ? "&quot;" : "\"";
            return;
        // A reading XML parser turns a literal carriage return into a line feed, so it is always
        // written as a reference.
        case '\r':
            out += "&#13;";
            return;
        case '\n':
            // In attribute values a parser replaces a literal tab or line feed with a space, so
            // they become references there; in element content they are left as they are.
            out += attr ? "&#10;" : "\n";
            return;
        case '\t':
            out += attr ? "&#9;" : "\t";
            return;
        case '_':
            // Only an underscore that begins a real "_xHHHH_" is escaped. "_x0041_" is written as
            // "_x005F_x0041_", which DecodeText reads back as "_x0041_", while "a_b" stays
            // unchanged.
            out += literalEscapeFollows ? "_x005F_" : "_";
            return;
        default:
            break;
    }
    if (!IsXmlChar(cp)) {
        AppendHexEscape(out, cp);
        return;
    }
    AppendUtf8(out, cp);
}

// Decodes the code points of a text as a sequence of (code point, position) for escaping. Invalid UTF-8
// becomes U+FFFD; unpaired UTF-16 surrogates are kept as their own value so they can be escaped.
template <typename Char>
std::u32string CodePoints(std::basic_string_view<Char> text);

template <>
std::u32string CodePoints(std::u16string_view text) {
    std::u32string cps;
    cps.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // Only a high surrogate directly followed by a low one is combined. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cps.push_back(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            // Any other unit, an unpaired surrogate included, is kept; IsXmlChar then rejects it,
            // and it is written as, for example, "_xD83D_".
            cps.push_back(c);
        }
    }
    return cps;
}

template <>
std::u32string CodePoints(std::string_view text) {
    std::u32string cps;
    cps.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) cps.push_back(NextCodePoint(text, i));
    return cps;
}

bool LiteralEscapeAt(const std::u32string& cps, size_t i) {
    // At least seven code points must remain from i, so an underscore near the end of the text is
    // never escaped.
    if (i + 6 >= cps.size() || cps[i] != '_' || cps[i + 1] != 'x' || cps[i + 6] != '_') return false;
    for (size_t k = 2; k < 6; ++k) {
        if (cps[i + k] > 0x7F || !IsHex(static_cast<char16_t>(cps[i + k]))) return false;
    }
    return true;
}

void AppendEscapedCodePoints(std::string& out, const std::u32string& cps, bool attr) {
    for (size_t i = 0; i < cps.size(); ++i) AppendCodePoint(out, cps[i], attr, LiteralEscapeAt(cps, i));
}

// Most texts (numbers, references, plain words) need no escaping at all; they are copied directly.
template <typename Char>
bool IsPlainAscii(std::basic_string_view<Char> text) {
    for (Char c : text) {
        // The underscore is excluded so that any text holding one takes the slow path, where
        // literal escapes are found. Tab, line feed, other control characters and all non-ASCII
        // characters go there too.
        if (c < 0x20 || c > 0x7E || c == '&' || c == '<' || c == '>' || c == '"' || c == '_') return false;
    }
    return true;
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view utf8, bool attr) {
    if (IsPlainAscii(utf8)) {
        out += utf8;
        return;
    }
    AppendEscapedCodePoints(out, CodePoints(utf8), attr);
}

void AppendEscaped(std::string& out, std::u16string_view text, bool attr) {
    if (IsPlainAscii(text)) {
        out.append(text.begin(), text.end());
        return;
    }
    AppendEscapedCodePoints(out, CodePoints(text), attr);
}

char* WriteDouble(char* out, double value) {
    // to_chars would write "inf" or "nan", which XLSX cannot store as a number.
    if (!std::isfinite(value) || value == 0) {  // zero also for -0
        *out = '0';
        return out + 1;
    }
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // double, so 0.1 becomes "0.1".
    return std::to_chars(out, out + kMaxDoubleText, value).ptr;
}

char* WriteInt(char* out, int64_t value) {
    return std::to_chars(out, out + kMaxIntText, value).ptr;
}

std::string FormatDouble(double value) {
    char buf[kMaxDoubleText];
    return std::string(buf, WriteDouble(buf, value));
}

void XmlWriter::Declaration() {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

void XmlWriter::EndStartTag() {
    if (startTagOpen_) {
        out_ += '>';
        startTagOpen_ = false;
    }
}

void XmlWriter::Open(std::string_view name) {
    EndStartTag();
    out_ += '<';
    out_ += name;
    openStarts_.push_back(openNames_.size());
    openNames_ += name;
    startTagOpen_ = true;
}

void XmlWriter::Close() {
    if (openStarts_.empty()) return;
    const size_t start = openStarts_.back();
    // The start tag is still unfinished only when no text, child or raw markup came, so Open("c")
    // followed by Close() gives "<c/>".
    if (startTagOpen_) {
        out_ += "/>";
        startTagOpen_ = false;
    } else {
        out_ += "</";
        out_.append(openNames_, start);
        out_ += '>';
    }
    openNames_.resize(start);
    openStarts_.pop_back();
}

void XmlWriter::Attr(std::string_view name, std::string_view utf8Value) {
    // Attr does not end the start tag, so it must come directly after Open() or another Attr;
    // after a text or child, the attribute would land in the element's content.
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    AppendEscaped(out_, utf8Value, true);
    out_ += '"';
}

void XmlWriter::Attr(std::string_view name, std::u16string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    AppendEscaped(out_, value, true);
    out_ += '"';
}

void XmlWriter::Attr(std::string_view name, int64_t value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    char buf[kMaxIntText];
    out_.append(buf, WriteInt(buf, value));
    out_ += '"';
}

void XmlWriter::AttrDouble(std::string_view name, double value) {
    char buf[kMaxDoubleText];
    Attr(name, std::string_view(buf, static_cast<size_t>(WriteDouble(buf, value) - buf)));
}

void XmlWriter::AttrBool(std::string_view name, bool value) {
    Attr(name, std::string_view(value ? "1" : "0"));
}

void XmlWriter::Text(std::string_view utf8) {
    EndStartTag();
    AppendEscaped(out_, utf8, false);
}

void XmlWriter::Text(std::u16string_view text) {
    EndStartTag();
    AppendEscaped(out_, text, false);
}

void XmlWriter::TextDouble(double value) {
    EndStartTag();
    char buf[kMaxDoubleText];
    out_.append(buf, WriteDouble(buf, value));
}

void XmlWriter::TextInt(int64_t value) {
    EndStartTag();
    char buf[kMaxIntText];
    out_.append(buf, WriteInt(buf, value));
}

void XmlWriter::Element(std::string_view name, std::string_view utf8Text) {
    Open(name);
    // Text() ends the start tag even for an empty text, so Element("t", "") gives "<t></t>" rather
    // than "<t/>".
    Text(utf8Text);
    Close();
}

void XmlWriter::Element(std::string_view name, std::u16string_view text) {
    Open(name);
    Text(text);
    Close();
}

void XmlWriter::Raw(std::string_view markup) {
    EndStartTag();
    out_ += markup;
}

// Swapping hands the text over without a copy, and clearing the stack lets the writer start a new
// document.
std::string XmlWriter::Take() {
    std::string result;
    result.swap(out_);
    openNames_.clear();
    openStarts_.clear();
    startTagOpen_ = false;
    return result;
}

}  // namespace kit::xlsx
