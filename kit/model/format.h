// The kit's cell format object: a view of one entry of its workbook's format table. It stays allocated
// until its workbook is released; once detached (its table was replaced by a load) every operation on
// it is refused through the workbook's error message.
#pragma once

#include <cstdint>

#include "kit/format.h"

namespace kit {

// Only pointers and references to Book appear here, so a declaration is enough.
class Book;

// Holds only its workbook, an index into the workbook's format table and a detached flag. Every
// property lives in the table entry, so two views with the same index see each other's changes.
class Format final : public IFormatT {
  public:
    // The index is not checked here; each operation checks it against the table.
    Format(Book& book, uint32_t index) : book_(&book), index_(index) {}
    ~Format() override;

    Book& book() const { return *book_; }
    uint32_t index() const { return index_; }
    // No member clears the flag, so a view stays refused once detached, even if its index becomes
    // valid again.
    bool detached() const { return detached_; }
    void Detach() { detached_ = true; }
    // Points the view at another book while keeping its index and detached flag.
    void Rebind(Book& book) { book_ = &book; }

    // Returns null when the format is detached.
    IFontT* Font() override;
    // Takes a font of the same workbook; for a null or unresolvable font, returns false and leaves
    // the format's font unchanged.
    bool SetFont(IFontT* font) override;
    int32_t NumFormat() override;
    void SetNumFormat(int32_t numFormat) override;
    kit::AlignH AlignH() override;
    void SetAlignH(kit::AlignH align) override;
    kit::AlignV AlignV() override;
    void SetAlignV(kit::AlignV align) override;
    bool Wrap() override;
    void SetWrap(bool wrap) override;
    int32_t Rotation() override;
    // Returns whether the rotation was stored.
    bool SetRotation(int32_t rotation) override;
    int32_t Indent() override;
    void SetIndent(int32_t indent) override;
    bool ShrinkToFit() override;
    void SetShrinkToFit(bool shrinkToFit) override;
    void SetBorder(BorderStyle style) override;
    void SetBorderColor(kit::Color color) override;
    BorderStyle BorderLeft() override;
    void SetBorderLeft(BorderStyle style) override;
    BorderStyle BorderRight() override;
    void SetBorderRight(BorderStyle style) override;
    BorderStyle BorderTop() override;
    void SetBorderTop(BorderStyle style) override;
    BorderStyle BorderBottom() override;
    void SetBorderBottom(BorderStyle style) override;
    kit::Color BorderLeftColor() override;
    void SetBorderLeftColor(kit::Color color) override;
    kit::Color BorderRightColor() override;
    void SetBorderRightColor(kit::Color color) override;
    kit::Color BorderTopColor() override;
    void SetBorderTopColor(kit::Color color) override;
    kit::Color BorderBottomColor() override;
    void SetBorderBottomColor(kit::Color color) override;
    kit::BorderDiagonal BorderDiagonal() override;
    void SetBorderDiagonal(kit::BorderDiagonal border) override;
    BorderStyle BorderDiagonalStyle() override;
    void SetBorderDiagonalStyle(BorderStyle style) override;
    kit::Color BorderDiagonalColor() override;
    void SetBorderDiagonalColor(kit::Color color) override;
    kit::FillPattern FillPattern() override;
    void SetFillPattern(kit::FillPattern pattern) override;
    kit::Color PatternForegroundColor() override;
    void SetPatternForegroundColor(kit::Color color) override;
    kit::Color PatternBackgroundColor() override;
    void SetPatternBackgroundColor(kit::Color color) override;
    bool Locked() override;
    void SetLocked(bool locked) override;
    bool Hidden() override;
    void SetHidden(bool hidden) override;

  private:
    // Not owned; the book has to outlive the view.
    Book* book_;
    // Position in the book's format table, checked against FormatCount on every use.
    uint32_t index_;
    bool detached_ = false;
};

}  // namespace kit
