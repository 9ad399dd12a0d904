#pragma once
// Celebrates a cleared level: falling confetti, the cleared level's number sliding out for the next
// one's, and a coin bonus that grows with the fire-power upgrade, paid when the opening fade ends.
#include "engine/tween/TweenHandle.h"
#include "game/dialogs/Popup.h"

namespace qv {

class Text;
struct Sprite;

class DialogLevelClear : public Popup {
public:
    /// Confetti pieces dropped at each opening.
    static constexpr int CONFETTI_COUNT = 60;
    /// Bonus coins per unit of FirePower.
    static constexpr int BONUS_PER_POWER = 50;

    /// The level number; slides sideways.
    Ref<qv::Text> TextLevel;
    /// The picture of one confetti piece (tinted per piece). Set by the template.
    const Sprite* Firework = nullptr;
    /// Closes the dialog and returns to the menu.
    Ref<Button> ButtonContinue;
    /// The coin bonus.
    Ref<qv::Text> TextCoinBonus;
    /// The content area (layout only).
    Ref<RectTransform> Area;

    /// Opens the dialog; called after the play controller has advanced CurrentLevel.
    void Show() override;
    /// Pays the bonus and slides the level number.
    void OnShowComplete() override;
    Button* BackButton() const override;
    /// The bonus computed at the last opening.
    int CoinBonus() const { return _coinBonus; }

    /// Binds the continue button.
    void Awake() override;

private:
    void Continue();
    void DropConfetti();
    void PayBonus();

    int _coinBonus = 0;
    /// The bonus of the current opening has reached the balance.
    bool _bonusPaid = true;
    SequenceHandle _sequence;
};

}  // namespace qv
