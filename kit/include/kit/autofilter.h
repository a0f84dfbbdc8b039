// A sheet's auto-filter and one of its filter columns. Their operations are added with the sheet's
// filter support; both objects belong to their workbook.
#pragma once

#include <cstdint>

#include "kit/enums.h"

namespace kit {

class IFilterColumnT {
  protected:
    virtual ~IFilterColumnT() = default;
};

class IAutoFilterT {
  protected:
    virtual ~IAutoFilterT() = default;
};

}  // namespace kit
