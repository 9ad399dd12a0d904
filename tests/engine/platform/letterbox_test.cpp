#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(LetterboxViewport, PortraitWindowsAreUsedWholeOthersGetBars) {
    struct Case {
        int w, h;
        Viewport v;
    };
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},     // 9:16
        {960, 1280, {0, 0, 960, 1280}},     // 3:4, the widest kept whole
        {540, 1260, {0, 0, 540, 1260}},     // 9:21, the tallest kept whole
        {1920, 1080, {555, 0, 810, 1080}},  // landscape monitor: bars left and right
        {1000, 700, {237, 0, 525, 700}},
        {400, 3000, {0, 1033, 400, 933}},  // taller than 9:21: bars above and below
        {1, 1, {0, 0, 1, 1}},
        {0, -5, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        Viewport v = LetterboxViewport(c.w, c.h);
        EXPECT_EQ(v.x, c.v.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.v.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.w, c.v.w) << c.w << "x" << c.h;
        EXPECT_EQ(v.h, c.v.h) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace qv
