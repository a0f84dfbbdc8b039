// The recorded fixtures of the formula tests: tab-separated lines, "#" lines are comments, fields escape
// \t, \n, \r and \\ (tests/kit/formula/fixtures; scripts/record-libreoffice-formulas makes the LibreOffice
// ones).
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace kit::formula::test {

// The lead byte decides how many continuation bytes follow, and their low six bits are appended.
// Input is not validated, and a sequence cut off at the end uses only the bytes present. "é" (C3
// A9) gives 0xE9.
inline std::u16string U16(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t code = c;
        size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Shifting 0x3F by the count keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation
        // bytes.
        if (extra > 0) code = c & (0x3F >> extra);
        for (size_t k = 1; k <= extra && i + k < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += extra + 1;
        // U+1F600 becomes 0xF600 after the subtraction, which gives the pair 0xD83D, 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

inline std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A trailing backslash is kept literally. Any other escaped character stands for itself,
        // so a doubled backslash becomes one.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out.push_back(field[i]);
            continue;
        }
        char next = field[++i];
        out.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next);
    }
    return out;
}

// The rows of a fixture file of tests/kit/formula/fixtures, each a list of unescaped fields.
inline std::vector<std::vector<std::string>> ReadFixture(const std::string& name) {
    // HQ_FORMULA_TEST_DIR comes from the build. A missing file yields no rows, which the callers'
    // non-empty assertions catch.
    std::ifstream in(std::string(HQ_FORMULA_TEST_DIR) + "/fixtures/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        size_t start = 0;
        while (true) {
            size_t tab = line.find('\t', start);
            // When no tab is left, substr takes the rest of the line, so "a\t" gives two fields,
            // the second one empty.
            fields.push_back(Unescape(line.substr(start, tab - start)));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

}  // namespace kit::formula::test
