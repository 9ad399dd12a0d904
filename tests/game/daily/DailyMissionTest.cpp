// The daily-missions dialog: rewards from the fire-power price, rows, the two bonuses, the badge and the
// flying coins.
#include "DailyTestSupport.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/app/FormatUtil.h"
#include "game/dialogs/MissionItem.h"

namespace qv::test {
namespace {

// Checks the daily-mission dialog through the running app: a stored record sets the counters, the
// menu button opens the dialog, and the tests press its buttons and read back coins, flags, labels
// and colours. OpenMissions must run first in a test, because it starts the app and fills the
// dialog pointer that the other helpers dereference. Changes made to the live record afterwards
// are checked after Reopen, which closes and shows the same dialog again. Rows 0 to 3 stand for
// balls shot, speed upgrades, plays and boss kills.
class MissionDialog : public DailyApp {
protected:
    DialogDailyMission* dialog = nullptr;

    /// Opens the app on a record rewarded today with the given counters, then the dialog from the menu.
    void OpenMissions(const std::function<void(DataGame&)>& edit = [](DataGame&) {}) {
        // The reward time is written before edit runs, so a test's edit has the last word on the
        // record.
        OpenWith([&](DataGame& d) {
            RewardedToday(d, clock.NowTicks());
            edit(d);
        });
        Frames(30);
        Menu()->ButtonDailyMission->Press();
        dialog = Missions();
        ASSERT_TRUE(dialog && Active(dialog));
        Frames(25);
    }
    // Hide gets 20 frames, about 0.33 s, to finish its slide, so Show starts from a fully closed
    // dialog and does not merely cancel the closing.
    void Reopen() {
        dialog->Hide();
        Frames(20);
        dialog->Show();
        Frames(25);
    }
    MissionItem* Row(int i) { return dialog->MissionItems[static_cast<size_t>(i)].Get(); }
    Button* Collect(int i) { return Row(i)->ButtonCollect.Get(); }
    static std::string Label(Button* b) {
        return b->GetGameObject()->GetComponentInChildren<Text>()->GetText();
    }
    static bool Shown(Button* b) { return b->GetGameObject()->ActiveSelf(); }
    static void AllAchieved(DataGame& d) {
        d.NumBallShoot = 500;
        d.NumUpgradeSpeed = 10;
        d.NumPlay = 50;
        d.NumBossKill = 1;
    }
    // Adds 1 or 0 for each step image, from an exact comparison with the dialog's own green.
    int StepsGreen() {
        int n = 0;
        for (auto& s : dialog->ImageStep) n += s->GetColor() == dialog->ColorGreen;
        return n;
    }
};

// The price is cut down to a whole ten, not rounded: 29.9 gives 20 and 9.5 gives 0. The bonuses
// are two and four times that, so 30 gives 30, 60 and 120.
TEST_F(MissionDialog, RewardsFollowTheFirePowerPriceInTens) {
    struct Case {
        float price;
        int one, two, four;
    };
    for (const Case& c :
         {Case{20, 20, 40, 80}, Case{29.9f, 20, 40, 80}, Case{30, 30, 60, 120}, Case{9.5f, 0, 0, 0}}) {
        SCOPED_TRACE(c.price);
        // The pointer is null on the first pass alone, so one app serves all four cases.
        if (!dialog) OpenMissions();
        Data().CoinUpgradePower = c.price;
        Reopen();
        EXPECT_EQ(dialog->Reward(), c.one);
        EXPECT_EQ(dialog->Reward2Day(), c.two);
        EXPECT_EQ(dialog->Reward4Day(), c.four);
        EXPECT_EQ(Label(Collect(0)), FormatUtil::FormatMoney(c.one));
        EXPECT_EQ(Label(dialog->Button2.Get()), FormatUtil::FormatMoney(c.two));
        EXPECT_EQ(Label(dialog->Button4.Get()), FormatUtil::FormatMoney(c.four));
    }
    // One opening from the menu plus four Reopen calls make five events.
    EXPECT_EQ(calls->Count("analytics.LogEvent(click_daily_mission)"), 5);
}

TEST_F(MissionDialog, RowAtItsTargetIsReadyAndOneBelowIsGreyAndDoesNothing) {
    OpenMissions([](DataGame& d) {
        d.NumBallShoot = 120;
        d.NumUpgradeSpeed = 10;
        d.NumPlay = 49;
    });
    const int targets[] = {500, 10, 50, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Row(i)->NeedValue, targets[i]) << i;
    MissionItem* balls = Row(0);
    EXPECT_TRUE(balls->Slider->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(balls->Complete->ActiveSelf());
    EXPECT_EQ(balls->TextValue->GetText(), "120/500");
    // 120 / 500 = 0.24, the filled share of the bar.
    EXPECT_FLOAT_EQ(balls->Slider->NormalizedValue(), 0.24f);
    EXPECT_FLOAT_EQ(Opacity(Collect(0)), 0.6f);
    EXPECT_EQ(Collect(0)->GetComponent<Image>()->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Row(2)->TextValue->GetText(), "49/50");

    MissionItem* upgrades = Row(1);
    EXPECT_FALSE(upgrades->Slider->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(upgrades->Complete->ActiveSelf());
    EXPECT_FLOAT_EQ(Opacity(Collect(1)), 1.f);
    EXPECT_EQ(Collect(1)->GetComponent<Image>()->GetColor(), Color::White());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Row(i)->GoDone->ActiveSelf());

    const int coins = Data().Coin;
    Collect(0)->Press();
    EXPECT_EQ(Data().Coin, coins);
    EXPECT_FALSE(Data().DoneMi[0]);
    EXPECT_TRUE(Shown(Collect(0)));
    EXPECT_TRUE(Menu()->ImageDot->GetGameObject()->ActiveSelf()) << "the speed mission waits";
    Collect(1)->Press();
    // The 20 rests on the new record's fire-power price, which this test leaves as it is; a
    // starting price of 30 or more would change it.
    EXPECT_EQ(Data().Coin, coins + 20) << "paid at once";
    EXPECT_TRUE(Data().DoneMi[1]);
    EXPECT_FALSE(Shown(Collect(1)));
    // Rows 0 and 2 are still short, at 120/500 and 49/50, and one collected mission is too few for
    // a bonus, so paying row 1 puts the dot out.
    EXPECT_FALSE(Menu()->ImageDot->GetGameObject()->ActiveSelf()) << "nothing waits any more";
}

TEST_F(MissionDialog, BonusesTurnReadyAtTwoAndFourAndEachPaysOnce) {
    OpenMissions(AllAchieved);
    Button* two = dialog->Button2.Get();
    Button* four = dialog->Button4.Get();
    ASSERT_GE(dialog->ImageStep.size(), 4u);
    // All four targets are met, yet no step is green: steps and bonuses count collected missions,
    // not achieved ones.
    EXPECT_EQ(StepsGreen(), 0);
    EXPECT_FLOAT_EQ(Opacity(two), 0.6f);
    int coins = Data().Coin;
    two->Press();
    EXPECT_EQ(Data().Coin, coins) << "not ready";

    Collect(0)->Press();
    EXPECT_FLOAT_EQ(Opacity(two), 0.6f) << "one mission is not enough";
    EXPECT_EQ(StepsGreen(), 1);
    // Skipping row 1 shows that the number of collected missions matters, not which ones they are.
    Collect(2)->Press();
    EXPECT_FLOAT_EQ(Opacity(two), 1.f);
    EXPECT_FLOAT_EQ(Opacity(four), 0.6f);
    EXPECT_EQ(StepsGreen(), 2);
    // Two missions have paid since the last snapshot, so the balance is read again before the
    // refused press.
    coins = Data().Coin;
    four->Press();
    EXPECT_EQ(Data().Coin, coins);
    Collect(1)->Press();
    Collect(3)->Press();
    EXPECT_FLOAT_EQ(Opacity(two), 1.f) << "still ready until taken";
    EXPECT_FLOAT_EQ(Opacity(four), 1.f);
    EXPECT_EQ(StepsGreen(), 4);

    coins = Data().Coin;
    two->Press();
    // The repeated press must add nothing: with a base reward of 20 the first bonus stays at 40,
    // and the second one below at 80.
    two->Press();
    EXPECT_EQ(Data().Coin, coins + 40);
    EXPECT_TRUE(Data().DoneMi2);
    EXPECT_FALSE(Shown(two));
    four->Press();
    four->Press();
    EXPECT_EQ(Data().Coin, coins + 40 + 80);
    EXPECT_TRUE(Data().DoneMi4);
    EXPECT_FALSE(Shown(four));

    Reopen();  // the same day: collected rows and taken bonuses stay hidden
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown(Collect(i))) << i;
    EXPECT_FALSE(Shown(two));
    EXPECT_FALSE(Shown(four));
    EXPECT_EQ(Data().Coin, coins + 120) << "the coin fly only decorates";

    // Clears the counters and the collected marks, so the reopened rows read 0/500, 0/10, 0/50 and
    // 0/1 and the bonuses are grey again.
    Data().ResetDailyReward();
    Reopen();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Shown(Collect(i))) << i;
        EXPECT_EQ(Row(i)->TextValue->GetText(), "0/" + std::to_string(Row(i)->NeedValue));
    }
    EXPECT_TRUE(Shown(two));
    EXPECT_TRUE(Shown(four));
    EXPECT_FLOAT_EQ(Opacity(two), 0.6f);
    EXPECT_FLOAT_EQ(Opacity(four), 0.6f);
    EXPECT_EQ(StepsGreen(), 0);
}

TEST_F(MissionDialog, TenCoinsFlyFromTheButtonAndAreGoneWithinASecond) {
    OpenMissions(AllAchieved);
    // Finds flying coins as direct children of the dialog that carry an Image. The backdrop and
    // the group are left out by name, and objects already marked for destruction do not count.
    auto coinsUnder = [&] {
        int n = 0;
        for (Transform* c : dialog->GetTransform()->Children())
            if (c->GetGameObject()->GetComponent<Image>() && c->GetGameObject()->Name() != "BackgroundBlur" &&
                c->GetGameObject()->Name() != "Group" && !c->GetGameObject()->IsDestroying())
                ++n;
        return n;
    };
    EXPECT_EQ(coinsUnder(), 0);
    Collect(0)->Press();
    EXPECT_EQ(coinsUnder(), DialogDailyMission::FLY_COINS);
    Seconds(0.3f);
    EXPECT_EQ(coinsUnder(), DialogDailyMission::FLY_COINS);
    // With the 0.3 s above this makes 1.1 s, past the latest landing at 0.6 s.
    Seconds(0.8f);  // at most 0.4 + 0.2 s after the start
    EXPECT_EQ(coinsUnder(), 0);
}

}  // namespace
}  // namespace qv::test
