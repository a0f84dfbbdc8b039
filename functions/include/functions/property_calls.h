// Callbacks for the many functions that only read or set one property of their main object.
//
// Each is a template over the kit operation it calls, so a family table names a property function
// in one line, for example
//
//     {2004, GetNumber<&kit::IFormatT::AlignH>, 1, 1, false},
//     {2005, SetLong<&kit::IFormatT::SetAlignH>, 2, 2, false},
//     {2009, SetFlag<&kit::IFormatT::SetWrap, true>, 1, 2, false},
//
// and the callback follows the family shape (functions/shape.h): argument 0 is the main object's
// handle, argument 1 the value (read before the object is tested), the workbook check decides
// whether the result is set.
#pragma once

#include <cstdint>
#include <type_traits>

#include "functions/shape.h"

namespace hq {

// What a pointer to a kit operation tells: its interface, result and single argument.
template <class... Args>
struct FirstArgument {
    using Type = void;
};
template <class First, class... Rest>
struct FirstArgument<First, Rest...> {
    using Type = First;
};

template <class Member>
struct KitOperation;
template <class Object, class Result, class... Args>
struct KitOperation<Result (Object::*)(Args...)> {
    using Interface = Object;
    using Return = Result;
    using Argument = typename FirstArgument<Args...>::Type;
};

// A kit value as the number a calculation receives: enumerations and colours as their signed value,
// flags as 0 or 1.
template <class Value>
double AsNumber(Value value) {
    if constexpr (std::is_enum_v<Value>)
        return static_cast<double>(static_cast<std::underlying_type_t<Value>>(value));
    else if constexpr (std::is_same_v<Value, bool>)
        return value ? 1.0 : 0.0;
    else
        return static_cast<double>(value);
}

// A number from a calculation as the kit operation's argument type, passed on unchanged.
template <class Argument>
Argument FromLong(int32_t value) {
    return static_cast<Argument>(value);
}

// Getter: the property as a number (integers, enumerations, colours; flags as 0 or 1).
template <auto Get>
fmx_errcode GetNumber(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    using Object = typename KitOperation<decltype(Get)>::Interface;
    return RunFamilyCall<Object>(
        args, result, [](FamilyCall<Object>& call) { return call.Number(AsNumber((call.Target().*Get)())); });
}

// Getter of a text; a text the kit gives as none sets no result.
template <auto Get>
fmx_errcode GetText(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    using Object = typename KitOperation<decltype(Get)>::Interface;
    return RunFamilyCall<Object>(args, result,
                                 [](FamilyCall<Object>& call) { return call.Text((call.Target().*Get)()); });
}

// Setter of an integer, enumeration or colour from argument 1 (ParamAsLong with the default). When
// the kit answers true or false, that answer is the result as 1 or 0; otherwise no result is set.
template <auto Set, int32_t Default = 0>
fmx_errcode SetLong(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    using Operation = KitOperation<decltype(Set)>;
    using Object = typename Operation::Interface;
    return RunFamilyCall<Object>(args, result, [](FamilyCall<Object>& call) {
        const auto value = FromLong<typename Operation::Argument>(call.Long(1, Default));
        if constexpr (std::is_same_v<typename Operation::Return, bool>) {
            return call.Flag((call.Target().*Set)(value));
        } else {
            (call.Target().*Set)(value);
            return call.None();
        }
    });
}

// Setter of a flag from argument 1 (ParamAsBool with the default); no result.
template <auto Set, bool Default>
fmx_errcode SetFlag(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    using Object = typename KitOperation<decltype(Set)>::Interface;
    return RunFamilyCall<Object>(args, result, [](FamilyCall<Object>& call) {
        const bool value = call.Bool(1, Default);
        (call.Target().*Set)(value);
        return call.None();
    });
}

// Setter of a text from argument 1 (ParamAsWide) whose kit answer is the 0/1 result.
template <auto Set>
fmx_errcode SetTextAnswer(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    using Object = typename KitOperation<decltype(Set)>::Interface;
    return RunFamilyCall<Object>(args, result, [](FamilyCall<Object>& call) {
        const std::u16string value = call.Wide(1);
        return call.Flag((call.Target().*Set)(value.c_str()));
    });
}

// An object of the main object's workbook, fetched by the kit operation Get without arguments or
// with an index from argument 1, returned as a new handle under argument 0.
template <auto Get>
fmx_errcode GetObject(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    using Operation = KitOperation<decltype(Get)>;
    using Object = typename Operation::Interface;
    return RunFamilyCall<Object>(args, result, [](FamilyCall<Object>& call) {
        if constexpr (std::is_void_v<typename Operation::Argument>) {
            return call.NewHandle((call.Target().*Get)());
        } else {
            const auto index = FromLong<typename Operation::Argument>(call.Long(1));
            return call.NewHandle((call.Target().*Get)(index));
        }
    });
}

}  // namespace hq
