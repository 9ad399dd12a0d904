// Keys on dialogs: the main action has the focus, arrows move it in reading order, Space and Enter press it.
#include "game/dialogs/DialogTestSupport.h"

#include "game/dialogs/DialogFocus.h"
#include "game/dialogs/DialogSetting.h"

namespace qv::test {
namespace {

class DialogFocusTest : public DialogApp {
protected:
    void Press(Key key) {
        InputFrame in;
        in.keysDown[static_cast<int>(key)] = true;
        app->SetInput(in);
        Frames(1);
        app->SetInput(InputFrame{});
        Frames(1);
    }
};

TEST_F(DialogFocusTest, ArrowsMoveTheFocusAndSpaceOrEnterPressIt) {
    Frames(30);
    Popup* dialog = dialogs->DialogSetting();
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    Seconds(0.5f);
    const std::vector<Button*> buttons = DialogFocus::Reachable(dialog);
    ASSERT_GE(buttons.size(), 2u);
    for (size_t i = 1; i < buttons.size(); ++i) {  // reading order: rows top to bottom
        const Vec2 a = buttons[i - 1]->GetGameObject()->GetComponent<RectTransform>()->WorldRect().Center();
        const Vec2 b = buttons[i]->GetGameObject()->GetComponent<RectTransform>()->WorldRect().Center();
        EXPECT_TRUE(a.y > b.y + 8 || (std::fabs(a.y - b.y) <= 8 && a.x < b.x)) << i;
    }

    int clicks = 0;
    Button* second = nullptr;
    Press(Key::Right);  // the first key only shows the focus
    Button* first = nullptr;
    for (Button* b : buttons)
        if (b->GetGameObject()->GetTransform()->Find("FocusRing")) first = b;
    ASSERT_NE(first, nullptr) << "the focused button is marked";
    Press(Key::Right);
    for (Button* b : DialogFocus::Reachable(dialog))
        if (auto* ring = b->GetTransform()->Find("FocusRing"); ring && ring->GetGameObject()->ActiveSelf())
            second = b;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    second->OnClick().AddListener([&] { ++clicks; });
    Press(Key::Space);
    Press(Key::Enter);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace qv::test
