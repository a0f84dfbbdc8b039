// A sheet's auto-filter object and its removal, data validations and ignored errors.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "model/book.h"
#include "model/filter_database_name.h"
#include "model/message_text.h"
#include "model/sheet.h"

namespace kit {

namespace {

// These range checks rely on the enum values being contiguous from the first named member to the
// last.
bool KnownType(kit::ValidationType type) {
    return type >= kit::ValidationType::None && type <= kit::ValidationType::Custom;
}
bool KnownOperator(kit::ValidationOp op) {
    return op >= kit::ValidationOp::Between && op <= kit::ValidationOp::GreaterThanOrEqual;
}
bool KnownStyle(kit::ValidationErrStyle style) {
    return style >= kit::ValidationErrStyle::Stop && style <= kit::ValidationErrStyle::Information;
}

// The types that compare a cell with one or two values through the operator.
bool ComparesWithOperator(kit::ValidationType type) {
    // None, List and Custom take no second value here; every other type compares the cell through
    // the operator.
    return type != kit::ValidationType::None && type != kit::ValidationType::List &&
           type != kit::ValidationType::Custom;
}

std::u16string WithoutLeadingEquals(std::u16string text) {
    // Drops one leading '=', so "=A1" becomes "A1" and "==1" becomes "=1".
    if (!text.empty() && text.front() == u'=') text.erase(0, 1);
    return text;
}

std::u16string NumberText(double value) {
    char buffer[32];
    // std::to_chars without a format writes the shortest text that reads back as the same double,
    // for example 0.1 as "0.1".
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::u16string(buffer, end);
}

}  // namespace

bool Sheet::CheckRange(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) {
    // Rows are checked first, so a span that is bad in both rows and columns reports the row
    // error.
    return CheckRows(rowFirst, rowLast) && CheckCols(colFirst, colLast);
}

IAutoFilterT* Sheet::AutoFilter() {
    if (!Usable()) return nullptr;
    // The live object is fetched before the data check, so it is returned both when the filter
    // data is created here and when it already existed.
    kit::AutoFilter& live = autoFilterObjects_.Live(*this);
    if (!content_.filters.autoFilter) {
        // A new auto-filter covers the cells in use, as spreadsheet programs start one; A1 on an empty
        // sheet.
        AutoFilterData data;
        data.hasRange = true;
        // LastRow and LastCol are one past the last used line, so a zero means nothing is used and
        // the default range stays.
        if (LastRow() > 0 && LastCol() > 0)
            data.range = CheckedRange(FirstRow(), LastRow() - 1, FirstCol(), LastCol() - 1);
        content_.filters.autoFilter = std::move(data);
        // Called after each change to the auto-filter, here, in RemoveFilter and in MoveFilters.
        KeepFilterDatabaseName(*this);
    }
    book_->Ok();
    return &live;
}

void Sheet::RemoveFilter() {
    if (!Usable()) return;
    auto& autoFilter = content_.filters.autoFilter;
    if (autoFilter && autoFilter->hasRange) {
        const CellRange range = autoFilter->range;
        // The range's first row is skipped as the header, and the end is clipped to the last used
        // row. The arithmetic is done in 64 bits, so a LastRow() of 0 gives -1 and the loop never
        // runs. For example, rows 2-100 with LastRow 50 unhide rows 3-49.
        const int64_t last = std::min<int64_t>(range.rowLast, int64_t{LastRow()} - 1);
        for (int64_t row = int64_t{range.rowFirst} + 1; row <= last; ++row) {
            content_.grid.rows.UpdateOne(static_cast<uint32_t>(row),
                                         [](RowAttributes& attributes) { attributes.hidden = false; });
        }
    }
    autoFilter.reset();
    KeepFilterDatabaseName(*this);
    // The live object is detached only after the data is gone, and it is given a text with the
    // reason.
    autoFilterObjects_.DetachLive("was removed from its sheet");
    book_->Ok();
}

bool Sheet::AddIgnoredError(int32_t rowFirst, int32_t colFirst, int32_t rowLast, int32_t colLast,
                            kit::IgnoredError iError) {
    if (!Usable() || !CheckRange(rowFirst, rowLast, colFirst, colLast)) return false;
    const int32_t flags = static_cast<int32_t>(iError);
    // The flags must be positive and use only bits in kAllIgnoredErrorFlags, so 1|4 = 5 passes
    // while 0 or a negative value fails.
    if (flags <= 0 || (flags & ~kAllIgnoredErrorFlags) != 0)
        return book_->Fail("ignored-error flags " + std::to_string(flags) +
                           " are not a sum of the ignored-error values 1-128");
    // Ranges are appended without merging, so overlapping or repeated ranges are all kept.
    content_.filters.ignoredErrors.push_back(
        IgnoredErrorRange{CheckedRange(rowFirst, rowLast, colFirst, colLast), flags});
    book_->Ok();
    return true;
}

void Sheet::AddDataValidation(kit::ValidationType type, kit::ValidationOp op, int32_t rowFirst,
                              int32_t rowLast, int32_t colFirst, int32_t colLast, const char16_t* value1,
                              const char16_t* value2, bool allowBlank, bool hideDropDown,
                              bool showInputMessage, bool showErrorMessage, const char16_t* promptTitle,
                              const char16_t* prompt, const char16_t* errorTitle, const char16_t* error,
                              kit::ValidationErrStyle errorStyle) {
    if (!Usable() || !CheckRange(rowFirst, rowLast, colFirst, colLast)) return;
    // Checks run in a fixed order: range, type, operator, error style, titles, messages, then
    // values. The operator is checked even for types that never use it.
    if (!KnownType(type)) {
        book_->Fail("unknown validation type " + std::to_string(static_cast<int32_t>(type)) +
                    " (the types are 0-7)");
        return;
    }
    if (!KnownOperator(op)) {
        book_->Fail("unknown validation operator " + std::to_string(static_cast<int32_t>(op)) +
                    " (the operators are 0-7)");
        return;
    }
    if (!KnownStyle(errorStyle)) {
        book_->Fail("unknown validation error style " + std::to_string(static_cast<int32_t>(errorStyle)) +
                    " (the styles are 0-2)");
        return;
    }
    DataValidation rule;
    rule.type = type;
    rule.op = op;
    rule.range = CheckedRange(rowFirst, rowLast, colFirst, colLast);
    rule.allowBlank = allowBlank;
    rule.hideDropDown = hideDropDown;
    rule.showInputMessage = showInputMessage;
    rule.showErrorMessage = showErrorMessage;
    // Null texts become empty strings, which also pass the length checks below.
    rule.promptTitle = promptTitle ? promptTitle : u"";
    rule.prompt = prompt ? prompt : u"";
    rule.errorTitle = errorTitle ? errorTitle : u"";
    rule.error = error ? error : u"";
    rule.errorStyle = errorStyle;
    for (const auto* title : {&rule.promptTitle, &rule.errorTitle}) {
        if (title->size() > kMaxValidationTitle) {
            book_->Fail("a validation title holds at most 32 characters; \"" + MessageText(*title) +
                        "\" has " + std::to_string(title->size()));
            return;
        }
    }
    for (const auto* message : {&rule.prompt, &rule.error}) {
        if (message->size() > kMaxValidationMessage) {
            book_->Fail("a validation message holds at most 255 characters; one of " +
                        std::to_string(message->size()) + " was given");
            return;
        }
    }

    const std::u16string first = value1 ? value1 : u"";
    const std::u16string second = value2 ? value2 : u"";
    // Only a List whose first value does not start with '=' is a literal list; "=A1:A5" goes to
    // the formula branch. Surrounding quotes are stripped before the length check, so "\"a,b\"" is
    // stored as a,b and counted as 3 characters.
    if (type == kit::ValidationType::List && !first.empty() && first.front() != u'=') {
        // Items separated by commas, as the list's source box takes them; a list already in quotes
        // loses them.
        std::u16string items = first;
        if (items.size() >= 2 && items.front() == u'"' && items.back() == u'"')
            items = items.substr(1, items.size() - 2);
        if (items.size() > kMaxListLiteral) {
            book_->Fail("a validation list holds at most 255 characters; one of " +
                        std::to_string(items.size()) + " was given");
            return;
        }
        rule.formula1 = items;
        rule.listLiteral = true;
    } else {
        rule.formula1 = WithoutLeadingEquals(first);
        if (ComparesWithOperator(type)) rule.formula2 = WithoutLeadingEquals(second);
    }
    // A lone "=" is empty once stripped, so it fails here for every type except None.
    if (type != kit::ValidationType::None && rule.formula1.empty()) {
        book_->Fail("a validation of this type needs a first value");
        return;
    }
    const bool between = op == kit::ValidationOp::Between || op == kit::ValidationOp::NotBetween;
    // Only Between and NotBetween require the second value; for other operators it is not checked.
    if (ComparesWithOperator(type) && between && rule.formula2.empty()) {
        book_->Fail("a validation between two values needs a second value");
        return;
    }
    // Validations are appended in call order, with no merging of overlapping ranges.
    content_.filters.validations.push_back(std::move(rule));
    book_->Ok();
}

void Sheet::AddDataValidationDouble(kit::ValidationType type, kit::ValidationOp op, int32_t rowFirst,
                                    int32_t rowLast, int32_t colFirst, int32_t colLast, double value1,
                                    double value2, bool allowBlank, bool hideDropDown, bool showInputMessage,
                                    bool showErrorMessage, const char16_t* promptTitle,
                                    const char16_t* prompt, const char16_t* errorTitle, const char16_t* error,
                                    kit::ValidationErrStyle errorStyle) {
    if (!Usable()) return;
    // Both values must be finite, even when the type uses only the first.
    if (!std::isfinite(value1) || !std::isfinite(value2)) {
        book_->Fail("validation values must be finite numbers");
        return;
    }
    const std::u16string first = NumberText(value1);
    const std::u16string second = NumberText(value2);
    // A list of one number is a formula, not a list of literal items.
    const std::u16string firstText = type == kit::ValidationType::List ? u"=" + first : first;
    AddDataValidation(type, op, rowFirst, rowLast, colFirst, colLast, firstText.c_str(), second.c_str(),
                      allowBlank, hideDropDown, showInputMessage, showErrorMessage, promptTitle, prompt,
                      errorTitle, error, errorStyle);
}

// Only validations are cleared; the ignored errors and the auto-filter stay.
void Sheet::RemoveDataValidations() {
    if (!Usable()) return;
    content_.filters.validations.clear();
    book_->Ok();
}

}  // namespace kit
