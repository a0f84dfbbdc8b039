// The entry point: Init registers a table with the host, Shutdown unregisters what was accepted,
// other selectors are ignored, and no failure escapes to the host.
#include <shell/registration.h>
#include <shell/shell_functions.h>

#include <set>

#include "shell_test_support.h"

namespace hq::test {
namespace {

// Returns 0 without reading its arguments; tests compare a registration's callback against this
// function's address to confirm the table's pointer reached the host.
fmx_errcode Dummy(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data*) {
    return 0;
}
// Kept separate from Dummy so that the constant entry's registration can be told apart by its
// callback address (checked against &Constant).
fmx_errcode Constant(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data*) {
    return 0;
}

// Ascending ids with entries in the module's string table: shown functions and one constant.
const FunctionEntry kTable[] = {
    {10, QT_Version, 0, 0, false}, {40, QT_GetLastError, 0, 0, false},
    {1604, Dummy, 2, 3, false},  // "QT_Book_AddSheet ( book ; name { ; sheet } )"
    {1609, Dummy, 2, 0, false},  // maximum 0: registered with the minimum
    {5000, Constant, 0, 0, true},
};
// The table's ids in table order. Tests compare both the host's registry and the plug-in's list
// against this vector, so registration and unregistration must follow the table's order.
const std::vector<int16_t> kTableIds = {10, 40, 1604, 1609, 5000};

// Preset into the result before each call, so a test can tell when the entry point left the result
// untouched.
constexpr uint64_t kUntouched = 0xDEADBEEFull;

class PluginTest : public ShellTest {
  protected:
    // Builds a block, presets the sentinel result, runs the entry point against kTable and returns
    // the block so its result can be inspected. The default extension version 57 is above the
    // version-56 threshold, so descriptions are included.
    static fmx_CallBlock Send(uint8_t selector, int16_t extensionVersion = 57) {
        fmx_CallBlock block = MakeBlock(selector, extensionVersion);
        block.result = kUntouched;
        HandleExternCall(&block, kTable);
        return block;
    }

    // Ids in the order the host's registry yields them, compared element by element with
    // kTableIds.
    static std::vector<int16_t> HostRegisteredIds() {
        std::vector<int16_t> ids;
        for (const auto& [id, registration] : fmwrapper::Registrations()) ids.push_back(id);
        return ids;
    }

    // Empty when no plug-in object exists, which is how a failed or absent Init reads in the
    // comparisons below.
    static std::vector<int16_t> PluginRegisteredIds() {
        if (gPlugin == nullptr) return {};
        return std::vector<int16_t>(gPlugin->Registered().begin(), gPlugin->Registered().end());
    }
};

TEST_F(PluginTest, InitRegistersTheTableAndAnswers59) {
    fmx_CallBlock block = MakeBlock(kFmxSelectorInit);
    block.parameter1 = 0x104;  // the application type is read as a byte: 4, a server
    HandleExternCall(&block, kTable);

    EXPECT_EQ(block.result, 59u);
    ASSERT_NE(gPlugin, nullptr);
    EXPECT_TRUE(gPlugin->IsServerApp());
    EXPECT_EQ(PluginRegisteredIds(), kTableIds);
    EXPECT_EQ(HostRegisteredIds(), kTableIds);

    const auto& registrations = fmwrapper::Registrations();
    const fmwrapper::Registration& addSheet = registrations.at(1604);
    EXPECT_EQ(std::string(addSheet.creator.data(), 4), "Hvqt");
    EXPECT_EQ(addSheet.name, u"QT_Book_AddSheet");
    EXPECT_EQ(addSheet.prototype, u"QT_Book_AddSheet ( book ; name { ; sheet } )");
    EXPECT_TRUE(addSheet.hasDescription);
    // At extension version 57 the description is the prototype text itself.
    EXPECT_EQ(addSheet.description, addSheet.prototype);
    EXPECT_EQ(addSheet.minArgs, 2);
    EXPECT_EQ(addSheet.maxArgs, 3);
    EXPECT_EQ(addSheet.displayFlags, 0xFF00u);
    EXPECT_EQ(addSheet.callback, &Dummy);

    EXPECT_EQ(registrations.at(1609).minArgs, 2);
    EXPECT_EQ(registrations.at(1609).maxArgs, 2);

    EXPECT_EQ(registrations.at(10).name, u"QT_Version");
    EXPECT_EQ(registrations.at(10).prototype, u"QT_Version");

    const fmwrapper::Registration& constant = registrations.at(5000);
    EXPECT_EQ(constant.name, u"QT_k_COLOR_BLACK");
    // Unlike the 0xFF00 of the ordinary function above, the constant entry is registered with
    // display flags 0.
    EXPECT_EQ(constant.displayFlags, 0u);
    EXPECT_EQ(constant.callback, &Constant);
}

TEST_F(PluginTest, DescriptionOnlyFromExtensionVersion56) {
    // Versions 55 and 56 sit on either side of the threshold. Reset empties the registry between
    // rounds, so each round sees only its own Init.
    for (auto [version, withDescription] : {std::pair{int16_t{55}, false}, std::pair{int16_t{56}, true}}) {
        SCOPED_TRACE(version);
        Reset();
        EXPECT_EQ(Send(kFmxSelectorInit, version).result, 59u);
        ASSERT_EQ(HostRegisteredIds(), kTableIds);
        for (const auto& [id, registration] : fmwrapper::Registrations()) {
            SCOPED_TRACE(id);
            EXPECT_EQ(registration.hasDescription, withDescription);
            // Without a description, the registered description is the empty string, not the
            // prototype.
            EXPECT_EQ(registration.description, withDescription ? registration.prototype : u"");
        }
    }
}

TEST_F(PluginTest, ShutdownUnregistersAcceptedIdsInOrderOnce) {
    Send(kFmxSelectorInit);
    Send(kFmxSelectorShutdown);
    EXPECT_EQ(gPlugin, nullptr);
    // The host records unregistrations in call order, so this also checks that Shutdown walks the
    // ids in registration order.
    EXPECT_EQ(fmwrapper::Unregistrations(), kTableIds);

    Send(kFmxSelectorShutdown);  // a second Shutdown does nothing
    EXPECT_EQ(fmwrapper::Unregistrations(), kTableIds);
}

TEST_F(PluginTest, ShutdownWithoutInitDoesNothing) {
    const fmx_CallBlock block = Send(kFmxSelectorShutdown);
    // With no plug-in object, Shutdown does not write the result at all.
    EXPECT_EQ(block.result, kUntouched);
    EXPECT_TRUE(fmwrapper::Unregistrations().empty());
}

TEST_F(PluginTest, RefusedRegistrationsAreNotRecordedNorUnregistered) {
    // From here the host rejects every registration. Init still answers 59, but the plug-in keeps
    // no id, so Shutdown has nothing to unregister.
    fmwrapper::SetRefuseRegistrations(true);
    EXPECT_EQ(Send(kFmxSelectorInit).result, 59u);
    ASSERT_NE(gPlugin, nullptr);
    EXPECT_TRUE(gPlugin->Registered().empty());
    EXPECT_TRUE(fmwrapper::Registrations().empty());

    Send(kFmxSelectorShutdown);
    EXPECT_TRUE(fmwrapper::Unregistrations().empty());
}

TEST_F(PluginTest, OtherSelectorsChangeNothing) {
    Send(kFmxSelectorInit);
    // After each of these selectors, the result stays the sentinel, the object survives and
    // nothing is unregistered. The registry is checked once, after the loop.
    for (uint8_t selector : {uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{5}, uint8_t{8}, uint8_t{255}}) {
        SCOPED_TRACE(static_cast<int>(selector));
        const fmx_CallBlock block = Send(selector);
        EXPECT_EQ(block.result, kUntouched);
        EXPECT_NE(gPlugin, nullptr);
        EXPECT_TRUE(fmwrapper::Unregistrations().empty());
    }
    EXPECT_EQ(HostRegisteredIds(), kTableIds);
}

// Selector 3 changes nothing else, but the block's address is still stored in gHostCallBlock.
TEST_F(PluginTest, EntryPointRemembersTheLatestCallBlock) {
    fmx_CallBlock block = MakeBlock(3);
    HandleExternCall(&block, kTable);
    EXPECT_EQ(gHostCallBlock, &block);
    HandleExternCall(nullptr, kTable);  // no block: nothing to do, nothing to crash on
    EXPECT_EQ(gHostCallBlock, &block);
}

// A second Init unregisters the first object's ids before registering again. Shutdown then adds
// the second object's ids, so the record holds the table twice.
TEST_F(PluginTest, SecondInitReplacesThePluginWithoutLeavingOrphanRegistrations) {
    Send(kFmxSelectorInit);
    Send(kFmxSelectorInit);
    EXPECT_EQ(fmwrapper::Unregistrations(), kTableIds);  // the first object's ids
    EXPECT_EQ(PluginRegisteredIds(), kTableIds);
    Send(kFmxSelectorShutdown);
    std::vector<int16_t> twice = kTableIds;
    twice.insert(twice.end(), kTableIds.begin(), kTableIds.end());
    EXPECT_EQ(fmwrapper::Unregistrations(), twice);
}

// A host failure at any point of Init must not reach the host: Init still answers 59, and the
// plug-in's list holds exactly the ids the host accepted, so Shutdown unregisters exactly those.
TEST_F(PluginTest, HostFailureAtAnyCallOfInitIsContained) {
    // One clean Init is counted first, giving the number of host-call positions the sweep below
    // will fail one at a time.
    const uint64_t before = fmwrapper::CallCount();
    Send(kFmxSelectorInit);
    const auto initCalls = static_cast<int32_t>(fmwrapper::CallCount() - before);
    ASSERT_GT(initCalls, 10);

    for (int32_t code : {1, 2}) {
        for (int32_t n = 1; n <= initCalls; ++n) {
            SCOPED_TRACE(testing::Message() << "call " << n << " fails with " << code);
            Reset();
            // Arms a single failure at call n. ClearFaults right after Init lets Shutdown's host
            // calls run normally.
            fmwrapper::FailNthCall(n, code);
            EXPECT_EQ(Send(kFmxSelectorInit).result, 59u);
            fmwrapper::ClearFaults();

            // The plug-in's own list must equal the host's registry, whichever call failed.
            const std::vector<int16_t> accepted = PluginRegisteredIds();
            EXPECT_EQ(HostRegisteredIds(), accepted);
            // One failed call costs at most one registration; Init goes on with the next entry.
            // Only a failure before the plug-in object exists leaves nothing registered.
            if (gPlugin != nullptr) {
                // With five entries, at least four must be registered whenever the object exists.
                EXPECT_GE(accepted.size() + 1, kTableIds.size());
            }
            Send(kFmxSelectorShutdown);
            EXPECT_EQ(fmwrapper::Unregistrations(), accepted);
        }
    }
}

TEST_F(PluginTest, FailedUnregistrationDoesNotStopTheOthers) {
    Send(kFmxSelectorInit);
    // Fails Shutdown's first host call, the unregistration of id 10. The remaining four ids are
    // still unregistered, in order, and the object is gone.
    fmwrapper::FailNthCall(1, 2);
    Send(kFmxSelectorShutdown);
    EXPECT_EQ(gPlugin, nullptr);
    EXPECT_EQ(fmwrapper::Unregistrations().size(), kTableIds.size() - 1);
    EXPECT_EQ(std::vector<int16_t>(fmwrapper::Unregistrations().begin(), fmwrapper::Unregistrations().end()),
              std::vector<int16_t>(kTableIds.begin() + 1, kTableIds.end()));
}

}  // namespace
}  // namespace hq::test
