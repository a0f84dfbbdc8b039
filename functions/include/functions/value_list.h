// A value list: several values handed back to a calculation as one text.
//
// Values are joined by one carriage return (U+000D) with nothing after the last one. Integers are
// written in signed decimal, flags as 1 and 0, reals to six significant digits as a default-formatted
// stream writes them (0.5, 1234.57, 1e+06, 1e-05), always with a decimal point and never with digit
// grouping whatever the process locale is. Texts are copied unchanged: a text holding a carriage
// return reads back as more than one value. A missing text is an empty value, and a list may begin
// with an empty value (a leading carriage return) for operations that give back only out values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hq {

class ValueList {
  public:
    ValueList& Empty();
    ValueList& Integer(int64_t value);
    ValueList& Flag(bool value);
    ValueList& Real(double value);
    ValueList& Text(std::u16string_view value);
    // A text the kit may give as none; none is written as an empty value.
    ValueList& Text(const char16_t* value);

    const std::u16string& str() const { return text_; }

  private:
    void BeginValue();
    void AppendAscii(const std::string& ascii);

    std::u16string text_;
    bool empty_ = true;
};

}  // namespace hq
