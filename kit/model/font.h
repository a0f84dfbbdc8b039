// The kit's font object: a view of one entry of its workbook's font table. It stays allocated until its
// workbook is released; once detached (its table was replaced by a load) every operation on it is
// refused through the workbook's error message.
#pragma once

#include <cstdint>

#include "kit/font.h"

namespace kit {

class Book;

class Font final : public IFontT {
  public:
    Font(Book& book, uint32_t index) : book_(&book), index_(index) {}
    ~Font() override;

    Book& book() const { return *book_; }
    uint32_t index() const { return index_; }
    bool detached() const { return detached_; }
    void Detach() { detached_ = true; }
    void Rebind(Book& book) { book_ = &book; }

    int32_t Size() override;
    void SetSize(int32_t size) override;
    bool Italic() override;
    void SetItalic(bool italic) override;
    bool StrikeOut() override;
    void SetStrikeOut(bool strikeOut) override;
    kit::Color Color() override;
    void SetColor(kit::Color color) override;
    bool Bold() override;
    void SetBold(bool bold) override;
    kit::Script Script() override;
    void SetScript(kit::Script script) override;
    kit::Underline Underline() override;
    void SetUnderline(kit::Underline underline) override;
    const char16_t* Name() override;
    bool SetName(const char16_t* name) override;

  private:
    Book* book_;
    uint32_t index_;
    bool detached_ = false;
};

}  // namespace kit
