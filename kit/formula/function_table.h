// The worksheet functions the file formats know, as data.
//
// For the functions of BIFF8 files the row gives the built-in function index (the tFunc/tFuncVar index),
// the argument counts BIFF8 allows and the token classes of result and arguments ('R' reference, 'V' value,
// 'A' array); the last argument class stands for all further arguments. Functions that BIFF8 has no index
// for (the Analysis ToolPak's add-in functions such as EDATE, functions of Excel 2007 and later) carry -1,
// the argument counts of current spreadsheet programs and no classes. Functions newer than the first OOXML
// files carry the prefix files write before their names ("_xlfn.", for some "_xlfn._xlws.").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kit::formula {

struct FunctionInfo {
    std::string_view name;  // upper case, without a file prefix
    int16_t biffId;         // built-in function index of BIFF8 files; -1 when BIFF8 has none
    uint8_t minArgs;
    uint8_t maxArgs;
    bool isVolatile;   // recalculates on every change (NOW, RAND, OFFSET, ...)
    char resultClass;  // 'R', 'V' or 'A'
    std::string_view
        argClasses;  // one of R V A per argument, the last repeating; empty without a BIFF8 index
    std::string_view filePrefix;  // "", "_xlfn." or "_xlfn._xlws."
    bool isAddIn = false;         // an Analysis ToolPak function: BIFF8 files call it as an add-in

    bool HasFixedArgCount() const { return minArgs == maxArgs; }
    // The token class of argument `index` (from 0).
    char ArgClass(size_t index) const;
};

std::span<const FunctionInfo> AllFunctions();

// The function of this name (any case, without prefix); nullptr when the table has none.
const FunctionInfo* FindFunction(std::u16string_view name);
// The function of a BIFF8 built-in index; nullptr when none.
const FunctionInfo* FindFunctionByBiffId(int id);

}  // namespace kit::formula
