// Shared helpers of the XLSX package tests: owned books, UTF-8/UTF-16 texts, temporary files and
// running the Python peer scripts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "kit/sheet.h"
#include "model/text_codec.h"

namespace kit::xlsx::testing {

// Gives books back through their own Release call as the deleter of BookPtr, and skips a null
// pointer.
struct BookReleaser {
    void operator()(IBookT* book) const {
        if (book) book->Release();
    }
};
using BookPtr = std::unique_ptr<IBookT, BookReleaser>;

// The book is released when the returned pointer leaves scope, so a test that stops at a failed
// assertion still gives it back.
inline BookPtr NewXlsxBook() {
    return BookPtr(CreateXmlBook());
}

// A null text prints as (null), so an assertion message can show a missing text instead of
// crashing on it.
inline std::string Utf8(const char16_t* text) {
    return text ? ToUtf8(text) : std::string("(null)");
}

// A folder of its own under the system's temporary folder, removed with its content at the end.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the trailing XXXXXX in place, so the template is copied into a writable
        // buffer that ends in a NUL.
        std::string templ = (std::filesystem::temp_directory_path() / "hq_xlsx_XXXXXX").string();
        std::vector<char> buffer(templ.begin(), templ.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = buffer.data();
    }
    ~TempDir() {
        // Errors are swallowed so that the destructor never throws, even when the folder is
        // already gone.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Only builds the path; the file itself is made by whoever writes it.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    // A file that cannot be opened yields an empty vector rather than an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Replaces any existing content; binary mode keeps bytes such as \r\n unchanged.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadText(const std::string& path) {
    // Binary mode, so the text comes back byte for byte without newline translation.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a script of tests/peers with the Debian Python; gives its exit status and its output.
inline int RunPeerScript(const std::string& script, const std::vector<std::string>& args, std::string* output,
                         const TempDir& dir) {
    // Each piece is wrapped in single quotes so that spaces in paths and arguments stay within one
    // shell word.
    std::string command = std::string(HQ_PYTHON3) + " '" + HQ_SOURCE_DIR + "/tests/peers/" + script + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    const std::string outPath = dir.File("peer_output.txt");
    // Standard output and error both go to a file in dir, which is read back after the script
    // ends; the returned status is the raw value of std::system, not a decoded exit code.
    command += " > '" + outPath + "' 2>&1";
    int status = std::system(command.c_str());
    *output = ReadText(outPath);
    return status;
}

// The line format of the peer scripts: fields separated by tabs, with \t, \n, \r and \\ escaped.
inline std::string EscapeField(const std::string& text) {
    // Backslashes are doubled so an escape stays unambiguous: a tab becomes \t, while a backslash
    // followed by t becomes \\t, and UnescapeField tells the two apart.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

inline std::string UnescapeField(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// The line is split on raw tabs before unescaping, so escaped tabs stay inside their field. A line
// with no tab gives one field, an empty line gives one empty field, and a trailing tab gives a
// last empty field.
inline std::vector<std::string> SplitLine(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        // When no tab is found, tab - start is huge and substr takes the rest of the line.
        fields.push_back(UnescapeField(line.substr(start, tab - start)));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

}  // namespace kit::xlsx::testing
