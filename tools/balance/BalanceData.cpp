/*
 * Turns one seed's line-by-line JSON log into run rows, groups those into level rows, writes both
 * as CSV and computes quantile bands. ParseLog keeps runs in log order, and Levels relies on that
 * order: it takes a level's end from the first run of the level after it, or from the log's end
 * event for the last one. Fields absent from a log line become defaults, so durations and coin
 * totals measured against the end event are clamped at zero.
 */
#include "BalanceData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

namespace qv::balance {
SeedLog ParseLog(std::istream& in, uint64_t seed) {
    SeedLog log;
    log.seed = seed;
    std::vector<RunRow>& runs = log.runs;
    int& bad = log.skipped;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // With exceptions off, a malformed line comes back as a discarded value, so one bad line
        // costs a count in skipped and not the whole log.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("event") || !j["event"].is_string()) {
            ++bad;
            continue;
        }
        const std::string event = j["event"];
        // Gives the default for an absent field or one that is not a number, so an incomplete
        // event is still used, with defaults in the gaps.
        auto num = [&](const char* key, double def = 0) {
            auto it = j.find(key);
            return it != j.end() && it->is_number() ? it->get<double>() : def;
        };
        if (event == "start") {
            RunRow r;
            r.seed = seed;
            r.level = static_cast<int>(num("level"));
            r.attempt = static_cast<int>(num("attempt", 1));
            r.boss = j.value("boss", false);
            r.startedAt = num("t");
            r.coinsAtStart = static_cast<int>(num("coins"));
            r.fireSpeed = static_cast<int>(num("fire_speed"));
            r.firePower = static_cast<float>(num("fire_power"));
            r.priceSpeed = static_cast<int>(num("price_speed"));
            r.pricePower = static_cast<int>(num("price_power"));
            r.numLose = static_cast<int>(num("num_lose"));
            r.minHp = static_cast<int>(num("min_hp"));
            r.maxHpFirst = static_cast<int>(num("max_hp_first"));
            r.maxHpLate = static_cast<int>(num("max_hp_late"));
            r.bossHp = static_cast<int>(num("boss_hp"));
            r.earnedAtStart = static_cast<long long>(num("earned"));
            runs.push_back(r);
        } else if ((event == "clear" || event == "fail") && !runs.empty() && !runs.back().cleared) {
            // A result belongs to the latest start. The condition above lets a run be cleared
            // once: a further clear or fail after that goes to the last branch and counts as
            // skipped.
            RunRow& r = runs.back();
            r.cleared = event == "clear";
            r.runTime = num("run_time");
            r.coinsRun = static_cast<int>(num("coins_run"));
            r.hpTotal = static_cast<long long>(num("hp_total"));
        } else if (event == "tick") {
            log.ticks.push_back({num("t"), static_cast<long long>(num("earned")),
                                 static_cast<int>(num("coins")), static_cast<int>(num("current_level")),
                                 static_cast<int>(num("price_speed")), static_cast<int>(num("price_power"))});
        } else if (event == "end") {
            log.endEarned = static_cast<long long>(num("earned"));
            log.endTime = num("t");
        } else {
            ++bad;
        }
    }
    // The run still open when the log stops gets its time up to the end event. Without that event
    // endTime is 0, and the clamp prevents a negative time.
    if (!runs.empty() && !runs.back().cleared)
        runs.back().runTime = std::max(0.0, log.endTime - runs.back().startedAt);
    return log;
}

std::vector<LevelRow> Levels(const SeedLog& log) {
    const std::vector<RunRow>& runs = log.runs;
    std::vector<LevelRow> levels;
    // firstRun[k] is the index in runs of the first run of levels[k]; the second loop uses it to
    // find where a level starts and where the next one takes over.
    std::vector<size_t> firstRun;
    for (size_t i = 0; i < runs.size(); ++i) {
        const RunRow& r = runs[i];
        // Compares with the latest row, so levels 3, 3, 4 give two rows, and a return to 3
        // afterwards would open a third.
        if (levels.empty() || levels.back().level != r.level) {
            LevelRow l;
            l.seed = r.seed;
            l.level = r.level;
            l.boss = r.boss;
            l.enteredAt = r.startedAt;
            l.fireSpeed = r.fireSpeed;
            l.firePower = r.firePower;
            l.priceSpeed = r.priceSpeed;
            l.pricePower = r.pricePower;
            l.maxHpFirst = r.maxHpFirst;
            l.maxHpLate = r.maxHpLate;
            l.bossHp = r.bossHp;
            levels.push_back(l);
            firstRun.push_back(i);
        }
        LevelRow& l = levels.back();
        ++l.attempts;
        l.playTime += r.runTime;
        if (r.cleared) l.hpSpawned = r.hpTotal;  // a run cut off by the end has not counted its balls
        if (r.cleared.value_or(false)) {
            l.cleared = true;
            // Time between runs is included: entered at 100, failed, started again at 130 and
            // cleared after 25 s gives 55.
            l.timeToClear = r.startedAt + r.runTime - l.enteredAt;
        }
    }
    for (size_t k = 0; k < levels.size(); ++k) {
        LevelRow& l = levels[k];
        const bool last = k + 1 == levels.size();
        const RunRow& first = runs[firstRun[k]];
        // The earned figure is a running total, so a difference is enough: 500 at this level's
        // first start and 820 at the next level's gives 320.
        const long long to = last ? log.endEarned : runs[firstRun[k + 1]].earnedAtStart;
        l.coinsEarned = static_cast<int>(std::max(0LL, to - first.earnedAtStart));
        if (!l.cleared)
            l.timeToClear =
                std::max(0.0, (last ? log.endTime : runs[firstRun[k + 1]].startedAt) - l.enteredAt);
        // For the last level the comparison is with its latest run, so upgrades bought after that
        // run started are not in the count.
        const RunRow& next = last ? runs.back() : runs[firstRun[k + 1]];
        // Each 0.1 of firePower counts as one upgrade. Rounding absorbs float error: speed 4 to 6
        // and power 1.0 to 1.3 gives 2 + 3 = 5, where truncation could lose one.
        l.upgradesBought = (next.fireSpeed - first.fireSpeed) +
                           static_cast<int>(std::lround((next.firePower - first.firePower) * 10.f));
    }
    return levels;
}

// The header and the loop list the same columns by hand, so a new column has to go into both at
// the same place.
void WriteRunsCsv(std::ostream& out, const std::vector<RunRow>& runs) {
    out << "seed,level,attempt,boss,started_at,result,run_time,coins_at_start,coins_run,fire_speed,fire_"
           "power,"
           "price_speed,price_power,num_lose,min_hp,max_hp_first,max_hp_late,boss_hp,hp_spawned\n";
    for (const RunRow& r : runs)
        out << r.seed << ',' << r.level << ',' << r.attempt << ',' << (r.boss ? 1 : 0) << ',' << r.startedAt
            << ','
            << (!r.cleared   ? "unfinished"
                : *r.cleared ? "clear"
                             : "fail")
            << ',' << r.runTime << ',' << r.coinsAtStart << ',' << r.coinsRun << ',' << r.fireSpeed << ','
            << r.firePower << ',' << r.priceSpeed << ',' << r.pricePower << ',' << r.numLose << ',' << r.minHp
            << ',' << r.maxHpFirst << ',' << r.maxHpLate << ',' << r.bossHp << ',' << r.hpTotal << '\n';
}

void WriteLevelsCsv(std::ostream& out, const std::vector<LevelRow>& levels) {
    out << "seed,level,boss,cleared,entered_at,time_to_clear,play_time,attempts,coins_earned,upgrades_bought,"
           "fire_speed,fire_power,price_speed,price_power,max_hp_first,max_hp_late,boss_hp,hp_spawned\n";
    for (const LevelRow& l : levels)
        out << l.seed << ',' << l.level << ',' << (l.boss ? 1 : 0) << ',' << (l.cleared ? 1 : 0) << ','
            << l.enteredAt << ',' << l.timeToClear << ',' << l.playTime << ',' << l.attempts << ','
            << l.coinsEarned << ',' << l.upgradesBought << ',' << l.fireSpeed << ',' << l.firePower << ','
            << l.priceSpeed << ',' << l.pricePower << ',' << l.maxHpFirst << ',' << l.maxHpLate << ','
            << l.bossHp << ',' << l.hpSpawned << '\n';
}

// Takes its own copy because it sorts.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(v.begin(), v.end());
    // The fractional rank among the sorted values: for 10, 20, 30, 40 and q = 0.9 it is 2.7, so
    // the result lies 0.7 of the way from 30 to 40, which is 37.
    const double pos = std::clamp(q, 0.0, 1.0) * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(pos);
    // At q = 1 lo is already the last index, and the min keeps hi inside the vector.
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

// No values give three NaN figures with n = 0, so check for that before printing a band.
Band BandOf(const std::vector<double>& values) {
    return {Quantile(values, 0.1), Quantile(values, 0.5), Quantile(values, 0.9),
            static_cast<int>(values.size())};
}

}  // namespace qv::balance
