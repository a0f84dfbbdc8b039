// Registration of external functions with the host: the table, replacement, refusal, unregistration.
#include <fmwrapper/host.h>
#include <fmx/sdk.h>
#include <gtest/gtest.h>

namespace {

// First and Second answer different codes so a stored callback can be told apart; the tests here
// compare their addresses and never call them.
fmx_errcode First(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data*) {
    return 1;
}
fmx_errcode Second(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data*) {
    return 2;
}

// SetUp empties the table, and TearDown lifts refusal, empties the table and clears any armed
// fault, because all three live in the host across tests and a left-over one would change what the
// next test sees.
class FmwrapperRegistrations : public ::testing::Test {
  protected:
    void SetUp() override { fmwrapper::ClearRegistrations(); }
    void TearDown() override {
        fmwrapper::SetRefuseRegistrations(false);
        fmwrapper::ClearRegistrations();
        fmwrapper::ClearFaults();
    }

    // The prototype is the name followed by " ( a )", registered for exactly one argument with
    // display flags 0xFF00; the host's code is returned unchanged, so tests can compare it with
    // zero or with the refusal code.
    fmx_errcode Register(int16_t id, const char* name, fmx_ExternalFunction callback) {
        fmx::Text nameText;
        nameText.Assign(name, kFmxEncodingUtf8);
        fmx::Text prototype;
        prototype.Assign((std::string(name) + " ( a )").c_str(), kFmxEncodingUtf8);
        return fmx::ExprEnv::RegisterExternalFunction(creator_, id, nameText, prototype, 1, 1, 0xFF00,
                                                      callback);
    }

    // Passed to every registration; the first test checks it is stored as these four characters in
    // order.
    const fmx::QuadChar creator_{'H', 'v', 'q', 't'};
};

TEST_F(FmwrapperRegistrations, RegistrationsAreStoredAndReplacedById) {
    EXPECT_EQ(Register(10, "QT_One", First), 0);
    EXPECT_EQ(Register(11, "QT_Two", First), 0);
    // Same id 10 with a new name and callback: the table is keyed by id, so this replaces the
    // first entry and the count stays two.
    EXPECT_EQ(Register(10, "QT_OneAgain", Second), 0);
    const auto table = fmwrapper::RegistrationsSnapshot();
    ASSERT_EQ(table.size(), 2u);
    const fmwrapper::Registration& one = table.at(10);
    EXPECT_EQ(one.name, u"QT_OneAgain");
    EXPECT_EQ(one.prototype, u"QT_OneAgain ( a )");
    EXPECT_EQ(one.callback, &Second);
    EXPECT_EQ(one.displayFlags, 0xFF00u);
    EXPECT_EQ(one.minArgs, 1);
    // The plain form carries no description, unlike the extended form in the next test.
    EXPECT_FALSE(one.hasDescription);
    EXPECT_EQ(one.creator, (std::array<char, 4>{{'H', 'v', 'q', 't'}}));
    EXPECT_EQ(fmwrapper::Registrations().size(), 2u);
}

// The extended form stores the description text and sets hasDescription; display flags of zero are
// kept as zero.
TEST_F(FmwrapperRegistrations, TheExtendedFormKeepsTheDescription) {
    fmx::Text name, prototype, description;
    name.Assign("QT_k_COLOR_RED", kFmxEncodingUtf8);
    prototype.Assign("QT_k_COLOR_RED", kFmxEncodingUtf8);
    description.Assign("a colour", kFmxEncodingUtf8);
    EXPECT_EQ(fmx::ExprEnv::RegisterExternalFunctionEx(creator_, 5001, name, prototype, description, 0, 0, 0,
                                                       First),
              0);
    const auto registration = fmwrapper::FindRegistration(5001);
    ASSERT_TRUE(registration.has_value());
    EXPECT_TRUE(registration->hasDescription);
    EXPECT_EQ(registration->description, u"a colour");
    EXPECT_EQ(registration->displayFlags, 0u);
}

// While refusing, registration answers kRegistrationRefused and leaves the table empty; once
// refusal is lifted the identical call succeeds.
TEST_F(FmwrapperRegistrations, ARefusingHostAnswersANonZeroCodeAndStoresNothing) {
    fmwrapper::SetRefuseRegistrations(true);
    EXPECT_EQ(Register(10, "QT_One", First), fmwrapper::kRegistrationRefused);
    EXPECT_TRUE(fmwrapper::RegistrationsSnapshot().empty());
    fmwrapper::SetRefuseRegistrations(false);
    EXPECT_EQ(Register(10, "QT_One", First), 0);
    EXPECT_TRUE(fmwrapper::FindRegistration(10).has_value());
}

// Id 12 was never registered, so it answers kNotRegistered yet still enters the log, which keeps
// calls in order as 11, 12; ClearRegistrations empties that log as well as the table.
TEST_F(FmwrapperRegistrations, UnregisterRemovesTheIdAndLogsEveryCall) {
    Register(10, "QT_One", First);
    Register(11, "QT_Two", First);
    EXPECT_EQ(fmx::ExprEnv::UnRegisterExternalFunction(creator_, 11), 0);
    EXPECT_EQ(fmx::ExprEnv::UnRegisterExternalFunction(creator_, 12), fmwrapper::kNotRegistered);
    EXPECT_FALSE(fmwrapper::FindRegistration(11).has_value());
    EXPECT_TRUE(fmwrapper::FindRegistration(10).has_value());
    EXPECT_EQ(fmwrapper::UnregistrationsSnapshot(), (std::vector<int16_t>{11, 12}));
    fmwrapper::ClearRegistrations();
    EXPECT_TRUE(fmwrapper::Unregistrations().empty());
}

// Each call lacks one piece (callback, creator, description) and is refused with kFmxErrorOther;
// err is reset to {1, 0} between calls so each check sees only its own call's code.
TEST_F(FmwrapperRegistrations, MissingPiecesAreRefusedWithCodeTwo) {
    fmx::Text name;
    name.Assign("QT_One", kFmxEncodingUtf8);
    fmx_ErrorRecord err{1, 0};
    EXPECT_EQ(FM_ExprEnv_RegisterExternalFunction(creator_.get(), 10, name.get(), name.get(), 0, 0, 0,
                                                  nullptr, &err),
              kFmxErrorOther);
    EXPECT_EQ(err.code, kFmxErrorOther);
    err = {1, 0};
    FM_ExprEnv_RegisterExternalFunction(nullptr, 10, name.get(), name.get(), 0, 0, 0, First, &err);
    EXPECT_EQ(err.code, kFmxErrorOther);
    err = {1, 0};
    FM_ExprEnv_RegisterExternalFunctionEx(creator_.get(), 10, name.get(), name.get(), nullptr, 0, 0, 0, First,
                                          &err);
    EXPECT_EQ(err.code, kFmxErrorOther);
    EXPECT_TRUE(fmwrapper::RegistrationsSnapshot().empty());
}

// The name is assigned before arming, so the registration itself is the first counted call; its
// out-of-memory code reaches the caller as std::bad_alloc and the id is not stored.
TEST_F(FmwrapperRegistrations, AnInjectedFaultStoresNothing) {
    fmx::Text name;
    name.Assign("QT_One", kFmxEncodingUtf8);
    fmwrapper::FailNthCall(1, kFmxErrorOutOfMemory);
    EXPECT_THROW(fmx::ExprEnv::RegisterExternalFunction(creator_, 10, name, name, 0, 0, 0, First),
                 std::bad_alloc);
    EXPECT_FALSE(fmwrapper::FindRegistration(10).has_value());
}

}  // namespace
