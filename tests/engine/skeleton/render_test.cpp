#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "skeleton_test_support.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace qv::test {
namespace {

// Root at the object; "arm" one unit right, turned 90°. The body (blue, 2 × 2) is drawn first, the barrel
// (red, 1 × 0.5 along the arm) over it.
const char* GUN = R"({ "name": "gun",
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 1, "rotation": 90 } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "b" }, { "name": "barrel", "bone": "arm", "attachment": "r" } ],
  "skins": { "default": { "body": { "b": { "sprite": "Test/Blue", "width": 2, "height": 2 } },
                          "barrel": { "r": { "sprite": "Test/Red", "width": 1, "height": 0.5 } } } } })";
const char* PLATE =
    R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "p", "bone": "root", "attachment": "b" } ],
  "skins": { "default": { "p": { "b": { "sprite": "Test/Blue", "width": 1, "height": 1 } } } } })";

class SkeletonDraw : public SkeletonTest {
protected:
    void SetUp() override {
        // One atlas page: left half red, right half blue, sprites well inside each half.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_Rect left{0, 0, 16, 16}, right{16, 0, 16, 16};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        std::filesystem::create_directories(folder.Path() / "atlases");
        ASSERT_EQ(IMG_SavePNG(s, (folder.Path() / "atlases/test.png").string().c_str()), 0);
        SDL_FreeSurface(s);
        WriteAsset("atlases/test.json", R"({ "image": "test.png", "sprites": [
            { "path": "Test/Red", "x": 4, "y": 4, "w": 8, "h": 8 }, { "path": "Test/Blue", "x": 20, "y": 4, "w": 8, "h": 8 } ] })");
        Skeleton("gun", GUN);
        Skeleton("plate", PLATE);
        render = RenderSystem::CreateHeadless(engine);
        ASSERT_NE(render, nullptr);
        GameObject::Create("camera")->AddComponent<Camera>();
    }

    /// The pixel under a world point (camera at the origin, 100 px per unit on a 720 × 1280 target).
    std::array<int, 3> At(float wx, float wy) { return Pixel(360 + wx * 100, 640 + wy * 100); }
    /// The pixel at a screen point (origin lower-left).
    std::array<int, 3> Pixel(float sx, float sy) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render->Backend().ReadPixels(rgba, w, h));
        int px = static_cast<int>(sx), py = h - 1 - static_cast<int>(sy);
        size_t i = (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    static bool Near(std::array<int, 3> got, std::array<int, 3> want) {
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(got[k] - want[k]) > 2) return false;
        return true;
    }

    RenderSystem* render = nullptr;
};

TEST_F(SkeletonDraw, SlotsAreDrawnAsPlacedQuadsInDrawOrder) {
    GameObject* go = GameObject::Create("gun");
    go->GetTransform()->SetPosition({-2, 1, 0});
    auto* gun =
        go->AddComponent<SkeletonRenderer>(SkeletonAnimationDef{.SkeletonName = "gun", .SortingOrder = 2});
    // A later skeleton with a lower sorting order goes under the gun where they overlap.
    GameObject* plate = GameObject::Create("plate");
    plate->GetTransform()->SetPosition({-0.5f, 1, 0});
    plate->AddComponent<SkeletonRenderer>(SkeletonAnimationDef{.SkeletonName = "plate", .SortingOrder = -1});
    render->DrawFrame();

    const std::array<int, 3> RED{255, 0, 0}, BLUE{0, 0, 255}, BLACK{0, 0, 0};
    struct Case {
        float x, y;
        std::array<int, 3> want;
    } cases[] = {
        {-2, 1, BLUE},       {-1.5f, 1.7f, BLUE},   // body around the root
        {-0.9f, 1, RED},     {-1.1f, 1, RED},       // barrel, beside and over the body
        {-0.9f, 1.4f, RED},  {-0.9f, 1.6f, BLACK},  // the barrel ends 0.5 above the arm
        {-0.6f, 0.6f, BLUE}, {0.2f, 1, BLACK},      // the plate, then nothing
    };
    for (const Case& c : cases) {
        auto got = At(c.x, c.y);
        EXPECT_TRUE(Near(got, c.want))
            << c.x << "," << c.y << " got " << got[0] << " " << got[1] << " " << got[2];
    }
    EXPECT_EQ(render->LastFrameBatches(), 1);  // one atlas page: one batch

    // Tint and slot colour multiply; the arm bone's rotation moves the barrel.
    gun->SetColor({1, 1, 1, 0.5f});
    gun->GetSkeleton().FindBone("arm")->SetRotation(0);
    render->DrawFrame();
    EXPECT_TRUE(Near(At(-0.9f, 1.1f), {128, 0, 127})) << "half red over the plate";
    EXPECT_TRUE(Near(At(-2, 1), {0, 0, 128}));
    EXPECT_TRUE(Near(At(-0.6f, 1.4f), {0, 0, 255}));  // the barrel no longer stands up there
}

TEST_F(SkeletonDraw, UiViewDrawsInCanvasUnitsInsideMasks) {
    GameObject* canvas = GameObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Of(canvas);
    // A mask over the left part of the screen (x up to 460 px) holds one view; a second view is unmasked.
    GameObject* mask = GameObject::Create("mask", canvas->GetTransform());
    RectTransform::Of(mask)->SetSizeDelta({200, 2000});
    mask->AddComponent<RectMask>();
    auto place = [](GameObject* go, Vec2 at) {
        RectTransform* r = RectTransform::Of(go);
        r->SetSizeDelta({10, 10});
        r->SetAnchoredPosition(at);
    };
    GameObject* masked = GameObject::Create("masked", mask->GetTransform());
    place(masked, {100, 0});
    auto* inMask = masked->AddComponent<SkeletonGraphic>(SkeletonAnimationDef{.SkeletonName = "gun"});
    GameObject* free = GameObject::Create("free", canvas->GetTransform());
    place(free, {0, -300});
    auto* shop = free->AddComponent<SkeletonGraphic>(SkeletonAnimationDef{.SkeletonName = "gun"});
    inMask->SetScale(0.5f);  // 50 canvas units per skeleton unit
    shop->SetScale(0.5f);
    render->DrawFrame();

    const std::array<int, 3> RED{255, 0, 0}, BLUE{0, 0, 255}, BLACK{0, 0, 0};
    // The masked view's origin is at (460, 640): body 410..510, barrel 497..522 (both cut at 460).
    EXPECT_TRUE(Near(Pixel(430, 640), BLUE));
    EXPECT_TRUE(Near(Pixel(480, 640), BLACK));
    EXPECT_TRUE(Near(Pixel(510, 650), BLACK));
    // The free view's origin is at (360, 340): body 310..410, barrel 398..422 × 315..365.
    EXPECT_TRUE(Near(Pixel(340, 360), BLUE));
    EXPECT_TRUE(Near(Pixel(415, 350), RED));
    EXPECT_TRUE(Near(Pixel(415, 380), BLACK));

    shop->SetColor(Color::Black());  // the shop's locked look
    render->DrawFrame();
    EXPECT_TRUE(Near(Pixel(415, 350), BLACK));
    EXPECT_TRUE(Near(Pixel(340, 360), BLACK));
    EXPECT_EQ(&shop->GetSkeleton().Slots()[0].GetBone(), shop->GetSkeleton().RootBone());
}

}  // namespace
}  // namespace qv::test
