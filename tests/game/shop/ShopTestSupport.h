#pragma once
// The whole app on the play stage with the menu open and the cannon shop at hand.
#include "game/dialogs/DialogTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/PageView.h"
#include "game/app/FormatUtil.h"
#include "game/dialogs/BulletUI.h"
#include "game/dialogs/CanonItem.h"
#include "game/dialogs/DialogShopCanon.h"
#include "game/dialogs/RocketPluginUI.h"
#include "game/dialogs/RocketUI.h"
#include "game/weapons/Canon.h"

#include <vector>

namespace qv::test {

class ShopApp : public DialogApp {
protected:
    DialogShopCanon* shop = nullptr;

    void SetUp() override {
        DialogApp::SetUp();
        ASSERT_NE(Play(), nullptr);
        Frames(30);  // the menu is open
        shop = dialogs->DialogShopCanon();
        ASSERT_NE(shop, nullptr);
    }
    /// Opens the shop on cannon id and runs until its page is focused.
    void OpenOn(int id) {
        shop->Show(id);
        Frames(2);
    }
    CanonItem* Item(int id) { return shop->GetCanonItem(id); }
    CannonStatus& Status(int id) { return Data().CannonStatuses[static_cast<size_t>(id)]; }
    static bool Shown(const Ref<Button>& b) { return b.Get() && b->GetGameObject()->ActiveSelf(); }
    static bool Shown(Component* c) { return c && c->GetGameObject()->ActiveSelf(); }
    static bool Shown(GameObject* go) { return go && go->ActiveSelf(); }
    /// The stage the previews fly in (the entries' third ancestor).
    Transform* Stage() { return Item(0)->GetTransform()->Parent()->Parent()->Parent(); }
    /// Active children of the stage carrying T.
    template <class T>
    int ActivePreviews() {
        int n = 0;
        for (Transform* c : Stage()->Children())
            if (c->GetGameObject()->ActiveSelf() && c->GetGameObject()->GetComponent<T>()) ++n;
        return n;
    }
    template <class T>
    std::vector<T*> Previews() {
        std::vector<T*> out;
        for (Transform* c : Stage()->Children())
            if (T* t = c->GetGameObject()->GetComponent<T>(); t && c->GetGameObject()->ActiveSelf())
                out.push_back(t);
        return out;
    }
    int Played(const std::string& clip) {
        int n = 0;
        auto* device = app->GetEngine().GetSystem<AudioSystem>()->Recording();
        for (auto& e : device->Events())
            if (e.kind == AudioEvent::Kind::Play && e.clip == clip) ++n;
        return n;
    }
    int CanonInPlay() {
        qv::Canon* canon = Play()->Canon.Get();
        return canon ? canon->CanonId : -1;
    }
};

}  // namespace qv::test
