#include <shell/protected_call.h>
#include <shell/results.h>

#include <cmath>
#include <limits>
#include <memory>

namespace hq {

namespace {

constexpr int32_t kNumberPrecision = 16;
constexpr int32_t kResultLocaleType = 1;

}  // namespace

void SetResultNumber(double value, fmx::Data& result) {
    // A whole number in the 32-bit range (every flag, count and handle) goes to the host with the
    // number's construction, one host call fewer than assigning it after; -0 keeps its sign through
    // the assignment.
    const bool whole = value >= std::numeric_limits<int32_t>::min() &&
                       value <= std::numeric_limits<int32_t>::max() && value == std::trunc(value) &&
                       !(value == 0 && std::signbit(value));
    if (whole) {
        fmx::FixPt number(static_cast<int32_t>(value), kNumberPrecision);
        result.SetAsNumber(number, kFmxDataNumber);
        return;
    }
    fmx::FixPt number(0, kNumberPrecision);
    number.AssignDouble(value);
    result.SetAsNumber(number, kFmxDataNumber);
}

void SetResultText(const fmx::Text& text, fmx::Data& result) {
    fmx::Locale locale(kResultLocaleType);
    result.SetAsText(text, locale, kFmxDataText);
}

void SetResultWide(const std::u16string& text, fmx::Data& result) {
    fmx::Text hostText;
    hostText.AssignWide(text.c_str());
    SetResultText(hostText, result);
}

void SetResultUtf8(const std::string& text, fmx::Data& result) {
    fmx::Text hostText;
    hostText.Assign(text.c_str(), kFmxEncodingUtf8);
    SetResultText(hostText, result);
}

int16_t SetResultNative(const std::string& text, fmx::Data& result) {
    return ProtectedCall<CallRules::Shell>([&] {
        fmx::Text hostText;
        hostText.Assign(text.c_str(), kFmxEncodingNative);
        SetResultText(hostText, result);
        return kCodeOk;
    });
}

void SetResultBytesAsText(const std::vector<uint8_t>& bytes, fmx::Data& result) {
    std::string text(bytes.begin(), bytes.end());
    text.push_back('\0');
    SetResultUtf8(text, result);  // the host reads up to the first zero byte
}

int16_t SetResultWideCode(const std::u16string& text, fmx::Data& result) {
    return ProtectedCall<CallRules::Shell>([&] {
        SetResultWide(text, result);
        return kCodeOk;
    });
}

void SetResultUtf8Ptr(char* owned, fmx::Data& result) {
    std::unique_ptr<char[]> text(owned);
    SetResultUtf8(text ? std::string(text.get()) : std::string(), result);
}

}  // namespace hq
