// C++ value classes over the host's C boundary (abi.h).
//
// Each class owns the host object it constructed and deletes it on every path. Every call passes a
// fresh error record and turns the host's answer into C++: code 1 raises std::bad_alloc, code 2 (or
// any other non-zero code) raises HostError, a std::runtime_error. Deleting never throws.
#pragma once

#include <fmx/abi.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace fmx {

// Keeps the host's error code alongside a fixed message, so code() is the only way a catcher can
// tell one host failure from another.
class HostError : public std::runtime_error {
public:
    explicit HostError(int32_t code) : std::runtime_error("host call failed"), code_(code) {}
    int32_t code() const { return code_; }

private:
    int32_t code_;
};

// Derives from the C record so its address can be passed wherever the boundary expects an
// fmx_ErrorRecord*. The constructor sets version 1 and code 0 before the call, as the boundary
// requires.
struct ErrorRecord : fmx_ErrorRecord {
    ErrorRecord() : fmx_ErrorRecord{1, 0} {}
    // Out of memory is checked first. Every other non-zero code becomes HostError, including codes
    // the boundary does not define, while code 0 returns without effect.
    void Raise() const {
        if (code == kFmxErrorOutOfMemory) throw std::bad_alloc();
        if (code != kFmxErrorOk) throw HostError(code);
    }
};

// Calls fn(&err) and raises what the host reported.
template <class Fn>
auto Call(Fn&& fn) {
    // A fresh record for each call, so a code left by an earlier failure never leaks into this
    // one.
    ErrorRecord err;
    // Chosen at compile time from fn's return type, so a void operation needs no dummy value. A
    // returned value is handed back only if Raise does not throw: FM_Text_GetSize answering 7 with
    // code 0 yields 7, but with code 2 the 7 is dropped and HostError is thrown.
    if constexpr (std::is_void_v<decltype(fn(&err))>) {
        fn(&err);
        err.Raise();
    } else {
        auto result = fn(&err);
        err.Raise();
        return result;
    }
}

// Deletes without raising: a failed delete leaves nothing the caller could act on.
template <class T, class Fn>
void Release(T*& object, Fn deleter) {
    // The null check makes a second Release, or a Release of a handle never set, do nothing.
    // Clearing object afterwards keeps it from being deleted twice, and err is deliberately never
    // raised.
    if (object != nullptr) {
        ErrorRecord err;
        deleter(object, &err);
        object = nullptr;
    }
}

class QuadChar {
public:
    // If the host fails, the exception leaves the constructor, so no QuadChar ever exists holding
    // a handle from a failed call.
    QuadChar() : p_(Call([](fmx_ErrorRecord* e) { return FM_QuadChar_Constructor(e); })) {}
    QuadChar(char c0, char c1, char c2, char c3)
        : p_(Call([&](fmx_ErrorRecord* e) { return FM_QuadChar_ConstructorChars(c0, c1, c2, c3, e); })) {}
    // The copy asks the host for a new object, so each QuadChar owns its own handle and destroying
    // one leaves the other usable.
    QuadChar(const QuadChar& other)
        : p_(Call([&](fmx_ErrorRecord* e) { return FM_QuadChar_ConstructorCopy(other.p_, e); })) {}
    // Copies the characters into the existing host object, so p_ keeps its handle. The self check
    // skips a host call that would copy an object onto itself.
    QuadChar& operator=(const QuadChar& other) {
        if (this != &other) Call([&](fmx_ErrorRecord* e) { FM_QuadChar_Assign(p_, other.p_, e); });
        return *this;
    }
    ~QuadChar() { Release(p_, FM_QuadChar_Delete); }

    // Equality is decided by the host, which costs one boundary call per comparison.
    bool operator==(const QuadChar& other) const {
        return Call([&](fmx_ErrorRecord* e) { return FM_QuadChar_Equal(p_, other.p_, e); });
    }
    uint8_t operator[](int32_t index) const {
        return Call([&](fmx_ErrorRecord* e) { return FM_QuadChar_At(p_, index, e); });
    }
    // Lends the handle without giving up ownership, so the caller must not delete it or use it
    // after this object is destroyed.
    fmx_QuadChar* get() const { return p_; }

private:
    fmx_QuadChar* p_;
};

// With copying deleted and no move declared, each host text has exactly one owner, stays in the
// object that constructed it, and is deleted once.
class Text {
public:
    Text() : p_(Call([](fmx_ErrorRecord* e) { return FM_Text_Constructor(e); })) {}
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { Release(p_, FM_Text_Delete); }

    void Assign(const char* bytes, int32_t encoding) {
        Call([&](fmx_ErrorRecord* e) { FM_Text_Assign(p_, bytes, encoding, e); });
    }
    void AssignWide(const char16_t* text) {
        Call([&](fmx_ErrorRecord* e) { FM_Text_AssignWide(p_, text, e); });
    }
    void AssignUnicode(const char16_t* text) {
        Call([&](fmx_ErrorRecord* e) { FM_Text_AssignUnicode(p_, text, e); });
    }
    // The defaults take the whole source, from position 0 to kFmxTextEnd, which stands for "to the
    // end".
    void SetText(const fmx_Text* source, uint32_t position = 0, uint32_t size = kFmxTextEnd) {
        Call([&](fmx_ErrorRecord* e) { FM_Text_SetText(p_, source, position, size, e); });
    }
    void AppendText(const fmx_Text* source, uint32_t position = 0, uint32_t size = kFmxTextEnd) {
        Call([&](fmx_ErrorRecord* e) { FM_Text_AppendText(p_, source, position, size, e); });
    }
    uint32_t GetSize() const {
        return Call([&](fmx_ErrorRecord* e) { return FM_Text_GetSize(p_, e); });
    }
    void GetUnicode(char16_t* buffer, uint32_t position, uint32_t size) const {
        Call([&](fmx_ErrorRecord* e) { FM_Text_GetUnicode(p_, buffer, position, size, e); });
    }
    void GetBytes(char* buffer, uint32_t bufferSize, uint32_t position, uint32_t size, int32_t encoding) const {
        Call([&](fmx_ErrorRecord* e) { FM_Text_GetBytes(p_, buffer, bufferSize, position, size, encoding, e); });
    }
    // Answers kFmxTextEnd when search does not occur at or after position.
    uint32_t Find(const Text& search, uint32_t position) const {
        return Call([&](fmx_ErrorRecord* e) { return FM_Text_Find(p_, search.p_, position, e); });
    }
    // With the default size, everything from position to the end is removed.
    void DeleteText(uint32_t position, uint32_t size = kFmxTextEnd) {
        Call([&](fmx_ErrorRecord* e) { FM_Text_DeleteText(p_, position, size, e); });
    }
    fmx_Text* get() const { return p_; }

private:
    fmx_Text* p_;
};

// A number the host owns (an argument); read-only.
class FixPtRef {
public:
    // Borrows p and never deletes it, so a FixPtRef must not be used after the host releases the
    // number.
    explicit FixPtRef(const fmx_FixPt* p) : p_(p) {}
    int32_t AsLong() const {
        return Call([&](fmx_ErrorRecord* e) { return FM_FixPt_AsLong(p_, e); });
    }
    double AsFloat() const {
        return Call([&](fmx_ErrorRecord* e) { return FM_FixPt_AsFloat(p_, e); });
    }

private:
    const fmx_FixPt* p_;
};

class FixPt {
public:
    // Starts from a 32-bit integer; a value with a fraction, or one outside that range, is set
    // afterwards with AssignDouble.
    explicit FixPt(int32_t value = 0, int32_t precision = 16)
        : p_(Call([&](fmx_ErrorRecord* e) { return FM_FixPt_Constructor(value, precision, e); })) {}
    FixPt(const FixPt&) = delete;
    FixPt& operator=(const FixPt&) = delete;
    ~FixPt() { Release(p_, FM_FixPt_Delete); }

    void AssignDouble(double value) {
        Call([&](fmx_ErrorRecord* e) { FM_FixPt_AssignDouble(p_, value, e); });
    }
    // Reads go through FixPtRef, so owned and borrowed numbers use one code path for host calls.
    int32_t AsLong() const { return FixPtRef(p_).AsLong(); }
    double AsFloat() const { return FixPtRef(p_).AsFloat(); }
    fmx_FixPt* get() const { return p_; }

private:
    fmx_FixPt* p_;
};

class Locale {
public:
    explicit Locale(int32_t type = 1)
        : p_(Call([&](fmx_ErrorRecord* e) { return FM_Locale_Constructor(type, e); })) {}
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;
    ~Locale() { Release(p_, FM_Locale_Delete); }
    fmx_Locale* get() const { return p_; }

private:
    fmx_Locale* p_;
};

class BinaryData {
public:
    BinaryData() : p_(Call([](fmx_ErrorRecord* e) { return FM_BinaryData_Constructor(e); })) {}
    // Makes an owned, changeable copy of a container the host owns, such as one from
    // DataVect::AtAsBinaryData, which can then be extended with Add and passed to
    // Data::SetBinaryData.
    explicit BinaryData(const fmx_BinaryData* other)
        : p_(Call([&](fmx_ErrorRecord* e) { return FM_BinaryData_ConstructorCopy(other, e); })) {}
    BinaryData(const BinaryData&) = delete;
    BinaryData& operator=(const BinaryData&) = delete;
    ~BinaryData() { Release(p_, FM_BinaryData_Delete); }

    int32_t GetCount() const {
        return Call([&](fmx_ErrorRecord* e) { return FM_BinaryData_GetCount(p_, e); });
    }
    int32_t GetIndex(const QuadChar& type) const {
        return Call([&](fmx_ErrorRecord* e) { return FM_BinaryData_GetIndex(p_, type.get(), e); });
    }
    void GetType(int32_t index, QuadChar& type) const {
        Call([&](fmx_ErrorRecord* e) { FM_BinaryData_GetType(p_, index, type.get(), e); });
    }
    uint32_t GetSize(int32_t index) const {
        return Call([&](fmx_ErrorRecord* e) { return FM_BinaryData_GetSize(p_, index, e); });
    }
    // Two failure channels: a failure reported in the record throws, while a non-zero fmx_errcode
    // returned with code 0 comes back to the caller, who must check it.
    fmx_errcode GetData(int32_t index, uint32_t offset, uint32_t amount, void* buffer) const {
        return Call(
            [&](fmx_ErrorRecord* e) { return FM_BinaryData_GetData(p_, index, offset, amount, buffer, e); });
    }
    fmx_errcode Add(const QuadChar& type, uint32_t size, const void* data) {
        return Call([&](fmx_ErrorRecord* e) { return FM_BinaryData_Add(p_, type.get(), size, data, e); });
    }
    bool AddFNAMData(const Text& fileName) {
        return Call([&](fmx_ErrorRecord* e) { return FM_BinaryData_AddFNAMData(p_, fileName.get(), e); });
    }
    bool AddSIZEData(int16_t width, int16_t height) {
        return Call([&](fmx_ErrorRecord* e) { return FM_BinaryData_AddSIZEData(p_, width, height, e); });
    }
    fmx_BinaryData* get() const { return p_; }

private:
    fmx_BinaryData* p_;
};

// The result value of a call; the host owns it.
class Data {
public:
    // Borrows the host's result object; with no destructor, nothing here deletes it.
    explicit Data(fmx_Data* p) : p_(p) {}
    // Text and locale are passed by handle, so both must outlive this call. nativeType defaults to
    // text, and a number or container type can be requested instead.
    bool SetAsText(const Text& text, const Locale& locale, int32_t nativeType = kFmxDataText) {
        return Call(
            [&](fmx_ErrorRecord* e) { return FM_Data_SetAsText(p_, text.get(), locale.get(), nativeType, e); });
    }
    bool SetAsNumber(const FixPt& number, int32_t nativeType = kFmxDataNumber) {
        return Call([&](fmx_ErrorRecord* e) { return FM_Data_SetAsNumber(p_, number.get(), nativeType, e); });
    }
    fmx_errcode SetBinaryData(const BinaryData& data, bool forceBinaryType) {
        return Call(
            [&](fmx_ErrorRecord* e) { return FM_Data_SetBinaryData(p_, data.get(), forceBinaryType, e); });
    }
    fmx_Data* get() const { return p_; }

private:
    fmx_Data* p_;
};

// The argument vector of a call; the host owns it.
class DataVect {
public:
    explicit DataVect(const fmx_DataVect* p) : p_(p) {}
    uint32_t Size() const {
        return Call([&](fmx_ErrorRecord* e) { return FM_DataVect_Size(p_, e); });
    }
    // The returned text belongs to the host. An index past the end fails with code 2 and so raises
    // HostError rather than returning null.
    const fmx_Text* AtAsText(uint32_t index) const {
        return Call([&](fmx_ErrorRecord* e) { return FM_DataVect_AtAsText(p_, index, e); });
    }
    // Wraps the host-owned number so it is read through AsLong or AsFloat. It is valid only while
    // the argument vector lives.
    FixPtRef AtAsNumber(uint32_t index) const {
        return FixPtRef(Call([&](fmx_ErrorRecord* e) { return FM_DataVect_AtAsNumber(p_, index, e); }));
    }
    bool AtAsBoolean(uint32_t index) const {
        return Call([&](fmx_ErrorRecord* e) { return FM_DataVect_AtAsBoolean(p_, index, e); });
    }
    const fmx_BinaryData* AtAsBinaryData(uint32_t index) const {
        return Call([&](fmx_ErrorRecord* e) { return FM_DataVect_AtAsBinaryData(p_, index, e); });
    }
    const fmx_DataVect* get() const { return p_; }

private:
    const fmx_DataVect* p_;
};

// Registration of external functions with the host's calculation engine.
struct ExprEnv {
    // Only static members and no handle, so nothing is owned or deleted. Every handle argument is
    // borrowed for the duration of the call.
    static fmx_errcode RegisterExternalFunction(const QuadChar& creator, int16_t id, const Text& name,
                                                const Text& prototype, int16_t minArgs, int16_t maxArgs,
                                                uint32_t displayFlags, fmx_ExternalFunction callback) {
        return Call([&](fmx_ErrorRecord* e) {
            return FM_ExprEnv_RegisterExternalFunction(creator.get(), id, name.get(), prototype.get(), minArgs,
                                                       maxArgs, displayFlags, callback, e);
        });
    }
    // Identical to RegisterExternalFunction apart from also passing a description text to the
    // host.
    static fmx_errcode RegisterExternalFunctionEx(const QuadChar& creator, int16_t id, const Text& name,
                                                  const Text& prototype, const Text& description,
                                                  int16_t minArgs, int16_t maxArgs, uint32_t displayFlags,
                                                  fmx_ExternalFunction callback) {
        return Call([&](fmx_ErrorRecord* e) {
            return FM_ExprEnv_RegisterExternalFunctionEx(creator.get(), id, name.get(), prototype.get(),
                                                         description.get(), minArgs, maxArgs, displayFlags,
                                                         callback, e);
        });
    }
    // Identifies the function by creator and id alone, the same pair given at registration.
    static fmx_errcode UnRegisterExternalFunction(const QuadChar& creator, int16_t id) {
        return Call(
            [&](fmx_ErrorRecord* e) { return FM_ExprEnv_UnRegisterExternalFunction(creator.get(), id, e); });
    }
};

}  // namespace fmx
