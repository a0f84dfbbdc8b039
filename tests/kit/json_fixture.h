// A small JSON reader for the fixtures the recording scripts write (objects, arrays, texts, numbers,
// true, false, null), so the tests can look answers up by key and index.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit::testing {

// A value holds a kind and one field per kind; only the field matching kind_ has meaning, and a
// default value is Null. Arrays and objects hold child values, so a document is a tree owned by
// its root.
class Json {
  public:
    enum class Kind { Null, Bool, Number, Text, Array, Object };

    // The whole text must be one value with only spaces around it. Any leftover text throws
    // runtime_error giving the offset where it starts.
    static Json Parse(const std::string& text) {
        size_t pos = 0;
        Json value = ParseValue(text, pos);
        SkipSpaces(text, pos);
        if (pos != text.size())
            throw std::runtime_error("JSON: text after the value at " + std::to_string(pos));
        return value;
    }

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    // These accessors go through Expect, so asking a value for another kind throws rather than
    // returning a default.
    bool Bool() const { return Expect(Kind::Bool).bool_; }
    double Number() const { return Expect(Kind::Number).number_; }
    // The cast truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
    int32_t Int() const { return static_cast<int32_t>(Number()); }
    const std::string& Text() const { return Expect(Kind::Text).text_; }
    const std::vector<Json>& Items() const { return Expect(Kind::Array).items_; }
    // Objects count members and arrays count items. Any other kind throws through Items().
    size_t size() const { return kind_ == Kind::Object ? members_.size() : Items().size(); }
    const Json& operator[](size_t index) const {
        const std::vector<Json>& items = Items();
        if (index >= items.size()) throw std::runtime_error("JSON: no item " + std::to_string(index));
        return items[index];
    }
    // Unlike operator[], Has answers false for a value that is not an object instead of throwing.
    bool Has(const std::string& key) const { return kind_ == Kind::Object && members_.count(key) != 0; }
    const Json& operator[](const std::string& key) const {
        const auto found = Expect(Kind::Object).members_.find(key);
        if (found == members_.end()) throw std::runtime_error("JSON: no member " + key);
        return found->second;
    }
    // The members are kept in a std::map, so iteration runs in key order, not in the order the
    // text gave.
    const std::map<std::string, Json>& Members() const { return Expect(Kind::Object).members_; }

  private:
    // Returns the value itself once its kind matches, so callers can read the field in one
    // expression.
    const Json& Expect(Kind kind) const {
        if (kind_ != kind) throw std::runtime_error("JSON: the value is of another kind");
        return *this;
    }

    // Only the four whitespace characters that JSON allows are skipped.
    static void SkipSpaces(const std::string& text, size_t& pos) {
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\r' || text[pos] == '\t'))
            ++pos;
    }

    // pos moves only on a match, so a failed try leaves it where the next test can start.
    static bool Word(const std::string& text, size_t& pos, const char* word) {
        const std::string w(word);
        if (text.compare(pos, w.size(), w) != 0) return false;
        pos += w.size();
        return true;
    }

    // The code point is written as one to four UTF-8 bytes. Example: 0xE9 is below 0x800, so it
    // gives 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    static std::string ParseText(const std::string& text, size_t& pos) {
        std::string out;
        ++pos;  // the opening quote
        while (pos < text.size() && text[pos] != '"') {
            char c = text[pos++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos >= text.size()) break;
            c = text[pos++];
            switch (c) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    uint32_t code = static_cast<uint32_t>(std::stoul(text.substr(pos, 4), nullptr, 16));
                    pos += 4;
                    if (code >= 0xD800 && code < 0xDC00 && text.compare(pos, 2, "\\u") == 0) {
                        const uint32_t low =
                            static_cast<uint32_t>(std::stoul(text.substr(pos + 2, 4), nullptr, 16));
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        pos += 6;
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    out += c;  // \" \\ \/
            }
        }
        if (pos >= text.size()) throw std::runtime_error("JSON: a text without its closing quote");
        ++pos;
        return out;
    }

    // The first character after spaces picks the kind: a bracket, a quote, a word, or else a
    // number.
    static Json ParseValue(const std::string& text, size_t& pos) {
        SkipSpaces(text, pos);
        Json value;
        if (pos >= text.size()) throw std::runtime_error("JSON: a value is missing at the end");
        const char c = text[pos];
        if (c == '{' || c == '[') {
            const bool object = c == '{';
            value.kind_ = object ? Kind::Object : Kind::Array;
            ++pos;
            // The loop runs until the closing bracket. A comma after each item or member is
            // consumed when present, and the spaces after it are skipped by the loop's step.
            for (SkipSpaces(text, pos); pos < text.size() && text[pos] != (object ? '}' : ']');
                 SkipSpaces(text, pos)) {
                if (object) {
                    SkipSpaces(text, pos);
                    std::string key = ParseText(text, pos);
                    SkipSpaces(text, pos);
                    if (pos >= text.size() || text[pos] != ':')
                        throw std::runtime_error("JSON: no ':' after " + key);
                    ++pos;
                    // A key seen twice keeps the later value, because the assignment overwrites.
                    value.members_[key] = ParseValue(text, pos);
                } else {
                    value.items_.push_back(ParseValue(text, pos));
                }
                SkipSpaces(text, pos);
                if (pos < text.size() && text[pos] == ',') ++pos;
            }
            if (pos >= text.size()) throw std::runtime_error("JSON: an unclosed object or array");
            ++pos;
        } else if (c == '"') {
            value.kind_ = Kind::Text;
            value.text_ = ParseText(text, pos);
        } else if (Word(text, pos, "true") || Word(text, pos, "false")) {
            value.kind_ = Kind::Bool;
            value.bool_ = text[pos - 1] == 'e' && text[pos - 2] == 'u';
        } else if (Word(text, pos, "null")) {
            value.kind_ = Kind::Null;
        } else {
            size_t used = 0;
            value.kind_ = Kind::Number;
            // Up to 40 characters go to std::stod, and pos moves by the count it used. Text that
            // starts no number makes stod throw std::invalid_argument.
            value.number_ = std::stod(text.substr(pos, 40), &used);
            pos += used;
        }
        return value;
    }

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<Json> items_;
    std::map<std::string, Json> members_;
};

}  // namespace kit::testing
