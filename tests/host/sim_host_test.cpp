// The host simulator against the small test module: loading, Init, GetString, Shutdown and calls.
#include "sim/host.h"

#include <fmx/sdk.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The path of the module that every test in this file loads.
const char* const kTestModule = HQ_TEST_MODULE_PATH;

// The fixture runs Init in SetUp, so the module's registrations exist before each test body runs.
class HostTest : public testing::Test {
  protected:
    void SetUp() override { host_.Init(); }
    sim::Host host_{kTestModule};
};

// Loading happens in the Host constructor. This returns the HostError message, or an empty string
// when loading succeeds; in that case the Host is destroyed at once.
std::string LoadErrorFor(const std::string& path) {
    try {
        sim::Host host(path);
    } catch (const sim::HostError& error) {
        return error.what();
    }
    return "";
}

// The loader's own reason, here a missing file, is kept in the message after the module path.
TEST(HostLoading, MissingFileGivesTheLoaderMessage) {
    const std::string message = LoadErrorFor("/nonexistent/module.fmx64");
    EXPECT_NE(message.find("cannot load module /nonexistent/module.fmx64"), std::string::npos) << message;
    EXPECT_NE(message.find("No such file"), std::string::npos) << message;
}

// A file named like a module that holds no shared object is refused at load time.
TEST(HostLoading, FileThatIsNoLibraryIsRefused) {
    const auto path = std::filesystem::temp_directory_path() / "sim_host_test_not_a_module.fmx64";
    std::ofstream(path) << "not a shared object";
    const std::string message = LoadErrorFor(path.string());
    std::filesystem::remove(path);
    EXPECT_NE(message.find("cannot load module"), std::string::npos) << message;
}

// libm loads, but it lacks the entry point, so the message names FMExternCallProc instead of a
// load failure.
TEST(HostLoading, LibraryWithoutEntryPointIsRefused) {
    const std::string message = LoadErrorFor("libm.so.6");
    EXPECT_NE(message.find("has no FMExternCallProc"), std::string::npos) << message;
}

// The environment variable makes the test module answer Init with 58, and any answer other than 59
// is refused. The variable is cleared after the try block, also on the caught path, so later tests
// see the normal answer.
TEST(HostLoading, InitAnswerOtherThan59IsAnError) {
    setenv("HQ_TEST_MODULE_INIT_ANSWER", "58", 1);
    sim::Host host(kTestModule);
    try {
        host.Init();
        ADD_FAILURE() << "Init answering 58 was accepted";
    } catch (const sim::HostError& error) {
        EXPECT_NE(std::string(error.what()).find("answered Init with 58"), std::string::npos) << error.what();
    }
    unsetenv("HQ_TEST_MODULE_INIT_ANSWER");
}

TEST(HostLoading, ExtensionVersionAndApplicationTypeReachTheModule) {
    // Judging by the string read below, 55 is the extension version and 3 the application type
    // passed to the module.
    sim::Host host(kTestModule, sim::HostOptions{55, 3});
    host.Init();
    EXPECT_EQ(host.Block().extensionVersion, 55);
    // Below 56 the module registers without description; the host records which call it used.
    const fmwrapper::Registration* add = host.Find("TM_Add");
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->hasDescription);
    // String id 200 reports back what the module received. Only ext and app come from the options
    // here; lang is left as the host passes it.
    EXPECT_EQ(host.GetString(200, 64), u"ext 55 app 3 lang 3081");

    // A version change after Init is seen by the next GetString without running Init again.
    host.SetExtensionVersion(57);
    EXPECT_EQ(host.GetString(200, 64), u"ext 57 app 3 lang 3081");
}

TEST_F(HostTest, InitRegistersTheModulesFunctions) {
    // Init's answer stays in the result field of the parameter block.
    EXPECT_EQ(host_.Block().result, sim::kInitAnswer);
    const fmwrapper::Registration* add = host_.Find("TM_Add");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->id, 100);
    // The prototype comes back exactly as the module registered it, spaces included.
    EXPECT_EQ(add->prototype, u"TM_Add ( a ; b )");
    EXPECT_TRUE(add->hasDescription);
    EXPECT_EQ(add->displayFlags, 0xFF00u);
    // Lookup by id returns the same Registration object as lookup by name.
    EXPECT_EQ(host_.Find(int16_t{100}), add);
    EXPECT_EQ(host_.Find("TM_k_ANSWER")->displayFlags, 0u);
    // Name lookup is case-sensitive, and an unknown id finds nothing.
    EXPECT_EQ(host_.Find("tm_add"), nullptr);
    EXPECT_EQ(host_.Find(int16_t{999}), nullptr);
}

// Shutdown empties the global registration table. A second Host in an inner block then shows that
// its destructor does the same.
TEST_F(HostTest, ShutdownUnregistersAndDestructorSendsIt) {
    host_.Shutdown();
    EXPECT_TRUE(fmwrapper::Registrations().empty());

    std::vector<int16_t> registered;
    {
        sim::Host other(kTestModule);
        other.Init();
        // Ids are collected in the table's iteration order, and the comparison below expects
        // unregistration in that same order.
        for (const auto& [id, registration] : fmwrapper::Registrations()) registered.push_back(id);
        ASSERT_FALSE(registered.empty());
    }
    // Leaving the scope shut the module down before unloading it: every id was unregistered once.
    EXPECT_TRUE(fmwrapper::Registrations().empty());
    // Compared as vectors, so each id appears exactly once and in that order.
    EXPECT_EQ(fmwrapper::Unregistrations(), registered);
}

TEST_F(HostTest, GetStringReadsUpToTheNulWithinTheBuffer) {
    EXPECT_EQ(host_.GetString(128, 1024), u"TestModule");
    EXPECT_EQ(host_.GetString(129, 1024), u"Line one\r\nLine two \u00e9");
    // The module cuts to size - 1 units; the host reads only what stands before the NUL.
    EXPECT_EQ(host_.GetString(128, 5), u"Test");
    // A buffer of 1 unit holds only the NUL, and a buffer of 0 gets nothing written.
    EXPECT_EQ(host_.GetString(128, 1), u"");
    EXPECT_EQ(host_.GetString(128, 0), u"");
    // An id without entry: the module writes nothing, the host's buffer stays empty.
    EXPECT_EQ(host_.GetString(77, 1024), u"");
}

// GetString needs only the loaded module, not Init.
TEST(HostStrings, GetStringWorksBeforeInit) {
    sim::Host host(kTestModule);
    EXPECT_EQ(host.GetString(128, 64), u"TestModule");
}

TEST_F(HostTest, OtherSelectorsLeaveTheResultAsTheHostSetIt) {
    // The last argument is the result the host sets beforehand. For selectors 1 and 9 it comes
    // back unchanged.
    EXPECT_EQ(host_.Send(1, 0, 0, 0, 0xABCDu), 0xABCDu);
    EXPECT_EQ(host_.Send(9, 0, 0, 0, 17u), 17u);
}

TEST_F(HostTest, CallPassesArgumentsAndGivesResultAndCode) {
    sim::CallOutcome sum = host_.Call("TM_Add", {fmwrapper::NumberValue(2), fmwrapper::NumberValue(0.5)});
    EXPECT_EQ(sum.code, 0);
    ASSERT_EQ(sum.result.kind, fmx_Data::Kind::Number);
    EXPECT_DOUBLE_EQ(sum.result.number.value, 2.5);

    // Id 101 reaches TM_Upper. The CR passes through unchanged, and é stays lower case, so only
    // ASCII letters are upper-cased.
    sim::CallOutcome upper = host_.Call(int16_t{101}, {fmwrapper::TextValue(u"ab\rc\u00e9")});
    ASSERT_EQ(upper.result.kind, fmx_Data::Kind::Text);
    EXPECT_EQ(upper.result.text.units, u"AB\rC\u00e9");

    sim::CallOutcome failed = host_.Call("TM_Fail", {});
    EXPECT_EQ(failed.code, -1);
    // A failed call leaves the result Empty, as it was before the call.
    EXPECT_EQ(failed.result.kind, fmx_Data::Kind::Empty);
}

TEST_F(HostTest, ArgumentCountOutsideTheRegistrationIsRefusedWithoutCalling) {
    struct Case {
        const char* function;
        size_t count;
        const char* message;
    };
    // The cases cover a fixed count (too few and too many), a range of 0 to 1, exactly one, and a
    // minimum with no upper bound.
    for (const Case& c : {Case{"TM_Add", 1, "TM_Add expects 2 arguments, got 1"},
                          Case{"TM_Add", 3, "TM_Add expects 2 arguments, got 3"},
                          Case{"TM_Fail", 2, "TM_Fail expects 0 to 1 arguments, got 2"},
                          Case{"TM_Upper", 0, "TM_Upper expects 1 argument, got 0"},
                          Case{"TM_Count", 0, "TM_Count expects at least 1 argument, got 0"}}) {
        std::vector<fmx_Data> args(c.count, fmwrapper::NumberValue(1));
        // CallCount counts the FM_* calls made. An unchanged count means the module's callback
        // never ran.
        const uint64_t callsBefore = fmwrapper::CallCount();
        try {
            host_.Call(c.function, args);
            ADD_FAILURE() << c.function << " accepted " << c.count << " arguments";
        } catch (const sim::HostError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // The callback never ran: it would have made FM_* calls.
        EXPECT_EQ(fmwrapper::CallCount(), callsBefore) << c.function;
    }
}

TEST_F(HostTest, NegativeMaximumMeansNoUpperBound) {
    // TM_Count registers a negative maximum, so 40 arguments are accepted and counted.
    sim::CallOutcome outcome = host_.Call("TM_Count", std::vector<fmx_Data>(40, fmwrapper::NumberValue(0)));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_DOUBLE_EQ(outcome.result.number.value, 40);
}

// An unknown name or id throws without calling the module. An exception escaping a callback is
// caught by the host and turned into a HostError that names the function.
TEST_F(HostTest, UnknownFunctionAndEscapingExceptionAreHostErrors) {
    EXPECT_THROW(host_.Call("TM_Missing", {}), sim::HostError);
    EXPECT_THROW(host_.Call(int16_t{4242}, {}), sim::HostError);
    try {
        host_.Call("TM_Throw", {});
        ADD_FAILURE() << "the escaping exception was not reported";
    } catch (const sim::HostError& error) {
        EXPECT_NE(std::string(error.what()).find("TM_Throw let an exception reach the host"),
                  std::string::npos);
    }
}

// This has the callback signature of a registered function. It ignores the id, the environment and
// the arguments, and always answers 7 with code 0.
fmx_errcode AnswerSeven(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    *result = fmwrapper::NumberValue(7);
    return 0;
}

TEST_F(HostTest, NamesAreFoundInTheTableAsItIsNow) {
    ASSERT_NE(host_.Find("TM_Add"), nullptr);  // the name index is built
    // The same id registered again under another name: the old name is gone, the new one found.
    fmx::Text name, prototype;
    name.Assign("TM_Seven", kFmxEncodingUtf8);
    prototype.Assign("TM_Seven", kFmxEncodingUtf8);
    // Registers id 100 again through the SDK call itself, outside the host. The host's name lookup
    // must follow the table as it is now, not an index built before.
    ASSERT_EQ(fmx::ExprEnv::RegisterExternalFunction(fmx::QuadChar('H', 'T', 's', 't'), 100, name, prototype,
                                                     0, 0, 0xFF00, AnswerSeven),
              0);
    EXPECT_EQ(host_.Find("TM_Add"), nullptr);
    const fmwrapper::Registration* seven = host_.Find("TM_Seven");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->id, 100);
    // The call now runs AnswerSeven.
    EXPECT_EQ(host_.Call("TM_Seven", {}).result.number.value, 7);

    // An emptied table finds nothing; a module started again is found again.
    fmwrapper::ClearRegistrations();
    EXPECT_EQ(host_.Find("TM_Upper"), nullptr);
    EXPECT_THROW(host_.Call("TM_Upper", {fmwrapper::TextValue(u"a")}), sim::HostError);
    // Init again re-registers the module's functions, with TM_Upper back under id 101.
    host_.Init();
    const fmwrapper::Registration* upper = host_.Find("TM_Upper");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->id, 101);
    EXPECT_EQ(host_.Call("TM_Upper", {fmwrapper::TextValue(u"a")}).result.text.units, u"A");
}

TEST_F(HostTest, TheStandInMakesNoHostCallsOfItsOwn) {
    // A call through the stand-in makes exactly the FM_* calls of the callback itself.
    const fmwrapper::Registration* add = host_.Find("TM_Add");
    ASSERT_NE(add, nullptr);
    fmx_DataVect args;
    args.values = {fmwrapper::NumberValue(1), fmwrapper::NumberValue(2)};
    fmx_ExprEnv environment;
    fmx_Data result;
    uint64_t before = fmwrapper::CallCount();
    ASSERT_EQ(add->callback(add->id, &environment, &args, &result), 0);
    const uint64_t callbackCalls = fmwrapper::CallCount() - before;
    // This is non-zero, so the comparison below is not trivially satisfied by zero calls.
    EXPECT_GT(callbackCalls, 0u);

    before = fmwrapper::CallCount();
    EXPECT_EQ(host_.Call("TM_Add", args.values).code, 0);
    // host_.Call adds no FM_* calls of its own around the callback.
    EXPECT_EQ(fmwrapper::CallCount() - before, callbackCalls);
}

TEST_F(HostTest, ContainerArgumentsRoundTripThroughTheModule) {
    fmx_BinaryData container;
    fmx_Stream stream;
    stream.type = {'J', 'P', 'E', 'G'};
    // The bytes include 0x00 and 0xFF, which must come back unchanged.
    stream.bytes = {0xFF, 0xD8, 0x00, 0xFF, 0xD9};
    container.streams.push_back(stream);
    sim::CallOutcome outcome = host_.Call("TM_Passthrough", {fmwrapper::ContainerValue(container)});
    ASSERT_EQ(outcome.result.kind, fmx_Data::Kind::Container);
    ASSERT_EQ(outcome.result.container.streams.size(), 1u);
    EXPECT_EQ(outcome.result.container.streams[0].bytes, stream.bytes);
}

}  // namespace
