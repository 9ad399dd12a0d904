/*
 * Checks the rules of the player's record on plain DataGame values, with no app or store behind
 * them. The tests set fields directly, call one method and compare the result or the whole record.
 * The cannon list links two of the rules: its current length decides which stored index is
 * accepted, and growing it fills up missing entries without touching those already there.
 */
#include "game/core/DataGame.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(DataGame, NewRecordHasTheDefaultCannonsOpen) {
    const DataGame d;
    ASSERT_EQ(d.CannonStatuses.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        const bool open = i == 0 || i == 1 || (i >= 3 && i <= 6);
        EXPECT_EQ(d.CannonStatuses[i], (CannonStatus{open, 0, i})) << "cannon " << i;
    }
}

// The v in the rows fits 0.75 × power + 0.075 × speed + 0.45, and a is v truncated. A power above
// a takes over, itself truncated, and the result is at least 1. For power 3.5 and speed 20, v is
// 4.575 and a is 4, which beats 3.5.
TEST(DataGame, CoinDropTable) {
    struct Case {
        float power;
        int speed;
        int drop;
    };
    const Case cases[] = {
        {1, 5, 1},                      // v = 1.575, a = 1
        {2, 10, 2},                     // v = 2.7
        {5, 5, 5},                      // v = 4.575, a = 4, but 5 > 4
        {1.9f, 5, 2},                   // v = 2.25
        {0, 0, 1},                      // v = 0.45, a = 0
        {3.5f, 20, 4}, {10.3f, 5, 10},  // v = 8.55, 10.3 > 8 -> 10
        {-3, 0, 1},
    };
    for (const Case& c : cases) {
        DataGame d;
        d.FirePower = c.power;
        d.FireSpeed = c.speed;
        EXPECT_EQ(d.CoinDrop(), c.drop) << "p=" << c.power << " s=" << c.speed;
    }
}

TEST(DataGame, CoinDropIsNeverBelowOneAndSaturatesForHugePower) {
    DataGame d;
    for (int s = -20; s <= 60; s += 3) {
        for (float p = -5; p <= 30; p += 0.1f) {
            d.FirePower = p;
            d.FireSpeed = s;
            ASSERT_GE(d.CoinDrop(), 1) << "p=" << p << " s=" << s;
        }
    }
    d.FirePower = 1e30f;  // only an edited record gets here; no undefined conversion
    d.FireSpeed = 5;
    EXPECT_EQ(d.CoinDrop(), 2147483647);
}

TEST(DataGame, ResetDailyRewardClearsOnlyTheMissions) {
    DataGame d;
    d.NumBossKill = 1;
    d.NumPlay = 50;
    d.NumBallShoot = 500;
    d.NumUpgradeSpeed = 10;
    d.DoneMi = {true, true, false, true};
    d.DoneMi2 = true;
    d.DoneMi4 = true;
    d.NumLose = 3;
    d.Coin = 1234;
    d.CurrentLevel = 17;
    d.HighScore = 99;

    // The copy is taken before the reset, so comparing whole records also catches a field that was
    // cleared by mistake.
    DataGame expected = d;
    expected.NumBossKill = expected.NumPlay = expected.NumBallShoot = expected.NumUpgradeSpeed = 0;
    expected.DoneMi = {};
    expected.DoneMi2 = expected.DoneMi4 = false;

    d.ResetDailyReward();
    EXPECT_EQ(d, expected);
    EXPECT_EQ(d.NumLose, 3);
    EXPECT_EQ(d.Coin, 1234);
    EXPECT_EQ(d.CurrentLevel, 17);
}

TEST(DataGame, SafeCanonIndexFallsBackToZeroOutsideTheList) {
    struct Case {
        int stored;
        int safe;
    };
    for (Case c : {Case{0, 0}, Case{6, 6}, Case{10, 10}, Case{11, 0}, Case{-1, 0}, Case{1000000, 0}}) {
        DataGame d;
        d.CurrenCanon = c.stored;
        EXPECT_EQ(d.SafeCanonIndex(), c.safe) << c.stored;
    }
    // The limit is the length of the list, not the usual 11: index 12 is valid once there are 13
    // entries.
    DataGame longer;
    longer.CannonStatuses.resize(13);
    longer.CurrenCanon = 12;
    EXPECT_EQ(longer.SafeCanonIndex(), 12);
}

TEST(DataGame, GrowCannonStatusesKeepsStoredEntriesInFront) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{10}, size_t{11}, size_t{12}}) {
        DataGame d;
        d.CannonStatuses.clear();
        // The stored ids are multiples of 7, so beyond entry 0 they differ from the position and a
        // rewritten entry would be noticed.
        for (size_t i = 0; i < n; ++i) d.CannonStatuses.push_back({i % 2 == 0, int(i) + 3, int(i) * 7});
        const auto stored = d.CannonStatuses;
        d.GrowCannonStatuses();
        // A list of 12 keeps its length; growing never cuts entries off.
        ASSERT_EQ(d.CannonStatuses.size(), std::max<size_t>(n, 11)) << n;
        for (size_t i = 0; i < d.CannonStatuses.size(); ++i) {
            const CannonStatus want = i < n ? stored[i] : CannonStatus{false, 0, int(i)};
            EXPECT_EQ(d.CannonStatuses[i], want) << "n=" << n << " entry " << i;
        }
    }
}

}  // namespace
}  // namespace qv
