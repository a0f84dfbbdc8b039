// The module's texts as the host receives them: every registration's name, prototype and
// description come from the string table, and GetString hands out the fixed entries.
#include <fmwrapper/host.h>
#include <gtest/gtest.h>
#include <sim/host.h>

#include <memory>
#include <string>

#include "resources/string_table.h"

namespace {

// Each test gets its own simulated host built from the module at HQ_MODULE_PATH, so a registration
// made by one test's Init never carries into the next.
class ModuleTexts : public ::testing::Test {
  protected:
    void SetUp() override { host_ = std::make_unique<sim::Host>(HQ_MODULE_PATH); }
    std::unique_ptr<sim::Host> host_;
};

TEST_F(ModuleTexts, EveryRegistrationCarriesItsStringEntry) {
    host_->Init();
    // Init runs first so the module has registered its functions, and this assertion stops the
    // loop below from passing with nothing to check.
    ASSERT_FALSE(fmwrapper::Registrations().empty());
    for (const auto& [id, registration] : fmwrapper::Registrations()) {
        SCOPED_TRACE(id);
        // The registration id is narrowed to uint16_t to look up its string entry; an id with no
        // entry fails the assertion that follows.
        const char16_t* entry = hq::FindStringResource(static_cast<uint16_t>(id));
        ASSERT_NE(entry, nullptr);
        const std::u16string text(entry);
        EXPECT_EQ(registration.prototype, text);
        EXPECT_TRUE(registration.hasDescription);
        EXPECT_EQ(registration.description, text);
        // The name is the entry cut at its first " ("; an entry reading "A (b)" gives "A", and an
        // entry with no " (" keeps its whole text because find returns npos.
        EXPECT_EQ(registration.name, text.substr(0, text.find(u" (")));
        EXPECT_EQ(registration.creator, (std::array<char, 4>{'H', 'v', 'q', 't'}));
    }
    ASSERT_NE(host_->Find("QT_Version"), nullptr);
    EXPECT_EQ(host_->Find("QT_Version")->id, 10);
}

TEST_F(ModuleTexts, GetStringAnswersTheFixedEntries) {
    // This test never calls Init, so GetString is expected to answer these fixed ids without it.
    EXPECT_EQ(host_->GetString(128, 256), u"HalvonQuelt");
    EXPECT_EQ(host_->GetString(1, 256), u"Hvqt1nnYYnn");
    EXPECT_EQ(host_->GetString(131, 256), u"Hvqt1nnYYnn");
    // Id 132 is compared with the string table itself rather than a literal.
    EXPECT_EQ(host_->GetString(132, 256), std::u16string(hq::FindStringResource(132)));
    const std::u16string about = host_->GetString(129, 1024);
    // rfind from position 0 can only match at the start, so the about text must begin with the
    // version line.
    EXPECT_EQ(about.rfind(u"Version: 1.5\r\n", 0), 0u);
    EXPECT_NE(about.find(u"FileMaker"), std::u16string::npos);
}

}  // namespace
