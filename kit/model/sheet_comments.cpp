// Cell comments: kept beside the cells, so an empty cell can carry one and overwriting a value keeps it.
#include <string>
#include <string_view>

#include "model/book.h"
#include "model/sheet.h"

namespace kit {

// Locate checks the position; the cell it finds is not used, because comments live in their own
// store keyed by row and column. nullptr comes back both on failure and when no comment is there,
// and the second case is still reported as success.
const char16_t* Sheet::ReadComment(int32_t row, int32_t col) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return nullptr;
    const Comment* comment = content_.cells.CommentAt(static_cast<uint32_t>(row), static_cast<uint32_t>(col));
    const char16_t* text = comment ? book_->KeepText(comment->text) : nullptr;
    book_->Ok();
    return text;
}

void Sheet::WriteComment(int32_t row, int32_t col, const char16_t* value, const char16_t* author,
                         int32_t width, int32_t height) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell) || !CheckCellText(value, "comment text")) return;
    // A null author is stored as empty text, and the author's length is held to the same limit as
    // cell text.
    const std::u16string_view authorText = author ? std::u16string_view(author) : std::u16string_view();
    if (authorText.size() > kMaxCellTextLength) {
        book_->Fail("the comment's author has " + std::to_string(authorText.size()) +
                    " characters; at most 32767 are allowed");
        return;
    }
    if (width <= 0 || height <= 0) {
        book_->Fail("a comment's width and height must be positive (given " + std::to_string(width) + " by " +
                    std::to_string(height) + " pixels)");
        return;
    }
    // Width and height are pixel sizes, each checked above to be at least 1.
    content_.cells.SetComment(static_cast<uint32_t>(row), static_cast<uint32_t>(col),
                              Comment{std::u16string(value), std::u16string(authorText), width, height});
    book_->Ok();
}

void Sheet::RemoveComment(int32_t row, int32_t col) {
    Cell* cell = nullptr;
    if (!Locate(row, col, &cell)) return;
    // Success is reported once the position checks out, whether or not a comment stood there.
    content_.cells.EraseComment(static_cast<uint32_t>(row), static_cast<uint32_t>(col));
    book_->Ok();
}

}  // namespace kit
