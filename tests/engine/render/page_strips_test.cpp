// A page stored as horizontal strips decodes to the same pixels as the one picture it was cut from; a
// description whose strips do not make the page, or a strip that cannot be read, never shows wrong pixels.
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TestAtlas.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qv {
namespace {

namespace fs = std::filesystem;

// Cuts the test atlas's 128 × 64 picture into strips of the given heights, <name>-<i>.png.
void WriteStrips(const fs::path& dir, const std::string& name, const std::vector<int>& heights) {
    SDL_Surface* whole = IMG_Load((dir / "test.png").c_str());
    ASSERT_NE(whole, nullptr);
    int y = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
        SDL_Surface* part =
            SDL_CreateRGBSurfaceWithFormat(0, whole->w, heights[i], 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Rect from{0, y, whole->w, heights[i]};
        SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(whole, &from, part, nullptr);
        IMG_SavePNG(part, (dir / (name + "-" + std::to_string(i) + ".png")).c_str());
        SDL_FreeSurface(part);
        y += heights[i];
    }
    SDL_FreeSurface(whole);
}

std::string Describe(const std::string& name, int w, int h, const std::vector<int>& heights) {
    std::string strips;
    for (size_t i = 0; i < heights.size(); ++i)
        strips += std::string(i ? "," : "") + R"({"image": ")" + name + "-" + std::to_string(i) +
                  R"(.png", "h": )" + std::to_string(heights[i]) + "}";
    return R"({"width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) + R"(, "strips": [)" +
           strips + R"(], "sprites": [{"path": "Images/Strips/)" + name +
           R"(", "x": 46, "y": 2, "w": 40, "h": 40}]})";
}

TEST(PageStripsTest, StripsDecodeToThePictureTheyWereCutFrom) {
    const fs::path root = test::MakeTestAssetRoot("strips");
    const fs::path dir = root / "atlases";
    WriteStrips(dir, "cut", {24, 24, 16});
    std::ofstream(dir / "cut.json") << Describe("cut", 128, 64, {24, 24, 16});
    WriteStrips(dir, "one", {64});
    std::ofstream(dir / "one.json") << Describe("one", 128, 64, {64});
    {
        SpriteLibrary library(root.string());
        const Sprite* whole = library.Find("Images/Test/Red");
        const Sprite* cut = library.Find("Images/Strips/cut");
        const Sprite* one = library.Find("Images/Strips/one");
        ASSERT_TRUE(whole && cut && one);
        EXPECT_FALSE(cut->texture->Resident());
        EXPECT_EQ(cut->texture->Width(), 128);
        EXPECT_EQ(cut->texture->Height(), 64);
        EXPECT_EQ(cut->texture->Pixels(), whole->texture->Pixels());
        EXPECT_EQ(one->texture->Pixels(), whole->texture->Pixels());
        // Let go and decoded again (on workers this time), the page is the same.
        cut->texture->ReleasePixels();
        cut->texture->Prefetch();
        EXPECT_EQ(cut->texture->Pixels(), whole->texture->Pixels());
    }
    fs::remove_all(root);
}

TEST(PageStripsTest, BrokenStripsNeverShowWrongPixels) {
    const fs::path root = test::MakeTestAssetRoot("badstrips");
    const fs::path dir = root / "atlases";
    WriteStrips(dir, "cut", {24, 24, 16});
    struct Case {
        const char* name;
        std::string description;
        bool loads;  // the atlas is taken (its page then shows magenta when a strip cannot be read)
    };
    const std::vector<Case> cases = {
        {"short", Describe("cut", 128, 64, {24, 24}), false},         // two strips make 48 of 64 rows
        {"long", Describe("cut", 128, 40, {24, 24, 16}), false},      // more rows than the page
        {"zero", Describe("cut", 128, 64, {24, 0, 40}), false},       // an empty strip
        {"wrongrows", Describe("cut", 128, 64, {16, 32, 16}), true},  // files of other heights
        {"wrongwidth", Describe("cut", 96, 64, {24, 24, 16}), true},
        {"missing", Describe("gone", 128, 64, {64}), true},
        {"mistyped", R"({"width": "wide", "height": 64, "strips": [{"image": "cut-0.png", "h": 64}],
                         "sprites": [{"path": "Images/Strips/mistyped"}]})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string description = c.description;
        // Each case names its own sprite so the libraries do not mix them up.
        const std::string sprite = std::string("Images/Strips/") + c.name;
        for (const char* was : {"Images/Strips/cut", "Images/Strips/gone"})
            if (size_t at = description.find(was); at != std::string::npos)
                description.replace(at, std::string(was).size(), sprite);
        std::ofstream(dir / "case.json", std::ios::trunc) << description;
        SpriteLibrary library(root.string());
        const Sprite* s = library.Find(sprite);
        ASSERT_EQ(s != nullptr, c.loads);
        EXPECT_NE(library.Find("Images/Test/Red"), nullptr);  // the other atlas is unharmed
        if (!s) continue;
        const std::vector<uint8_t>& px = s->texture->Pixels();
        ASSERT_EQ(px.size(), static_cast<size_t>(s->texture->Width()) * s->texture->Height() * 4);
        for (size_t i = 0; i < px.size(); i += 4)
            ASSERT_TRUE(px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255 && px[i + 3] == 255)
                << "texel " << i / 4;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace qv
