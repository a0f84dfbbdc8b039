// A small plug-in module for the host simulator's own tests: it answers Init, GetString and
// Shutdown like a real module and registers a handful of functions through the FM_* calls, so the
// simulator can be tested without the spreadsheet module.
#include <fmx/sdk.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Register and Unregister both build the QuadChar from these four characters, so functions are
// removed under the same creator they were added with.
constexpr char kCreator[] = "HTst";
// Flag words are passed to registration unchanged; only TM_k_ANSWER uses kHidden.
constexpr uint32_t kVisible = 0xFF00;
constexpr uint32_t kHidden = 0x0000;

// FMExternCallProc sets this on every call before dispatching. Register, GetString and StringFor
// read it, so they may run only inside that call.
fmx_CallBlock* gBlock = nullptr;
uint64_t gApplicationType = 0;
// Holds the ids whose registration returned 0. Unregister removes only these and then clears the
// list, so a second Shutdown unregisters nothing.
std::vector<int16_t> gRegistered;
// Fail writes this error and its message, and LastError and LastErrorMessage read them back. Add
// resets the code to 0; the other functions leave both untouched.
int16_t gLastError = 0;
std::u16string gLastMessage;

fmx::QuadChar Creator() {
    return fmx::QuadChar(kCreator[0], kCreator[1], kCreator[2], kCreator[3]);
}

void SetNumber(fmx_Data* result, double value) {
    fmx::FixPt number;
    number.AssignDouble(value);
    fmx::Data(result).SetAsNumber(number);
}

void SetText(fmx_Data* result, const std::u16string& value) {
    fmx::Text text;
    text.AssignUnicode(value.c_str());
    fmx::Locale locale;
    fmx::Data(result).SetAsText(text, locale);
}

// The buffer is sized from GetSize and filled in one read. An empty text skips GetUnicode and
// returns an empty string.
std::u16string ReadText(const fmx::DataVect& args, uint32_t index) {
    fmx::Text text;
    text.SetText(args.AtAsText(index));
    std::u16string units(text.GetSize(), u'\0');
    if (!units.empty()) text.GetUnicode(units.data(), 0, static_cast<uint32_t>(units.size()));
    return units;
}

fmx_errcode Add(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    fmx::DataVect values(args);
    SetNumber(result, values.AtAsNumber(0).AsFloat() + values.AtAsNumber(1).AsFloat());
    gLastError = 0;
    return 0;
}

fmx_errcode Upper(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    std::u16string text = ReadText(fmx::DataVect(args), 0);
    for (char16_t& unit : text) {
        // Only ASCII letters change, so "abé1" becomes "ABé1".
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
    }
    SetText(result, text);
    return 0;
}

fmx_errcode Passthrough(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    // The container argument is copied into a BinaryData and stored as the result, with the flag
    // passed as given.
    fmx::BinaryData copy(fmx::DataVect(args).AtAsBinaryData(0));
    fmx::Data(result).SetBinaryData(copy, true);
    return 0;
}

// Records an error (code 10 unless given) and returns -1 without touching the result.
fmx_errcode Fail(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data*) {
    fmx::DataVect values(args);
    // TM_Fail(7) records 7, and TM_Fail() records 10. The message that follows holds a carriage
    // return and two non-ASCII units.
    gLastError = values.Size() > 0 ? static_cast<int16_t>(values.AtAsNumber(0).AsLong()) : 10;
    gLastMessage = u"test failure\rr\u00e9sum\u00e9";
    return -1;
}

fmx_errcode Throw(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data*) {
    // The exception leaves the callback itself; the catch in FMExternCallProc wraps only its own
    // dispatch.
    throw std::runtime_error("a test callback that throws");
}

fmx_errcode CountArgs(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    // Reports how many arguments arrived, so TM_Count(1;2;3) gives 3.
    SetNumber(result, fmx::DataVect(args).Size());
    return 0;
}

fmx_errcode Answer(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    SetNumber(result, 42);
    return 0;
}

fmx_errcode LastError(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    SetNumber(result, gLastError);
    return 0;
}

fmx_errcode LastErrorMessage(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    SetText(result, gLastMessage);
    return 0;
}

// Holds one row per function to register. Name and prototype become fmx::Text, and minArgs,
// maxArgs and flags go to registration as they stand; TM_Count gives -1 as its maximum.
struct Function {
    int16_t id;
    const char16_t* prototype;
    const char16_t* name;
    int16_t minArgs;
    int16_t maxArgs;
    uint32_t flags;
    fmx_ExternalFunction callback;
};

// Register walks these rows in order. Ids 30 and 40 use the QT_ prefix, and id 500 is the only
// hidden one.
const Function kFunctions[] = {
    {30, u"QT_GetLastErrorMessage", u"QT_GetLastErrorMessage", 0, 0, kVisible, LastErrorMessage},
    {40, u"QT_GetLastError", u"QT_GetLastError", 0, 0, kVisible, LastError},
    {100, u"TM_Add ( a ; b )", u"TM_Add", 2, 2, kVisible, Add},
    {101, u"TM_Upper ( text )", u"TM_Upper", 1, 1, kVisible, Upper},
    {102, u"TM_Passthrough ( container )", u"TM_Passthrough", 1, 1, kVisible, Passthrough},
    {103, u"TM_Fail { ( code ) }", u"TM_Fail", 0, 1, kVisible, Fail},
    {104, u"TM_Throw", u"TM_Throw", 0, 0, kVisible, Throw},
    {105, u"TM_Count ( value ; ... )", u"TM_Count", 1, -1, kVisible, CountArgs},
    {500, u"TM_k_ANSWER", u"TM_k_ANSWER", 0, 0, kHidden, Answer},
};

void Register() {
    const fmx::QuadChar creator = Creator();
    for (const Function& function : kFunctions) {
        fmx::Text name, prototype;
        name.AssignUnicode(function.name);
        prototype.AssignUnicode(function.prototype);
        fmx_errcode code;
        // Call blocks with extensionVersion below 56 use the older call. From 56 on, the Ex call
        // is used, and it receives the prototype in both of its text slots.
        if (gBlock->extensionVersion < 56) {
            code = fmx::ExprEnv::RegisterExternalFunction(creator, function.id, name, prototype,
                                                          function.minArgs, function.maxArgs, function.flags,
                                                          function.callback);
        } else {
            code = fmx::ExprEnv::RegisterExternalFunctionEx(creator, function.id, name, prototype, prototype,
                                                            function.minArgs, function.maxArgs,
                                                            function.flags, function.callback);
        }
        // A failed registration is skipped without stopping the loop, and only successes are kept
        // for Unregister.
        if (code == 0) gRegistered.push_back(function.id);
    }
}

void Unregister() {
    const fmx::QuadChar creator = Creator();
    for (int16_t id : gRegistered) fmx::ExprEnv::UnRegisterExternalFunction(creator, id);
    gRegistered.clear();
}

// The module's texts; 200 describes the call block of the GetString call itself.
std::u16string StringFor(uint64_t id) {
    switch (id) {
        case 128:
            return u"TestModule";
        case 129:
            return u"Line one\r\nLine two \u00e9";
        // With extensionVersion 57, application type 1 and parameter2 2, this gives "ext 57 app 1
        // lang 2". The ASCII text is widened byte by byte into UTF-16.
        case 200: {
            std::string text = "ext " + std::to_string(gBlock->extensionVersion) + " app " +
                               std::to_string(gApplicationType) + " lang " +
                               std::to_string(gBlock->parameter2);
            return std::u16string(text.begin(), text.end());
        }
        default:
            return u"";
    }
}

// Copies like a string-table load: at most size - 1 units and a NUL; nothing for an unknown id.
void GetString() {
    // parameter1 carries the string id, parameter3 the buffer capacity in UTF-16 units, and result
    // the buffer address.
    const std::u16string text = StringFor(gBlock->parameter1);
    const uint64_t size = gBlock->parameter3;
    auto* buffer = reinterpret_cast<char16_t*>(gBlock->result);
    // A zero size or a null buffer also leaves the buffer untouched.
    if (text.empty() || size == 0 || buffer == nullptr) return;
    // "TestModule" (10 units) with size 5 copies "Test" plus the NUL, while size 1 writes only the
    // NUL.
    const size_t count = std::min<uint64_t>(text.size(), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = u'\0';
}

uint64_t InitAnswer() {
    // The environment variable overrides the Init answer, which is 59 by default. strtoull reads
    // it in base 10, and text that is not a number gives 0.
    const char* forced = std::getenv("HQ_TEST_MODULE_INIT_ANSWER");
    return forced != nullptr ? std::strtoull(forced, nullptr, 10) : 59;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void FMExternCallProc(fmx_CallBlock* block) {
    // The block is stored before the switch so that the helpers read this call's block.
    gBlock = block;
    try {
        switch (block->callSelector) {
            case kFmxSelectorInit:
                // This is kept for the id 200 text of later GetString calls.
                gApplicationType = block->parameter1;
                Register();
                // Set after Register, so a throw during registration leaves result unassigned.
                block->result = InitAnswer();
                break;
            case kFmxSelectorShutdown:
                Unregister();
                break;
            case kFmxSelectorGetString:
                GetString();
                break;
            default:
                break;
        }
    } catch (...) {
        // Nothing may reach the host; the tests see the effect in the registration table.
    }
}
