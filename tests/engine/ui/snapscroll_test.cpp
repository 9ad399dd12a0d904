// The five-page snapping scroll view: a drag of 30 units or less springs back, a longer one turns at
// least one page that way and as far as the page the content was dragged nearest to, never past the
// first or fifth page; SetIndex jumps. The test's content is 2500 wide: pages of 500.
#include "UiFixture.h"

#include "engine/ui/SnapScrollRect.h"

#include <cmath>

namespace qv {
namespace {

class SnapScrollTest : public test::UiTest {
protected:
    static constexpr float PAGE = 500;

    void SetUp() override {
        UiTest::SetUp();
        RectTransform* view = Box("View", nullptr, {0, 0}, {PAGE, 600});
        content = RectTransform::Of(GameObject::Create("Content", view->GetTransform()));
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({PAGE * 5, 600});
        content->SetAnchoredPosition({0, 0});
        snap = view->GetGameObject()->AddComponent<SnapScrollRect>();
        snap->SetContent(content);
        snap->SetVertical(false);
        snap->SetEndCallBack([this] { ++callbacks; });
        engine->Frame(1.f / 60);
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) Pointer(false, Screen({0, 0}));
    }
    /// Drags by dx design units over ten frames, releases and lets the snap end.
    void Drag(float dx) {
        Pointer(true, Screen({0, 0}));
        for (int i = 1; i <= 10; ++i) Pointer(true, Screen({dx * static_cast<float>(i) / 10, 0}));
        Pointer(false, Screen({dx, 0}));
        Idle(30);
    }
    float X() const { return content->AnchoredPosition().x; }

    RectTransform* content = nullptr;
    SnapScrollRect* snap = nullptr;
    int callbacks = 0;
};

TEST_F(SnapScrollTest, DragsTurnToTheNearestPageThatWayAndStayInTheFivePages) {
    struct Case {
        int from;
        float drag;
        int to;
    };
    const Case cases[] = {
        {0, -30, 0},            // 30 units or less: back to the page
        {-2, 28, -2},           // the same to the right
        {0, -200, -1},          // more than 30: one page, though the nearest page is still the first
        {-1, 60, 0},            // and to the right
        {0, -2.4f * PAGE, -2},  // dragged past pages: to the nearest one, not by one
        {0, -2.6f * PAGE, -3}, {-4, 2.4f * PAGE, -2}, {-4, -300, -4},  // the fifth page stays the fifth
        {0, 300, 0},                                                   // and the first the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.drag);
        snap->SetIndex(c.from);
        Idle(2);
        const int before = callbacks;
        Drag(c.drag);
        EXPECT_EQ(snap->Index, c.to);
        EXPECT_NEAR(X(), PAGE * static_cast<float>(c.to), 0.5f) << "snapped onto the page";
        EXPECT_FLOAT_EQ(snap->oldAnchored.x, PAGE * static_cast<float>(c.from));
        EXPECT_EQ(callbacks, before + 1);
    }
}

TEST_F(SnapScrollTest, SetIndexJumpsAtOnceWithoutClampingAndCallsBack) {
    snap->SetIndex(-3);
    EXPECT_FLOAT_EQ(X(), -3 * PAGE);
    EXPECT_EQ(callbacks, 1);
    snap->SetIndex(-7);
    EXPECT_EQ(snap->Index, -7);
    EXPECT_FLOAT_EQ(X(), -7 * PAGE);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.f);
    EXPECT_EQ(callbacks, 2);
}

TEST_F(SnapScrollTest, AContentTooNarrowToPageStillTurnsWithoutDividingByZero) {
    content->SetSizeDelta({3, 600});
    Drag(-200);
    EXPECT_EQ(snap->Index, -1);
    EXPECT_TRUE(std::isfinite(X()));
}

}  // namespace
}  // namespace qv
