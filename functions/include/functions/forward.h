// Forwarding rows: an external function that calls one kit operation is a registration row naming
// the operation, with the defaults of its arguments where they are not 0, false or empty:
//
//     {1807, Forward<&ISheetT::WriteNum>, 4, 5},
//     {1809, Forward<&ISheetT::WriteBool, Default<3, true>, Fixed<5, kit::ErrorType::NoError>>, 4, 5},
//     {1850, Forward<&ISheetT::Clear, Default<2, 1048575>, Default<4, 16383>>, 1, 5},
//
// The callback follows the family shape (functions/shape.h) with the operation's interface as the
// kind of argument 0, and reads the rest from the operation's parameter types.
//
// Parameters are numbered from 1 in the operation's order, and parameter N reads FileMaker argument N
// (argument 0 is the object the operation is called on) unless the row says otherwise:
//   int32_t and other integers   ParamAsLong, default 0
//   an enumeration                ParamAsLong, the number cast to the enumeration unchanged
//   double                        ParamAsDouble, default 0
//   bool                          ParamAsBool, default false
//   const char16_t*               ParamAsWide: the text, the empty text when absent (never null)
//   const char*                   ParamAsUtf8, the row's default (else the empty text)
//   const uint8_t* and a count    ParamAsBytes: the bytes and, in the integer after them, their count
//   a kit object pointer          a handle looked up under the object's kind; 0 passes none
//   a kit object pointer's address  the same handle, passed as a variable the operation may
//                                 overwrite (a cell read's format); what it holds after the call is
//                                 dropped
//   a pointer to a number, flag or text   an out value: starts at 0, false or none, reads nothing
//
// What a row may say about parameter N (Default, Fixed, From, OutsOnly) is in functions/row_options.h.
//
// The result follows the operation's return type: bool a 0/1 flag; an integer, enumeration or double
// a number; const char16_t* a text (none sets no result); a kit object pointer a new handle registered
// under argument 0; void none. An operation with out values gives a value list instead: its answer
// first (bool as 0/1, a number, a text), an empty value when it answers void, then the out values in
// parameter order. Every result is set only after the workbook check on argument 0's handle passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "functions/row_options.h"
#include "functions/shape.h"
#include "functions/value_list.h"

namespace hq {

namespace forward_detail {

// ---- The operation ---------------------------------------------------------------------------------

template <class Member>
struct OperationOf;
template <class Object, class Result, class... Params>
struct OperationOf<Result (Object::*)(Params...)> {
    using Interface = Object;
    using Return = Result;
    using ParamList = std::tuple<Params...>;
};
template <class Object, class Result, class... Params>
struct OperationOf<Result (Object::*)(Params...) const> : OperationOf<Result (Object::*)(Params...)> {};

// ---- Finding what a row says about parameter N -----------------------------------------------------

template <class Tag, int N, class... Overrides>
struct Find {
    using type = void;
};
template <class Tag, int N, class First, class... Rest>
struct Find<Tag, N, First, Rest...> {
    using type = std::conditional_t<std::is_same_v<typename First::Tag, Tag> && First::param == N, First,
                                    typename Find<Tag, N, Rest...>::type>;
};
template <class Tag, int N, class... Overrides>
using FindT = typename Find<Tag, N, Overrides...>::type;

template <class... Overrides>
inline constexpr bool kOutsOnly = (std::is_same_v<typename Overrides::Tag, OutsOnlyTag> || ...);

// The FileMaker argument parameter N reads.
template <int N, class... Overrides>
constexpr uint32_t Position() {
    using From = FindT<FromTag, N, Overrides...>;
    if constexpr (std::is_void_v<From>) {
        return static_cast<uint32_t>(N);
    } else {
        return static_cast<uint32_t>(From::position);
    }
}

// The row's default for parameter N converted to the getter's type, or the getter's own.
template <class Value, int N, class... Overrides>
Value DefaultOf(Value fallback) {
    using Given = FindT<DefaultTag, N, Overrides...>;
    if constexpr (std::is_void_v<Given>) {
        return fallback;
    } else if constexpr (std::is_same_v<Value, std::string>) {
        return std::string(Given::value.text);
    } else {
        return static_cast<Value>(Given::value);
    }
}

// ---- Parameter kinds -------------------------------------------------------------------------------

template <class P>
using Pointee = std::remove_pointer_t<P>;

template <class P>
concept ObjectParam = std::is_pointer_v<P> && HandleObject<Pointee<P>>;

template <class P>
concept VariableParam = std::is_pointer_v<P> && ObjectParam<Pointee<P>>;

template <class V>
concept ListValue = std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, const char16_t*>;

template <class P>
concept OutParam = std::is_pointer_v<P> && !std::is_const_v<Pointee<P>> && ListValue<Pointee<P>>;

template <class P>
concept NumberParam = (std::is_arithmetic_v<P> && !std::is_same_v<P, bool>) || std::is_enum_v<P>;

// ---- Slots: one per parameter, holding what is passed -----------------------------------------------

template <class P>
struct ValueSlot {
    P value;
    P Pass() { return value; }
};

struct WideSlot {
    std::u16string text;
    const char16_t* Pass() { return text.c_str(); }
};

struct Utf8Slot {
    std::string text;
    const char* Pass() { return text.c_str(); }
};

struct BytesSlot {
    std::vector<uint8_t> bytes;
    const uint8_t* Pass() { return bytes.data(); }
};

// The count of the bytes in the slot before it.
template <class P>
struct ByteCountSlot {
    static constexpr bool kIsByteCount = true;
    static P Count(const BytesSlot& before) { return static_cast<P>(before.bytes.size()); }
};

template <class T>
struct VariableSlot {
    T* object;
    T** Pass() { return &object; }
};

template <class V>
struct OutSlot {
    V value{};
    V* Pass() { return &value; }
};

template <class Params, size_t I>
constexpr bool FollowsBytes() {
    if constexpr (I == 0) {
        return false;
    } else {
        return std::is_same_v<std::tuple_element_t<I - 1, Params>, const uint8_t*>;
    }
}

// Reads parameter I (counted from 0; the row numbers it I + 1) as its type says.
template <class Params, size_t I, class... Overrides, class Call>
auto ReadSlot(Call& call) {
    using P = std::tuple_element_t<I, Params>;
    constexpr int kParam = static_cast<int>(I) + 1;
    constexpr uint32_t kPosition = Position<kParam, Overrides...>();
    using Fixed = FindT<FixedTag, kParam, Overrides...>;

    // A default or a position belongs only to a parameter that reads an argument.
    constexpr bool kHasDefault = !std::is_void_v<FindT<DefaultTag, kParam, Overrides...>>;
    constexpr bool kReadsAnArgument =
        std::is_void_v<Fixed> && !(NumberParam<P> && FollowsBytes<Params, I>()) && !OutParam<P>;
    static_assert(kReadsAnArgument || (!kHasDefault && std::is_void_v<FindT<FromTag, kParam, Overrides...>>),
                  "a parameter that reads no argument takes neither a default nor a position");

    if constexpr (!std::is_void_v<Fixed>) {
        return ValueSlot<P>{static_cast<P>(Fixed::value)};
    } else if constexpr (std::is_same_v<P, bool>) {
        return ValueSlot<bool>{call.Bool(kPosition, DefaultOf<bool, kParam, Overrides...>(false))};
    } else if constexpr (std::is_floating_point_v<P>) {
        return ValueSlot<P>{
            static_cast<P>(call.Double(kPosition, DefaultOf<double, kParam, Overrides...>(0.0)))};
    } else if constexpr (NumberParam<P> && FollowsBytes<Params, I>()) {
        return ByteCountSlot<P>{};
    } else if constexpr (NumberParam<P>) {
        return ValueSlot<P>{
            static_cast<P>(call.Long(kPosition, DefaultOf<int32_t, kParam, Overrides...>(0)))};
    } else if constexpr (std::is_same_v<P, const char16_t*>) {
        static_assert(!kHasDefault, "a UTF-16 text argument defaults to the empty text");
        return WideSlot{call.Wide(kPosition)};
    } else if constexpr (std::is_same_v<P, const char*>) {
        return Utf8Slot{call.Utf8(kPosition, DefaultOf<std::string, kParam, Overrides...>(std::string()))};
    } else if constexpr (std::is_same_v<P, const uint8_t*>) {
        static_assert(!kHasDefault, "bytes default to none");
        return BytesSlot{call.Bytes(kPosition)};
    } else if constexpr (ObjectParam<P>) {
        static_assert(!kHasDefault, "an object argument defaults to none");
        return ValueSlot<P>{call.template ObjectArg<Pointee<P>>(kPosition)};
    } else if constexpr (VariableParam<P>) {
        static_assert(!kHasDefault, "an object argument defaults to none");
        return VariableSlot<Pointee<Pointee<P>>>{call.template ObjectArg<Pointee<Pointee<P>>>(kPosition)};
    } else if constexpr (OutParam<P>) {
        return OutSlot<Pointee<P>>{};
    } else {
        static_assert(sizeof(P) == 0, "a parameter of this type needs a hand-written function");
    }
}

template <size_t I, class Slots>
auto Pass(Slots& slots) {
    auto& slot = std::get<I>(slots);
    using Slot = std::remove_cvref_t<decltype(slot)>;
    if constexpr (requires { Slot::kIsByteCount; }) {
        return Slot::Count(std::get<I - 1>(slots));
    } else {
        return slot.Pass();
    }
}

// ---- Values in a list ------------------------------------------------------------------------------

template <class V>
void AddValue(ValueList& list, V value) {
    if constexpr (std::is_same_v<V, bool>) {
        list.Flag(value);
    } else if constexpr (std::is_same_v<V, const char16_t*>) {
        list.Text(value);
    } else if constexpr (std::is_enum_v<V>) {
        list.Integer(static_cast<int64_t>(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        list.Real(static_cast<double>(value));
    } else {
        list.Integer(static_cast<int64_t>(value));
    }
}

// Only out values join the list.
template <class Slot>
void AddOut(ValueList&, const Slot&) {}
template <class V>
void AddOut(ValueList& list, const OutSlot<V>& slot) {
    AddValue(list, slot.value);
}

template <class R>
double AsNumber(R value) {
    if constexpr (std::is_enum_v<R>) {
        return static_cast<double>(static_cast<std::underlying_type_t<R>>(value));
    } else {
        return static_cast<double>(value);
    }
}

template <class Slot>
inline constexpr bool kIsOut = false;
template <class V>
inline constexpr bool kIsOut<OutSlot<V>> = true;

// Whether any parameter is an out value (a pointer the row fixes, to none, is not).
template <class Slots, size_t... Is>
constexpr bool HasOuts(std::index_sequence<Is...>) {
    return (kIsOut<std::tuple_element_t<Is, Slots>> || ...);
}

// ---- The call --------------------------------------------------------------------------------------

template <auto Op, class... Overrides, size_t... Is>
int16_t Run(FamilyCall<typename OperationOf<decltype(Op)>::Interface>& call, std::index_sequence<Is...>) {
    using Operation = OperationOf<decltype(Op)>;
    using Params = typename Operation::ParamList;
    using R = typename Operation::Return;

    // Braces read the arguments in parameter order, all before the main object is tested.
    auto slots = std::tuple{ReadSlot<Params, Is, Overrides...>(call)...};
    auto& target = call.Target();
    const auto invoke = [&] { return (target.*Op)(Pass<Is>(slots)...); };

    if constexpr (HasOuts<decltype(slots)>(std::index_sequence<Is...>{})) {
        // Built at once: a text the kit gives back lives only until its next call on the workbook.
        ValueList list;
        if constexpr (std::is_void_v<R>) {
            invoke();
            if constexpr (!kOutsOnly<Overrides...>) list.Empty();
        } else if constexpr (kOutsOnly<Overrides...>) {
            invoke();
        } else {
            static_assert(ListValue<R>, "a value list answer is a number, a flag or a text");
            AddValue(list, invoke());
        }
        (AddOut(list, std::get<Is>(slots)), ...);
        return call.List(list);
    } else if constexpr (std::is_void_v<R>) {
        invoke();
        return call.None();
    } else if constexpr (std::is_same_v<R, bool>) {
        return call.Flag(invoke());
    } else if constexpr (NumberParam<R>) {
        return call.Number(AsNumber(invoke()));
    } else if constexpr (std::is_same_v<R, const char16_t*>) {
        return call.Text(invoke());
    } else if constexpr (ObjectParam<R>) {
        return call.NewHandle(invoke());
    } else {
        static_assert(sizeof(R) == 0, "an answer of this type needs a hand-written function");
    }
}

}  // namespace forward_detail

// The callback of a forwarding row: the kit operation Op with what the row says about its parameters.
template <auto Op, class... Overrides>
fmx_errcode Forward(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    using Operation = forward_detail::OperationOf<decltype(Op)>;
    using Main = typename Operation::Interface;
    constexpr size_t kParams = std::tuple_size_v<typename Operation::ParamList>;
    return RunFamilyCall<Main>(args, result, [](FamilyCall<Main>& call) {
        return forward_detail::Run<Op, Overrides...>(call, std::make_index_sequence<kParams>{});
    });
}

}  // namespace hq
