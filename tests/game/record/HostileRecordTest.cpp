// Records no game writes (edited by hand, or from a future version) are played for a few thousand frames
// by the autoplayer. Built with the undefined-behaviour sanitizer (the ubsan preset), any overflowing
// integer or float-to-int conversion on the way stops the test; in every build the record must come out
// of play inside the ranges its laws compute with.
#include "RecordTestUtil.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "game/AutoplayedGame.h"
#include "game/app/Autoplayer.h"
#include "game/app/GameApp.h"

#include <climits>

namespace qv::test {
namespace {

// One damaged record: the name becomes part of the test name, and the fields replace element texts
// in an otherwise default record.
struct Hostile {
    const char* name;
    // Values are kept as text because they go straight into the XML, in the form a hand-edited
    // record would have.
    std::vector<std::pair<const char*, const char*>> fields;  // element, text
};

// Lets the test framework print a case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Hostile& h) { return out << h.name; }

const Hostile CASES[] = {
    {"HugeFirePower", {{"FirePower", "3E+38"}}},
    {"TinyFirePower", {{"FirePower", "1E-45"}, {"FireSpeed", "1"}}},
    {"FireSpeedAtTheOldCeiling", {{"FireSpeed", "46340"}, {"CurrentLevel", "40"}}},
    {"PricesBeyondTwoToThe31",
     {{"CoinUpgradeSpeed", "2147483648"}, {"CoinUpgradePower", "3E+38"}, {"Coin", "2147483647"}}},
    {"NegativePrices", {{"CoinUpgradeSpeed", "-2147483648"}, {"CoinUpgradePower", "-3E+38"}, {"Coin", "28"}}},
    {"LastPayablePrices",
     {{"CoinUpgradeSpeed", "2147483000"},
      {"CoinUpgradePower", "2147483000"},
      {"Coin", "2147483647"},
      {"FireSpeed", "199"}}},
    {"StrongestUpgradesOnABossLevelNearTheTop",
     {{"FireSpeed", "200"}, {"FirePower", "20.500042"}, {"CurrentLevel", "12374"}, {"Coin", "2147483647"}}},
    {"LevelAtIntMax", {{"CurrentLevel", "2147483647"}}},
    {"TimesAtTheEnds",
     {{"LastOnlineTime", "-9223372036854775808"}, {"DailyRewardLastTime", "9223372036854775807"}}},
    {"AwaySinceYearOne", {{"LastOnlineTime", "1"}, {"CurrentLevel", "12383"}, {"FirePower", "20.500042"}}},
    {"CountersAtIntMax",
     {{"NumBallShoot", "2147483647"},
      {"NumPlay", "2147483647"},
      {"NumLose", "2147483647"},
      {"NumUpgradeSpeed", "2147483647"},
      {"NumBossKill", "2147483647"},
      {"DailyRewardCycleCount", "2147483647"},
      {"HighScore", "2147483647"},
      {"HighPercent", "2147483647"}}},
    {"CountersAtIntMin",
     {{"NumBallShoot", "-2147483648"}, {"NumLose", "-2147483648"}, {"Coin", "-2147483648"}}},
    {"CannonIdsAndTrialsAtTheEnds",
     {{"CurrenCanon", "2147483647"}, {"NumTry", "2147483647"}, {"IsOpen", "false"}, {"Id", "-2147483648"}}},
};

class HostileRecord : public PreferenceTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileRecord, PlaysWithoutUndefinedBehaviourAndStaysInRange) {
    std::string text = RecordXml::Write(DataGame{});
    // The replacements are applied one after another to the same text, so a case can combine
    // several damaged fields.
    for (const auto& [element, value] : GetParam().fields) text = WithElementText(text, element, value);
    auto store = StoreWith(text);

    // The config holds only a pointer to the clock, so it is declared before the game and outlives
    // it. With the fixed start time and seed, a failing case can be repeated.
    TestClock clock;
    clock.Set(2026, 12, 23, 10, 0, 0);
    GameAppConfig cfg;
    cfg.seed = 20;
    cfg.store = store;
    cfg.clock = &clock;
    test::AutoplayedGame game(cfg);
    RenderSystem::CreateHeadless(game.App().GetEngine())->SetDrawEveryFrame(false);
    for (int f = 0; f < 3000; ++f) {
        game.Frame();
        // Runs at frames 0, 600, 1200, 1800 and 2400: 30 hours in total, enough to pass midnight
        // once.
        if (f % 600 == 0) clock.Advance(6 * 3600.0);  // days go by: rewards, missions
    }
    EXPECT_GT(game.Player().RunsStarted(), 0) << "the record must reach play";
    // A copy, because BringIntoRange changes the record it is called on; the live one must reach
    // SaveData as play left it. An empty list means that nothing had to be corrected.
    DataGame after = Preference::Instance().DataGame;
    EXPECT_EQ(after.BringIntoRange(), std::vector<std::string>{}) << "play left a field out of range";
    ASSERT_TRUE(Preference::Instance().SaveData());
    // Reads back the text that was really stored, so a field that writes badly is caught even if
    // its value in memory was fine.
    const RecordReadResult saved = RecordXml::Read(store->GetString(Preference::DATA));
    EXPECT_TRUE(saved.Rejected.empty());
    EXPECT_TRUE(saved.Clamped.empty());
}

// Each case runs as its own test under its table name, so the names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, HostileRecord, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
