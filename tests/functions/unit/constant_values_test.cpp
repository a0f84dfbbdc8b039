// The QT_k_ value table against the constants' groups: each group's ids, its run of values, and the
// irregular values spreadsheet programs use (underlines, error codes, picture types, scopes).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>

#include "expected_ids.h"
#include "functions/constants.h"
#include "kit/enums.h"

namespace hq::test {
namespace {

// A run of consecutive ids whose values count up by one (step 1) or double (step 0) from `firstValue`.
struct ValueRun {
    // Only labels failure messages.
    const char* what;
    uint16_t firstId;
    uint16_t lastId;
    int32_t firstValue;
    int32_t lastValue;
    // True means each next value is the previous one doubled; false means it is one more.
    bool doubling;
};

// Runs are listed in id order, and the ids between them are filled by kSingles, e.g. 5058–5059
// between the colours and the number formats. The number formats are split into two runs because
// values 23–36 are skipped, and the paper sizes are split because 48 and 49 are skipped.
const ValueRun kRuns[] = {
    {"palette colours", 5000, 5057, 8, 65, false},
    {"built-in number formats 0-22", 5060, 5082, 0, 22, false},
    {"built-in number formats 37-49", 5083, 5095, 37, 49, false},
    {"horizontal alignments", 5096, 5103, 0, 7, false},
    {"vertical alignments", 5104, 5108, 0, 4, false},
    {"border styles", 5109, 5122, 0, 13, false},
    {"diagonal borders", 5123, 5126, 0, 3, false},
    {"fill patterns", 5127, 5145, 0, 18, false},
    {"scripts", 5146, 5148, 0, 2, false},
    {"underlines without accounting", 5149, 5151, 0, 2, false},
    {"paper sizes 0-47", 5154, 5201, 0, 47, false},
    {"paper sizes 50-118", 5202, 5270, 50, 118, false},
    {"sheet types", 5271, 5273, 0, 2, false},
    {"cell types", 5274, 5279, 0, 5, false},
    {"sheet states", 5296, 5298, 0, 2, false},
    {"picture positions", 5301, 5303, 0, 2, false},
    {"filter types", 5304, 5311, 0, 7, false},
    {"filter operators", 5312, 5317, 0, 5, false},
    {"protection flags", 5320, 5334, 1, 16384, true},
    {"ignored errors", 5335, 5342, 1, 128, true},
    {"validation types", 5343, 5350, 0, 7, false},
    {"validation operators", 5351, 5358, 0, 7, false},
    {"validation error styles", 5359, 5361, 0, 2, false},
};

// The values that follow no run.
const std::map<uint16_t, int32_t> kSingles = {
    {5058, 81},                                          // COLOR_TOOLTIP
    {5059, 32767},                                       // COLOR_AUTO
    {5152, 33},    {5153, 34},                           // UNDERLINE_SINGLEACC, DOUBLEACC
    {5280, 0},     {5281, 7},  {5282, 15}, {5283, 23},   // ERRORTYPE_NULL, DIV_0, VALUE, REF
    {5284, 29},    {5285, 36}, {5286, 42}, {5287, 255},  // NAME, NUM, NA, NOERROR
    {5288, 0},     {5289, 1},  {5290, 3},  {5291, 4},    // PICTURETYPE_PNG, JPEG, WMF, DIB
    {5292, 5},     {5293, 6},  {5294, 7},  {5295, 255},  // EMF, PICT, TIFF, ERROR
    {5299, -2},    {5300, -1},                           // SCOPE_UNDEFINED, WORKBOOK
    {5318, -1},    {5319, 0},                            // PROT_DEFAULT, ALL
};

// Builds the expected id-to-value map from the singles first and then the runs; emplace returns
// false for an id already present, which reports any overlap between two runs or between a run and
// a single.
TEST(ConstantValues, EveryIdHasTheValueOfItsGroup) {
    std::map<uint16_t, int32_t> expected = kSingles;
    for (const ValueRun& run : kRuns) {
        int32_t value = run.firstValue;
        for (uint32_t id = run.firstId; id <= run.lastId; ++id) {
            EXPECT_TRUE(expected.emplace(static_cast<uint16_t>(id), value).second) << "overlap at " << id;
            // For a doubling run such as protection flags, 5320 gets 1, 5321 gets 2, and after 14
            // doublings 5334 gets 16384.
            value = run.doubling ? value * 2 : value + 1;
        }
        // This checks the run's length against its ids: palette colours cover 58 ids from 8, so
        // 5057 must hold 8 + 57 = 65. A start or end that is off by one fails here.
        EXPECT_EQ(expected.at(run.lastId), run.lastValue) << run.what << ": run length does not fit its ids";
    }
    // Map keys are distinct, so this count, together with the smallest and largest keys checked
    // below, means every id from 5000 to 5361 appears once, as the message states.
    ASSERT_EQ(expected.size(), kConstantCount) << "every id from 5000 to 5361 is covered exactly once";
    EXPECT_EQ(expected.begin()->first, kFirstConstant);
    EXPECT_EQ(expected.rbegin()->first, kLastConstant);

    // The raw table is indexed from zero, so id 5000 is index 0, while ConstantValue takes the id
    // itself; both must give the expected value.
    const auto& values = ConstantValues();
    for (const auto& [id, value] : expected) {
        EXPECT_EQ(values[id - kFirstConstant], value) << "id " << id;
        EXPECT_EQ(ConstantValue(id), value) << "id " << id;
    }
}

// The plug-in hands constant values to the kit unchanged, so both must name the same numbers. Checked
// at the ends of every group and at the irregular values.
TEST(ConstantValues, AgreeWithTheKitsEnumerations) {
    // Each row pairs an id with the kit enumerator it must equal, at the ends of each group and at
    // the irregular values.
    const struct {
        uint16_t id;
        int32_t kitValue;
    } cases[] = {
        {5000, static_cast<int32_t>(kit::Color::Black)},
        {5057, static_cast<int32_t>(kit::Color::DefaultBackground)},
        {5058, static_cast<int32_t>(kit::Color::Tooltip)},
        {5059, static_cast<int32_t>(kit::Color::Auto)},
        {5060, static_cast<int32_t>(kit::NumFormat::General)},
        {5082, static_cast<int32_t>(kit::NumFormat::CustomMdyyyyHmm)},
        {5083, static_cast<int32_t>(kit::NumFormat::NumberSepNegbra)},
        {5095, static_cast<int32_t>(kit::NumFormat::Text)},
        {5103, static_cast<int32_t>(kit::AlignH::Distributed)},
        {5108, static_cast<int32_t>(kit::AlignV::Distributed)},
        {5122, static_cast<int32_t>(kit::BorderStyle::SlantDashDot)},
        {5126, static_cast<int32_t>(kit::BorderDiagonal::Both)},
        {5145, static_cast<int32_t>(kit::FillPattern::Gray6P25)},
        {5148, static_cast<int32_t>(kit::Script::Sub)},
        {5152, static_cast<int32_t>(kit::Underline::SingleAcc)},
        {5153, static_cast<int32_t>(kit::Underline::DoubleAcc)},
        {5170, static_cast<int32_t>(kit::Paper::Paper10x14)},
        {5201, static_cast<int32_t>(kit::Paper::EnvelopeInvite)},
        {5202, static_cast<int32_t>(kit::Paper::UsLetterExtra)},
        {5270, static_cast<int32_t>(kit::Paper::PrcEnvelope10Rotated)},
        {5273, static_cast<int32_t>(kit::SheetType::Unknown)},
        {5279, static_cast<int32_t>(kit::CellType::Error)},
        {5281, static_cast<int32_t>(kit::ErrorType::Div0)},
        {5287, static_cast<int32_t>(kit::ErrorType::NoError)},
        {5290, static_cast<int32_t>(kit::PictureType::Wmf)},
        {5295, static_cast<int32_t>(kit::PictureType::Error)},
        {5298, static_cast<int32_t>(kit::SheetState::VeryHidden)},
        {5299, static_cast<int32_t>(kit::Scope::Undefined)},
        {5300, static_cast<int32_t>(kit::Scope::Workbook)},
        {5303, static_cast<int32_t>(kit::Position::Absolute)},
        {5311, static_cast<int32_t>(kit::FilterType::NotSet)},
        {5317, static_cast<int32_t>(kit::Operator::NotEqual)},
        {5318, static_cast<int32_t>(kit::Protection::Default)},
        {5331, static_cast<int32_t>(kit::Protection::Sort)},
        {5334, static_cast<int32_t>(kit::Protection::SelUnlockedCells)},
        {5342, static_cast<int32_t>(kit::IgnoredError::DataValidation)},
        {5350, static_cast<int32_t>(kit::ValidationType::Custom)},
        {5358, static_cast<int32_t>(kit::ValidationOp::GreaterThanOrEqual)},
        {5361, static_cast<int32_t>(kit::ValidationErrStyle::Information)},
    };
    // A renumbered kit enumeration fails here even when the table still matches the runs above.
    for (const auto& c : cases) EXPECT_EQ(ConstantValue(c.id), c.kitValue) << "id " << c.id;
}

TEST(ConstantValues, IdsOutsideTheTableAreRefused) {
    // The ids cover below the table (-1, 0, 4999), one past its end (5362) and far past it
    // (32767); each must throw std::out_of_range rather than read outside the table.
    for (int32_t id : {-1, 0, 4999, 5362, 32767}) {
        EXPECT_THROW(ConstantValue(id), std::out_of_range) << id;
    }
}

}  // namespace
}  // namespace hq::test
