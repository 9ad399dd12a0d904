#pragma once
// Pays once per calendar day along a repeating cycle of seven days with rising coin amounts. On days 3
// to 6 a cannon the player does not own yet is lent for two trial runs instead, and the cannon shop
// opens on it. The day counts as taken once the dialog has finished opening, or when the reward is taken
// before that, whichever comes first, and only once per opening.
#include "game/dialogs/Popup.h"

#include <array>
#include <vector>

namespace qv {

class Day;

class DialogDailyReward : public Popup {
public:
    /// Days in the cycle.
    static constexpr int CYCLE_DAYS = 7;
    /// First day whose reward may be a cannon's trial runs (that day's cannon id equals the day).
    static constexpr int FIRST_CANNON_DAY = 3;
    /// Trial runs lent on a cannon day.
    static constexpr int TRIAL_RUNS = 2;

    /// The seven cells, index = day of the cycle.
    std::vector<Ref<Day>> Days;
    /// Takes the day's reward (the only way to close the dialog).
    Ref<Button> ButtonCollect;
    /// Background of the other cells.
    Color ColorNormal{1, 1, 1, 1};
    /// Background of today's cell.
    Color ColorFocus{1, 0.85f, 0.4f, 1};

    /// Opens the dialog on day `day` (0 to 6): earlier cells marked collected, today's highlighted.
    void Show(int day);
    /// Stamps DailyRewardLastTime with now and advances DailyRewardCycleCount (modulo 7), unless this
    /// opening's reward was already taken.
    void OnShowComplete() override;
    Button* BackButton() const override;

    /// The day being paid.
    int CurrentDay() const { return _currentDay; }
    /// Coins of a day of the cycle; 0 outside 0..6.
    int CoinBonus(int day) const;

    /// Binds the collect button.
    void Awake() override;

protected:
    bool RequestsBanner() const override { return false; }

private:
    using Popup::Show;
    void TakeReward();
    /// Counts the day as taken: once per opening, however early the reward is taken.
    void StampDay();

    int _currentDay = 0;
    /// True once this opening's day has been stamped.
    bool _stamped = false;
    std::array<int, CYCLE_DAYS> _coinBonus{100, 400, 1000, 1500, 2000, 2500, 3000};
};

}  // namespace qv
