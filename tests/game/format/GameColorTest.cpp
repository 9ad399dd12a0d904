/*
 * Checks the shared game palette: ten entries in a fixed order, each channel equal to its byte
 * value over 255, with alpha 1.
 */
#include "game/app/GameColor.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(GameColor, PaletteInOrderOpaqueFromBytes) {
    const int bytes[10][3] = {{135, 225, 9}, {9, 255, 169},  {9, 254, 255},  {9, 213, 255},  {175, 163, 255},
                              {9, 89, 255},  {223, 63, 255}, {255, 63, 219}, {255, 63, 129}, {255, 67, 63}};
    // Stops here on a wrong size, because the loop indexes ten entries.
    ASSERT_EQ(GameColor::GAME_COLOR.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const Color c = GameColor::GAME_COLOR[i];
        EXPECT_FLOAT_EQ(c.r, bytes[i][0] / 255.0f) << i;
        EXPECT_FLOAT_EQ(c.g, bytes[i][1] / 255.0f) << i;
        EXPECT_FLOAT_EQ(c.b, bytes[i][2] / 255.0f) << i;
        EXPECT_EQ(c.a, 1.0f) << i;
    }
    EXPECT_EQ(GameColor::GAME_COLOR[0], GameColor::C1);
    EXPECT_EQ(GameColor::GAME_COLOR[9], GameColor::C10);
}

}  // namespace
}  // namespace qv
