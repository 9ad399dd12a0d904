#pragma once
// Pays coins for the time the app was away: one coin per five minutes times the shown level number,
// capped by the player's upgrade progress (never above 5000). Collect pays it with the menu's coin fly;
// a rewarded video triples it.
#include "game/dialogs/Popup.h"

#include <cstdint>

namespace qv {

class Text;

class DialogIdleEarn : public Popup {
public:
    /// Seconds away that earn one coin per shown level number.
    static constexpr double SECONDS_PER_COIN = 300;
    /// Highest payment, whatever the upgrades.
    static constexpr float MAX_EARN = 5000;
    /// Multiplier of the rewarded video.
    static constexpr int VIDEO_MULTIPLIER = 3;

    /// The amount, a plain decimal number.
    Ref<qv::Text> TextCoin;
    /// Pays the amount and closes.
    Ref<Button> ButtonCollect;
    /// Asks for a rewarded video that pays three times the amount.
    Ref<Button> ButtonX3;

    /// The payment for `seconds` away at level index `currentLevel` with the given upgrade prices and
    /// fire power: min(seconds / 300 × (level + 1), min((speed + power) × firePower, 5000)), truncated.
    /// Never negative (a clock set back pays nothing).
    static int ComputeEarn(double seconds, int currentLevel, float coinUpgradeSpeed, float coinUpgradePower,
                           float firePower);

    /// Computes the amount from the time since LastOnlineTime, shows it, stamps LastOnlineTime with now
    /// and opens the dialog.
    void Show() override;
    Button* BackButton() const override;
    /// The amount computed at the last opening.
    int CoinEarn() const { return _coinEarn; }

    /// Binds the two buttons.
    void Awake() override;

private:
    void Collect();
    void RequestTriple();
    void OnTriple(std::uint32_t opening);
    /// Hands `coins` to the menu's coin fly; false when this opening has already paid.
    bool Pay(int coins);

    int _coinEarn = 0;
    /// Counts openings, so a video reward meant for an earlier opening pays nothing.
    std::uint32_t _opening = 0;
    bool _paid = false;
};

}  // namespace qv
