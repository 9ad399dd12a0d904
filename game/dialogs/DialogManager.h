#pragma once
// The dialog registry: one UI root (its own canvas, drawn over the scene's canvases) under the app
// controller, surviving every scene load. Each dialog is made from its template on first use, placed
// under this object and reused from then on. Esc presses the close action of the front-most dialog.
#include "game/app/BaseController.h"
#include "game/dialogs/DialogFocus.h"

#include <array>
#include <vector>

namespace qv {

struct Prefab;
class Popup;
class Toast;
class DialogLevelClear;
class DialogSecondChance;
class DialogGameOver;
class DialogIdleEarn;
class DialogDailyReward;
class DialogDailyMission;
class DialogShopCanon;
class DialogSetting;
class DialogRateUs;

/// Every kind of dialog the registry hands out.
enum class DialogKind : int {
    TOAST,
    LEVEL_CLEAR,
    SECOND_CHANCE,
    GAME_OVER,
    IDLE_EARN,
    DAILY_REWARD,
    DAILY_MISSION,
    SHOP_CANON,
    SETTING,
    RATE_US,
    COUNT
};

class DialogManager : public BaseController {
public:
    static constexpr int KIND_COUNT = static_cast<int>(DialogKind::COUNT);
    /// Sorting order of the dialogs' canvas: above the scenes' canvases.
    static constexpr int SORTING_ORDER = 100;

    /// Resource path of a dialog kind's template ("Prefabs/Dialogs/DialogGameOver" …).
    static const char* TemplatePath(DialogKind kind);

    /// Every dialog made so far, in creation order; only grows (a destroyed entry stays).
    std::vector<Ref<Popup>> ListDialogs;
    /// The template of each kind; one left unset is taken from the template registered at its
    /// TemplatePath when the dialog is first needed.
    std::array<const Prefab*, KIND_COUNT> Templates{};

    /// The dialog of a kind: the cached one while it exists, else a new one from its template. Null when
    /// no template of that kind exists (the caller then simply does not open it).
    Popup* GetDialog(DialogKind kind);

    /// Typed getters (GetDialog of that kind); the caller includes the dialog's header. Null when the
    /// kind has no template.
    template <class T = qv::Toast>
    T* Toast() {
        return dynamic_cast<T*>(GetDialog(DialogKind::TOAST));
    }
    template <class T = qv::DialogLevelClear>
    T* DialogLevelClear() {
        return dynamic_cast<T*>(GetDialog(DialogKind::LEVEL_CLEAR));
    }
    template <class T = qv::DialogSecondChance>
    T* DialogSecondChance() {
        return dynamic_cast<T*>(GetDialog(DialogKind::SECOND_CHANCE));
    }
    template <class T = qv::DialogGameOver>
    T* DialogGameOver() {
        return dynamic_cast<T*>(GetDialog(DialogKind::GAME_OVER));
    }
    template <class T = qv::DialogIdleEarn>
    T* DialogIdleEarn() {
        return dynamic_cast<T*>(GetDialog(DialogKind::IDLE_EARN));
    }
    template <class T = qv::DialogDailyReward>
    T* DialogDailyReward() {
        return dynamic_cast<T*>(GetDialog(DialogKind::DAILY_REWARD));
    }
    template <class T = qv::DialogDailyMission>
    T* DialogDailyMission() {
        return dynamic_cast<T*>(GetDialog(DialogKind::DAILY_MISSION));
    }
    template <class T = qv::DialogShopCanon>
    T* DialogShopCanon() {
        return dynamic_cast<T*>(GetDialog(DialogKind::SHOP_CANON));
    }
    template <class T = qv::DialogSetting>
    T* DialogSetting() {
        return dynamic_cast<T*>(GetDialog(DialogKind::SETTING));
    }
    template <class T = qv::DialogRateUs>
    T* DialogRateUs() {
        return dynamic_cast<T*>(GetDialog(DialogKind::RATE_US));
    }

    /// Makes a dialog from a template: an inactive copy under this object, appended to ListDialogs. Null
    /// for a null template or one without a Popup.
    Popup* createDialog(const Prefab* prefab);
    /// Hide() on every dialog that is active now, in list order.
    void HideAllDialog();
    /// Dialogs whose object is active (from the start of Show until the closing slide has ended).
    int GetNumberActiveDialog() const;
    /// The front-most active dialog that is not closing (the last such child), or null.
    Popup* FrontDialog() const;

    /// Makes this object a canvas of its own.
    void Awake() override;
    /// The back key presses the front-most dialog's close action.
    void Update() override;

private:
    std::array<Ref<Popup>, KIND_COUNT> _cache;
    DialogFocus _focus;
};

}  // namespace qv
