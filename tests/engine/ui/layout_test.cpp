#include "UiFixture.h"

#include "engine/core/Transform.h"

namespace qv {
namespace {

using test::UiTest;

TEST_F(UiTest, AnchorsPivotAndSizeTable) {
    // Parent 400 × 200 centred on the canvas, pivot in its centre: its rectangle is (-200,-100)–(200,100).
    RectTransform* parent = Box("Parent", nullptr, {0, 0}, {400, 200});
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
        Vec2 wantLocal;  // Transform local position (the pivot) in the parent's space
        Vec2 wantSize;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {0, 0}, {50, 20}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -5}, {50, 20}, {10, -5}, {50, 20}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 20}, {-200, -100}, {50, 20}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {190, 90}, {50, 20}},
        {{0, 1}, {0, 1}, {0, 1}, {5, 0}, {30, 30}, {-195, 100}, {30, 30}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {400, 200}},        // stretched
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {0, 0}, {380, 160}},    // stretched with insets
        {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -40}, {-200, -100}, {380, 160}},    // pivot at its corner
        {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, 0}, {200, 200}},  // left half
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 0}, {0, 40}, {0, 0}, {400, 40}},     // top-pivoted strip
    };
    for (const auto& c : cases) {
        auto* go = GameObject::Create("Child", parent->GetTransform());
        auto* r = RectTransform::Of(go);
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.pos);
        Vec3 local = go->GetTransform()->LocalPosition();
        EXPECT_NEAR(local.x, c.wantLocal.x, 1e-4)
            << c.anchorMin.x << "," << c.anchorMax.x << " pivot " << c.pivot.x;
        EXPECT_NEAR(local.y, c.wantLocal.y, 1e-4)
            << c.anchorMin.y << "," << c.anchorMax.y << " pivot " << c.pivot.y;
        EXPECT_NEAR(r->Size().x, c.wantSize.x, 1e-4);
        EXPECT_NEAR(r->Size().y, c.wantSize.y, 1e-4);
        Rect rect = r->GetRect();
        EXPECT_NEAR(rect.x, -c.pivot.x * c.wantSize.x, 1e-4);
        EXPECT_NEAR(rect.y, -c.pivot.y * c.wantSize.y, 1e-4);
    }
}

TEST_F(UiTest, ChildrenFollowTheirParentsRectangle) {
    RectTransform* parent = Box("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* corner = Box("Corner", parent->GetTransform(), {0, 0}, {20, 20});
    corner->SetAnchors({1, 1}, {1, 1});
    // Through a plain object in between too.
    auto* plain = GameObject::Create("Plain", parent->GetTransform());
    RectTransform* deep = Box("Deep", plain->GetTransform(), {0, 0}, {10, 10});
    deep->SetAnchors({0, 0}, {0, 0});
    RectTransform* stretch = Box("Stretch", parent->GetTransform(), {0, 0}, {0, 0});
    stretch->Stretch();
    EXPECT_EQ(corner->GetTransform()->LocalPosition().x, 200);
    parent->SetSizeDelta({600, 300});
    EXPECT_EQ(corner->GetTransform()->LocalPosition().x, 300);
    EXPECT_EQ(corner->GetTransform()->LocalPosition().y, 150);
    EXPECT_EQ(stretch->Size(), (Vec2{600, 300}));
    EXPECT_EQ(deep->Size(), (Vec2{10, 10}));  // no rectangle above it: anchors mean nothing, size stays

    corner->SetSizeWithCurrentAnchors(0, 80);
    EXPECT_EQ(corner->Size().x, 80);
    stretch->SetSizeWithCurrentAnchors(1, 100);  // stretched: the size delta makes up the difference
    EXPECT_EQ(stretch->SizeDelta().y, -200);
    EXPECT_EQ(stretch->Size().y, 100);

    // A Transform moved by code keeps its move as part of the anchored position.
    corner->GetTransform()->SetLocalPosition({310, 160, 0});
    canvas->UpdateLayout();
    EXPECT_EQ(corner->AnchoredPosition(), (Vec2{10, 10}));
    EXPECT_EQ(corner->GetTransform()->LocalPosition().x, 310);
    parent->SetSizeDelta({400, 200});
    EXPECT_EQ(corner->GetTransform()->LocalPosition().x, 210);
}

TEST_F(UiTest, CanvasMatchesHeightAtAnyAspect) {
    struct Case {
        int w, h;
    } cases[] = {{720, 1280}, {1080, 1920}, {960, 1280}, {768, 1024}, {540, 1260}, {1, 1}, {1920, 1080}};
    for (auto [w, h] : cases) {
        Make(w, h);
        RectTransform* topRight = Box("TopRight", nullptr, {-10, -10}, {100, 50});
        topRight->SetAnchors({1, 1}, {1, 1});
        topRight->SetPivot({1, 1});
        engine->Frame(1.f / 60);
        float s = h / 1280.f;
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-5) << w << "x" << h;
        EXPECT_NEAR(canvas->GetRectTransform()->Size().y, 1280, 1e-2);
        EXPECT_NEAR(canvas->GetRectTransform()->Size().x, w / s, 1e-2);
        // The element's top-right corner sits 10 design units in from the screen's top-right corner.
        Rect wr = topRight->WorldRect();
        EXPECT_NEAR(wr.xMax(), w - 10 * s, 1e-2);
        EXPECT_NEAR(wr.yMax(), h - 10 * s, 1e-2);
        EXPECT_NEAR(wr.width, 100 * s, 1e-2);
        EXPECT_EQ(canvas->ScreenToCanvas({w * 0.5f, h * 0.5f}), (Vec2{0, 0}));
    }
}

TEST_F(UiTest, ResizingToAnySizeKeepsDrawing) {
    Box("Panel", nullptr, {0, 0}, {300, 300}, {1, 0, 0, 1});
    for (auto [w, h] : {std::pair{1, 1}, {2, 5000}, {5000, 2}, {720, 1280}}) {
        engine->SetScreenSize(w, h);
        engine->Frame(1.f / 60);
    }
    auto px = Frame();
    EXPECT_TRUE(test::Near(At(px, {360, 640}), {255, 0, 0, 255}));
}

// The object keeps its rectangle at hand and layouts with nothing changed are skipped: a rectangle removed
// on its own, one added later, a move by code, a reparent and a new screen size must all still be seen.
TEST_F(UiTest, LayoutFollowsChangesAfterSkippedPasses) {
    RectTransform* parent = Box("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* corner = Box("Corner", parent->GetTransform(), {0, 0}, {20, 20});
    corner->SetAnchors({1, 1}, {1, 1});
    engine->Frame(1.f / 60);
    engine->Frame(1.f / 60);  // nothing changed: no layout work, nothing moves
    EXPECT_EQ(corner->GetTransform()->LocalPosition().x, 200);

    corner->GetTransform()->SetLocalPosition({230, 100, 0});  // moved by code between frames
    engine->Frame(1.f / 60);
    EXPECT_EQ(corner->AnchoredPosition(), (Vec2{30, 0}));

    GameObject* other = GameObject::Create("Other", canvas->GetTransform());
    RectTransform* wide = RectTransform::Of(other);
    wide->SetSizeDelta({100, 100});
    corner->GetTransform()->SetParent(other->GetTransform(), false);
    engine->Frame(1.f / 60);
    EXPECT_EQ(corner->GetTransform()->LocalPosition().x, 80);  // 50 + the 30 it was moved

    Destroy(wide);
    engine->Frame(1.f / 60);
    EXPECT_EQ(RectTransform::On(other->GetTransform()), nullptr);
    EXPECT_EQ(corner->ParentRect(), nullptr);
    RectTransform* again = RectTransform::Of(other);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(corner->ParentRect(), again);

    engine->SetScreenSize(1440, 2560);
    engine->Frame(1.f / 60);
    EXPECT_NEAR(canvas->ScaleFactor(), 2, 1e-6);
    EXPECT_EQ(canvas->GetTransform()->LocalPosition().x, 720);
}

TEST_F(UiTest, APassPlacesTheBranchThatMovedAndWhatHangsBelowAResizedParent) {
    RectTransform* parent = Box("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* corner = Box("Corner", parent->GetTransform(), {0, 0}, {20, 20});
    corner->SetAnchors({1, 1}, {1, 1});
    RectTransform* branch = Box("Branch", parent->GetTransform(), {0, 0}, {0, 0});
    branch->Stretch();
    RectTransform* leaf = Box("Leaf", branch->GetTransform(), {0, 0}, {10, 10});
    leaf->SetAnchors({1, 1}, {1, 1});
    engine->Frame(1.f / 60);

    leaf->GetTransform()->SetLocalPosition({205, 100, 0});  // deep in one branch, by code
    branch->GetTransform()->SetLocalPosition({-3, 0, 0});   // and its parent too: the leaf rides along
    engine->Frame(1.f / 60);
    EXPECT_EQ(leaf->AnchoredPosition(), (Vec2{5, 0}));
    EXPECT_EQ(branch->AnchoredPosition(), (Vec2{-3, 0}));
    EXPECT_EQ(corner->GetTransform()->LocalPosition(), (Vec3{200, 100, 0}));

    // Resized by code between frames: every rectangle below follows, two levels down too.
    parent->SetSizeDelta({600, 300});
    engine->Frame(1.f / 60);
    EXPECT_EQ(corner->GetTransform()->LocalPosition(), (Vec3{300, 150, 0}));
    EXPECT_EQ(branch->Size(), (Vec2{600, 300}));
    EXPECT_EQ(leaf->GetTransform()->LocalPosition(), (Vec3{305, 150, 0}));
}

// A rectangle moved by code every frame keeps each move, and is placed from its new anchors or pivot the
// moment they change, never from where its old ones put it.
TEST_F(UiTest, ARectangleMovedEveryFrameFollowsItsNewAnchorsAndPivot) {
    RectTransform* parent = Box("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform* flake = Box("Flake", parent->GetTransform(), {0, 0}, {20, 20});
    flake->SetAnchors({1, 1}, {1, 1});
    engine->Frame(1.f / 60);
    for (int i = 1; i <= 3; ++i) {
        flake->GetTransform()->SetLocalPosition({200, 100.f - 10 * i, 0});
        engine->Frame(1.f / 60);
    }
    EXPECT_EQ(flake->AnchoredPosition(), (Vec2{0, -30}));

    flake->SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(flake->GetTransform()->LocalPosition(), (Vec3{-200, -130, 0}));
    flake->GetTransform()->SetLocalPosition({-195, -130, 0});
    engine->Frame(1.f / 60);
    EXPECT_EQ(flake->AnchoredPosition(), (Vec2{5, -30}));

    flake->SetAnchors({0, 0}, {1, 1});  // stretched: the pivot now picks the reference point
    flake->SetPivot({0, 0});
    EXPECT_EQ(flake->GetTransform()->LocalPosition(), (Vec3{-195, -130, 0}));
    flake->GetTransform()->SetLocalPosition({-190, -130, 0});
    engine->Frame(1.f / 60);
    flake->SetPivot({1, 1});
    EXPECT_EQ(flake->GetTransform()->LocalPosition(), (Vec3{210, 70, 0}));
}

}  // namespace
}  // namespace qv
