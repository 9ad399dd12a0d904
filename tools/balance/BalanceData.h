#pragma once
// The figures of a balance run: the game's per-level log lines (--balance-log) of many seeds turned into one
// row per run and one row per level, and summaries across seeds (medians with a 10-90 % band).
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qv::balance {

/// One run (one attempt at a level): its start line and, when it ended, its clear or fail line.
struct RunRow {
    uint64_t seed = 0;
    int level = 0;  // zero-based, as the record stores it
    int attempt = 1;
    bool boss = false;
    double startedAt = 0;         // simulated seconds since the game started
    std::optional<bool> cleared;  // empty: the simulated time ran out during the run
    double runTime = 0;
    int coinsAtStart = 0, coinsRun = 0;
    int fireSpeed = 0;
    float firePower = 0;
    int priceSpeed = 0, pricePower = 0;
    int numLose = 0;
    int minHp = 0, maxHpFirst = 0, maxHpLate = 0, bossHp = 0;
    long long hpTotal = 0;
    long long earnedAtStart = 0;  // coins gained since the game started, as of this run's start
};

/// The game's state every ten simulated seconds.
struct Tick {
    double t = 0;
    long long earned = 0;  // coins gained since the game started
    int coins = 0, level = 0, priceSpeed = 0, pricePower = 0;
};

/// One seed's log: its runs in order, its ticks, and where the simulated time ran out.
struct SeedLog {
    uint64_t seed = 0;
    std::vector<RunRow> runs;
    std::vector<Tick> ticks;
    double endTime = 0;
    long long endEarned = 0;
    int skipped = 0;  // lines that were not the game's events
};

/// One level of one seed, from its first start to its clear (or to the end of the simulated time).
struct LevelRow {
    uint64_t seed = 0;
    int level = 0;
    bool boss = false;
    bool cleared = false;
    double enteredAt = 0;
    double timeToClear =
        0;                // first start to clear, menus and failed runs included (to the end if not cleared)
    double playTime = 0;  // seconds spent in runs
    int attempts = 0;
    int coinsEarned =
        0;  // balance change from the first start to the next level's first start, spending added back
    int upgradesBought = 0;
    int fireSpeed = 0;  // at entry
    float firePower = 0;
    int priceSpeed = 0, pricePower = 0;
    int maxHpFirst = 0, maxHpLate = 0, bossHp = 0;
    long long hpSpawned =
        0;  // hit points of every ball (and the boss) of the clearing run, or of the last run
};

/// Reads one seed's log; lines that are not the game's events are skipped and counted.
SeedLog ParseLog(std::istream& in, uint64_t seed);
/// Groups one seed's runs into levels.
std::vector<LevelRow> Levels(const SeedLog& log);

void WriteRunsCsv(std::ostream& out, const std::vector<RunRow>& runs);
void WriteLevelsCsv(std::ostream& out, const std::vector<LevelRow>& levels);

/// The q-quantile (0..1) of values by linear interpolation between order statistics; NaN when empty.
double Quantile(std::vector<double> values, double q);

/// Median and 10-90 % band of one quantity across seeds.
struct Band {
    double p10 = 0, median = 0, p90 = 0;
    int n = 0;
};
Band BandOf(const std::vector<double>& values);

}  // namespace qv::balance
