/*
 * Tests the colour model's two encodings, palette numbers and RGB values packed with a 0x01 marker
 * byte above the three components. The tests check that no value counts as both and that values
 * fitting neither are refused with a message naming them. They also check that palette entries
 * unpack to fixed components and that nearest-colour matching maps every named palette colour to
 * an index no higher than its own with equal components.
 */
#include "model/colors.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(Colors, PaletteAndRgbValuesNeverCollide) {
    for (int32_t v : {0, 8, 63, 64, 65, 81, 32767}) {
        EXPECT_TRUE(IsPaletteColor(v)) << v;
        EXPECT_FALSE(IsRgbColor(v)) << v;
    }
    for (Rgb rgb : {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{0, 0, 8}, Rgb{0, 0x7F, 0xFF}}) {
        const int32_t packed = PackRgbColor(rgb);
        EXPECT_TRUE(IsRgbColor(packed));
        EXPECT_FALSE(IsPaletteColor(packed));
        EXPECT_GT(packed, 0);
        EXPECT_EQ(ColorToRgb(packed), rgb);
    }
    // 0x12, 0x34, 0x56 pack to 0x01123456, so every packed value is positive and lies above 32767.
    EXPECT_EQ(PackRgbColor({0x12, 0x34, 0x56}), 0x01123456);
}

TEST(Colors, RefusesValuesThatAreNeither) {
    for (int32_t v :
         {-1, 66, 80, 82, 32766, 32768, 0x00FFFFFF, 0x02000000, 0x03123456, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(IsValidColor(v)) << v;
        // ColorToRgb gives an empty result for refused values. 0x02000000 and 0x03123456 show that
        // only the 0x01 marker byte is accepted.
        EXPECT_FALSE(ColorToRgb(v)) << v;
    }
    EXPECT_NE(InvalidColorMessage(66).find("66"), std::string::npos);
}

TEST(Colors, PaletteEntriesUnpackToTheirComponents) {
    struct Entry {
        int32_t color;
        Rgb rgb;
    };
    const Entry entries[] = {
        {8, {0, 0, 0}},           {9, {255, 255, 255}},     {10, {255, 0, 0}},     {12, {0, 0, 255}},
        {22, {0xC0, 0xC0, 0xC0}}, {23, {0x80, 0x80, 0x80}}, {52, {0xFF, 0x99, 0}}, {63, {0x33, 0x33, 0x33}},
        {64, {0, 0, 0}},          {65, {255, 255, 255}},    {32767, {0, 0, 0}},
    };
    for (const Entry& e : entries) EXPECT_EQ(ColorToRgb(e.color), e.rgb) << e.color;
}

TEST(Colors, NearestPaletteColor) {
    EXPECT_EQ(NearestPaletteColor({255, 0, 0}), 10);
    EXPECT_EQ(NearestPaletteColor({250, 5, 3}), 10);
    EXPECT_EQ(NearestPaletteColor({0, 0, 0}), 8);
    EXPECT_EQ(NearestPaletteColor({0xFF, 0x99, 0x00}), 52);
    // Every named palette colour maps back to itself or to an earlier index with the same components.
    for (int32_t i = 8; i <= 63; ++i) {
        // The dereference relies on indexes 8 to 63 unpacking, as the palette checks accept them.
        const int32_t nearest = NearestPaletteColor(*ColorToRgb(i));
        EXPECT_LE(nearest, i);
        EXPECT_EQ(ColorToRgb(nearest), ColorToRgb(i));
    }
    // RGB 0,0,250 is matched to palette 12 (0,0,255), and a palette value such as 32767 passes
    // through unchanged.
    EXPECT_EQ(ToPaletteColor(PackRgbColor({0, 0, 250})), 12);
    EXPECT_EQ(ToPaletteColor(32767), 32767);
}

}  // namespace
}  // namespace kit
