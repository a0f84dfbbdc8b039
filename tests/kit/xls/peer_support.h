// The line format of the Python peer scripts of this folder: tab-separated fields with \\, \t, \n and
// \r escaped.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace kit::xls::testing {

// A backslash before t, n or r becomes that control character, and before any other character
// yields that character, so two backslashes give one; a backslash ending the text is copied as it
// is.
inline std::string UnescapeField(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// A line without a tab gives one field and an empty line gives one empty field; when find returns
// npos, substr takes the rest of the line, and a trailing tab adds an empty last field.
inline std::vector<std::vector<std::string>> ParseLines(const std::string& output) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (;;) {
            const size_t tab = line.find('\t', start);
            fields.push_back(UnescapeField(line.substr(start, tab - start)));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        lines.push_back(std::move(fields));
    }
    return lines;
}

}  // namespace kit::xls::testing
