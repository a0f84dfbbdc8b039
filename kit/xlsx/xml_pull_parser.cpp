/*
 * Reads one XML part as a stream of tokens: start tags with their attributes, text, end tags and
 * the end of the document. The constructor converts UTF-16 or Latin-1 input to UTF-8 once. Next
 * then walks the bytes, keeping a stack of open element names, and fails on any markup that is not
 * well formed. A self-closing tag yields StartElement and then EndElement, using `pendingEnd_`.
 * Names, texts and attribute values are views into the input or into member buffers, which later
 * tokens reuse. `depth_` records the nesting of the last token and lets SkipElement, TakePlainText
 * and AppendElementText find the end of the current element.
 */
#include "xlsx/xml_pull_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "model/text_codec.h"
#include "xlsx/package_error.h"

namespace kit::xlsx {

namespace {

// What a byte may be in a name, looked up in one step: names are read for every tag and attribute.
enum : uint8_t { kNameStart = 1, kNameChar = 2 };

constexpr std::array<uint8_t, 256> MakeNameBytes() {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        // Every byte from 0x80 up counts as a name byte, so names in UTF-8 pass without being
        // decoded.
        const bool start =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        table[static_cast<size_t>(c)] =
            static_cast<uint8_t>((start ? kNameStart | kNameChar : 0) | (other ? kNameChar : 0));
    }
    return table;
}
constexpr std::array<uint8_t, 256> kNameBytes = MakeNameBytes();

// The bytes of an attribute value that end it or need a second look, so the value is read in one pass.
enum : uint8_t { kDoubleQuote = 1, kSingleQuote = 2, kLessThan = 4, kToDecode = 8 };

constexpr std::array<uint8_t, 256> MakeValueBytes() {
    std::array<uint8_t, 256> table{};
    // Ordinary value bytes map to 0, so scanning a value costs one lookup per byte.
    table['"'] = kDoubleQuote;
    table['\''] = kSingleQuote;
    table['<'] = kLessThan;
    // Tab, line feed and carriage return are marked along with '&' because attribute values turn
    // them into spaces.
    table['&'] = table['\t'] = table['\n'] = table['\r'] = kToDecode;
    return table;
}
constexpr std::array<uint8_t, 256> kValueBytes = MakeValueBytes();

// Names are short: comparing them in place beats a call of memcmp.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c) {
    return (kNameBytes[static_cast<unsigned char>(c)] & kNameStart) != 0;
}

bool IsNameChar(char c) {
    return (kNameBytes[static_cast<unsigned char>(c)] & kNameChar) != 0;
}

bool StartsWith(const char* p, const char* end, std::string_view prefix) {
    return static_cast<size_t>(end - p) >= prefix.size() && std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

// Folds only ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// The encoding named by the XML declaration at the start of the bytes, or an empty view.
std::string_view DeclaredEncoding(std::string_view bytes) {
    // Only the first 1024 bytes are searched for the declaration.
    bytes = bytes.substr(0, 1024);
    if (!bytes.starts_with("<?xml")) return {};
    size_t close = bytes.find("?>");
    if (close == std::string_view::npos) return {};
    std::string_view declaration = bytes.substr(0, close);
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    // Steps past the eight letters of "encoding", then past any spaces and the '='.
    at += 8;
    while (at < declaration.size() && (IsSpace(declaration[at]) || declaration[at] == '=')) ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
    char quote = declaration[at++];
    size_t stop = declaration.find(quote, at);
    if (stop == std::string_view::npos) return {};
    return declaration.substr(at, stop - at);
}

}  // namespace

XmlPullParser::XmlPullParser(std::string_view bytes, std::string_view partName, XmlPullLimits limits)
    : partName_(NameForMessage(partName)), limits_(limits) {
    std::string_view text = PrepareEncoding(bytes);
    begin_ = text.data();
    pos_ = begin_;
    end_ = begin_ + text.size();
}

// Parts are UTF-8 as a rule; UTF-16 (told by its byte order mark or by the first character) and
// Latin-1 (told by the declaration) are converted once. Other declared encodings are read as UTF-8.
std::string_view XmlPullParser::PrepareEncoding(std::string_view bytes) {
    auto byte = [&](size_t i) -> char32_t { return static_cast<unsigned char>(bytes[i]); };
    // A UTF-8 byte order mark is dropped, and the rest stays a view of the caller's bytes.
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return bytes.substr(3);
    int utf16 = 0;  // 1 little-endian, 2 big-endian
    size_t skip = 0;
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) utf16 = 1, skip = 2;
    if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) utf16 = 2, skip = 2;
    // Without a byte order mark, a leading '<' paired with a zero byte shows the byte order.
    if (bytes.size() >= 2 && byte(0) == '<' && byte(1) == 0) utf16 = 1;
    if (bytes.size() >= 2 && byte(0) == 0 && byte(1) == '<') utf16 = 2;
    if (utf16 != 0) {
        bytes.remove_prefix(skip);
        // A UTF-16 text must have an even number of bytes, or the part is rejected.
        if (bytes.size() % 2 != 0) {
            ThrowNotPackage("part " + partName_ + " is damaged (a UTF-16 text has an odd number of bytes)");
        }
        converted_.reserve(bytes.size() / 2);
        for (size_t i = 0; i < bytes.size(); i += 2) {
            auto unit = [&](size_t at) -> char32_t {
                return utf16 == 1 ? byte(at) | (byte(at + 1) << 8) : (byte(at) << 8) | byte(at + 1);
            };
            char32_t cp = unit(i);
            // A high surrogate followed by a low one forms one code point, so 0xD83D 0xDE00 gives
            // 0x1F600.
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
                char32_t low = unit(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            // Each surrogate left unpaired becomes U+FFFD.
            if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
            AppendUtf8(converted_, cp);
        }
        // Parsing continues over `converted_`, so every view handed out points into this parser.
        return converted_;
    }
    std::string_view encoding = DeclaredEncoding(bytes);
    if (EqualsIgnoringCase(encoding, "iso-8859-1") || EqualsIgnoringCase(encoding, "latin1") ||
        EqualsIgnoringCase(encoding, "latin-1")) {
        converted_.reserve(bytes.size());
        // Each Latin-1 byte is its own code point, so bytes from 0x80 up become two UTF-8 bytes.
        for (char c : bytes) AppendUtf8(converted_, static_cast<unsigned char>(c));
        return converted_;
    }
    return bytes;
}

void XmlPullParser::SetName(std::string_view name) {
    name_ = name;
    // Names are short: the last colon is looked for in place.
    size_t local = name.size();
    while (local > 0 && name[local - 1] != ':') --local;
    // The local name is the part after the last colon, so "x:row" gives "row". A name without a
    // colon is its own local name.
    localName_ = name.substr(local);
}

void XmlPullParser::Fail(std::string_view why) const {
    ThrowNotPackage("part " + partName_ + " is damaged (" + std::string(why) + ", at byte " +
                    std::to_string(pos_ - begin_) + ")");
}

XmlPullParser::Token XmlPullParser::Next() {
    if (pendingEnd_) {
        pendingEnd_ = false;
        // The depth is taken before the pop, so this EndElement reports the same depth as its
        // StartElement.
        depth_ = open_.size();
        SetName(open_.back());
        open_.pop_back();
        return Token::EndElement;
    }
    for (;;) {
        if (pos_ >= end_) {
            // Reaching the end with elements still open, or without any element, fails.
            if (!open_.empty()) Fail("the part ends inside an element");
            if (!sawRoot_) Fail("the part holds no element");
            return Token::EndOfDocument;
        }
        if (*pos_ != '<') {
            if (!open_.empty()) return ReadText();
            // Outside the document element only white space may stand between the markup.
            while (pos_ < end_ && IsSpace(*pos_)) ++pos_;
            if (pos_ < end_ && *pos_ != '<') Fail("text stands outside the document element");
            continue;
        }
        if (pos_ + 1 >= end_) Fail("the part ends inside a tag");
        char next = pos_[1];
        if (next == '/') return ReadEndTag();
        if (next == '?') {
            SkipProcessingInstruction();
            continue;
        }
        if (next == '!') {
            Token token;
            if (ReadMarkupDeclaration(token)) return token;
            continue;
        }
        return ReadStartTag();
    }
}

// When the text has no '&' or carriage return, it is a view into the input. Otherwise it is
// decoded into `textBuffer_`, which the next decoded text overwrites.
XmlPullParser::Token XmlPullParser::ReadText() {
    const char* start = pos_;
    // Most texts are short cell values: they are scanned in place; the rest of a longer one by memchr.
    constexpr size_t kQuickScan = 32;
    const char* const quickEnd = start + std::min(static_cast<size_t>(end_ - start), kQuickScan);
    const char* stop = start;
    bool plain = true;
    for (; stop != quickEnd && *stop != '<'; ++stop) {
        if (*stop == '&' || *stop == '\r') plain = false;
    }
    // The quick scan ran its full 32 bytes without meeting '<' or the end, so memchr finds the
    // rest.
    if (stop == quickEnd && stop != end_ && *stop != '<') {
        const void* lt = std::memchr(stop, '<', static_cast<size_t>(end_ - stop));
        const char* const rest = stop;
        stop = lt ? static_cast<const char*>(lt) : end_;
        const auto size = static_cast<size_t>(stop - rest);
        plain = plain && std::memchr(rest, '&', size) == nullptr && std::memchr(rest, '\r', size) == nullptr;
    }
    const auto size = static_cast<size_t>(stop - start);
    if (plain) {
        text_ = std::string_view(start, size);
    } else {
        textBuffer_.clear();
        AppendDecoded(start, stop, false, textBuffer_);
        text_ = textBuffer_;
    }
    pos_ = stop;
    depth_ = open_.size();
    return Token::Text;
}

// Returns an empty view and leaves `p` where it was when no name starts there.
std::string_view XmlPullParser::ReadName(const char*& p) const {
    const char* start = p;
    if (p >= end_ || !IsNameStart(*p)) return {};
    ++p;
    while (p < end_ && IsNameChar(*p)) ++p;
    return std::string_view(start, static_cast<size_t>(p - start));
}

XmlPullParser::Token XmlPullParser::ReadStartTag() {
    const char* p = pos_ + 1;
    std::string_view name = ReadName(p);
    if (name.empty()) Fail("an element name is missing or not valid");
    // Only one document element is allowed.
    if (open_.empty() && sawRoot_) Fail("a second document element follows the first");
    attrs_.clear();
    bool selfClosing = false;
    bool anyToDecode = false;
    for (;;) {
        const char* beforeSpace = p;
        while (p < end_ && IsSpace(*p)) ++p;
        if (p >= end_) Fail("the part ends inside a tag");
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p + 1 >= end_ || p[1] != '>') Fail("a tag is not closed properly");
            p += 2;
            selfClosing = true;
            break;
        }
        // The attribute must be separated by white space from the name or from the value before
        // it.
        if (p == beforeSpace) Fail("a tag is not well formed");
        std::string_view attrName = ReadName(p);
        if (attrName.empty()) Fail("an attribute name is missing or not valid");
        while (p < end_ && IsSpace(*p)) ++p;
        if (p >= end_ || *p != '=') Fail("an attribute has no value");
        ++p;
        while (p < end_ && IsSpace(*p)) ++p;
        if (p >= end_ || (*p != '"' && *p != '\'')) Fail("an attribute value is not quoted");
        const uint8_t quote = *p++ == '"' ? kDoubleQuote : kSingleQuote;
        const char* valueEnd = p;
        bool decode = false;
        for (;; ++valueEnd) {
            if (valueEnd == end_) Fail("an attribute value is not closed");
            const uint8_t kind = kValueBytes[static_cast<unsigned char>(*valueEnd)];
            if (kind == 0) continue;
            // Only the quote that opened the value closes it, so the other kind of quote can stand
            // inside.
            if (kind == quote) break;
            if (kind == kLessThan) {
                // A value cut off before its quote is reported as unclosed, as it is.
                if (std::memchr(valueEnd, quote == kDoubleQuote ? '"' : '\'',
                                static_cast<size_t>(end_ - valueEnd)) == nullptr)
                    Fail("an attribute value is not closed");
                Fail("an attribute value holds '<'");
            }
            if (kind == kToDecode) decode = true;
        }
        anyToDecode = anyToDecode || decode;
        // The limit is checked before each attribute is added, so at most `maxAttributes` are
        // kept.
        if (attrs_.size() >= limits_.maxAttributes) Fail("an element has too many attributes");
        const size_t colon = attrName.rfind(':');
        attrs_.push_back({attrName, colon == std::string_view::npos ? attrName : attrName.substr(colon + 1),
                          std::string_view(p, static_cast<size_t>(valueEnd - p)),
                          decode ? size_t{0} : std::string_view::npos, 0});
        p = valueEnd + 1;
    }
    // Values with references or white space characters are decoded once the tag is read, so the views
    // handed out stay valid while the buffer no longer grows.
    if (anyToDecode) {
        // All values are appended first, because `attrText_` may move as it grows. The views into
        // it are taken only afterwards. The next tag that needs decoding clears it again.
        attrText_.clear();
        for (Attr& attr : attrs_) {
            if (attr.decodedAt == std::string_view::npos) continue;
            attr.decodedAt = attrText_.size();
            AppendDecoded(attr.value.data(), attr.value.data() + attr.value.size(), true, attrText_);
            attr.decodedSize = attrText_.size() - attr.decodedAt;
        }
        for (Attr& attr : attrs_) {
            if (attr.decodedAt != std::string_view::npos) {
                attr.value = std::string_view(attrText_).substr(attr.decodedAt, attr.decodedSize);
            }
        }
    }
    // Nesting is limited to `maxDepth` open elements.
    if (open_.size() >= limits_.maxDepth) Fail("elements are nested too deeply");
    open_.push_back(name);
    depth_ = open_.size();
    SetName(name);
    sawRoot_ = true;
    pendingEnd_ = selfClosing;
    pos_ = p;
    return Token::StartElement;
}

// The quick path accepts only "</", the open name and then '>' at once. An end tag with white
// space before '>' takes the full path below.
XmlPullParser::Token XmlPullParser::ReadEndTag() {
    const char* p = pos_ + 2;
    // The end tag nearly always closes the open element at once: "</" + its name + ">".
    if (!open_.empty()) {
        const std::string_view open = open_.back();
        if (static_cast<size_t>(end_ - p) > open.size() && p[open.size()] == '>' &&
            SameName(std::string_view(p, open.size()), open)) {
            depth_ = open_.size();
            SetName(open);
            open_.pop_back();
            pos_ = p + open.size() + 1;
            return Token::EndElement;
        }
    }
    std::string_view name = ReadName(p);
    if (name.empty()) Fail("an end tag has no valid name");
    while (p < end_ && IsSpace(*p)) ++p;
    if (p >= end_ || *p != '>') Fail("an end tag is not closed properly");
    if (open_.empty()) Fail("an end tag has no start tag");
    // The end tag must name the innermost open element.
    if (open_.back() != name) Fail("an end tag does not match its start tag");
    depth_ = open_.size();
    SetName(name);
    open_.pop_back();
    pos_ = p + 1;
    return Token::EndElement;
}

void XmlPullParser::SkipPast(std::string_view terminator, const char* what) {
    std::string_view rest(pos_, static_cast<size_t>(end_ - pos_));
    size_t at = rest.find(terminator);
    if (at == std::string_view::npos) Fail(std::string(what) + " is not closed");
    pos_ += at + terminator.size();
}

// A processing instruction, including the XML declaration, needs a valid name and is skipped
// whole.
void XmlPullParser::SkipProcessingInstruction() {
    const char* p = pos_ + 2;
    if (ReadName(p).empty()) Fail("a processing instruction has no valid name");
    SkipPast("?>", "a processing instruction");
}

// Returns true only for a CDATA section, which becomes a Text token. Comments and a document type
// declaration are skipped, and any other "<!" fails.
bool XmlPullParser::ReadMarkupDeclaration(Token& token) {
    if (StartsWith(pos_, end_, "<!--")) {
        pos_ += 4;
        SkipPast("-->", "a comment");
        return false;
    }
    if (StartsWith(pos_, end_, "<![CDATA[")) {
        if (open_.empty()) Fail("a CDATA section stands outside the document element");
        const char* start = pos_ + 9;
        pos_ = start;
        SkipPast("]]>", "a CDATA section");
        // Leaves out the "]]>" that SkipPast stepped over.
        const char* stop = pos_ - 3;
        const auto size = static_cast<size_t>(stop - start);
        // CDATA text has no references to decode. Only its line ends are turned into line feeds.
        if (std::memchr(start, '\r', size) == nullptr) {
            text_ = std::string_view(start, size);
        } else {
            textBuffer_.clear();
            for (const char* c = start; c < stop; ++c) {
                if (*c != '\r') {
                    textBuffer_.push_back(*c);
                } else {
                    textBuffer_.push_back('\n');
                    if (c + 1 < stop && c[1] == '\n') ++c;
                }
            }
            text_ = textBuffer_;
        }
        depth_ = open_.size();
        token = Token::Text;
        return true;
    }
    if (StartsWith(pos_, end_, "<!DOCTYPE")) {
        // A document type declaration may only come before the document element.
        if (sawRoot_) Fail("a document type declaration follows the document element");
        SkipDoctype();
        return false;
    }
    Fail("a markup declaration is not valid");
}

// Skips <!DOCTYPE ...> with any internal subset in brackets; quoted texts may hold '>' or ']'. Nothing
// in it is used: no entity it declares is ever expanded.
void XmlPullParser::SkipDoctype() {
    const char* p = pos_ + 9;
    bool inSubset = false;
    while (p < end_) {
        char c = *p;
        if (c == '"' || c == '\'') {
            // A quote with no closing match ends the scan, and the declaration is then reported as
            // not closed.
            const void* close = std::memchr(p + 1, c, static_cast<size_t>(end_ - p - 1));
            if (!close) break;
            p = static_cast<const char*>(close) + 1;
            continue;
        }
        // Brackets only switch the subset on and off. They are not counted, so nested brackets are
        // not tracked.
        if (c == '[') inSubset = true;
        if (c == ']') inSubset = false;
        if (c == '>' && !inSubset) {
            pos_ = p + 1;
            return;
        }
        ++p;
    }
    Fail("a document type declaration is not closed");
}

// Copies runs of ordinary bytes in one append each and decodes references. A carriage return, with
// or without the line feed after it, becomes one line feed in text. In an attribute value, tab,
// line feed and carriage return each become a space.
void XmlPullParser::AppendDecoded(const char* begin, const char* end, bool attribute,
                                  std::string& out) const {
    const char* run = begin;
    for (const char* c = begin; c < end;) {
        char ch = *c;
        if (ch == '&') {
            out.append(run, static_cast<size_t>(c - run));
            c = AppendReference(c, end, out);
            run = c;
        } else if (ch == '\r') {
            // A line end of CR LF or CR alone is one line feed; in an attribute value, a space.
            out.append(run, static_cast<size_t>(c - run));
            out.push_back(attribute ? ' ' : '\n');
            ++c;
            if (c < end && *c == '\n') ++c;
            run = c;
        } else if (attribute && (ch == '\t' || ch == '\n')) {
            out.append(run, static_cast<size_t>(c - run));
            out.push_back(' ');
            run = ++c;
        } else {
            ++c;
        }
    }
    out.append(run, static_cast<size_t>(end - run));
}

const char* XmlPullParser::AppendReference(const char* amp, const char* end, std::string& out) const {
    const char* p = amp + 1;
    const size_t room = static_cast<size_t>(end - p);
    // The ';' must come within 12 bytes after the '&'. Otherwise the reference fails.
    const void* semicolon = std::memchr(p, ';', room < 12 ? room : 12);
    if (!semicolon) Fail("an entity reference is not valid");
    std::string_view body(p, static_cast<size_t>(static_cast<const char*>(semicolon) - p));
    const char* after = static_cast<const char*>(semicolon) + 1;
    if (body == "lt") return out.push_back('<'), after;
    if (body == "gt") return out.push_back('>'), after;
    if (body == "amp") return out.push_back('&'), after;
    if (body == "quot") return out.push_back('"'), after;
    if (body == "apos") return out.push_back('\''), after;
    if (body.empty() || body[0] != '#') Fail("an entity reference is not valid");
    // Only a lowercase 'x' marks hexadecimal, although hex digits may be either case. "&#x41;"
    // gives 65, the letter 'A'.
    const bool hex = body.size() > 1 && body[1] == 'x';
    std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) Fail("a character reference is not valid");
    uint32_t value = 0;
    for (char d : digits) {
        int digit = -1;
        if (d >= '0' && d <= '9') digit = d - '0';
        if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
        if (hex && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
        if (digit < 0) Fail("a character reference is not valid");
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        // The range is checked after each digit, so the value stays at most 0x10FFFF and never
        // wraps.
        if (value > 0x10FFFF) Fail("a character reference is out of range");
    }
    // Zero and surrogate code points are rejected.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) Fail("a character reference is not a character");
    AppendUtf8(out, value);
    return after;
}

// An attribute whose full name matches wins wherever it stands. Otherwise the first prefixed
// attribute with that local name is returned, so "id" finds "r:id". Namespace declarations
// starting with "xmlns" are never matched by their local name.
std::optional<std::string_view> XmlPullParser::Attribute(std::string_view localName) const {
    const Attr* prefixed = nullptr;
    for (const Attr& attr : attrs_) {
        if (SameName(attr.name, localName)) return attr.value;
        if (!prefixed && attr.local.size() != attr.name.size() && SameName(attr.local, localName) &&
            !attr.name.starts_with("xmlns"))
            prefixed = &attr;
    }
    if (prefixed) return prefixed->value;
    return std::nullopt;
}

// Call it right after a StartElement. It reads up to that element's own EndElement, since that is
// the next EndElement at the same depth. After a self-closing tag it returns at once, with the
// pending end. It stops at the end of the document too.
void XmlPullParser::SkipElement() {
    const size_t depth = depth_;
    for (;;) {
        Token token = Next();
        if (token == Token::EndOfDocument || (token == Token::EndElement && depth_ == depth)) return;
    }
}

// Quick path for an element whose content is only plain text followed at once by its end tag. It
// consumes both and leaves the parser as if the EndElement had been read. "<v></v>" gives an empty
// view. It returns nullopt, with nothing consumed, after a self-closing tag, outside any element,
// or when the text holds '&', a carriage return, or anything other than the matching end tag.
std::optional<std::string_view> XmlPullParser::TakePlainText() {
    if (pendingEnd_ || open_.empty()) return std::nullopt;
    const std::string_view name = open_.back();
    const char* stop = pos_;
    for (; stop != end_ && *stop != '<'; ++stop) {
        if (*stop == '&' || *stop == '\r') return std::nullopt;
    }
    // "</" + the name + ">"
    if (static_cast<size_t>(end_ - stop) < name.size() + 3 || stop[1] != '/' ||
        stop[name.size() + 2] != '>' || !SameName(std::string_view(stop + 2, name.size()), name))
        return std::nullopt;
    text_ = std::string_view(pos_, static_cast<size_t>(stop - pos_));
    depth_ = open_.size();
    SetName(name);
    open_.pop_back();
    pos_ = stop + name.size() + 3;
    return text_;
}

// Appends only the text that stands directly in the current element, including CDATA. Each nested
// element is skipped whole, with its text.
void XmlPullParser::AppendElementText(std::string& out) {
    const size_t depth = depth_;
    for (;;) {
        Token token = Next();
        if (token == Token::Text) {
            out.append(text_);
        } else if (token == Token::StartElement) {
            SkipElement();
        } else if (token == Token::EndOfDocument || (token == Token::EndElement && depth_ == depth)) {
            return;
        }
    }
}

}  // namespace kit::xlsx
