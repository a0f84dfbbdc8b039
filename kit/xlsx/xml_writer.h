// A small streaming XML writer for the parts of an XLSX package.
//
// Elements are opened, given attributes, filled with text or children and closed in order; the writer
// keeps the stack of open element names so that Close() writes the right end tag (or "/>" when the
// element got no content). The stack lives in one string, so opening an element allocates nothing once
// the writer has seen its deepest nesting; large parts reserve their expected size up front. Output is UTF-8
// and deterministic: no indentation, attributes in the order given, numbers in the shortest form that reads
// back to the same double.
//
// Texts are escaped for XML (&, <, > and, in attributes, quotes). Characters that XML 1.0 cannot hold
// (control characters other than tab, line feed and carriage return; U+FFFE, U+FFFF; unpaired UTF-16
// surrogates) are written as the spreadsheet escape "_xHHHH_", and a literal "_xHHHH_" in the text gets
// its underscore escaped as "_x005F_", so DecodeEscapedText() (xml_reading.h) gives back the original.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit::xlsx {

class XmlWriter {
  public:
    // Writes the standard declaration: <?xml version="1.0" encoding="UTF-8" standalone="yes"?> and a newline.
    void Declaration();

    // Starts an element; attributes may follow until the first Text() or child element.
    void Open(std::string_view name);
    // Ends the most recently opened element.
    void Close();

    void Attr(std::string_view name, std::string_view utf8Value);
    void Attr(std::string_view name, std::u16string_view value);
    void Attr(std::string_view name, const char* utf8Value) { Attr(name, std::string_view(utf8Value)); }
    void Attr(std::string_view name, int64_t value);
    void Attr(std::string_view name, int value) { Attr(name, static_cast<int64_t>(value)); }
    void Attr(std::string_view name, uint32_t value) { Attr(name, static_cast<int64_t>(value)); }
    void AttrDouble(std::string_view name, double value);
    // Writes "1" or "0".
    void AttrBool(std::string_view name, bool value);

    void Text(std::string_view utf8);
    void Text(std::u16string_view text);
    void TextDouble(double value);
    void TextInt(int64_t value);

    // <name>text</name>
    void Element(std::string_view name, std::string_view utf8Text);
    void Element(std::string_view name, std::u16string_view text);

    // Appends markup as it is (for fixed fragments written by this program only).
    void Raw(std::string_view markup);

    // Makes room for `bytes` more bytes of output, so a large part is not copied as it grows.
    void Reserve(size_t bytes) { out_.reserve(out_.size() + bytes); }

    // The document so far; all elements should be closed before the text is used.
    const std::string& str() const { return out_; }
    std::string Take();
    bool AllClosed() const { return openStarts_.empty(); }

  private:
    void EndStartTag();

    std::string out_;
    std::string openNames_;           // the names of the open elements, one after another
    std::vector<size_t> openStarts_;  // where each open element's name starts in openNames_
    bool startTagOpen_ = false;
};

// The shortest decimal text that reads back as the same double ("1", "0.5", "1e-300"); non-finite values
// give "0" (XLSX has no way to store them as a number).
std::string FormatDouble(double value);
// The same text written at `out`, which must have room for kMaxDoubleText bytes; returns its end.
inline constexpr size_t kMaxDoubleText = 32;
char* WriteDouble(char* out, double value);
// A whole number's decimal text written at `out` (room for kMaxIntText bytes); returns its end.
inline constexpr size_t kMaxIntText = 24;
char* WriteInt(char* out, int64_t value);

// Escapes a UTF-8 or UTF-16 text for element content (attr=false) or an attribute value (attr=true),
// appending to out; see the header comment for the characters that get the "_xHHHH_" form.
void AppendEscaped(std::string& out, std::string_view utf8, bool attr);
void AppendEscaped(std::string& out, std::u16string_view text, bool attr);

}  // namespace kit::xlsx
