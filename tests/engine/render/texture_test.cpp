// Atlas pages decode when first drawn, may be dropped again by a backend with its own copy, and read back
// the same; a changed texture stays in memory.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TestAtlas.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace qv {
namespace {

TEST(TextureTest, AtlasPagesDecodeWhenFirstDrawn) {
    std::string root = test::MakeTestAssetRoot("lazy");
    {
        Engine engine(EngineConfig{.assetRoot = root});
        RenderSystem* render = RenderSystem::CreateHeadless(engine);
        GameObject::Create("Camera")->AddComponent<Camera>();
        const Sprite* red = Sprites::Load("Images/Test/Red");
        ASSERT_FALSE(red->placeholder);
        EXPECT_FALSE(red->texture->Resident());  // looked up, sized, not decoded
        EXPECT_EQ(red->texture->Width(), 128);
        EXPECT_EQ(red->texture->Height(), 64);
        EXPECT_FLOAT_EQ(red->U1(), 86.f / 128);

        auto* sr = GameObject::Create("s")->AddComponent<SpriteRenderer>();
        sr->SetSprite("Images/Test/Red");
        render->DrawFrame();
        EXPECT_TRUE(red->texture->Resident());
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        render->Backend().ReadPixels(px, w, h);
        EXPECT_TRUE(test::Near(test::PixelAt(px, w, 360, 640), {255, 0, 0, 255}));

        // Dropped and read again: the same bytes.
        const std::vector<uint8_t> before = red->texture->Pixels();
        red->texture->ReleasePixels();
        EXPECT_FALSE(red->texture->Resident());
        EXPECT_EQ(red->texture->Pixels(), before);
    }
    std::filesystem::remove_all(root);
}

TEST(TextureTest, ChangedOrBuiltTexturesAreNeverDropped) {
    Texture built(2, 2, std::vector<uint8_t>(16, 7));
    built.ReleasePixels();
    EXPECT_TRUE(built.Resident());
    EXPECT_EQ(built.Pixels()[0], 7);

    int loads = 0;
    Texture file(2, 1, [&loads] {
        ++loads;
        return std::vector<uint8_t>(8, 9);
    });
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(file.Pixels()[3], 9);
    file.ReleasePixels();
    EXPECT_EQ(file.Pixels()[3], 9);
    EXPECT_EQ(loads, 2);
    file.MutablePixels()[0] = 1;  // now the file no longer holds what the texture shows
    file.ReleasePixels();
    EXPECT_TRUE(file.Resident());
    EXPECT_EQ(file.Pixels()[0], 1);
    EXPECT_EQ(loads, 2);

    Texture shortFile(2, 2, [] { return std::vector<uint8_t>(3, 1); });  // a loader that falls short
    EXPECT_EQ(shortFile.Pixels().size(), 16u);
    Texture failed(
        2, 2, [] { return std::vector<uint8_t>{}; }, "broken.png");  // a loader that fails
    EXPECT_EQ(failed.Pixels()[0], 255);
    EXPECT_EQ(failed.Pixels()[1], 0);  // magenta, not invisible
}

TEST(TextureTest, PrefetchedPixelsAreTheLoadersOnce) {
    std::atomic<int> loads{0};
    Texture file(64, 64, [&loads] {
        ++loads;
        return std::vector<uint8_t>(64 * 64 * 4, 42);
    });
    file.Prefetch();
    file.Prefetch();  // already on its way
    EXPECT_EQ(file.Pixels()[100], 42);
    EXPECT_TRUE(file.Resident());
    file.Prefetch();  // in memory: nothing to do
    EXPECT_EQ(loads.load(), 1);
}

// A 16 × 16 file-backed page that counts its decodes: opaque red, or red left half and blue right half.
Texture::Loader CountedPage(int& loads, bool split) {
    return [&loads, split] {
        ++loads;
        std::vector<uint8_t> px(16 * 16 * 4, 0);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i + (split && (i / 4) % 16 >= 8 ? 2 : 0)] = 255;
            px[i + 3] = 255;
        }
        return px;
    };
}

TEST(TextureTest, SoftwareTargetLetsIdlePagesGoAndReadsThemAgain) {
    auto renderer = SdlRenderer::CreateSoftware(16, 16);
    ASSERT_NE(renderer, nullptr);
    int loads = 0;
    Texture page(16, 16, CountedPage(loads, false));
    const Color32 white{255, 255, 255, 255};
    const Vertex quad[4] = {{{0, 16}, white, {0, 1}},
                            {{16, 16}, white, {1, 1}},
                            {{16, 0}, white, {1, 0}},
                            {{0, 0}, white, {0, 0}}};
    const int idx[6] = {1, 2, 3, 3, 0, 1};
    auto redAt = [&] {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        renderer->ReadPixels(px, w, h);
        return px[(8 * 16 + 8) * 4] == 255 && px[(8 * 16 + 8) * 4 + 2] == 0;
    };
    renderer->Clear({0, 0, 1, 1});
    renderer->DrawGeometry(&page, quad, 4, idx, 6);
    EXPECT_TRUE(redAt());
    for (long f = 0; f < SdlRenderer::IDLE_FRAMES - 70; ++f) renderer->Clear({0, 0, 1, 1});
    EXPECT_TRUE(page.Resident());  // not idle long enough
    for (int f = 0; f < 140; ++f) renderer->Clear({0, 0, 1, 1});
    EXPECT_FALSE(page.Resident());
    renderer->DrawGeometry(&page, quad, 4, idx, 6);
    EXPECT_TRUE(redAt());
    EXPECT_EQ(loads, 2);
}

TEST(TextureTest, StillBackdropLetsItsPageGoAndKeepsShowing) {
    auto renderer = SdlRenderer::CreateSoftware(16, 16);
    ASSERT_NE(renderer, nullptr);
    int loads = 0;
    // While held, a decode waits for the test to let it finish (at most a few seconds, so a draw that
    // waited for it shows up as a failure, not a hang).
    std::atomic<bool> held{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Texture page(16, 16, [&, decode = CountedPage(loads, true)] {
        if (held) released.wait_for(std::chrono::seconds(5));
        return decode();
    });
    const Color32 white{255, 255, 255, 255};
    auto quad = [&](float shift) {
        const Vertex v[4] = {{{0, 16}, white, {shift, 1}},
                             {{16, 16}, white, {shift + 1, 1}},
                             {{16, 0}, white, {shift + 1, 0}},
                             {{0, 0}, white, {shift, 0}}};
        const int idx[6] = {1, 2, 3, 3, 0, 1};
        renderer->Clear({0, 0, 0, 1});
        renderer->DrawGeometry(&page, v, 4, idx, 6);
    };
    auto pixel = [&](int x) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        renderer->ReadPixels(px, w, h);
        const uint8_t* p = &px[(8 * 16 + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
    // Drawn again once the page decoded aside is back.
    auto onceBack = [&](float shift) {
        for (int i = 0; i < 100000 && !page.Ready(); ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        quad(shift);
    };
    // Drawn still frame after frame: after a while nothing reads the page, yet every frame shows it.
    for (long f = 0; f < SdlRenderer::KEPT_IDLE_FRAMES + 130; ++f) quad(0);
    EXPECT_FALSE(page.Resident());
    EXPECT_EQ(loads, 1);
    quad(0);
    EXPECT_EQ(pixel(2), red);
    EXPECT_EQ(pixel(12), blue);
    EXPECT_EQ(loads, 1);
    // Drawn another way (scrolled by half, as a camera shake moves it): the kept picture stands in while the
    // page decodes aside, so the frame does not wait for it; then the picture follows.
    held = true;
    quad(0.5f);
    EXPECT_EQ(pixel(2), red);
    EXPECT_EQ(pixel(12), blue);
    release.set_value();
    onceBack(0.5f);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(pixel(2), blue);
    // A page also drawn for real is never let go by the kept copy.
    for (long f = 0; f < SdlRenderer::KEPT_IDLE_FRAMES + 130; ++f) quad(0.5f);
    EXPECT_FALSE(page.Resident());
    quad(0);
    onceBack(0);
    EXPECT_EQ(pixel(2), red);
    for (long f = 0; f < SdlRenderer::KEPT_IDLE_FRAMES + 130; ++f) {
        quad(0);
        const Vertex v[4] = {{{0, 4}, white, {0, 1}},
                             {{4, 4}, white, {1, 1}},
                             {{4, 0}, white, {1, 0}},
                             {{0, 0}, white, {0, 0}}};
        const int idx[6] = {1, 2, 3, 3, 0, 1};
        renderer->DrawGeometry(&page, v, 4, idx, 6);  // a small sprite from the same page
    }
    EXPECT_TRUE(page.Resident());
    EXPECT_EQ(loads, 3);
}

TEST(TextureTest, PngSizeReadsOnlyRealPngHeaders) {
    std::string root = test::MakeTestAssetRoot("pngsize");
    int w = 0, h = 0;
    EXPECT_TRUE(SpriteLibrary::PngSize(root + "/atlases/test.png", w, h));
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
    EXPECT_FALSE(SpriteLibrary::PngSize(root + "/atlases/test.json", w, h));
    EXPECT_FALSE(SpriteLibrary::PngSize(root + "/atlases/none.png", w, h));
    std::ofstream(root + "/atlases/short.png", std::ios::binary) << "\x89PNG";
    EXPECT_FALSE(SpriteLibrary::PngSize(root + "/atlases/short.png", w, h));
    std::filesystem::remove_all(root);
}

TEST(TextureTest, PagesOfASceneThatWentGoBeforeTheNextScenesDecode) {
    const std::string root = test::MakeTestAssetRoot("scenes");
    // A second page from the same picture, for the sprites only the second scene draws.
    std::ofstream(root + "/atlases/other.json") << R"({ "image": "test.png", "sprites": [
      { "path": "Images/Other/Red", "x": 46, "y": 2, "w": 40, "h": 40 } ] })";
    {
        Engine engine(EngineConfig{.assetRoot = root});
        RenderSystem::CreateHeadless(engine);
        SpriteLibrary* library = SpriteLibrary::Current();
        library->SetPrefetch(true);  // a renderer drawing every frame, as in a window
        const Sprite* first = nullptr;
        const Sprite* second = nullptr;
        engine.Scenes().Register("title", [&] { first = library->Find("Images/Test/Red"); });
        engine.Scenes().Register("play", [&] { second = library->Find("Images/Other/Red"); });
        engine.Scenes().LoadScene("title");
        ASSERT_TRUE(first && first->texture->Pixels().size() == 128u * 64 * 4);
        EXPECT_TRUE(first->texture->Resident());
        engine.Scenes().LoadScene("play");
        ASSERT_TRUE(second);
        EXPECT_FALSE(first->texture->Resident());  // let go before the new page decodes beside it
        EXPECT_EQ(second->texture->Pixels(), first->texture->Pixels());  // both come back whole
        // Looking up again within the same scene lets nothing go.
        EXPECT_EQ(library->Find("Images/Test/White")->texture, first->texture);
        EXPECT_TRUE(first->texture->Resident());
        EXPECT_TRUE(second->texture->Resident());
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace qv
