#pragma once
// The day's four missions (balls broken, fire-speed upgrades, runs started, a boss beaten), a coin reward
// for each one collected and two bonuses: one once two missions are collected, one once all four are.
// Rewards scale with the price of the next fire-power upgrade.
#include "engine/core/Math.h"
#include "game/dialogs/Popup.h"

#include <array>
#include <vector>

namespace qv {

class Image;
class MissionItem;
struct Sprite;

class DialogDailyMission : public Popup {
public:
    static constexpr int MISSIONS = 4;
    /// Coins flown by one collection.
    static constexpr int FLY_COINS = 10;

    /// The mission rows: balls broken, fire-speed upgrades, runs started, bosses beaten.
    std::array<Ref<MissionItem>, MISSIONS> MissionItems;
    /// The steps of the bonus bar, one per collected mission (at least four).
    std::vector<Ref<Image>> ImageStep;
    /// The two-missions bonus.
    Ref<Button> Button2;
    /// The four-missions bonus.
    Ref<Button> Button4;
    /// A step not yet reached.
    Color ColorBlack{0.2f, 0.2f, 0.25f, 1};
    /// A reached step.
    Color ColorGreen{0.3f, 0.85f, 0.3f, 1};
    Ref<Button> ButtonClose;
    /// Coin pictures of the flying-coin effect.
    std::vector<const Sprite*> SpriteCoins;

    /// Computes the rewards, fills the rows and bonuses and opens the dialog.
    void Show() override;
    /// Bonus buttons and step bar from the collected flags.
    void CheckDone();
    /// Ten coins burst from a world position, spin, drift and fade (decoration: the reward is already paid).
    void StartCoinEffect(Vec3 position);
    Button* BackButton() const override;

    /// Rewards of the last opening: one mission, the two-missions and the four-missions bonus.
    int Reward() const { return _reward; }
    int Reward2Day() const { return _reward2Day; }
    int Reward4Day() const { return _reward4Day; }

    /// Binds the close, collect and bonus buttons.
    void Awake() override;

private:
    void CollectMission(int index);
    void CollectBonus2();
    void CollectBonus4();
    void FlyCoin(Vec3 position);

    int _reward2Day = 0;
    int _reward4Day = 0;
    int _reward = 0;
};

}  // namespace qv
