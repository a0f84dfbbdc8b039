// Helpers of the BIFF8 token tests: a workbook context of sheets and names, and hex views of token lists.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "formula/characters.h"
#include "formula_test_support.h"
#include "xls/formula_tokens.h"

namespace kit::xls::test {

using formula::test::U8;

// A workbook with sheets, EXTERNSHEET entries made on request, defined names and add-in names.
class TestContext : public FormulaContext {
  public:
    TestContext() = default;
    // Names are resolved by position, so the first name has index 1.
    TestContext(std::vector<std::u16string> sheets, std::vector<std::u16string> names)
        : sheets_(std::move(sheets)), names_(std::move(names)) {}

    // Turns a sheet pair into an EXTERNSHEET index, creating the entry the first time it is asked
    // for. The pair's text is "first" or "first:last". For example, Data,Data gives entry 0 as
    // "Data", then Data,Other gives entry 1 as "Data:Other", and asking for Data,Other again
    // returns 1. Either sheet being unknown, compared without regard to case, gives -1.
    int32_t ExternSheetIndex(std::u16string_view first, std::u16string_view last) override {
        if (!HasSheet(first) || !HasSheet(last)) return -1;
        std::u16string text(first);
        if (first != last) text += u":" + std::u16string(last);
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i] == text) return static_cast<int32_t>(i);
        }
        entries_.push_back(text);
        return static_cast<int32_t>(entries_.size() - 1);
    }
    // An index past the entries gives an empty string rather than failing.
    std::u16string ExternSheetText(uint16_t ixti) override {
        return ixti < entries_.size() ? entries_[ixti] : u"";
    }
    // Returns a 1-based index, and 0 when no name matches without regard to case.
    uint16_t NameIndex(std::u16string_view name) override {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (formula::SameNameIgnoringCase(names_[i], name)) return static_cast<uint16_t>(i + 1);
        }
        return 0;
    }
    // Index 0, or any index past the list, gives an empty string.
    std::u16string NameText(uint16_t index) override {
        return index >= 1 && index <= names_.size() ? names_[index - 1] : u"";
    }
    // Only pairs stored through SetExternalName are known; anything else gives an empty string.
    std::u16string ExternalNameText(uint16_t ixti, uint16_t index) override {
        auto it = externalNames_.find({ixti, index});
        return it == externalNames_.end() ? u"" : it->second;
    }

    // Grows the table so a test can place text at any ixti; the gaps below it hold empty strings.
    void SetEntry(uint16_t ixti, std::u16string text) {
        if (entries_.size() <= ixti) entries_.resize(ixti + 1u);
        entries_[ixti] = std::move(text);
    }
    void SetExternalName(uint16_t ixti, uint16_t index, std::u16string name) {
        externalNames_[{ixti, index}] = std::move(name);
    }

  private:
    bool HasSheet(std::u16string_view name) const {
        for (const std::u16string& sheet : sheets_) {
            if (formula::SameNameIgnoringCase(sheet, name)) return true;
        }
        return false;
    }

    std::vector<std::u16string> sheets_;
    std::vector<std::u16string> names_;
    std::vector<std::u16string> entries_;
    std::map<std::pair<uint16_t, uint16_t>, std::u16string> externalNames_;
};

// Writes two lowercase digits per byte with no separators, the same form as the expected strings
// in the writer test. An empty vector gives "".
inline std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

// Reverses Hex two digits at a time. A trailing odd digit is ignored, and std::stoi throws on a
// pair that is not hex.
inline std::vector<uint8_t> Bytes(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

}  // namespace kit::xls::test
