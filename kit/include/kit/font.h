// A font of a workbook: a view of one entry of the workbook's font table.
#pragma once

#include <cstdint>

#include "kit/enums.h"

namespace kit {

class IFontT {
  public:
    // Size in points.
    virtual int32_t Size() = 0;
    virtual void SetSize(int32_t size) = 0;
    virtual bool Italic() = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool StrikeOut() = 0;
    virtual void SetStrikeOut(bool strikeOut) = 0;
    virtual kit::Color Color() = 0;
    virtual void SetColor(kit::Color color) = 0;
    virtual bool Bold() = 0;
    virtual void SetBold(bool bold) = 0;
    virtual kit::Script Script() = 0;
    virtual void SetScript(kit::Script script) = 0;
    virtual kit::Underline Underline() = 0;
    virtual void SetUnderline(kit::Underline underline) = 0;
    virtual const char16_t* Name() = 0;
    virtual bool SetName(const char16_t* name) = 0;

  protected:
    virtual ~IFontT() = default;
};

}  // namespace kit
