// The balance report's figures: the game's per-level lines, and how the report turns them into runs, levels
// and bands across seeds.
#include "BalanceData.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qv::balance {
namespace {

// Level 0 cleared at the first try, level 1 lost twice (with an upgrade bought between) and then cleared,
// level 2 still being played when the time ran out; a stray line in between.
const char* LOG =
    R"({"event":"start","t":1.0,"level":0,"attempt":1,"earned":0,"spent":0,"boss":false,"coins":0,"fire_speed":5,"fire_power":1.00,"price_speed":20,"price_power":20,"num_lose":0,"min_hp":1,"max_hp_first":4,"max_hp_late":4,"boss_hp":0}
{"event":"clear","t":18.0,"level":0,"attempt":1,"earned":114,"spent":0,"run_time":17.0,"coins_run":14,"coins":114,"hp_total":31,"biggest_ball":3}
{"event":"start","t":23.0,"level":1,"attempt":1,"earned":166,"spent":40,"boss":false,"coins":126,"fire_speed":6,"fire_power":1.10,"price_speed":22,"price_power":22,"num_lose":0,"min_hp":2,"max_hp_first":10,"max_hp_late":10,"boss_hp":0}
{"event":"fail","t":40.0,"level":1,"attempt":1,"earned":190,"spent":40,"run_time":17.0,"coins_run":24,"coins":150,"hp_total":50,"biggest_ball":8}
not json at all
{"event":"start","t":45.0,"level":1,"attempt":2,"earned":190,"spent":62,"boss":false,"coins":128,"fire_speed":7,"fire_power":1.10,"price_speed":24,"price_power":22,"num_lose":1,"min_hp":2,"max_hp_first":11,"max_hp_late":11,"boss_hp":0}
{"event":"fail","t":50.0,"level":1,"attempt":2,"earned":195,"spent":62,"run_time":5.0,"coins_run":5,"coins":133,"hp_total":20,"biggest_ball":8}
{"event":"start","t":52.0,"level":1,"attempt":3,"earned":195,"spent":62,"boss":false,"coins":133,"fire_speed":7,"fire_power":1.10,"price_speed":24,"price_power":22,"num_lose":2,"min_hp":2,"max_hp_first":11,"max_hp_late":11,"boss_hp":0}
{"event":"clear","t":72.0,"level":1,"attempt":3,"earned":230,"spent":62,"run_time":20.0,"coins_run":35,"coins":168,"hp_total":64,"biggest_ball":8}
{"event":"start","t":80.0,"level":2,"attempt":1,"earned":290,"spent":108,"boss":false,"coins":182,"fire_speed":8,"fire_power":1.20,"price_speed":26,"price_power":24,"num_lose":0,"min_hp":3,"max_hp_first":18,"max_hp_late":18,"boss_hp":0}
{"event":"end","t":100.0,"level":2,"attempt":1,"earned":300,"spent":108,"coins":192,"current_level":2}
)";

// The hand-written log runs through the whole chain, ParseLog to Levels to WriteLevelsCsv, so the
// expected figures can be worked out from its lines by hand.
TEST(BalanceData, RunsAndLevelsOfOneSeed) {
    std::istringstream in(LOG);
    // No log line carries a seed; the 42 given here has to come back in each LevelRow.
    const SeedLog log = ParseLog(in, 42);
    EXPECT_EQ(log.skipped, 1);
    // One run per start line: one on level 0, three on level 1, one on level 2. The fatal check
    // protects the indexing below.
    ASSERT_EQ(log.runs.size(), 5u);
    EXPECT_EQ(log.runs[1].cleared, false);
    EXPECT_FALSE(log.runs[4].cleared) << "cut off by the end of the time";
    // The end line has no run_time, so the length comes from the clock: 100 - 80 = 20 s.
    EXPECT_DOUBLE_EQ(log.runs[4].runTime, 20.0);

    const std::vector<LevelRow> levels = Levels(log);
    ASSERT_EQ(levels.size(), 3u);
    const struct {
        bool cleared;
        int attempts;
        // timeToClear includes the waits between attempts, while playTime adds up the runs alone:
        // level 1 gives 72 - 23 = 49 against 17 + 5 + 20 = 42.
        double timeToClear, playTime;
        // Coins are the difference in "earned" between a level's first start and the next level's:
        // 290 - 166 = 124 for level 1. The last level is measured to the end line, 300 - 290 = 10.
        // The fire speed is the one at the first start, before any retry upgrades.
        int coinsEarned, upgradesBought, fireSpeed;
        // Hit points belong to the clearing run, not to the sum of attempts: level 1 has 64, not
        // 50 + 20 + 64. Without a clear the figure stays 0.
        long long hp;
    } expected[] = {
        {true, 1, 17.0, 17.0, 166, 2, 5, 31},  // 114 in the run and its bonus, 52 more before level 1 began
        {true, 3, 49.0, 42.0, 124, 3, 6, 64},  // first start at 23 s, clear at 72 s; +2 speed, +0.1 power
        {false, 1, 20.0, 20.0, 10, 0, 8, 0},   // still playing at the end
    };
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const LevelRow& l = levels[i];
        EXPECT_EQ(l.seed, 42u);
        EXPECT_EQ(l.cleared, expected[i].cleared);
        EXPECT_EQ(l.attempts, expected[i].attempts);
        EXPECT_DOUBLE_EQ(l.timeToClear, expected[i].timeToClear);
        EXPECT_DOUBLE_EQ(l.playTime, expected[i].playTime);
        EXPECT_EQ(l.coinsEarned, expected[i].coinsEarned);
        EXPECT_EQ(l.upgradesBought, expected[i].upgradesBought);
        EXPECT_EQ(l.fireSpeed, expected[i].fireSpeed);
        EXPECT_EQ(l.hpSpawned, expected[i].hp);
    }
    std::ostringstream csv;
    WriteLevelsCsv(csv, levels);
    const std::string text = csv.str();
    // Three rows and the header make four newlines, so the last row must end with one too.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "a header and a row per level";
}

// A quantile sits at position q * (n - 1) of the sorted values, with linear interpolation between
// neighbours. For {4, 1, 3, 2} the median position is 1.5, halfway between 2 and 3.
TEST(BalanceData, QuantilesInterpolateAndBandsCountTheirValues) {
    // NaN compares unequal even to itself, hence isnan for the empty set.
    EXPECT_TRUE(std::isnan(Quantile({}, 0.5)));
    EXPECT_DOUBLE_EQ(Quantile({7}, 0.9), 7);
    EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(Quantile({0, 10}, 0.1), 1);
    // Eleven values put the three quantiles on whole positions 1, 5 and 9, so no interpolation
    // enters.
    const Band b = BandOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_DOUBLE_EQ(b.p10, 2);
    EXPECT_DOUBLE_EQ(b.median, 6);
    EXPECT_DOUBLE_EQ(b.p90, 10);
    EXPECT_EQ(b.n, 11);
}

// Runs the real executable as a child process and parses what it wrote, which ties the game's
// output format to ParseLog.
TEST(BalanceData, TheGameWritesALineForEveryStartClearAndTheEnd) {
    // The process id keeps test processes running side by side out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("qv-balance-" + std::to_string(getpid()));
    // A fatal failure below returns before the final clean-up, so a reused process id could meet
    // an old log here.
    std::filesystem::remove_all(dir);
    const std::string log = (dir / "seed.jsonl").string();
    const std::string cmd = std::string(QV_QUORVANE_EXE) +
                            " --headless --autoplay --seed 5 --frames 3000 --data-dir " +
                            (dir / "data").string() + " --balance-log " + log + " >/dev/null 2>&1";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    const SeedLog parsed = ParseLog(in, 5);
    // Unlike the hand-written log, the game's own must parse without a single rejected line.
    EXPECT_EQ(parsed.skipped, 0);
    ASSERT_GE(parsed.runs.size(), 2u);
    EXPECT_EQ(parsed.runs[0].level, 0);
    EXPECT_EQ(parsed.runs[0].fireSpeed, 5);
    EXPECT_EQ(parsed.runs[0].maxHpFirst, 4)
        << "the hit-point law on the first level with the starting upgrades";
    EXPECT_EQ(parsed.runs[0].cleared, true);
    EXPECT_GT(parsed.runs[0].hpTotal, 0);
    // 3000 frames at 60 per second make 50 s; the tolerance absorbs rounding in the clock.
    EXPECT_NEAR(parsed.endTime, 50.0, 0.01);
    EXPECT_GT(parsed.endEarned, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::balance
