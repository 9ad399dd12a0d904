#pragma once
// The balance report's charts: summaries across seeds written as gnuplot data files, one gnuplot script
// that draws them as PNGs, and running gnuplot (installed through apt-get when it is missing and allowed).
#include "BalanceData.h"

#include <string>
#include <vector>

namespace qv::balance {

/// Per-level and per-minute summaries of every seed's levels; what the charts and the printed table show.
struct Summary {
    struct Level {
        int level = 0;
        bool boss = false;
        int entered = 0, cleared = 0, runs = 0, clearingRuns = 0;
        Band timeToClear, attempts, strength, maxHpFirst, maxHpLate, bossHp;  // bands of no values: NaN
    };
    struct Minute {
        int minute = 0;
        Band level, earned, price;  // level reached, coins earned in that minute, next upgrade's price
    };
    std::vector<Level> levels;
    std::vector<Minute> minutes;
};

Summary Summarise(const std::vector<SeedLog>& logs, const std::vector<std::vector<LevelRow>>& levels,
                  int minutes);

/// Writes the data files and charts.gp into `dir` and runs gnuplot there. False (with `error`) when gnuplot
/// is missing and cannot be installed, or fails.
bool DrawCharts(const Summary& summary, const std::string& dir, int seeds, int minutes, std::string& error);

}  // namespace qv::balance
