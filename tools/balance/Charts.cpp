/*
 * Reduces the logs and level rows of many seeds to bands per level and per minute, then writes
 * those as two column files and a gnuplot script and runs gnuplot on them. The script picks its
 * data by column number, so the order in which DrawCharts writes the bands and the numbers it
 * hands to Chart must change together. The data files and script are closed before gnuplot starts,
 * and gnuplot runs inside the output folder because the script uses bare file names.
 */
#include "Charts.h"

#include "Process.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace qv::balance {
namespace {

bool HaveGnuplot() { return std::system("command -v gnuplot >/dev/null 2>&1") == 0; }

/// Installs gnuplot from the system's packages when we may (root, apt-get present).
bool InstallGnuplot(std::string& error) {
    if (HaveGnuplot()) return true;
    // Installing needs root and apt-get; otherwise the user gets a message and nothing is changed
    // on the system.
    if (std::system("[ \"$(id -u)\" -eq 0 ] && command -v apt-get >/dev/null 2>&1") != 0) {
        error = "gnuplot is missing; install it (apt-get install gnuplot-nox) and run again";
        return false;
    }
    std::fprintf(stderr, "quorvane-balance: installing gnuplot-nox\n");
    // The first attempt uses the package lists already present; the lists are refreshed, and the
    // install tried again, when that attempt fails.
    const char* install =
        "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends gnuplot-nox "
        ">/dev/null 2>&1 || { apt-get update -qq >/dev/null 2>&1 && "
        "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends gnuplot-nox "
        ">/dev/null 2>&1; }";
    // Looks for the program again, since a successful apt-get exit alone does not prove that
    // gnuplot can be found in PATH.
    if (std::system(install) != 0 || !HaveGnuplot()) {
        error = "could not install gnuplot-nox with apt-get";
        return false;
    }
    return true;
}

/// One band chart: a shaded 10-90 % band and a median line per series.
struct Series {
    const char* file;
    // The median is read from band + 1 and p90 from band + 2; the count in band + 3 is not drawn.
    int band;  // first column of p10, median, p90
    const char* title;
    const char* color;
};

// Appends one plot to the script. The strings go in unescaped, so a quote in a title, label or
// file name would break the gnuplot syntax.
void Chart(std::ofstream& gp, const char* png, const char* title, const char* xlabel, const char* ylabel,
           const std::vector<Series>& series, bool logY = false) {
    gp << "set output '" << png << "'\nset title \"" << title << "\"\nset xlabel \"" << xlabel
       << "\"\nset ylabel \"" << ylabel << "\"\n"
       << (logY ? "set logscale y\n" : "unset logscale y\n") << "plot ";
    for (size_t i = 0; i < series.size(); ++i) {
        const Series& s = series[i];
        // For band 6 this fills between columns 6 and 8 and draws the line through column 7.
        // Series after the first are joined with a comma and a continued line, since they belong
        // to one plot command.
        gp << (i ? ", \\\n     " : "") << "'" << s.file << "' using 1:" << s.band << ":" << s.band + 2
           << " with filledcurves fc rgb '" << s.color << "' fs transparent solid 0.25 notitle, '" << s.file
           << "' using 1:" << s.band + 1 << " with linespoints lw 2 pt 7 ps 0.6 lc rgb '" << s.color
           << "' title '" << s.title << "'";
    }
    gp << "\n";
}

}  // namespace

Summary Summarise(const std::vector<SeedLog>& logs, const std::vector<std::vector<LevelRow>>& levels,
                  int minutes) {
    Summary s;
    // Holds pointers into levels, which is not changed while they are in use. The map's ordering
    // also makes the summary come out by ascending level.
    std::map<int, std::vector<const LevelRow*>> byLevel;
    for (const auto& seedLevels : levels)
        for (const LevelRow& l : seedLevels) byLevel[l.level].push_back(&l);
    std::map<int, std::pair<int, int>> runsByLevel;  // runs, clearing runs
    for (const SeedLog& log : logs)
        for (const RunRow& r : log.runs) {
            if (!r.cleared) continue;  // cut off by the end of the simulated time
            ++runsByLevel[r.level].first;
            // The bool adds 1 for a clear and 0 for a fail, so the pair ends up as finished runs
            // and clearing runs.
            runsByLevel[r.level].second += *r.cleared;
        }
    for (const auto& [level, rows] : byLevel) {
        Summary::Level L;
        L.level = level;
        std::vector<double> time, attempts, strength, first, late, boss;
        for (const LevelRow* l : rows) {
            L.boss = L.boss || l->boss;
            ++L.entered;
            // Uses the figures at the level's first start, so upgrades bought between attempts at
            // it do not show up in strength.
            strength.push_back(static_cast<double>(l->firePower) * l->fireSpeed);
            first.push_back(l->maxHpFirst);
            (l->boss ? boss : late).push_back(l->boss ? l->bossHp : l->maxHpLate);
            // Seeds that never cleared the level still count in strength and hit points, but their
            // open-ended times would distort the time and attempts bands.
            if (!l->cleared) continue;
            ++L.cleared;
            time.push_back(l->timeToClear);
            attempts.push_back(l->attempts);
        }
        L.runs = runsByLevel[level].first;
        L.clearingRuns = runsByLevel[level].second;
        L.timeToClear = BandOf(time);
        L.attempts = BandOf(attempts);
        L.strength = BandOf(strength);
        L.maxHpFirst = BandOf(first);
        L.maxHpLate = BandOf(late);
        L.bossHp = BandOf(boss);
        s.levels.push_back(L);
    }
    for (int m = 1; m <= minutes; ++m) {
        std::vector<double> level, earned, price;
        // Minute 3 has t = 180 and t0 = 120, so its earnings are the total at about 180 s less the
        // total at about 120 s.
        const double t = m * 60.0, t0 = t - 60.0;
        for (const SeedLog& log : logs) {
            // The last tick at or before the minute's end, and the last one before its start.
            const Tick* at = nullptr;
            const Tick* before = nullptr;
            // Later matches overwrite earlier ones, which relies on ticks being in time order.
            for (const Tick& k : log.ticks) {
                if (k.t <= t + 0.5) at = &k;  // frame times add up to a whole minute only roughly
                if (k.t <= t0 + 0.5) before = &k;
            }
            // A seed with no tick yet adds nothing to this minute. One whose ticks stop early
            // keeps adding its last level, with zero earnings once both pointers reach the same
            // tick.
            if (!at) continue;
            level.push_back(at->level + 1);
            // The total counts from the start of the game, so with no earlier tick the base is 0.
            earned.push_back(static_cast<double>(at->earned - (before ? before->earned : 0)));
            price.push_back(std::min(at->priceSpeed, at->pricePower));
        }
        s.minutes.push_back({m, BandOf(level), BandOf(earned), BandOf(price)});
    }
    return s;
}

bool DrawCharts(const Summary& s, const std::string& dir, int seeds, int minutes, std::string& error) {
    {
        // The enclosing block closes both files, which flushes them before gnuplot reads them.
        std::ofstream lv(dir + "/levels.dat"), mn(dir + "/minutes.dat");
        lv << "# level(1-based) time_to_clear[p10 median p90 n] attempts[...] strength[...] "
              "max_hp_first[...] "
              "max_hp_late[...] boss_hp[...]\n";
        for (const auto& L : s.levels) {
            lv << L.level + 1;
            // Each band takes four columns after the level in column 1, so time starts at 2,
            // attempts at 6, strength at 10, first hit points at 14, later ones at 18 and boss at
            // 22.
            for (const Band* b :
                 {&L.timeToClear, &L.attempts, &L.strength, &L.maxHpFirst, &L.maxHpLate, &L.bossHp})
                lv << ' ' << b->p10 << ' ' << b->median << ' ' << b->p90 << ' ' << b->n;
            lv << '\n';
        }
        mn << "# minute level[p10 median p90 n] earned_that_minute[...] next_price[...]\n";
        for (const auto& M : s.minutes) {
            mn << M.minute;
            // The same layout as the level file: level starts at column 2, earnings at 6 and price
            // at 10.
            for (const Band* b : {&M.level, &M.earned, &M.price})
                mn << ' ' << b->p10 << ' ' << b->median << ' ' << b->p90 << ' ' << b->n;
            mn << '\n';
        }
        if (!lv || !mn) {
            error = "cannot write the chart data in " + dir;
            return false;
        }
    }
    const std::string runs = std::to_string(seeds) + " seeds x " + std::to_string(minutes) + " min";
    {
        std::ofstream gp(dir + "/charts.gp");
        // An empty band is written as nan, and the missing setting makes gnuplot treat those
        // entries as gaps.
        gp << "set terminal pngcairo size 1000,560 font 'DejaVu Sans,11'\nset grid\nset key top left\n"
              "set datafile missing 'nan'\n";
        Chart(gp, "time-per-level.png", ("Time from first start to clear, per level (" + runs + ")").c_str(),
              "level (as shown)", "seconds (cleared levels; median and 10-90 %)",
              {{"levels.dat", 2, "time to clear", "#1f77b4"}}, true);
        Chart(gp, "attempts-per-level.png", ("Runs needed to clear each level (" + runs + ")").c_str(),
              "level (as shown)", "runs (median and 10-90 %)", {{"levels.dat", 6, "attempts", "#d62728"}});
        Chart(gp, "coins-vs-prices.png",
              ("Coins earned per minute and the next upgrade's price (" + runs + ")").c_str(),
              "simulated minute", "coins",
              {{"minutes.dat", 6, "coins earned in the minute", "#2ca02c"},
               {"minutes.dat", 10, "price of the cheaper upgrade", "#ff7f0e"}});
        Chart(gp, "strength-vs-hp.png",
              ("Player strength at entry against the hit-point law (" + runs + ")").c_str(),
              "level (as shown)", "FirePower x FireSpeed  /  hit points",
              {{"levels.dat", 10, "strength: FirePower x FireSpeed", "#9467bd"},
               {"levels.dat", 14, "max hit points, first releases", "#8c564b"},
               {"levels.dat", 18, "max hit points, later releases", "#e377c2"},
               {"levels.dat", 22, "boss hit points", "#7f7f7f"}},
              true);
        Chart(gp, "level-over-time.png", ("Level reached over time (" + runs + ")").c_str(),
              "simulated minute", "level to play (as shown)", {{"minutes.dat", 2, "level", "#17becf"}});
        if (!gp) {
            error = "cannot write " + dir + "/charts.gp";
            return false;
        }
    }
    if (!InstallGnuplot(error)) return false;
    const pid_t gnuplot = Start({"gnuplot", "charts.gp"}, dir);
    // A failed start must not reach Wait: waitpid takes -1 to mean any child.
    if (gnuplot < 0 || Wait(gnuplot) != 0) {
        error = "gnuplot failed on " + dir + "/charts.gp";
        return false;
    }
    return true;
}

}  // namespace qv::balance
