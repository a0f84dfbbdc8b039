// The one shape every family callback follows (QT_Book_, QT_Sheet_, QT_Format_, QT_Font_,
// QT_AutoFilter_, QT_FilterColumn_). Most functions are a forwarding row (functions/forward.h); the
// few that depart from the shape are short bodies handed to RunFamilyCall:
//
//     return RunFamilyCall<kit::IBookT>(args, result, [](BookCall& call) -> int16_t {
//         const uint8_t* data = nullptr;
//         ...
//         call.Target().SaveRaw(&data, &size);
//         ...
//     });
//
// What the shape does around the body, in this order:
//  1. ClearLastError: the code becomes 0, the message of an earlier failure stays.
//  2. The host is asked once for the number of arguments; argument 0 is read once (ParamAsLong,
//     default 0) and looked up under the family's kind. A handle the thread does not hold raises
//     code 10, one of another kind code -2; handle 0 gives no object and no error yet.
//  3. The body reads every further argument in ascending order; an object argument is looked up
//     right after its number is read (0 passes none). This happens before the main object is
//     tested, so a bad further handle fails with its own message even when argument 0 is 0.
//  4. Target() tests the main object: a missing one ends the call with code 10 and the not-found
//     message of argument 0, and the kit is not called. After Target() no argument may be read
//     (a read then is a programming fault and fails the call with -1) unless the body said
//     AllowLateReads(), which the few functions that read an argument after their kit call do.
//  5. The body calls the kit and sets its result through one of the result helpers below; each
//     runs CheckBookError on argument 0's handle first and sets the result only when the check
//     passes. The helper's answer (0, or 1 after a workbook error) is the body's return value.
//  6. ZdPlugin_Exception gives its code and its text becomes the last error message; bad_alloc gives
//     7 with the message "out of memory"; any other exception gives -1 and leaves the message alone. A caught failure sets no result.
//  7. ReportError(code, false) is what the host receives: 0, or -1 after any recorded failure.
//
// Creation functions and other bodies that have no main object use RunProtected, which does 1, 6
// and 7 around a body that returns a code.
#pragma once

#include <fmx/abi.h>
#include <fmx/sdk.h>
#include <shell/arguments.h>
#include <shell/error_codes.h>
#include <shell/exception.h>
#include <shell/handles.h>
#include <shell/params.h>
#include <shell/protected_call.h>
#include <shell/results.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "functions/book_error_check.h"
#include "functions/kit_kinds.h"
#include "functions/value_list.h"

namespace hq {

// Runs body() (which returns the call's code) under the family functions' rules: ClearLastError first,
// every exception turned into a code, ReportError last. Nothing escapes to the host.
template <class Body>
fmx_errcode RunProtected(Body&& body) noexcept {
    return ProtectedCall<CallRules::Family>(std::forward<Body>(body));
}

// Argument reading for one call. Reads are in the caller's order; each getter applies its default
// when the host reports a failure for the argument (an absent optional argument included).
class CallArgs {
  public:
    CallArgs(const fmx_DataVect* args, fmx_Data* result) : args_(args), result_(result) {}

    int32_t Long(uint32_t pos, int32_t def = 0) const;
    bool Bool(uint32_t pos, bool def = false) const;
    double Double(uint32_t pos, double def = 0.0) const;
    std::u16string Wide(uint32_t pos) const;
    std::string Utf8(uint32_t pos, const std::string& def) const;
    // A container's chosen stream or a text's UTF-8 bytes; a container without a readable stream
    // records code 10 and gives empty bytes.
    std::vector<uint8_t> Bytes(uint32_t pos) const;

    // An object argument: its handle is read and looked up under T's kind; 0 gives none.
    template <HandleObject T>
    T* ObjectArg(uint32_t pos) const {
        return Lookup<T>(Long(pos));
    }

    const Arguments& In() const { return args_; }
    fmx::Data& Out() { return result_; }

    // For functions that read an argument after their kit call.
    void AllowLateReads() { lateReadsAllowed_ = true; }

  protected:
    template <HandleObject T>
    static T* Lookup(int32_t handle) {
        return static_cast<T*>(LookupHandle(handle, KindOf<T>::value));
    }

    // From here on the arguments are read; a further read is a fault of the body's order.
    void CloseReads() { readsClosed_ = true; }

  private:
    void BeforeRead() const;

    Arguments args_;
    fmx::Data result_;
    bool readsClosed_ = false;
    bool lateReadsAllowed_ = false;
};

// One family call: the main object of argument 0 and the result helpers that close the call.
template <HandleObject Main>
class FamilyCall : public CallArgs {
  public:
    FamilyCall(const fmx_DataVect* args, fmx_Data* result)
        : CallArgs(args, result), handle_(Long(0)), object_(Lookup<Main>(handle_)) {}

    int32_t Handle() const { return handle_; }

    // The main object, or null when argument 0 is 0 or names an entry without object. Does not
    // end the call; for the few functions that report a missing object their own way.
    Main* Find() const { return object_; }

    // The main object. Ends the call with code 10 and the not-found message when there is none.
    Main& Target() {
        CloseReads();
        if (object_ == nullptr)
            throw ZdPlugin_Exception(HandleNotFoundMessage(handle_, KindOf<Main>::value), kCodeNotFound);
        return *object_;
    }

    // Results. Each runs the workbook check on argument 0's handle and sets the result only when
    // it passes; the return value is the check's code.
    int16_t Check() { return CheckBookError(handle_); }
    int16_t None() { return Check(); }
    int16_t Number(double value) { return SetResultNumberChecked(handle_, value, Out()); }
    int16_t Flag(bool value) { return Number(value ? 1.0 : 0.0); }
    // A text the kit gives as none sets no result; the code is the check's. The text is copied
    // before the check, which asks the workbook for its message.
    int16_t Text(const char16_t* text) {
        if (text == nullptr) return Check();
        return SetResultWideChecked(handle_, std::u16string(text), Out());
    }
    // A new handle for an object the kit gave back, registered under argument 0's handle also when
    // the object is none. Nothing is registered when the check fails.
    template <HandleObject T>
    int16_t NewHandle(T* object) {
        const int16_t code = Check();
        if (code != 0) return code;
        SetResultNumber(RegisterNew(object), Out());
        return 0;
    }
    int16_t List(const ValueList& list) {
        const int16_t code = Check();
        if (code == 0) SetResultWide(list.str(), Out());
        return code;
    }

    // Registers an object under argument 0's handle without a check, for value lists that carry a
    // new handle after their own check.
    template <HandleObject T>
    int32_t RegisterNew(T* object) {
        return RegisterHandle(handle_, KindOf<T>::value, static_cast<void*>(object));
    }

  private:
    int32_t handle_;
    Main* object_;
};

using BookCall = FamilyCall<kit::IBookT>;
using SheetCall = FamilyCall<kit::ISheetT>;
using FormatCall = FamilyCall<kit::IFormatT>;
using FontCall = FamilyCall<kit::IFontT>;
using AutoFilterCall = FamilyCall<kit::IAutoFilterT>;
using FilterColumnCall = FamilyCall<kit::IFilterColumnT>;

// The shape around a family body: body(FamilyCall<Main>&) returns the call's code.
template <HandleObject Main, class Body>
fmx_errcode RunFamilyCall(const fmx_DataVect* args, fmx_Data* result, Body&& body) noexcept {
    return RunProtected([&]() -> int16_t {
        FamilyCall<Main> call(args, result);
        return body(call);
    });
}

}  // namespace hq
