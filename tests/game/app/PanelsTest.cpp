// The animated panel, the ad button's waiting state, the main stage's play button and the controller base.
#include "AppFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AdButton.h"
#include "game/app/GameController.h"
#include "game/app/GameState.h"
#include "game/app/MainController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"

namespace qv::test {
namespace {

class Panels : public AppFixture {
protected:
    // Belongs to the running app's scene. A test that resets the app must not use it afterwards.
    Transform* canvas = nullptr;

    void SetUp() override {
        StartApp();
        Frames(40);  // into the play stage: what the test builds must not go with the loading scene
        ASSERT_FALSE(ScreenManager::isLoadScreen());
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<Canvas>();
        canvas = c->GetTransform();
    }

    /// A panel with the elements asked for: top bar 100 high at y 500, bottom bar 80 high at y −500.
    GameState* MakePanel(bool top, bool bottom, bool center) {
        GameObject* go = GameObject::Create("Panel", canvas);
        RectTransform::Of(go)->Stretch();
        // The component is added before its fields are filled, so its set-up must not read them
        // until the first frame. Elements that weren't asked for stay null, and the panel has to
        // cope with that.
        auto* panel = go->AddComponent<GameState>();
        if (top) {
            GameObject* t = GameObject::Create("Top", go->GetTransform());
            panel->Top = RectTransform::Of(t);
            panel->Top->SetSize({720, 100});
            panel->Top->SetAnchoredPosition({0, 500});
        }
        if (bottom) {
            GameObject* b = GameObject::Create("Bottom", go->GetTransform());
            panel->Bottom = RectTransform::Of(b);
            panel->Bottom->SetSize({720, 80});
            panel->Bottom->SetAnchoredPosition({0, -500});
        }
        if (center) {
            GameObject* m = GameObject::Create("Center", go->GetTransform());
            RectTransform::Of(m);
            panel->Center = m->AddComponent<CanvasGroup>();
        }
        return panel;
    }
    static float TopY(GameState* p) { return p->Top->GetTransform()->LocalPosition().y; }
    static float BottomY(GameState* p) { return p->Bottom->GetTransform()->LocalPosition().y; }
};

TEST_F(Panels, SetUpHidesTheElementsOpenShowsThemCloseHidesAndDeactivates) {
    GameState* panel = MakePanel(true, true, true);
    // The laid-out positions must be read before the first frame, in which the panel moves its
    // bars to their hidden places: each bar by its own height, the top one up by 100 and the
    // bottom one down by 80.
    const float topShown = TopY(panel), bottomShown = BottomY(panel);
    Frames(1);
    EXPECT_FLOAT_EQ(TopY(panel), topShown + 100);
    EXPECT_FLOAT_EQ(BottomY(panel), bottomShown - 80);
    EXPECT_EQ(panel->Center->Alpha(), 0.f);

    auto* device = app->GetEngine().GetSystem<AudioSystem>()->Recording();
    device->ClearEvents();
    panel->Open();
    Frames(9);  // 0.15 s: on the way
    EXPECT_GT(TopY(panel), topShown);
    EXPECT_LT(TopY(panel), topShown + 100);
    // 21 frames, or 0.35 s, in all: the slide and the fade are over by then. The other tests wait
    // at least as long after a full opening.
    Frames(12);
    EXPECT_FLOAT_EQ(TopY(panel), topShown);
    EXPECT_FLOAT_EQ(BottomY(panel), bottomShown);
    EXPECT_EQ(panel->Center->Alpha(), 1.f);

    panel->Close();
    Frames(21);
    EXPECT_FLOAT_EQ(TopY(panel), topShown + 100);
    EXPECT_FLOAT_EQ(BottomY(panel), bottomShown - 80);
    EXPECT_EQ(panel->Center->Alpha(), 0.f);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
}

TEST_F(Panels, TopBarRestsThePlayControllersOffsetLower) {
    ASSERT_NE(GameState::PlayController(), nullptr);
    // Set before the panel's first frame, so that it counts whether the panel reads it during
    // set-up or on opening. With y pointing up, 30 lower means topShown − 30, and the bottom bar
    // ignores the offset.
    GameState::PlayController()->YOffset = 30;
    GameState* panel = MakePanel(true, true, false);
    const float topShown = TopY(panel), bottomShown = BottomY(panel);
    Frames(1);
    panel->Open();
    Frames(21);
    EXPECT_FLOAT_EQ(TopY(panel), topShown - 30);
    EXPECT_FLOAT_EQ(BottomY(panel), bottomShown);
}

TEST_F(Panels, PanelWithoutTopStaysActiveWhenClosed) {
    GameState* panel = MakePanel(false, true, true);
    Frames(1);
    panel->Open();
    Frames(21);
    panel->Close();
    // Longer than the 21 frames in which a panel with a top bar closes and switches itself off.
    // Without a top bar the centre still fades out, but the object stays active.
    Frames(30);
    EXPECT_EQ(panel->Center->Alpha(), 0.f);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
}

TEST_F(Panels, OpeningWhileClosingStopsTheCloseAndSlidesBack) {
    GameState* panel = MakePanel(true, true, true);
    const float topShown = TopY(panel);
    Frames(1);
    panel->Open();
    Frames(21);
    panel->Close();
    // 0.1 s into the close, the bar is on its way up and the object is still active.
    Frames(6);
    const float midway = TopY(panel);
    EXPECT_GT(midway, topShown);
    panel->Open();
    Frames(1);
    // One frame after reopening, the bar may not be higher than it was. A slide that began again
    // from the hidden place, at topShown + 100, would fail here.
    EXPECT_LE(TopY(panel), midway) << "slides back from where it was";
    // Half a second, past the moment at which the stopped close would have switched the panel off.
    Frames(30);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf()) << "the stopped close never deactivates";
    EXPECT_FLOAT_EQ(TopY(panel), topShown);
    EXPECT_EQ(panel->Center->Alpha(), 1.f);
}

TEST_F(Panels, PanelThatStartsHiddenOpensToItsLaidOutPlace) {
    GameState* panel = MakePanel(true, false, false);
    const float topShown = TopY(panel);
    // Switched off before its first frame, so the panel has not yet noted its places or hidden its
    // bars. Open has to wake it and still treat the laid-out position as the shown one.
    panel->GetGameObject()->SetActive(false);
    Frames(2);
    panel->Open();
    Frames(25);
    EXPECT_FLOAT_EQ(TopY(panel), topShown);
}

TEST_F(Panels, AdButtonWaitsWhileNoVideoIsReady) {
    GameObject* go = GameObject::Create("AdButton", canvas);
    RectTransform::Of(go)->SetSize({200, 80});
    go->AddComponent<Image>();
    Button* button = go->AddComponent<Button>();
    GameObject* load = GameObject::Create("Load", go->GetTransform());
    GameObject* icon = GameObject::Create("Icon", go->GetTransform());
    RectTransform::Of(load);
    RectTransform::Of(icon);
    auto* ad = go->AddComponent<AdButton>();
    ad->Button = button;
    ad->Load = load->AddComponent<Image>();
    ad->Icon = icon->AddComponent<Image>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });

    // At 180 degrees a second each frame turns the image by 3, so 61 frames make about −183,
    // clockwise being negative. The tolerance of 7 covers a frame more or less.
    Frames(61);  // half a turn a second
    EXPECT_TRUE(load->ActiveSelf());
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_FALSE(button->Interactable());
    EXPECT_NEAR(load->GetTransform()->LocalRotation(), -180.f, 7.f);
    button->Press();
    EXPECT_EQ(clicks, 0);

    calls->AdReady = true;  // a provider with a video: the look of the ready state
    // One frame is enough, as the button asks for the ad's state while it runs and needs no event
    // from the provider.
    Frames(1);
    EXPECT_FALSE(load->ActiveSelf());
    EXPECT_TRUE(icon->ActiveSelf());
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Panels, MainStagePlayButtonOpensThePlayStage) {
    app.reset();
    // With FirstOpen false the app starts in the main stage, whereas the fresh record used by
    // SetUp leads straight to the play stage. The record must be stored before StartApp reads it.
    StoreRecordNotFirstOpen();
    StartApp();
    Frames(40);
    ScreenManager* screens = GameController::ScreenManager();
    ASSERT_EQ(screens->stateGame, StateGame::MAIN);
    ASSERT_FALSE(ScreenManager::isLoadScreen());
    // A tap on the button: down, then up, over its centre (360, 640 − 220) in screen pixels.
    InputFrame input;
    input.pointerHeld = true;
    input.pointerPosition = {360, 420};
    app->SetInput(input);
    // Press and release need a frame each: the button has to see the pointer held and then let go
    // over it before it counts as a click.
    Frames(1);
    input.pointerHeld = false;
    app->SetInput(input);
    Frames(1);
    EXPECT_EQ(screens->stateGame, StateGame::PLAY);
    // The stage's name changes at once, while the loading screen is still up.
    EXPECT_TRUE(ScreenManager::isLoadScreen());
}

TEST_F(Panels, ControllerBaseMakesImagesCountsNumbersAndFindsTheAppController) {
    // A picture that can't be found still yields a usable image, with a placeholder in its place,
    // so callers get no null.
    Image* image = BaseController::CreateImage("Images/no/such/picture", canvas);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTransform()->Parent(), canvas);
    EXPECT_EQ(image->GetTransform()->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_GT(RectTransform::Of(image->GetGameObject())->Size().x, 0.f) << "sized to the placeholder";

    GameObject* t = GameObject::Create("Count", canvas);
    RectTransform::Of(t);
    Text* text = t->AddComponent<Text>();
    text->SetText("10");
    // Counting starts from the number the text shows, so 10 to 20 over 0.5 s reads 15 after 0.25
    // s.
    BaseController::TweenNumber(20, text);
    Frames(15);  // 0.25 s of 0.5
    EXPECT_EQ(text->GetText(), "15");
    Frames(20);
    EXPECT_EQ(text->GetText(), "20");
    BaseController::TweenNumber(5, 0, text, 1.f);
    Destroy(t);
    // 70 frames last longer than the one-second count, so it would have written to the destroyed
    // text many times if it hadn't stopped.
    Frames(70);  // the count dies quietly with its text

    EXPECT_EQ(BaseController::InstantiatePrefab("Prefabs/not/registered"), nullptr);
    app->GetEngine().RegisterPrefab("Prefabs/Test/Thing", "Thing",
                                    [](GameObject& go) { go.AddComponent<GameState>(); });
    // Registered with capitals and asked for in lower case: prefab paths are matched without
    // regard to case. An unregistered path gives null, as above.
    EXPECT_NE(BaseController::InstantiatePrefab<GameState>("prefabs/test/thing"), nullptr);

    GameController* gc = BaseController::GameController();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(GameController::Instance(), gc);
}

}  // namespace
}  // namespace qv::test
