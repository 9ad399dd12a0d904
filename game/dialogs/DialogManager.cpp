/*
 * Creates dialogs on demand, keeps one per kind for reuse, and routes each frame's keys to the one
 * in front. GetDialog looks in the cache, then loads the kind's template and has createDialog
 * build a hidden child of this object; the caller shows it. The order of those children decides
 * which dialog is in front, and Update hands that one either Esc or the focus keys.
 */
#include "game/dialogs/DialogManager.h"

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/app/CanvasFit.h"
#include "game/dialogs/DialogSetting.h"
#include "game/dialogs/Popup.h"

namespace qv {

const char* DialogManager::TemplatePath(DialogKind kind) {
    switch (kind) {
        case DialogKind::TOAST:
            return "Prefabs/Dialogs/Toast";
        case DialogKind::LEVEL_CLEAR:
            return "Prefabs/Dialogs/DialogLevelClear";
        case DialogKind::SECOND_CHANCE:
            return "Prefabs/Dialogs/DialogSecondChance";
        case DialogKind::GAME_OVER:
            return "Prefabs/Dialogs/DialogGameOver";
        case DialogKind::IDLE_EARN:
            return "Prefabs/Dialogs/DialogIdleEarn";
        case DialogKind::DAILY_REWARD:
            return "Prefabs/Dialogs/DialogDailyReward";
        case DialogKind::DAILY_MISSION:
            return "Prefabs/Dialogs/DialogDailyMission";
        case DialogKind::SHOP_CANON:
            return "Prefabs/Dialogs/DialogShopCanon";
        case DialogKind::SETTING:
            return "Prefabs/Dialogs/DialogSetting";
        case DialogKind::RATE_US:
            return "Prefabs/Dialogs/DialogRateUs";
        case DialogKind::COUNT:
            break;
    }
    return "";
}

void DialogManager::Awake() {
    if (!GetComponent<Canvas>()) CanvasFit::AddTo(*GetGameObject())->SetSortingOrder(SORTING_ORDER);
}

Popup* DialogManager::GetDialog(DialogKind kind) {
    int i = static_cast<int>(kind);
    if (i < 0 || i >= KIND_COUNT) return nullptr;
    if (Popup* cached = _cache[i].Live()) return cached;
    // A reference to the slot, so a loaded template is kept for later calls; after a failed load
    // it stays null and the next call tries again.
    const Prefab*& prefab = Templates[static_cast<size_t>(i)];
    if (!prefab) prefab = Engine::Current().LoadPrefab(TemplatePath(kind));
    if (!prefab) return nullptr;
    Popup* made = createDialog(prefab);
    _cache[static_cast<size_t>(i)] = made;
    return made;
}

Popup* DialogManager::createDialog(const Prefab* prefab) {
    if (!prefab) return nullptr;
    GameObject* go = Instantiate(prefab, GetTransform());
    if (!go) return nullptr;
    go->SetActive(false);
    Popup* popup = go->GetComponent<Popup>();
    if (!popup) {
        // Without this, a copy that has no Popup would stay behind as a hidden child.
        Destroy(go);
        return nullptr;
    }
    ListDialogs.emplace_back(popup);
    return popup;
}

void DialogManager::HideAllDialog() {
    // Iterates over a copy: a dialog made during a Hide would append to ListDialogs and could
    // reallocate it under the loop.
    std::vector<Ref<Popup>> snapshot = ListDialogs;
    for (auto& ref : snapshot)
        if (Popup* p = ref.Live(); p && p->GetGameObject()->ActiveSelf()) p->Hide();
}

int DialogManager::GetNumberActiveDialog() const {
    int n = 0;
    for (auto& ref : ListDialogs)
        if (Popup* p = ref.Live(); p && p->GetGameObject()->ActiveSelf()) ++n;
    return n;
}

Popup* DialogManager::FrontDialog() const {
    const auto& children = GetTransform()->Children();
    // Walks from the last child back: with A, B, C active and C closing, B is returned.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject* go = (*it)->GetGameObject();
        if (!go->ActiveSelf() || go->IsDestroying()) continue;
        if (Popup* p = go->GetComponent<Popup>(); p && !p->IsClosing()) return p;
    }
    return nullptr;
}

void DialogManager::Update() {
    DialogSetting::CheckMusicKey();
    Popup* front = FrontDialog();
    if (Input::KeyDown(Key::Escape)) {
        if (front)
            if (Button* back = front->BackButton()) back->Press();
        // Ends the frame even when no dialog took the key; the press may have closed front, so the
        // focus must not act on it.
        return;
    }
    _focus.Update(front);
}

}  // namespace qv
