// The sheet's view (panes, gridlines, zoom, direction, top-left cell, tab colour) and its properties
// (name, hidden state, protection).
#include <string>
#include <utility>
#include <vector>

#include "formula/formula.h"
#include "model/book.h"
#include "model/colors.h"
#include "model/message_text.h"
#include "model/sheet.h"

namespace kit {

// ---- Panes ----

void Sheet::Split(int32_t row, int32_t col) {
    if (!Usable()) return;
    // Asking for (0, 0) removes any pane instead of checking a cell.
    if (row == 0 && col == 0) {
        content_.view.pane.reset();
        book_->Ok();
        return;
    }
    if (!CheckCell(row, col)) return;
    // A fresh SheetPane is frozen with zero split sizes, so this always replaces a loaded split
    // with frozen panes.
    SheetPane pane;
    pane.row = static_cast<uint32_t>(row);
    pane.col = static_cast<uint32_t>(col);
    content_.view.pane = pane;
    book_->Ok();
}

// Reports the pane's row and column for frozen and split panes alike. Outputs are zero when there
// is no pane or the sheet is unusable.
bool Sheet::SplitInfo(int32_t* row, int32_t* col) {
    const bool usable = Usable();
    const std::optional<SheetPane>& pane = content_.view.pane;
    const bool set = usable && pane.has_value();
    if (row) *row = set ? static_cast<int32_t>(pane->row) : 0;
    if (col) *col = set ? static_cast<int32_t>(pane->col) : 0;
    if (usable) book_->Ok();
    return set;
}

// ---- Gridlines, zoom, direction, top-left cell ----

bool Sheet::DisplayGridlines() {
    if (!Usable()) return false;
    book_->Ok();
    return content_.view.showGridlines;
}

void Sheet::SetDisplayGridlines(bool show) {
    if (!Usable()) return;
    content_.view.showGridlines = show;
    book_->Ok();
}

int32_t Sheet::Zoom() {
    if (!Usable()) return 0;
    book_->Ok();
    return content_.view.zoom;
}

void Sheet::SetZoom(int32_t zoom) {
    if (!Usable()) return;
    // Both bounds are inclusive: 10 and 400 are accepted.
    if (zoom < kMinViewZoom || zoom > kMaxViewZoom) {
        book_->Fail("invalid zoom " + std::to_string(zoom) + ": use 10 to 400 percent");
        return;
    }
    content_.view.zoom = zoom;
    book_->Ok();
}

bool Sheet::RightToLeft() {
    if (!Usable()) return false;
    book_->Ok();
    return content_.view.rightToLeft;
}

void Sheet::SetRightToLeft(bool rightToLeft) {
    if (!Usable()) return;
    content_.view.rightToLeft = rightToLeft;
    book_->Ok();
}

void Sheet::GetTopLeftView(int32_t* row, int32_t* col) {
    const bool usable = Usable();
    if (row) *row = usable ? static_cast<int32_t>(content_.view.topRow) : 0;
    if (col) *col = usable ? static_cast<int32_t>(content_.view.leftCol) : 0;
    if (usable) book_->Ok();
}

void Sheet::SetTopLeftView(int32_t row, int32_t col) {
    if (!Usable() || !CheckCell(row, col)) return;
    content_.view.topRow = static_cast<uint32_t>(row);
    content_.view.leftCol = static_cast<uint32_t>(col);
    book_->Ok();
}

// ---- Tab colour ----

void Sheet::SetTabColor(kit::Color color) {
    if (!Usable()) return;
    const auto value = static_cast<int32_t>(color);
    // The enum value is stored as its integer only after IsValidColor accepts it.
    if (!IsValidColor(value)) {
        book_->Fail("tab colour: " + InvalidColorMessage(value));
        return;
    }
    content_.view.tabColor = value;
    book_->Ok();
}

void Sheet::SetTabColor(int32_t red, int32_t green, int32_t blue) {
    if (!Usable()) return;
    // Components are checked in red, green, blue order, and the first one out of range is the one
    // reported.
    for (int32_t component : {red, green, blue}) {
        if (component < 0 || component > 255) {
            book_->Fail("invalid tab colour component " + std::to_string(component) +
                        ": red, green and blue are 0 to 255");
            return;
        }
    }
    content_.view.tabColor =
        PackRgbColor(Rgb{static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)});
    book_->Ok();
}

// ---- Name ----

const char16_t* Sheet::Name() {
    if (!Usable()) return nullptr;
    const char16_t* text = book_->KeepText(name_);
    book_->Ok();
    return text;
}

void Sheet::SetName(const char16_t* name) {
    if (!Usable()) return;
    // A null name is taken as an empty string, and CheckSheetName decides whether that is allowed.
    const std::u16string newName = name ? std::u16string(name) : std::u16string();
    std::string why;
    if (!book_->CheckSheetName(newName, this, &why)) {
        book_->Fail(std::move(why));
        return;
    }
    // Every new formula text is made before any is stored, so running out of memory renames nothing.
    std::vector<std::pair<std::u16string*, std::u16string>> changed;
    // Scans every sheet, this one included, and collects only the formula texts RenameSheet
    // actually changed.
    for (const auto& each : book_->sheets()) {
        for (auto& [key, text] : each->cells().formulaTexts()) {
            std::u16string renamed = formula::RenameSheet(text, name_, newName);
            if (renamed != text) changed.emplace_back(&text, std::move(renamed));
        }
    }
    // The copy is made before any store, so the final assignment to name_ is a move.
    std::u16string kept = newName;
    // The defined names (print areas and titles among them) name the sheet by its new name too; this
    // stores its texts only once all are made.
    book_->names().RenameSheet(name_, newName);
    // Stores happen only now: formula texts first, then the sheet's own name.
    for (auto& [text, renamed] : changed) *text = std::move(renamed);
    name_ = std::move(kept);
    book_->Ok();
}

// ---- Hidden state ----

kit::SheetState Sheet::Hidden() {
    if (!Usable()) return kit::SheetState::Visible;
    book_->Ok();
    return state_;
}

bool Sheet::SetHidden(kit::SheetState state) {
    if (!Usable()) return false;
    const auto code = static_cast<int32_t>(state);
    // Only the codes 0, 1 and 2 are accepted.
    if (code < 0 || code > 2)
        return book_->Fail("invalid sheet state " + std::to_string(code) +
                           ": use 0 (visible), 1 (hidden) or 2 (very hidden)");
    const auto& sheets = book_->sheets();
    size_t self = 0;
    while (self < sheets.size() && sheets[self].get() != this) ++self;
    // The visible-sheet count runs only when a visible sheet is being hidden. Moving between
    // hidden and very hidden skips it. The count includes this sheet, so a sole visible sheet is
    // refused.
    if (state != kit::SheetState::Visible && state_ == kit::SheetState::Visible) {
        size_t visible = 0;
        for (const auto& each : sheets) visible += each->state() == kit::SheetState::Visible ? 1 : 0;
        if (visible <= 1)
            return book_->Fail("sheet \"" + MessageText(name_) +
                               "\" cannot be hidden: a workbook keeps at least one visible sheet");
    }
    state_ = state;
    // The active tab moves off a hidden sheet to the nearest visible one, the next one first.
    if (state != kit::SheetState::Visible && static_cast<int32_t>(self) == book_->activeSheetIndex()) {
        // Looks outward one step at a time, checking the next sheet before the previous one. With
        // five sheets and sheet 2 active, it tries 3, then 1, then 4, then 0.
        for (size_t distance = 1; distance < sheets.size(); ++distance) {
            const size_t after = self + distance;
            if (after < sheets.size() && sheets[after]->state() == kit::SheetState::Visible) {
                book_->SetActiveSheetIndex(static_cast<int32_t>(after));
                break;
            }
            // The distance <= self test keeps self - distance from wrapping below zero.
            if (distance <= self && sheets[self - distance]->state() == kit::SheetState::Visible) {
                book_->SetActiveSheetIndex(static_cast<int32_t>(self - distance));
                break;
            }
        }
    }
    book_->Ok();
    return true;
}

// ---- Protection ----

bool Sheet::Protect() {
    if (!Usable()) return false;
    book_->Ok();
    return content_.protection.on;
}

// Builds a fresh protection and replaces the old one whole, so turning protection off clears the
// flags and any stored hash.
void Sheet::SetProtect(bool protect, const char16_t* password, kit::Protection allowed) {
    if (!Usable()) return;
    SheetProtection protection;
    if (protect) {
        protection.on = true;
        // Resolving then normalizing masks the flags to 0x7FFF and stores the default set as
        // kProtectionDefault. Passing -1 or 1024 | 16384 (17408) both end up stored as -1.
        protection.allowed =
            NormalizedProtectionFlags(ResolvedProtectionFlags(static_cast<int32_t>(allowed)));
        // A null password counts as empty and gives no hash. The hash kind follows the book's file
        // kind.
        SetProtectionPassword(protection, password ? std::u16string_view(password) : std::u16string_view(),
                              book_->fileKind());
    }
    content_.protection = std::move(protection);
    book_->Ok();
}

}  // namespace kit
