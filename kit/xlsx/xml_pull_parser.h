// A pull tokenizer over the bytes of one XML part, for parts too large for a document tree.
//
// The caller asks for one token at a time: the start of an element (with its attributes), its end,
// or a run of text. Names are matched by their local name, the part after any prefix, as other writers
// use different namespace prefixes. Texts come with the five predefined entities and numeric character
// references replaced and line ends normalised; CDATA sections arrive as text; comments, processing
// instructions, the XML declaration and a document type declaration are skipped (the latter without
// reading anything from it). A self-closing element gives a start token followed by an end token.
//
// The tokenizer keeps no copy of the part (except when it must convert a UTF-16 or Latin-1 part to
// UTF-8 first): names and most texts are views into the bytes, which must stay alive and unchanged.
// Its own memory is bounded by the nesting depth and the largest tag or text. Anything that is not
// well-formed raises PackageError: "file is not an XLSX package: part <name> is damaged (<why>, at
// byte <offset>)".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::xlsx {

struct XmlPullLimits {
    size_t maxDepth = 256;       // elements open at once
    size_t maxAttributes = 512;  // attributes of one element
};

class XmlPullParser {
  public:
    enum class Token { StartElement, EndElement, Text, EndOfDocument };

    // `bytes` must outlive the parser; `partName` is used in messages only.
    XmlPullParser(std::string_view bytes, std::string_view partName, XmlPullLimits limits = {});

    // The next token. After EndOfDocument every further call gives EndOfDocument again.
    Token Next();

    // The qualified name of the element that started or ended, and its local name.
    std::string_view Name() const { return name_; }
    std::string_view LocalName() const { return localName_; }
    // The depth of the element that started or ended (the document element is at 1), or of the element
    // holding the text.
    size_t Depth() const { return depth_; }
    // The decoded value of an attribute of the element that just started, found by local name; an
    // attribute without prefix wins over a prefixed one, namespace declarations are never found. The
    // view is valid until the next call of Next().
    std::optional<std::string_view> Attribute(std::string_view localName) const;
    // The decoded text; valid until the next call of Next().
    std::string_view Text() const { return text_; }

    // After a start token: skips the element's content up to and including its end tag.
    void SkipElement();
    // After a start token: appends the text directly inside the element (nested elements skipped) and
    // consumes its end tag.
    void AppendElementText(std::string& out);
    // After a start token, the quick way for the usual short element of plain text ("<v>1.5</v>"): when
    // the element holds text without references, line ends or markup, right up to its end tag, consumes
    // both and gives the text (valid until the next call of Next()); the element has then ended.
    // Otherwise consumes nothing and gives none, and the caller reads the element the general way.
    std::optional<std::string_view> TakePlainText();

    // Raises PackageError saying the part is damaged, with the current position.
    [[noreturn]] void Fail(std::string_view why) const;

  private:
    struct Attr {
        std::string_view name;
        std::string_view local;  // the name after any prefix
        std::string_view value;
        size_t decodedAt;  // offset into attrText_ when the value needed decoding, else npos
        size_t decodedSize;
    };

    std::string_view PrepareEncoding(std::string_view bytes);
    Token ReadText();
    Token ReadStartTag();
    Token ReadEndTag();
    bool ReadMarkupDeclaration(Token& token);  // <!-- -->, <![CDATA[ ]]>, <!DOCTYPE >
    void SkipProcessingInstruction();
    void SkipDoctype();
    std::string_view ReadName(const char*& p) const;
    // The current element's name and local name.
    void SetName(std::string_view name);
    void SkipPast(std::string_view terminator, const char* what);
    void AppendDecoded(const char* begin, const char* end, bool attribute, std::string& out) const;
    const char* AppendReference(const char* amp, const char* end, std::string& out) const;

    std::string partName_;
    XmlPullLimits limits_;
    std::string converted_;  // the part as UTF-8 when it came in another encoding
    const char* begin_ = nullptr;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;

    std::vector<std::string_view> open_;  // names of the open elements, outermost first
    std::vector<Attr> attrs_;
    std::string attrText_;  // decoded attribute values of the current start tag
    std::string textBuffer_;
    std::string_view name_;
    std::string_view localName_;
    std::string_view text_;
    size_t depth_ = 0;
    bool pendingEnd_ = false;  // the current start tag closed itself
    bool sawRoot_ = false;
};

}  // namespace kit::xlsx
