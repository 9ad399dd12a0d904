// The upgrade, coin and counter laws stay inside 32 bits, and the ranges the record is held to are the
// ones those laws reach.
#include "game/core/BallsManager.h"
#include "game/core/DataGame.h"
#include "game/core/FrameGame.h"
#include "game/weapons/Boss.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace qv {
namespace {

// A player with a balance that never runs short buys one kind of upgrade for as long as a 32-bit balance
// can pay: that is where the ranges end, and where the price stops.
TEST(DataGameLaws, UpgradesEndWhereA32BitBalanceCanNoLongerPay) {
    for (bool speed : {true, false}) {
        DataGame d;
        int purchases = 0;
        for (int click = 0; click < 1000; ++click) {
            float& price = speed ? d.CoinUpgradeSpeed : d.CoinUpgradePower;
            d.Coin = INT_MAX;
            if (d.Coin < DataGame::Charge(price)) continue;
            d.Coin -= static_cast<int>(DataGame::Charge(price));
            speed ? d.RaiseFireSpeed() : d.RaiseFirePower();
            price = DataGame::NextPrice(price);
            ++purchases;
        }
        EXPECT_EQ(purchases, 195);
        if (speed) {
            EXPECT_EQ(d.FireSpeed, DataGame::MAX_FIRE_SPEED);
        } else {
            EXPECT_EQ(d.FirePower, DataGame::MAX_FIRE_POWER);
        }
        EXPECT_GT(DataGame::Charge(speed ? d.CoinUpgradeSpeed : d.CoinUpgradePower), INT_MAX);
    }
    EXPECT_EQ(DataGame::MAX_FIRE_SPEED, 200);
    EXPECT_EQ(DataGame::MAX_FIRE_POWER, 20.500042f);
    // The first twelve prices of the law are unchanged.
    float price = 20;
    std::vector<int> charged;
    for (int i = 0; i < 12; ++i, price = DataGame::NextPrice(price))
        charged.push_back(DataGame::ShownPrice(price));
    EXPECT_EQ(charged, (std::vector<int>{20, 22, 24, 26, 29, 32, 35, 38, 42, 47, 51, 57}));
}

TEST(DataGameLaws, ArithmeticHeldAtTheEndsOfTheIntRange) {
    EXPECT_EQ(DataGame::SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(DataGame::SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(DataGame::SaturatingAdd(INT_MAX, INT_MIN), -1);
    EXPECT_EQ(DataGame::SaturatingAdd(40, 2), 42);
    DataGame d;
    d.Coin = INT_MAX - 3;
    d.AddCoins(5000);
    EXPECT_EQ(d.Coin, INT_MAX);
    struct Case {
        float price;
        long long charge;
        int shown;
    };
    for (Case c : {Case{24.2f, 24, 24}, Case{2147483520.0f, 2147483520LL, 2147483520},
                   Case{2147483648.0f, 2147483648LL, INT_MAX}, Case{3e38f, LLONG_MAX, INT_MAX},
                   Case{NAN, LLONG_MAX, INT_MAX}, Case{-3e9f, -3000000000LL, INT_MIN},
                   Case{-3e38f, LLONG_MIN, INT_MIN}}) {
        EXPECT_EQ(DataGame::Charge(c.price), c.charge) << c.price;
        EXPECT_EQ(DataGame::ShownPrice(c.price), c.shown) << c.price;
    }
    d.FireSpeed = DataGame::MAX_FIRE_SPEED;
    d.RaiseFireSpeed();
    EXPECT_EQ(d.FireSpeed, DataGame::MAX_FIRE_SPEED);
    EXPECT_GT(DataGame::Charge(d.CoinUpgradeSpeed), INT_MAX) << "no longer for sale";
}

// At the top of every range the level, ball and boss laws still give hit points that fit 32 bits, and one
// level further the boss would not: the level range is as wide as the laws allow.
TEST(DataGameLaws, LevelLawsFitAtTheTopOfTheRanges) {
    const int c = DataGame::MAX_CURRENT_LEVEL;
    const int S = DataGame::MAX_FIRE_SPEED;
    const float P = DataGame::MAX_FIRE_POWER;
    EXPECT_LT(FrameGame::BossHearth(c, P, S), 2147483648.0f);
    EXPECT_GE(FrameGame::BossHearth(c + 1, P, S), 2147483648.0f);
    EXPECT_LT(Boss::SpawnBallTop(c, S, P, 0), 2147483648.0f);
    EXPECT_GT(BallsManager::MaxHP(1.65f, c + 1, P, S), 0);
    DataGame strongest;
    strongest.FirePower = P;
    strongest.FireSpeed = S;
    EXPECT_GE(strongest.CoinDrop(), 1);
}

}  // namespace
}  // namespace qv
