#pragma once
// The whole app opened on the play stage, with the dialog registry at hand and a probe dialog kind for
// the framework's own tests.
#include "game/app/AppFixture.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/Popup.h"

#include <cmath>
#include <string>

namespace qv::test {

/// A dialog that counts its completed openings and may have a close button.
class ProbeDialog : public Popup {
public:
    int Completed = 0;
    Ref<qv::Button> Close;
    void OnShowComplete() override { ++Completed; }
    qv::Button* BackButton() const override { return Close.Get(); }
    void Awake() override {
        Popup::Awake();
        if (qv::Button* b = Close.Get())
            b->OnClick().AddListener([self = Ref<ProbeDialog>(this)] {
                if (ProbeDialog* d = self.Get()) d->Hide();
            });
    }
};

class DialogApp : public AppFixture {
protected:
    static constexpr float GROUP_WIDTH = 400;
    static constexpr float BLUR_ALPHA = 0.6f;

    DialogManager* dialogs = nullptr;

    void SetUp() override {
        StoreRecordRewardedToday();
        OpenApp();
    }

    /// Stores a new record whose daily reward was taken earlier today, so the first start of the play
    /// stage opens no come-back dialog over what the test looks at.
    void StoreRecordRewardedToday() {
        Preference stored(store);
        stored.DataGame.DailyRewardLastTime = clock.NowTicks();
        ASSERT_TRUE(stored.SaveData());
    }

    /// Starts the app and runs it into its first stage (the play stage for a new record).
    void OpenApp() {
        StartApp();
        Frames(40);
        ASSERT_FALSE(ScreenManager::isLoadScreen());
        dialogs = GameController::DialogManager();
        ASSERT_NE(dialogs, nullptr);
    }
    DataGame& Data() { return Preference::Instance().DataGame; }
    PlayController* Play() { return GameController::ScreenManager()->PlayController.Get(); }
    /// Runs whole frames for about `seconds`.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / DT))); }
    /// One frame with the back key down.
    void PressBack() {
        InputFrame in;
        in.keysDown[static_cast<int>(Key::Escape)] = true;
        app->SetInput(in);
        Frames(1);
        app->SetInput(InputFrame{});
    }
    /// A tap (press, then release) at a screen point in pixels.
    void Tap(Vec2 at) {
        InputFrame in;
        in.pointerHeld = true;
        in.pointerPosition = at;
        app->SetInput(in);
        Frames(1);
        in.pointerHeld = false;
        app->SetInput(in);
        Frames(1);
    }
    /// The screen point of a UI rectangle's centre.
    static Vec2 CentreOf(Component* c) {
        return c->GetGameObject()->GetComponent<RectTransform>()->WorldRect().Center();
    }

    /// A probe dialog made by the registry from a template: backdrop, a 400-wide group and (optionally)
    /// a close button.
    ProbeDialog* MakeProbe(bool withClose = true) {
        const Prefab* prefab = Engine::Current().LoadPrefab("Tests/ProbeDialog");
        if (!prefab)
            prefab = Engine::Current().RegisterPrefab("Tests/ProbeDialog", "Probe", [](GameObject& root) {
                RectTransform::Of(&root)->Stretch();
                GameObject* blur = GameObject::Create("BackgroundBlur", root.GetTransform());
                RectTransform::Of(blur)->Stretch();
                Image* blurImage = blur->AddComponent<Image>();
                blurImage->SetColor({0, 0, 0, BLUR_ALPHA});
                GameObject* group = GameObject::Create("Group", root.GetTransform());
                RectTransform::Of(group)->SetSize({GROUP_WIDTH, 300});
                group->AddComponent<Image>();
                GameObject* close = GameObject::Create("Close", group->GetTransform());
                RectTransform::Of(close)->SetSize({100, 60});
                close->AddComponent<Image>();
                auto* probe = root.AddComponent<ProbeDialog>();
                probe->Group = RectTransform::Of(group);
                probe->BackgroundBlur = blurImage;
                probe->Close = close->AddComponent<qv::Button>();
            });
        auto* probe = dynamic_cast<ProbeDialog*>(dialogs->createDialog(prefab));
        if (probe && !withClose) probe->Close = nullptr;
        return probe;
    }
    static float GroupX(Popup* p) { return p->Group->AnchoredPosition().x; }
    static float BlurAlpha(Popup* p) { return p->BackgroundBlur->GetColor().a; }
    static bool Active(Component* c) { return c->GetGameObject()->ActiveSelf(); }
};

}  // namespace qv::test
