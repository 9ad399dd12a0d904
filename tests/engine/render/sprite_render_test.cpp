/*
 * Draws sprites and lines off screen and checks single pixels of the result. The fixture builds an
 * engine over a temporary asset directory, a headless renderer and a camera with a known
 * background colour, so that an empty place can be told from a drawn one. Tests add objects, draw
 * through Frame, which also reads the picture back into a buffer, and probe further points of that
 * same picture with At. Expected positions follow from a 720 × 1280 target at 100 px per world
 * unit, with the world origin at pixel (360, 640) and pixel rows counted downwards. One test
 * stands apart and draws into an SDL window.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TestAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

using test::Near;
using test::PixelAt;
using test::Rgba;

class SpriteRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test::MakeTestAssetRoot("sprite");
        engine = std::make_unique<Engine>(EngineConfig{.assetRoot = root});
        render = RenderSystem::CreateHeadless(*engine);
        // A fatal failure in SetUp makes gtest skip the test body, so no test has to check render
        // again.
        ASSERT_NE(render, nullptr);
        auto* camGo = GameObject::Create("Camera");
        camera = camGo->AddComponent<Camera>();
        camera->SetBackgroundColor(Color::Bytes(10, 20, 30));
    }
    void TearDown() override {
        // The engine is destroyed before the directory it was given as its asset root is deleted.
        engine.reset();
        std::filesystem::remove_all(root);
    }
    // The path serves both as the object's name and as the sprite to load. The default white tint
    // leaves the sprite's own colours as they are.
    SpriteRenderer* AddSprite(const char* path, Vec2 at, Color color = {1, 1, 1, 1}, int order = 0) {
        auto* go = GameObject::Create(path);
        go->GetTransform()->SetPosition(at);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(path);
        sr->SetColor(color);
        sr->SetSortingOrder(order);
        return sr;
    }
    // Draws one frame, keeps the whole picture in pixels and returns the pixel asked for. Tests
    // that only need the picture pass any point and ignore the result.
    Rgba Frame(int x, int y) {
        render->DrawFrame();
        int w = 0, h = 0;
        render->Backend().ReadPixels(pixels, w, h);
        return PixelAt(pixels, w, x, y);
    }
    // Reads from the last picture kept by Frame without drawing again, so a change made to the
    // scene since then is not seen. The width comes from the backend, so the picture must have
    // been read at the current output size.
    Rgba At(int x, int y) const { return PixelAt(pixels, render->Backend().OutputWidth(), x, y); }

    std::string root;
    std::unique_ptr<Engine> engine;
    // Neither this pointer nor camera is deleted by the fixture; TearDown resets the engine alone.
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(SpriteRenderTest, LooksSpritesUpWithoutRegardToCase) {
    const Sprite* a = Sprites::Load("Images/Test/White");
    const Sprite* b = Sprites::Load("images/TEST/white");
    // Pointers are compared, not contents: both spellings must lead to the very same Sprite.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->placeholder);
    EXPECT_EQ(a->w, 40);
    // 40 px at 100 px per unit gives 0.4 units.
    EXPECT_FLOAT_EQ(a->Size().x, 0.4f);
    // Find answers null for an unknown name, where Load hands out a placeholder.
    EXPECT_EQ(Sprites::Find("Images/Test/Nothing"), nullptr);
    // Compared word by word: a capital anywhere, a letter off in the last word, one more or one less.
    EXPECT_EQ(Sprites::Find("IMAGES/TEST/WHITE"), a);
    // The last name ends in a byte outside ASCII, which is negative where char is signed; it must
    // count as one more character and not be folded away with the case.
    for (const char* near :
         {"Images/Test/Whitf", "Images/Test/Whites", "Images/Test/Whit", "Images/Test/White\x80"})
        EXPECT_EQ(Sprites::Find(near), nullptr) << near;
    EXPECT_FLOAT_EQ(Sprites::Load("Images/Test/Panel")->border[0], 10.f);
}

TEST_F(SpriteRenderTest, MissingSpriteGivesPlaceholderAndOneLogLine) {
    Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    const Sprite* s = Sprites::Load("Images/Nowhere/ghost");
    // The same missing name in other capitals must not be reported a second time, which is why the
    // newlines are counted below.
    Sprites::Load("Images/Nowhere/GHOST");
    std::string log = testing::internal::GetCapturedStderr();
    Log::SetEnabled(false);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->placeholder);
    EXPECT_NE(log.find("Images/Nowhere/ghost"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line expected: " << log;

    // The placeholder is drawn (magenta/black checker), and the frame goes on.
    AddSprite("Images/Nowhere/ghost", {0, 0});
    Rgba c = Frame(360 - 28, 640 - 28);  // inside the first 8×8 cell of the 64×64 checker
    EXPECT_TRUE(Near(c, {255, 0, 255, 255})) << c;
}

TEST_F(SpriteRenderTest, TintedSpriteLandsOnTheRightPixels) {
    // 100 px per unit with half-height 6.4 on a 720 × 1280 target: world (1, 2) is pixel (460, 440).
    AddSprite("Images/Test/White", {1, 2}, {1, 0.5f, 0, 1});
    Rgba inside = Frame(460, 440);
    // The texture is white, so the tint comes out unchanged: 0.5 × 255 = 127.5, which is rounded
    // to 128.
    EXPECT_TRUE(Near(inside, {255, 128, 0, 255})) << inside;
    // The 40 px square covers x from 440 to 480 and y from 420 to 460. These two points lie just
    // inside opposite corners, and the three after them 3 px outside the left, right and top
    // edges.
    EXPECT_TRUE(Near(At(441, 421), {255, 128, 0, 255})) << At(441, 421);
    EXPECT_TRUE(Near(At(478, 458), {255, 128, 0, 255})) << At(478, 458);
    EXPECT_TRUE(Near(At(437, 440), {10, 20, 30, 255})) << At(437, 440);
    EXPECT_TRUE(Near(At(483, 440), {10, 20, 30, 255})) << At(483, 440);
    EXPECT_TRUE(Near(At(460, 417), {10, 20, 30, 255})) << At(460, 417);
}

TEST_F(SpriteRenderTest, HalfAlphaBlendsWithTheBackground) {
    AddSprite("Images/Test/Red", {0, 0}, {1, 1, 1, 0.5f});
    // Half of red over the background: (255 + 10) / 2 = 132, 20 / 2 = 10 and 30 / 2 = 15. The
    // tolerance of 3 leaves room for rounding in the blend.
    Rgba c = Frame(360, 640);
    EXPECT_TRUE(Near(c, {(255 + 10) / 2, 10, 15, 255}, 3)) << c;
}

TEST_F(SpriteRenderTest, DrawsBySortingOrderThenCreationOrder) {
    // Same order: the later one is on top; a higher order beats creation.
    AddSprite("Images/Test/Red", {0, 0}, {1, 1, 1, 1}, 5);
    AddSprite("Images/Test/White", {0, 0}, {0, 1, 0, 1}, 5);
    EXPECT_TRUE(Near(Frame(360, 640), {0, 255, 0, 255}));
    AddSprite("Images/Test/White", {0, 0}, {0, 0, 1, 1}, 9);
    // Created last but with the lowest order, so it must stay beneath the blue one of order 9.
    AddSprite("Images/Test/Red", {0, 0}, {1, 1, 1, 1}, -3);
    EXPECT_TRUE(Near(Frame(360, 640), {0, 0, 255, 255}));
}

TEST_F(SpriteRenderTest, HiddenWhenInactiveOrDisabled) {
    auto* sr = AddSprite("Images/Test/Red", {0, 0});
    // The object's active flag and the component's enabled flag are tried one at a time, each with
    // the other left on, so that either alone is shown to hide the sprite.
    sr->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Near(Frame(360, 640), {10, 20, 30, 255}));
    sr->GetGameObject()->SetActive(true);
    sr->SetEnabled(false);
    EXPECT_TRUE(Near(Frame(360, 640), {10, 20, 30, 255}));
    sr->SetEnabled(true);
    EXPECT_TRUE(Near(Frame(360, 640), {255, 0, 0, 255}));
}

TEST_F(SpriteRenderTest, RenderersRemovedInAnyOrderLeaveTheOthersDrawn) {
    // A row of sprites 50 px apart; some go in a scrambled order, by their object or alone, some while new
    // ones arrive: exactly the ones left are drawn.
    std::vector<SpriteRenderer*> row;
    std::vector<bool> gone;
    auto add = [&] {
        // Sprite k stands at pixel 360 + 100 × (0.5k - 3.25) = 35 + 50k, the column expectDrawn
        // probes. At 40 px wide, neighbours leave a 10 px gap and can't cover each other's probe.
        const float x = static_cast<float>(row.size()) * 0.5f - 3.25f;
        row.push_back(AddSprite("Images/Test/White", {x, 0}));
        gone.push_back(false);
    };
    // Odd indices destroy the whole object, even ones only the renderer. The row keeps its
    // pointers after that, so an index may be removed only once.
    auto remove = [&](std::initializer_list<int> which) {
        for (int k : which) {
            gone[static_cast<size_t>(k)] = true;
            if (k % 2)
                Destroy(row[static_cast<size_t>(k)]->GetGameObject());
            else
                Destroy(row[static_cast<size_t>(k)]);
        }
        // A frame is run after the removals, before anything is added or checked.
        engine->Frame(1 / 60.f);
    };
    auto expectDrawn = [&] {
        render->DrawFrame();
        int w = 0, h = 0;
        render->Backend().ReadPixels(pixels, w, h);
        for (size_t k = 0; k < row.size(); ++k) {
            const Rgba c = At(35 + 50 * static_cast<int>(k), 640);
            EXPECT_TRUE(Near(c, gone[k] ? Rgba{10, 20, 30, 255} : Rgba{255, 255, 255, 255})) << k << " " << c;
        }
    };
    for (int i = 0; i < 10; ++i) add();
    // Leaves 1, 2, 5, 6 and 8 to be drawn.
    remove({7, 0, 9, 3, 4});
    expectDrawn();
    add();
    add();
    remove({11, 1, 8});
    add();
    // With this all thirteen have gone, so the last check expects background in every place.
    remove({12, 2, 6, 10, 5});
    expectDrawn();
}

TEST_F(SpriteRenderTest, SameAtlasSpritesGoOutInOneBatch) {
    // Two different sprites alternate, so a single draw call is possible only if changing the
    // sprite within one atlas does not break the batch.
    for (int i = 0; i < 1000; ++i)
        AddSprite(i % 2 ? "Images/Test/White" : "Images/Test/Red",
                  {(i % 30) * 0.2f - 3, (i / 30) * 0.3f - 5});
    // DrawCalls keeps counting from frame to frame, so only the difference around one DrawFrame
    // tells what that frame cost.
    long before = render->Backend().DrawCalls();
    render->DrawFrame();
    EXPECT_EQ(render->Backend().DrawCalls() - before, 1);
    // A flat-coloured line in between splits the run into three.
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({-1, 0}, {1, 0});
    // Order 1 puts this sprite after the line, giving three calls: the thousand sprites, the line,
    // this one.
    AddSprite("Images/Test/Red", {0, 0}, {1, 1, 1, 1}, 1);
    before = render->Backend().DrawCalls();
    render->DrawFrame();
    EXPECT_EQ(render->Backend().DrawCalls() - before, 3);
}

TEST_F(SpriteRenderTest, CameraMovesTheWorldAndConvertsPoints) {
    camera->GetTransform()->SetPosition({1, 2});
    AddSprite("Images/Test/Red", {1, 2});
    // Camera and sprite share the position (1, 2), so the sprite lands in the middle of the
    // picture.
    EXPECT_TRUE(Near(Frame(360, 640), {255, 0, 0, 255}));
    struct Case {
        int w, h;
    } sizes[] = {{720, 1280}, {960, 1280}, {540, 1260}, {1, 1}, {1920, 1080}};
    for (auto [w, h] : sizes) {
        engine->SetScreenSize(w, h);
        Vec2 centre = camera->ScreenToWorldPoint({w * 0.5f, h * 0.5f});
        EXPECT_NEAR(centre.x, 1, 1e-4) << w << "x" << h;
        EXPECT_NEAR(centre.y, 2, 1e-4);
        // Screen points count y upwards, unlike the rows of pixels: (0, h) is the top left corner.
        // At 720 × 1280 it lies at x = 1 - 6.4 × 720 / 1280 = -2.6 and y = 8.4. The half-height
        // stays 6.4 at each size and only the width follows the aspect.
        Vec2 top = camera->ScreenToWorldPoint({0, static_cast<float>(h)});
        EXPECT_NEAR(top.y, 2 + 6.4f, 1e-3);
        EXPECT_NEAR(top.x, 1 - 6.4f * w / h, 1e-3);
        Vec2 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint({w * 0.25f, h * 0.75f}));
        EXPECT_NEAR(back.x, w * 0.25f, 1e-2);
        EXPECT_NEAR(back.y, h * 0.75f, 1e-2);
        EXPECT_NEAR(camera->HorizontalExtent(), 6.4f * w / h, 1e-4);
    }
}

TEST_F(SpriteRenderTest, SlicedSpriteKeepsItsBordersWhenStretched) {
    auto* sr = AddSprite("Images/Test/Panel", {0, 0});
    sr->SetDrawMode(SpriteDrawMode::Sliced);
    // The panel now spans x from 260 to 460 and y from 590 to 690. Its 10 px borders must not grow
    // with it: plain scaling from 30 px to 200 px would make the left one about 67 px wide and
    // turn the probe at 275 blue.
    sr->SetSize({2, 1});  // 200 × 100 px around (360, 640)
    Frame(360, 640);
    EXPECT_TRUE(Near(At(360, 640), {0, 255, 0, 255})) << At(360, 640);  // stretched centre
    EXPECT_TRUE(Near(At(265, 640), {0, 0, 255, 255})) << At(265, 640);  // left border, 10 px wide
    EXPECT_TRUE(Near(At(275, 640), {0, 255, 0, 255})) << At(275, 640);
    EXPECT_TRUE(Near(At(360, 595), {0, 0, 255, 255})) << At(360, 595);  // top border
}

TEST_F(SpriteRenderTest, TiledSpriteRepeatsAtItsOwnSize) {
    auto* sr = AddSprite("Images/Test/Panel", {0, 0});
    sr->SetDrawMode(SpriteDrawMode::Tiled);
    // Tiles start at x = 322.5, 352.5 and 382.5, and the last is cut at 397.5. Its left border
    // reaches 392.5, so 390 is still blue, while 400 is already background. The height is exactly
    // one tile.
    sr->SetSize({0.75f, 0.3f});  // two whole 30 px tiles and a half one, from x = 322.5
    Frame(0, 0);
    EXPECT_TRUE(Near(At(327, 640), {0, 0, 255, 255})) << At(327, 640);  // first tile's left border
    EXPECT_TRUE(Near(At(337, 640), {0, 255, 0, 255})) << At(337, 640);  // its centre
    EXPECT_TRUE(Near(At(356, 640), {0, 0, 255, 255})) << At(356, 640);  // second tile's left border
    EXPECT_TRUE(Near(At(390, 640), {0, 0, 255, 255})) << At(390, 640);  // the cut third tile
    EXPECT_TRUE(Near(At(400, 640), {10, 20, 30, 255})) << At(400, 640);
}

TEST(WindowRenderTest, DrawsIntoAWindowOfTheDummyDriver) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 90, 160, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        std::string root = test::MakeTestAssetRoot("window");
        // The inner scope ends the engine's life before the window it draws into is destroyed.
        Engine engine(EngineConfig{.screenWidth = 90, .screenHeight = 160, .assetRoot = root});
        RenderSystem* render = RenderSystem::CreateForWindow(engine, window);
        ASSERT_NE(render, nullptr);
        GameObject::Create("Camera")->AddComponent<Camera>();
        auto* sr = GameObject::Create("s")->AddComponent<SpriteRenderer>();
        sr->SetSprite("Images/Test/Red");
        engine.Frame(1.f / 60);
        ASSERT_TRUE(render->SaveScreenshot(root + "/window.png"));
        SDL_Surface* s = IMG_Load((root + "/window.png").c_str());
        ASSERT_NE(s, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        // Row 80, column 45 is the middle of the 90 × 160 picture. RGBA32 has four bytes per pixel
        // in the order red, green, blue, alpha; rows are stepped by pitch, since SDL may pad them.
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 80 * rgba->pitch + 45 * 4;
        EXPECT_TRUE(Near({p[0], p[1], p[2], 255}, {255, 0, 0, 255}));
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
        std::filesystem::remove_all(root);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SpriteRenderTest, ResizesToAnySizeAndSavesScreenshots) {
    AddSprite("Images/Test/Red", {0, 0});
    // 720 × 1280 has to stay last: the screenshot below is checked against that size and its
    // middle pixel.
    for (auto [w, h] : {std::pair{1, 1}, {3, 7000}, {400, 300}, {720, 1280}}) {
        engine->SetScreenSize(w, h);
        engine->Frame(1.f / 60);
        EXPECT_EQ(render->Backend().OutputWidth(), w);
        EXPECT_EQ(render->Backend().OutputHeight(), h);
    }
    std::string png = root + "/shot.png";
    ASSERT_TRUE(render->SaveScreenshot(png));
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 640 * rgba->pitch + 360 * 4;
    EXPECT_TRUE(Near({p[0], p[1], p[2], 255}, {255, 0, 0, 255}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    // A directory that does not exist must be reported through the return value.
    EXPECT_FALSE(render->SaveScreenshot(root + "/no/such/dir/shot.png"));
}

TEST_F(SpriteRenderTest, LineCoversTheSegmentBetweenItsPoints) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({-1, 0}, {1, 0});
    // 0.1 units is 10 px, so the line covers y from 635 to 645 and x from 260 to 460. The last two
    // probes lie 5 px below it and 10 px beyond its right end.
    line->SetWidth(0.1f);
    line->SetColor({0, 1, 1, 1});
    Frame(0, 0);
    EXPECT_TRUE(Near(At(360, 640), {0, 255, 255, 255}));
    EXPECT_TRUE(Near(At(265, 640), {0, 255, 255, 255}));
    EXPECT_TRUE(Near(At(360, 650), {10, 20, 30, 255}));
    EXPECT_TRUE(Near(At(470, 640), {10, 20, 30, 255}));
}

}  // namespace
}  // namespace qv
