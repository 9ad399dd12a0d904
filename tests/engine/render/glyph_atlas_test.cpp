// Glyphs of every size share the atlas pages without overlapping, and many sizes still fit one page.
#include "engine/render/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

struct Placed {
    int page, x, y, w, h;
};

bool Overlap(const Placed& a, const Placed& b) {
    return a.page == b.page && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(GlyphAtlasTest, SizesShareShelvesAndPagesWithoutOverlap) {
    GlyphAtlas atlas;
    std::vector<Placed> placed;
    // Forty glyphs at each of the sizes a game screen uses, from labels to a title.
    for (int size : {18, 24, 30, 32, 44, 64, 96, 120})
        for (int i = 0; i < 40; ++i) {
            Placed p{0, 0, 0, size * (5 + i % 4) / 8, size * (7 + i % 3) / 10};
            ASSERT_TRUE(atlas.Place(p.w, p.h, p.page, p.x, p.y));
            EXPECT_GE(p.x, GlyphAtlas::PADDING);
            EXPECT_LE(p.x + p.w, GlyphAtlas::kPageSize);
            EXPECT_LE(p.y + p.h, GlyphAtlas::kPageSize);
            placed.push_back(p);
        }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            ASSERT_FALSE(Overlap(placed[i], placed[j])) << i << " " << j;
    EXPECT_LE(atlas.PageCount(), 2);  // one page per size would have been eight, three of them 4 MB or more

    int page, x, y;
    EXPECT_FALSE(atlas.Place(GlyphAtlas::kPageSize, 10, page, x, y));  // no room for the padding
    EXPECT_FALSE(atlas.Place(0, 10, page, x, y));
}

}  // namespace
}  // namespace qv
