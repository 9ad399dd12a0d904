// The shine on the dialogs' main buttons: a stripe that waits 1.5 s just off the button's right edge,
// crosses to just past its left edge in 1.5 s at a steady pace, and starts over: one sweep every 3 s.
#include "DialogTestSupport.h"

#include "game/effects/FlashEfffect.h"

#include <cmath>
#include <vector>

namespace qv::test {
namespace {

using Shine = DialogApp;

TEST_F(Shine, TheMainButtonsOfTheComeBackAndLevelClearDialogsShine) {
    for (DialogKind kind : {DialogKind::DAILY_REWARD, DialogKind::IDLE_EARN, DialogKind::LEVEL_CLEAR}) {
        Popup* dialog = dialogs->GetDialog(kind);
        ASSERT_NE(dialog, nullptr);
        std::vector<FlashEfffect*> shines;
        dialog->GetGameObject()->GetComponentsInChildren<FlashEfffect>(shines, true);
        ASSERT_EQ(shines.size(), 1u) << static_cast<int>(kind);
        EXPECT_NE(shines[0]->GetComponent<Button>(), nullptr);
        EXPECT_EQ(shines[0]->Image.Get(), shines[0]->GetComponent<Image>());
    }
}

TEST_F(Shine, SweepsRightToLeftIn1Point5SecondsEvery3Seconds) {
    Popup* dialog = dialogs->GetDialog(DialogKind::IDLE_EARN);
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    std::vector<FlashEfffect*> shines;
    dialog->GetGameObject()->GetComponentsInChildren<FlashEfffect>(shines, true);
    ASSERT_EQ(shines.size(), 1u);
    FlashEfffect* shine = shines[0];
    const float w = shine->Image->GetComponent<RectTransform>()->GetRect().width;
    Transform* stripe = shine->Flash->GetTransform();
    Frames(1);  // the shine starts on its first frame

    std::vector<int> sweepStarts, sweepEnds;
    float previous = stripe->LocalPosition().x;
    EXPECT_FLOAT_EQ(previous, w);
    for (int frame = 1; frame <= 10 * 60; ++frame) {
        Frames(1);
        const float x = stripe->LocalPosition().x;
        if (previous == w && x < w) sweepStarts.push_back(frame);
        if (x > previous) {  // the sweep reached the left edge and the next one waits at the right
            sweepEnds.push_back(frame);
            EXPECT_FLOAT_EQ(x, w) << "only ever jumps back to the right edge";
        }
        if (frame == std::lround(2.25f * 60)) {
            EXPECT_NEAR(x, 0.f, 2 * w / 1.5f * DT) << "half way, steadily";
        }
        previous = x;
    }
    ASSERT_EQ(sweepStarts.size(), 3u);  // at 1.5, 4.5 and 7.5 s
    ASSERT_GE(sweepEnds.size(), 3u);    // at 3, 6 and 9 s
    // Each sweep starts when the last one's tween has completed, so a cycle may run a frame long.
    EXPECT_NEAR(sweepStarts[0] * DT, 1.5f, 2 * DT);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR((sweepEnds[i] - sweepStarts[i]) * DT, 1.5f, 2 * DT) << i;
    for (size_t i = 1; i < 3; ++i) EXPECT_NEAR((sweepStarts[i] - sweepStarts[i - 1]) * DT, 3.f, 2 * DT) << i;
}

}  // namespace
}  // namespace qv::test
