#include "functions/value_list.h"

#include <locale>
#include <sstream>

namespace hq {

namespace {

// Numbers go through a narrow stream with default settings and the classic locale, so that the
// digits, the point and the exponent form never depend on the locale the host process runs in.
template <class T>
std::string FormatNumber(T value) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

}  // namespace

void ValueList::BeginValue() {
    if (!empty_) text_.push_back(u'\r');
    empty_ = false;
}

void ValueList::AppendAscii(const std::string& ascii) {
    for (char c : ascii) text_.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

ValueList& ValueList::Empty() {
    BeginValue();
    return *this;
}

ValueList& ValueList::Integer(int64_t value) {
    BeginValue();
    AppendAscii(FormatNumber(value));
    return *this;
}

ValueList& ValueList::Flag(bool value) {
    BeginValue();
    text_.push_back(value ? u'1' : u'0');
    return *this;
}

ValueList& ValueList::Real(double value) {
    BeginValue();
    AppendAscii(FormatNumber(value));
    return *this;
}

ValueList& ValueList::Text(std::u16string_view value) {
    BeginValue();
    text_.append(value);
    return *this;
}

ValueList& ValueList::Text(const char16_t* value) {
    return value == nullptr ? Empty() : Text(std::u16string_view(value));
}

}  // namespace hq
