// Small stand-ins for kit interfaces, for testing forwarding rows on their own: a sheet whose
// operations take and answer every kind of value a row reads and sets, and a format it can be given.
// Each operation writes down what it received, one text per parameter, so a test compares lists.
#pragma once

#include <fmwrapper/host.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fake_book.h"
#include "functions/kit_kinds.h"

namespace hq::test {

enum class Shade : int32_t { None = 0, Light = 3, Dark = 7 };

struct FakeFormat {
    int id = 0;
};

struct MergedRange {
    int32_t rowFirst, rowLast, colFirst, colLast;
};

class FakeSheet {
  public:
    explicit FakeSheet(FakeBook& book) : book_(book) {}

    // What the last operation received, and how many operations ran.
    std::vector<std::string> received;
    int calls = 0;

    // What the operations answer.
    bool flag = true;
    int32_t integer = -5;
    Shade shade = Shade::Dark;
    double real = 2.75;
    std::u16string text = u"Total";
    bool textIsNone = false;
    FakeFormat* object = nullptr;
    // What a read puts into its format variable.
    FakeFormat* replacement = nullptr;

    // Every kind of argument at once.
    bool TakeEveryKind(int32_t number, double real, bool flag, Shade shade, const char16_t* wide,
                       const char* utf8, FakeFormat* format) {
        Record(number, real, flag, shade, wide, utf8, format);
        return this->flag;
    }

    // A fixed value, an argument read from another position, and an out value that is not asked for.
    void Place(int32_t first, int32_t fixed, const char16_t* moved, int32_t* notAsked) {
        Record(first, fixed, moved, std::string(notAsked == nullptr ? "no out" : "an out"));
    }

    bool LoadBytes(const uint8_t* data, uint32_t size, int32_t sheet) {
        Record(std::string(data == nullptr ? "" : reinterpret_cast<const char*>(data), size), size, sheet);
        return flag;
    }

    // A read with a format variable: takes the format given, leaves `replacement` in its place.
    const char16_t* ReadWithFormat(int32_t row, FakeFormat** format) {
        Record(row, *format);
        *format = replacement;
        return Text();
    }

    // Out values after each kind of answer.
    bool ListAfterFlag(int32_t key, int32_t* count, double* ratio, bool* shown, Shade* tone,
                       const char16_t** name) {
        Record(key);
        *count = integer;
        *ratio = real;
        *shown = flag;
        *tone = shade;
        *name = Text();
        return flag;
    }
    void ListAfterNothing(int32_t* first, int32_t* second) {
        Record();
        *first = integer;
        *second = integer + 1;
    }
    const char16_t* ListAfterText(int32_t* count) {
        Record();
        *count = integer;
        return Text();
    }
    int32_t ListAfterNumber(double* ratio) {
        Record();
        *ratio = real;
        return integer;
    }
    void LeaveOutsAlone(int32_t* number, double* real, bool* flag, const char16_t** text) {
        Record(*number, *real, *flag, *text);
    }

    // Answers of each kind.
    bool AnswerFlag() { return Answer(flag); }
    int32_t AnswerInteger() { return Answer(integer); }
    Shade AnswerShade() { return Answer(shade); }
    double AnswerReal() { return Answer(real); }
    const char16_t* AnswerText() { return Answer(Text()); }
    void AnswerNothing() { Record(); }
    FakeFormat* AnswerObject() { return Answer(object); }

    // Three numbers, as a four-argument call reads them.
    void WriteNumber(int32_t row, int32_t col, double value) { Record(row, col, value); }
    void WriteNumberFormatted(int32_t row, int32_t col, double value, FakeFormat* format) {
        Record(row, col, value, format);
    }

    // Merged ranges, refused the way the kit refuses: false and a message in the workbook.
    bool SetMerge(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) {
        Record(rowFirst, rowLast, colFirst, colLast);
        if (rowFirst > rowLast || colFirst > colLast) return Refuse("invalid merged range");
        merges_.push_back({rowFirst, rowLast, colFirst, colLast});
        return true;
    }
    bool GetMerge(int32_t row, int32_t col, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                  int32_t* colLast) {
        Record(row, col);
        for (const MergedRange& range : merges_) {
            if (row < range.rowFirst || row > range.rowLast || col < range.colFirst || col > range.colLast)
                continue;
            *rowFirst = range.rowFirst;
            *rowLast = range.rowLast;
            *colFirst = range.colFirst;
            *colLast = range.colLast;
            return true;
        }
        return Refuse("no merged range contains the cell");
    }

  private:
    const char16_t* Text() const { return textIsNone ? nullptr : text.c_str(); }

    bool Refuse(const char* message) {
        book_.SetMessage(message);
        return false;
    }

    template <class T>
    T Answer(T value) {
        Record();
        return value;
    }

    template <class... Values>
    void Record(const Values&... values) {
        ++calls;
        received.clear();
        (received.push_back(Describe(values)), ...);
        book_.SetMessage("ok");
    }

    static std::string Describe(int32_t value) { return std::to_string(value); }
    static std::string Describe(uint32_t value) { return std::to_string(value); }
    static std::string Describe(bool value) { return value ? "true" : "false"; }
    static std::string Describe(Shade value) {
        return "shade " + std::to_string(static_cast<int32_t>(value));
    }
    static std::string Describe(double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
    static std::string Describe(const char16_t* value) {
        return value == nullptr ? "null text" : "\"" + fmwrapper::Utf16ToUtf8(value) + "\"";
    }
    static std::string Describe(const char* value) {
        return value == nullptr ? "null text" : "\"" + std::string(value) + "\"";
    }
    static std::string Describe(const std::string& value) { return value; }
    static std::string Describe(const FakeFormat* value) {
        return value == nullptr ? "no format" : "format " + std::to_string(value->id);
    }

    FakeBook& book_;
    std::vector<MergedRange> merges_;
};

}  // namespace hq::test

namespace hq {

template <>
struct KindOf<test::FakeSheet> {
    static constexpr HandleKind value = HandleKind::Sheet;
};
template <>
struct KindOf<test::FakeFormat> {
    static constexpr HandleKind value = HandleKind::Format;
};

}  // namespace hq
