#pragma once
// The app opened on the play stage from a record the test prepares, with helpers for the come-back and
// mission dialogs.
#include "game/dialogs/DialogTestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "game/dialogs/DialogDailyMission.h"
#include "game/dialogs/DialogDailyReward.h"
#include "game/dialogs/DialogIdleEarn.h"
#include "game/menu/MenuUI.h"

#include <functional>

namespace qv::test {

class DailyApp : public DialogApp {
protected:
    /// Each test opens the app itself, after preparing the stored record.
    void SetUp() override {}

    /// Stores a new record changed by `edit`, then opens the app and runs it into the play stage.
    void OpenWith(const std::function<void(DataGame&)>& edit) {
        Preference stored(store);
        edit(stored.DataGame);
        ASSERT_TRUE(stored.SaveData());
        OpenApp();
        ASSERT_NE(Play(), nullptr);
    }
    /// A record whose daily reward was taken earlier today.
    static void RewardedToday(DataGame& d, std::int64_t now) { d.DailyRewardLastTime = now; }

    DialogIdleEarn* IdleEarn() { return dialogs->DialogIdleEarn(); }
    DialogDailyReward* DailyReward() { return dialogs->DialogDailyReward(); }
    DialogDailyMission* Missions() { return dialogs->DialogDailyMission(); }
    MenuUI* Menu() { return Play()->MenuUI.Get(); }

    /// Long enough for a dialog's closing slide and the menu's coin fly to land every coin.
    void LetCoinsLand() { Seconds(2.f); }
    /// Leaves the app and comes back `seconds` later.
    void AwayFor(double seconds) {
        app->Pause(true);
        clock.Advance(seconds);
        app->Pause(false);
        Frames(1);
    }
    static float Opacity(Button* b) { return b->GetComponent<CanvasGroup>()->Alpha(); }
};

}  // namespace qv::test
