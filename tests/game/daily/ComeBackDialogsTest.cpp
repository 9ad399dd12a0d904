// Idle earnings and the seven-day daily reward, opened by the play stage when the player comes back.
#include "DailyTestSupport.h"

#include "engine/ui/Image.h"
#include "game/dialogs/Day.h"

#include <limits>

namespace qv::test {
namespace {

using ComeBack = DailyApp;

// The payout formula is checked directly with a table, and the remaining tests run the whole game
// on a clock they control. OpenWith prepares the saved record and starts the game, AwayFor stands
// for an absence and return, and the dialogs that open are then pressed like a player would. Coins
// are read before a press and again after LetCoinsLand, because the payment is complete only when
// the coins have arrived.
TEST(IdleEarn, PaysFiveMinutesPerCoinTimesTheLevelCappedByUpgrades) {
    struct Case {
        double seconds;
        int level;
        float speed, power, firePower;
        int earn;
    };
    // The limit must apply before the result becomes an int: at level 50 this gives about 1.7e12
    // coins, and converting such a value, or an infinite one, to int is undefined.
    const double big = 1e13;  // centuries away: no overflow
    // The raw sum is seconds / 300 * (level + 1); the cap is (speed + power) * firePower, held to
    // 5000. A day at level 9 makes 288 * 10 = 2880, but upgrades of 60 and 60 with fire power 2
    // allow just 120 * 2 = 240. A negative fire power makes the cap negative, and the result stops
    // at zero.
    for (const Case& c : {
             Case{660, 0, 20, 20, 1, 2},           // 2.2 truncated; cap 40
             Case{86400, 9, 60, 60, 2, 240},       // raw 2880, cap 240
             Case{86400, 9, 2000, 2000, 3, 2880},  // under the cap
             Case{big, 50, 1e6f, 1e6f, 9, 5000},   // the cap never passes 5000
             Case{899, 0, 20, 20, 1, 2},           // 2.997 truncated
             Case{-3600, 4, 20, 20, 1, 0},         // a clock set back pays nothing
             Case{86400, 0, 20, 20, -1, 0},        // nor does a damaged record
             Case{std::numeric_limits<double>::infinity(), 0, 20, 20, 1, 40},
         }) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DialogIdleEarn::ComputeEarn(c.seconds, c.level, c.speed, c.power, c.firePower), c.earn);
    }
}

TEST_F(ComeBack, IdleEarningsOpenAfterMoreThanTenMinutesAwayAndCollectPaysOnce) {
    // Marks today's reward as taken, so the daily dialog stays out of the way and any dialog seen
    // is the idle one.
    OpenWith([&](DataGame& d) { RewardedToday(d, clock.NowTicks()); });
    Frames(30);
    AwayFor(600);
    // The dialog may not exist before its first opening, so the pointer is tested before it is
    // asked whether it is active.
    EXPECT_FALSE(IdleEarn() && Active(IdleEarn())) << "exactly ten minutes is not enough";

    AwayFor(660);
    DialogIdleEarn* dialog = IdleEarn();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Active(dialog));
    EXPECT_EQ(dialog->CoinEarn(), 2);
    EXPECT_EQ(dialog->TextCoin->GetText(), "2");
    EXPECT_EQ(Data().LastOnlineTime, clock.NowTicks()) << "stamped when shown";
    EXPECT_FALSE(DailyReward() && Active(DailyReward())) << "the reward of today was taken";

    // Lets the opening animation finish, so the presses below meet a fully open dialog.
    Frames(25);
    const int coins = Data().Coin;
    dialog->ButtonCollect->Press();
    dialog->ButtonCollect->Press();  // during the closing slide: nothing more
    LetCoinsLand();
    EXPECT_FALSE(Active(dialog));
    EXPECT_EQ(Data().Coin, coins + 2);
}

TEST_F(ComeBack, TripleByVideoPaysThreeTimesOnceAndOnlyForItsOpening) {
    OpenWith([&](DataGame& d) {
        // Level 9 with these upgrades reaches the cap of 240 for nearly a day away, so the triple
        // is a known 720.
        RewardedToday(d, clock.NowTicks());
        d.CurrentLevel = 9;
        d.CoinUpgradeSpeed = d.CoinUpgradePower = 60;
        d.FirePower = 2;
    });
    calls->AdReady = true;
    AwayFor(86400 - 60);  // the same calendar day is no longer: the reward clock was set at 09:30
    DialogIdleEarn* dialog = IdleEarn();
    ASSERT_TRUE(dialog && Active(dialog));
    EXPECT_EQ(dialog->CoinEarn(), 240);
    // The daily reward came too, in front: take it first (100 coins on the new day 0).
    if (DialogDailyReward* reward = DailyReward(); reward && Active(reward)) {
        Frames(25);
        reward->ButtonCollect->Press();
    }
    // The reward's coins must have landed before the balance is read, or they would be counted
    // into the video's payment.
    LetCoinsLand();
    const int coins = Data().Coin;

    dialog->ButtonX3->Press();
    EXPECT_TRUE(Active(dialog)) << "stays open while the video plays";
    ASSERT_TRUE(calls->WatchReward());
    LetCoinsLand();
    EXPECT_FALSE(Active(dialog));
    EXPECT_EQ(Data().Coin, coins + 720);
    EXPECT_EQ(calls->Count("analytics.LogEvent(x3_idle_earn)"), 1);

    // A video asked for, then Collect: the late reward pays nothing more.
    AwayFor(3600);
    ASSERT_TRUE(Active(dialog));
    Frames(25);
    dialog->ButtonX3->Press();
    dialog->ButtonCollect->Press();
    // The video still ends successfully after Collect has closed the dialog, but the request
    // belonged to that opening. An hour at level 9 is worth 12 * 10 = 120, and the balance must
    // rise by that amount once, not by a further triple.
    ASSERT_TRUE(calls->WatchReward());
    LetCoinsLand();
    EXPECT_EQ(Data().Coin, coins + 720 + dialog->CoinEarn());
}

TEST_F(ComeBack, FirstStartPaysDayZeroAndTheNextDateDayOne) {
    OpenWith([&](DataGame& d) {
        // Leftovers from an earlier day: the first two are mission progress and must be cleared
        // with the reward, while the losses must survive.
        d.NumPlay = 7;
        d.DoneMi[1] = true;
        d.NumLose = 3;
    });
    DialogDailyReward* dialog = DailyReward();
    ASSERT_TRUE(dialog && Active(dialog));
    EXPECT_EQ(dialog->CurrentDay(), 0);
    EXPECT_EQ(Data().NumPlay, 0) << "the day's missions start afresh with the reward";
    EXPECT_FALSE(Data().DoneMi[1]);
    EXPECT_EQ(Data().NumLose, 3);
    EXPECT_EQ(Data().DailyRewardLastTime, 0) << "taken only once the opening has ended";
    EXPECT_EQ(calls->Count("ads.SetBannerShow(true)"), 0) << "the reward asks for no banner";
    Frames(25);
    // The day is stamped and the cycle moved on when the opening ends, before anything is
    // collected.
    EXPECT_EQ(Data().DailyRewardLastTime, clock.NowTicks());
    EXPECT_EQ(Data().DailyRewardCycleCount, 1);

    const int coins = Data().Coin;
    dialog->ButtonCollect->Press();
    dialog->ButtonCollect->Press();
    LetCoinsLand();
    EXPECT_EQ(Data().Coin, coins + 100);

    AwayFor(3600);  // later the same day: nothing
    EXPECT_FALSE(Active(dialog));
    // Just two minutes pass here, but they cross midnight: a new reward depends on the calendar
    // date and not on 24 hours having gone by.
    clock.Set(2025, 3, 14, 23, 59);
    AwayFor(120);  // 00:01 the next day
    ASSERT_TRUE(Active(dialog));
    EXPECT_EQ(dialog->CurrentDay(), 1);
    EXPECT_TRUE(dialog->Days[0]->GoDone->ActiveSelf());
    EXPECT_FALSE(dialog->Days[1]->GoDone->ActiveSelf());
    EXPECT_TRUE(dialog->Days[1]->Flash->ActiveSelf());
    EXPECT_FALSE(dialog->Days[0]->Flash->ActiveSelf());
    EXPECT_EQ(dialog->Days[1]->Background->GetColor(), dialog->ColorFocus);
    EXPECT_EQ(dialog->Days[0]->Background->GetColor(), dialog->ColorNormal);
}

TEST_F(ComeBack, ARewardTakenBeforeTheOpeningEndsCountsTheDayOnce) {
    // Collect or Esc in the first frames of the opening: paid once, the day stamped and the cycle moved on,
    // so the next return the same day offers nothing and clears no missions.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "Esc" : "Collect");
        OpenWith([&](DataGame& d) {
            // Day 6 is the last of the cycle, so one advance wraps to 0 while a second would give
            // 1; a double count cannot go unnoticed.
            d.DailyRewardCycleCount = 6;
            d.DailyRewardLastTime = clock.NowTicks() - Clock::TICKS_PER_DAY;
        });
        DialogDailyReward* dialog = DailyReward();
        ASSERT_TRUE(dialog && Active(dialog));
        const int coins = Data().Coin;
        if (byBackKey)
            PressBack();
        else
            dialog->ButtonCollect->Press();
        // In both passes this is a second attempt, after Esc or after the first press, and must
        // pay nothing.
        dialog->ButtonCollect->Press();
        // Taking the reward early has to do the stamping that otherwise waits for the end of the
        // opening.
        EXPECT_EQ(Data().DailyRewardLastTime, clock.NowTicks());
        EXPECT_EQ(Data().DailyRewardCycleCount, 0);
        LetCoinsLand();
        EXPECT_EQ(Data().Coin, coins + 3000);
        EXPECT_EQ(Data().DailyRewardCycleCount, 0) << "advanced once";

        // Progress made after the reward; if the reward were offered again, its opening would
        // reset this to zero.
        Data().NumPlay = 4;
        AwayFor(3600);
        EXPECT_FALSE(Active(dialog)) << "not offered again the same day";
        LetCoinsLand();
        EXPECT_EQ(Data().Coin, coins + 3000);
        EXPECT_EQ(Data().NumPlay, 4) << "the day's missions are not cleared again";
        EXPECT_EQ(Stored().DailyRewardCycleCount, 0);
        app.reset();
        // A new store gives the next pass an untouched record instead of the one just stamped.
        store = std::make_shared<MemoryPreferenceStore>();
    }
}

TEST_F(ComeBack, CannonDayPaysCoinsWhenOpenAndLendsTwoTrialsWhenClosed) {
    struct Case {
        bool open;
        int coins;
        int tries;
    };
    for (const Case& c : {Case{true, 2000, 0}, Case{false, 0, 2}}) {
        SCOPED_TRACE(c.open);
        OpenWith([&](DataGame& d) {
            // Four days are behind the player, so day 4 is current and days 0 to 3 carry the done
            // mark.
            d.DailyRewardCycleCount = 4;
            d.CannonStatuses[4].IsOpen = c.open;
        });
        DialogDailyReward* dialog = DailyReward();
        ASSERT_TRUE(dialog && Active(dialog));
        EXPECT_EQ(dialog->CurrentDay(), 4);
        // The day shows either the cannon or the coins, never both, depending on whether cannon 4
        // is already open.
        EXPECT_EQ(dialog->Days[4]->GoCannon->ActiveSelf(), !c.open);
        EXPECT_EQ(dialog->Days[4]->GoCoin->ActiveSelf(), c.open);
        EXPECT_FALSE(dialog->Days[3]->GoCannon->ActiveSelf()) << "cannon 3 is open in a new record";
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(dialog->Days[static_cast<size_t>(i)]->GoDone->ActiveSelf()) << i;
        Frames(25);
        const int coins = Data().Coin;
        dialog->ButtonCollect->Press();
        LetCoinsLand();
        EXPECT_EQ(Data().Coin, coins + c.coins);
        EXPECT_EQ(Data().CannonStatuses[4].NumTry, c.tries);
        // The shop is checked only when its template can be loaded, so the test also runs where
        // that dialog is not available.
        if (!c.open && Engine::Current().LoadPrefab(DialogManager::TemplatePath(DialogKind::SHOP_CANON))) {
            EXPECT_TRUE(Active(dialogs->GetDialog(DialogKind::SHOP_CANON))) << "the shop opens on the cannon";
        }
        app.reset();
        store = std::make_shared<MemoryPreferenceStore>();
    }
}

TEST_F(ComeBack, AfterDaySixTheCycleStartsAgainWithNoMarks) {
    OpenWith([&](DataGame& d) {
        d.DailyRewardCycleCount = 6;
        d.DailyRewardLastTime = clock.NowTicks() - Clock::TICKS_PER_DAY;
    });
    DialogDailyReward* dialog = DailyReward();
    ASSERT_TRUE(dialog && Active(dialog));
    EXPECT_EQ(dialog->CurrentDay(), 6);
    Frames(25);
    // The cycle has wrapped already, yet the open dialog keeps day 6 and still pays its 3000
    // below.
    EXPECT_EQ(Data().DailyRewardCycleCount, 0);
    const int coins = Data().Coin;
    dialog->ButtonCollect->Press();
    LetCoinsLand();
    EXPECT_EQ(Data().Coin, coins + 3000);

    // Three missed days move the cycle by nothing: the next reward is day 0, the one after day 6.
    clock.Advance(86400.0 * 3);  // days away are not counted
    AwayFor(60);
    ASSERT_TRUE(Active(dialog));
    EXPECT_EQ(dialog->CurrentDay(), 0);
    for (size_t i = 0; i < dialog->Days.size(); ++i) EXPECT_FALSE(dialog->Days[i]->GoDone->ActiveSelf()) << i;
}

TEST_F(ComeBack, NothingOpensDuringARun) {
    OpenWith([&](DataGame& d) { RewardedToday(d, clock.NowTicks()); });
    Frames(30);
    Play()->SetGameStatus(PLAYING);
    // The new date makes a daily reward due, and the second call below also has a full day of idle
    // time to pay. Both must be held back while the status is PLAYING, since a dialog would cover
    // the run.
    clock.Set(2025, 3, 16, 10, 0);
    Play()->CheckOfflineEarn();
    Data().LastOnlineTime = clock.NowTicks() - Clock::TICKS_PER_DAY;
    Play()->CheckOfflineEarn();
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
}

}  // namespace
}  // namespace qv::test
