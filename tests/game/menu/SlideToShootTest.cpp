// The slide hint's timeline: the hand and its marks start 300 units to the left, fade in, slide home over
// 1 s (OutQuad, the marks 0.1, 0.2 and 0.3 s behind), all fade out together 1.4–1.6 s after the start,
// and the sweep starts again every 2.1 s. Each instant allows one frame either way.
#include "game/dialogs/DialogTestSupport.h"

#include "game/content/SlideHintBuilder.h"
#include "game/menu/MenuUI.h"
#include "game/menu/SlideToShoot.h"

#include <algorithm>
#include <cmath>

namespace qv::test {
namespace {

class SlideHint : public DialogApp {
protected:
    SlideToShoot* hint = nullptr;
    Vec3 end[4];

    void SetUp() override {
        DialogApp::SetUp();
        MenuUI* menu = Play()->MenuUI.Get();
        ASSERT_NE(menu, nullptr);
        RectTransform* bar = RectTransform::Of(GameObject::Create("Bar", menu->GetTransform()));
        bar->SetSize({400, 56});
        hint = BuildSlideToShoot(bar->GetGameObject()->AddComponent<Image>());
        for (int i = 0; i < 4; ++i) end[i] = Element(i)->GetTransform()->LocalPosition();
        Frames(1);  // the hint starts on its first frame
    }
    Image* Element(int i) {
        switch (i) {
            case 0:
                return hint->ImageHand.Get();
            case 1:
                return hint->ImageSwoosh1.Get();
            case 2:
                return hint->ImageSwoosh2.Get();
            default:
                return hint->ImageSwoosh3.Get();
        }
    }
    /// How far element i is left of its end position now.
    float Behind(int i) { return end[i].x - Element(i)->GetTransform()->LocalPosition().x; }
    float Alpha(int i) { return Element(i)->GetColor().a; }
    /// Runs to about `t` seconds after the hint started.
    void RunTo(float t) {
        const long target = static_cast<long>(std::lround(t / DT));
        while (elapsed < target) {
            Frames(1);
            ++elapsed;
        }
    }
    /// Distance still to go of a 1 s OutQuad slide of 300 units, `s` seconds in.
    static float Remaining(float s) {
        s = std::clamp(s, 0.f, 1.f);
        return 300.f * (1 - s) * (1 - s);
    }
    long elapsed = 0;
};

TEST_F(SlideHint, SweepsOnItsTimelineAndRepeatsEvery2Point1Seconds) {
    for (float sweep : {0.f, SlideToShoot::PERIOD}) {
        SCOPED_TRACE(sweep);
        RunTo(sweep + 0.05f);  // fading in at the start
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(Behind(i), 300.f) << i;
            EXPECT_GT(Alpha(i), 0.2f) << i;
        }
        RunTo(sweep + 0.6f);  // the hand half way through its slide, each mark further behind
        const float slack = 300.f * 2 * DT;
        EXPECT_NEAR(Behind(0), Remaining(0.5f), slack);
        EXPECT_NEAR(Behind(1), Remaining(0.4f), slack);
        EXPECT_NEAR(Behind(2), Remaining(0.3f), slack);
        EXPECT_NEAR(Behind(3), Remaining(0.2f), slack);
        EXPECT_FLOAT_EQ(Alpha(0), 1.f);
        for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(Alpha(i), SlideToShoot::MARK_ALPHA) << i;
        RunTo(sweep + 1.3f);  // the hand home and waiting, mark 3 still on its way
        EXPECT_FLOAT_EQ(Behind(0), 0.f);
        EXPECT_FLOAT_EQ(Alpha(0), 1.f);
        EXPECT_GT(Behind(3), 0.f);
        RunTo(sweep + 1.5f);  // all four home and fading out together
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(Behind(i), 0.f) << i;
            EXPECT_GT(Alpha(i), 0.f) << i;
            EXPECT_LT(Alpha(i), 0.6f) << i;
        }
        RunTo(sweep + 1.8f);  // gone until the next sweep
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Alpha(i), 0.f) << i;
        RunTo(sweep + 2.05f);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Alpha(i), 0.f) << i;
    }
}

TEST_F(SlideHint, TheMenuCarriesTheHint) {
    MenuUI* menu = Play()->MenuUI.Get();
    std::vector<SlideToShoot*> hints;
    menu->GetGameObject()->GetComponentsInChildren<SlideToShoot>(hints, true);
    ASSERT_EQ(hints.size(), 2u) << "the menu's own and the test's";
    for (SlideToShoot* h : hints) {
        EXPECT_NE(h->ImageBar.Get(), nullptr);
        EXPECT_NE(h->ImageHand.Get(), nullptr);
        EXPECT_NE(h->ImageSwoosh3.Get(), nullptr);
    }
}

}  // namespace
}  // namespace qv::test
