// Press feedback on the real menu and dialogs: every button carries it; a press clicks once (after the
// audio service's click delay), shrinks the button to 0.95 until the release, and the ripple kinds send
// out a ripple that grows and goes back to its pool.
#include "game/dialogs/DialogTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/ui/EventTrigger.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/effects/VeskPool.h"
#include "game/menu/AdditionButton.h"
#include "game/menu/EffectButton.h"
#include "game/menu/MenuUI.h"

#include <vector>

namespace qv::test {
namespace {

// Fixture for tests that drive real buttons through pointer input and read back the recorded
// audio, the button's scale and the live ripples.
class ButtonFeedback : public DialogApp {
protected:
    MenuUI* menu = nullptr;

    void SetUp() override {
        DialogApp::SetUp();
        menu = Play()->MenuUI.Get();
        ASSERT_NE(menu, nullptr);
        Frames(30);
    }
    // Counts plays of the click clip over the whole recording, so a test takes a count before the
    // press and checks the difference.
    int Clicks() {
        int n = 0;
        for (auto& e : app->GetEngine().GetSystem<AudioSystem>()->Recording()->Events())
            if (e.kind == AudioEvent::Kind::Play && e.clip == DATA_RESOURCES::AUDIO::EFFECT_CLICK) ++n;
        return n;
    }
    // Only sets the input; nothing reacts until frames run. The state then stays in force until
    // the next call, so a press lasts until Pointer(false, ...).
    void Pointer(bool held, Vec2 at) {
        InputFrame in;
        in.pointerHeld = held;
        in.pointerPosition = at;
        app->SetInput(in);
    }
    static float ScaleOf(Component* c) { return c->GetTransform()->LocalScale().x; }
    /// The ripples under a button that are playing now.
    static std::vector<EffectButton*> Ripples(Button* button) {
        std::vector<EffectButton*> all;
        // The false leaves inactive objects out, so a ripple that has finished is not counted.
        button->GetGameObject()->GetComponentsInChildren<EffectButton>(all, false);
        return all;
    }
};

TEST_F(ButtonFeedback, EveryMenuAndDialogButtonCarriesIt) {
    std::vector<Button*> buttons;
    menu->GetGameObject()->GetComponentsInChildren<Button>(buttons, true);
    const size_t inMenu = buttons.size();
    // The calls add to the same vector, so a size above inMenu shows that at least one dialog
    // contributed buttons. Kinds without a dialog give null and are skipped.
    for (int k = 0; k < DialogManager::KIND_COUNT; ++k)
        if (Popup* dialog = dialogs->GetDialog(static_cast<DialogKind>(k)))
            dialog->GetGameObject()->GetComponentsInChildren<Button>(buttons, true);
    ASSERT_GT(inMenu, 0u);
    ASSERT_GT(buttons.size(), inMenu);
    for (Button* b : buttons)
        EXPECT_NE(b->GetComponent<AdditionButton>(), nullptr) << b->GetGameObject()->Name();
}

TEST_F(ButtonFeedback, APressClicksOnceShrinksAndARippleGrowsAndGoesBackToItsPool) {
    struct Case {
        const char* name;
        Button* button;
        const char* ripple;
    };
    // One button of each ripple shape. The cases use different prefabs, so the pool counts checked
    // below are separate for each.
    const Case cases[] = {
        {"round (settings)", menu->ButtonSetting.Get(), DATA_RESOURCES::PREFAB::CIRCLE_BUTTON_EFFECT},
        {"raised (fire power)", menu->ButtonUpgradePower.Get(), DATA_RESOURCES::PREFAB::REC_BUTTON_EFFECT},
    };
    Data().Coin = 0;  // the purchase does nothing: only the feedback shows
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.button, nullptr);
        const Prefab* prefab = Engine::Current().LoadPrefab(c.ripple);
        ASSERT_NE(prefab, nullptr);
        const int clicks = Clicks();
        const Vec2 at = CentreOf(c.button);
        const Vec2 size = c.button->GetComponent<RectTransform>()->Size();

        Pointer(true, at);
        Frames(1);
        EXPECT_EQ(Clicks(), clicks) << "the click waits for the audio service's delay";
        std::vector<EffectButton*> ripples = Ripples(c.button);
        // Must stop on failure: ripples[0] is read right after.
        ASSERT_EQ(ripples.size(), 1u);
        const RectTransform* ring = ripples[0]->GetComponent<RectTransform>();
        // One frame in, the expected width is the button's plus 10 plus 70 * 0.06 = 4.2. With the
        // tolerance of 3, anything from 11.2 to 17.2 over the button passes.
        EXPECT_NEAR(ring->Size().x, size.x + 10 + 70 * 0.06f, 3.f) << "starts 10 wider than the button";
        // Five more frames are enough for the delayed click to reach the recording.
        Frames(5);
        EXPECT_EQ(Clicks(), clicks + 1);
        Seconds(0.25f);
        EXPECT_NEAR(ScaleOf(c.button), 0.95f, 1e-4f) << "held down";
        EXPECT_GT(ring->Size().x, size.x + 60);
        EXPECT_GT(ripples[0]->Image->GetColor().a, 0.f);

        Pointer(false, at);
        Frames(1);
        // About 0.67 s after the press by now: seven single frames at 60 per second, then 0.25 s
        // and 0.3 s. That is past the ripple's 0.5 s.
        Seconds(0.3f);
        EXPECT_NEAR(ScaleOf(c.button), 1.f, 1e-4f) << "released";
        EXPECT_TRUE(Ripples(c.button).empty()) << "the ripple is over after 0.5 s";
        EXPECT_EQ(VeskPool::InactiveCount(prefab), 1) << "and back in its pool";
        EXPECT_EQ(Clicks(), clicks + 1) << "one click per press, none on the release";

        // A quick second press reuses the pooled ripple (once the dialog the click opened is gone).
        dialogs->HideAllDialog();
        Seconds(0.4f);
        Pointer(true, at);
        Frames(2);
        Pointer(false, at);
        Seconds(0.6f);
        // Still one created after two presses, so the second press took its ripple from the pool.
        EXPECT_EQ(VeskPool::CreatedCount(prefab), 1);
        EXPECT_EQ(Clicks(), clicks + 2);
        EXPECT_NEAR(ScaleOf(c.button), 1.f, 1e-4f);
        // The second click may have opened the dialog again. It has to be gone before the next
        // case presses a menu button.
        dialogs->HideAllDialog();
        Seconds(0.4f);
    }
}

TEST_F(ButtonFeedback, AQuickPressAndReleaseLetsTheRipplePlayToItsEnd) {
    Button* button = menu->ButtonSetting.Get();
    const Vec2 at = CentreOf(button);
    Pointer(true, at);
    Frames(1);
    Pointer(false, at);
    // Seven frames after the press, about 0.12 s, the ripple must still be active although the
    // pointer is already up.
    Frames(6);
    ASSERT_EQ(Ripples(button).size(), 1u) << "still playing after the release";
    // Brings the time since the press to about 0.52 s, just past the ripple's end.
    Seconds(0.4f);
    EXPECT_NEAR(ScaleOf(button), 1.f, 0.01f);
    EXPECT_TRUE(Ripples(button).empty());
}

TEST_F(ButtonFeedback, ADialogButtonGivesTheSameFeedback) {
    Popup* settings = dialogs->GetDialog(DialogKind::SETTING);
    ASSERT_NE(settings, nullptr);
    settings->Show();
    // Gives the dialog time to finish opening, so that the button's centre is read where it comes
    // to rest.
    Seconds(0.5f);
    Button* close = settings->BackButton();
    ASSERT_NE(close, nullptr);
    const int clicks = Clicks();
    Pointer(true, CentreOf(close));
    Seconds(0.25f);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_NEAR(ScaleOf(close), 0.95f, 1e-4f);
    Pointer(false, CentreOf(close));
    Seconds(0.3f);
    EXPECT_NEAR(ScaleOf(close), 1.f, 1e-4f);
    // Same count as during the hold: the release adds no second click.
    EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(ButtonFeedback, ASwitchedOffButtonNeitherClicksNorShrinks) {
    Button* button = menu->ButtonSetting.Get();
    button->SetInteractable(false);
    const int clicks = Clicks();
    Pointer(true, CentreOf(button));
    Seconds(0.25f);
    EXPECT_EQ(Clicks(), clicks);
    // Compared as equal rather than near: no shrink may have begun.
    EXPECT_FLOAT_EQ(ScaleOf(button), 1.f);
    EXPECT_TRUE(Ripples(button).empty());
    // The release is tested too, since a click could also come from there.
    Pointer(false, CentreOf(button));
    Seconds(0.25f);
    EXPECT_EQ(Clicks(), clicks);
}

TEST_F(ButtonFeedback, ANoEffectButtonClicksOnTheClickOnlyAndKeepsItsSize) {
    RectTransform* rect = RectTransform::Of(GameObject::Create("Plain", menu->GetTransform()));
    rect->SetSize({200, 100});
    rect->GetGameObject()->AddComponent<Image>();
    Button* button = rect->GetGameObject()->AddComponent<Button>();
    rect->GetGameObject()->AddComponent<AdditionButton>(EFFECT_TYPE::NOEFF);
    // Lets the new components run a frame before the check for what they added.
    Frames(1);
    // This kind must not add an EventTrigger, in line with the press giving no feedback below.
    EXPECT_EQ(rect->GetGameObject()->GetComponent<EventTrigger>(), nullptr);
    const int clicks = Clicks();
    Pointer(true, CentreOf(button));
    Seconds(0.25f);
    EXPECT_EQ(Clicks(), clicks) << "nothing on the press";
    EXPECT_FLOAT_EQ(ScaleOf(button), 1.f);
    // Released at the same point, so press and release together count as a click on the button.
    Pointer(false, CentreOf(button));
    // Long enough for the click sound to get past its delay.
    Seconds(0.2f);
    EXPECT_EQ(Clicks(), clicks + 1) << "the click, on the release over the button";
}

}  // namespace
}  // namespace qv::test
