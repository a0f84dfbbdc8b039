// A cell format of a workbook: a view of one entry of the workbook's format table, so every object
// that names the same entry reads and writes the same properties.
#pragma once

#include <cstdint>

#include "kit/enums.h"

namespace kit {

class IFontT;

class IFormatT {
  public:
    virtual IFontT* Font() = 0;
    // font must be a font of the same workbook.
    virtual bool SetFont(IFontT* font) = 0;
    // A built-in id (NumFormat) or one that IBookT::AddCustomNumFormat returned.
    virtual int32_t NumFormat() = 0;
    virtual void SetNumFormat(int32_t numFormat) = 0;
    virtual kit::AlignH AlignH() = 0;
    virtual void SetAlignH(kit::AlignH align) = 0;
    virtual kit::AlignV AlignV() = 0;
    virtual void SetAlignV(kit::AlignV align) = 0;
    virtual bool Wrap() = 0;
    virtual void SetWrap(bool wrap) = 0;
    // See kit::rotation for the values.
    virtual int32_t Rotation() = 0;
    virtual bool SetRotation(int32_t rotation) = 0;
    virtual int32_t Indent() = 0;
    virtual void SetIndent(int32_t indent) = 0;
    virtual bool ShrinkToFit() = 0;
    virtual void SetShrinkToFit(bool shrinkToFit) = 0;
    // The left, right, top and bottom borders at once; the diagonal stays as it is.
    virtual void SetBorder(BorderStyle style) = 0;
    virtual void SetBorderColor(kit::Color color) = 0;
    virtual BorderStyle BorderLeft() = 0;
    virtual void SetBorderLeft(BorderStyle style) = 0;
    virtual BorderStyle BorderRight() = 0;
    virtual void SetBorderRight(BorderStyle style) = 0;
    virtual BorderStyle BorderTop() = 0;
    virtual void SetBorderTop(BorderStyle style) = 0;
    virtual BorderStyle BorderBottom() = 0;
    virtual void SetBorderBottom(BorderStyle style) = 0;
    virtual kit::Color BorderLeftColor() = 0;
    virtual void SetBorderLeftColor(kit::Color color) = 0;
    virtual kit::Color BorderRightColor() = 0;
    virtual void SetBorderRightColor(kit::Color color) = 0;
    virtual kit::Color BorderTopColor() = 0;
    virtual void SetBorderTopColor(kit::Color color) = 0;
    virtual kit::Color BorderBottomColor() = 0;
    virtual void SetBorderBottomColor(kit::Color color) = 0;
    virtual kit::BorderDiagonal BorderDiagonal() = 0;
    virtual void SetBorderDiagonal(kit::BorderDiagonal border) = 0;
    virtual BorderStyle BorderDiagonalStyle() = 0;
    virtual void SetBorderDiagonalStyle(BorderStyle style) = 0;
    virtual kit::Color BorderDiagonalColor() = 0;
    virtual void SetBorderDiagonalColor(kit::Color color) = 0;
    virtual kit::FillPattern FillPattern() = 0;
    virtual void SetFillPattern(kit::FillPattern pattern) = 0;
    virtual kit::Color PatternForegroundColor() = 0;
    virtual void SetPatternForegroundColor(kit::Color color) = 0;
    virtual kit::Color PatternBackgroundColor() = 0;
    virtual void SetPatternBackgroundColor(kit::Color color) = 0;
    virtual bool Locked() = 0;
    virtual void SetLocked(bool locked) = 0;
    virtual bool Hidden() = 0;
    virtual void SetHidden(bool hidden) = 0;

  protected:
    virtual ~IFormatT() = default;
};

}  // namespace kit
