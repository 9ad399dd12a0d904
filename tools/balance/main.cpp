// quorvane-balance: plays many seeds headless with the built-in player, each from a new record for N
// simulated minutes, one game process per core, and writes what happened to every run and level (CSV), a
// per-level table and the charts.
//   quorvane-balance [--seeds N] [--first-seed S] [--minutes M] [--jobs J] [--out DIR] [--game PATH]
//                    [--report-only]   (tables and charts again from the logs already in DIR)
#include "BalanceData.h"
#include "Charts.h"
#include "Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace qv::balance;

namespace {

// Defaults that Parse overwrites flag by flag; an empty game is filled in by main from
// DefaultGame.
struct Options {
    int seeds = 64;
    uint64_t firstSeed = 1;
    int minutes = 20;
    // hardware_concurrency may return 0 when the count is unknown, and PlayAll needs at least one
    // slot to start anything.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string out = "balance-report";
    std::string game;
    bool reportOnly = false;  // read the logs of an earlier run in --out instead of playing
};

const char* USAGE =
    "usage: quorvane-balance [--seeds N] [--first-seed S] [--minutes M] [--jobs J] [--out DIR] [--game PATH] "
    "[--report-only]";

// The whole text must be a number in T's range: 12x, an empty string and, for the unsigned seed,
// -5 are refused.
template <class T>
bool Number(const std::string& text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes no value, so it moves on before the code below looks at the next argument.
        if (a == "--report-only") {
            o.reportOnly = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            std::printf("%s\n", USAGE);
            std::exit(0);
        }
        const bool hasValue = i + 1 < argc;
        const std::string v = hasValue ? argv[i + 1] : "";
        // Starts false when the flag is the last argument. An unknown flag is still reported as
        // unknown, because the chain below checks names first.
        bool ok = hasValue;
        if (a == "--seeds")
            ok = ok && Number(v, o.seeds) && o.seeds > 0;
        else if (a == "--first-seed")
            ok = ok && Number(v, o.firstSeed);
        else if (a == "--minutes")
            ok = ok && Number(v, o.minutes) && o.minutes > 0 && o.minutes <= 24 * 60;
        else if (a == "--jobs")
            ok = ok && Number(v, o.jobs) && o.jobs > 0;
        else if (a == "--out")
            ok = ok && !v.empty(), o.out = v;
        else if (a == "--game")
            ok = ok && !v.empty(), o.game = v;
        else {
            std::fprintf(stderr, "quorvane-balance: unknown flag '%s'\n%s\n", a.c_str(), USAGE);
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "quorvane-balance: %s needs a valid value\n%s\n", a.c_str(), USAGE);
            return false;
        }
        // Steps over the value just used, so that it is not read as a flag.
        ++i;
    }
    return true;
}

/// The game built beside this tool (build/<preset>/tools/balance → build/<preset>/apps/quorvane).
std::string DefaultGame() {
    std::error_code ec;
    // The link names this program's own file, so the path does not depend on the current folder.
    // From build/x/tools/balance two steps up lead to build/x, and the result is
    // build/x/apps/quorvane/quorvane.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "quorvane"
              : (self.parent_path() / "../../apps/quorvane/quorvane").lexically_normal().string();
}

// The carriage return redraws the bar in place, which would only fill a redirected log, hence the
// tty test. With 16 of 64 done, 16 * 40 / 64 gives 10 filled cells.
void Progress(int done, int total, int running, double seconds, bool tty) {
    if (!tty) return;
    const int width = 40, filled = total ? done * width / total : width;
    std::fprintf(stderr, "\r[%s%s] %d/%d runs, %d running, %.0f s ", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), done, total, running, seconds);
    std::fflush(stderr);
}

/// Plays every seed, at most `jobs` at once. Returns the number of runs that did not end well.
int PlayAll(const Options& o, const fs::path& logs, const fs::path& data) {
    const bool tty = isatty(2);
    const auto t0 = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    // Maps each live child to its seed, since wait reports a process id and nothing else tells
    // which seed ended.
    std::map<pid_t, uint64_t> running;
    int next = 0, done = 0, failed = 0;
    // Each round fills the free slots and then waits for one child to end. next counts seeds
    // handed out and done counts seeds finished, including those that could not start.
    while (done < o.seeds) {
        while (next < o.seeds && static_cast<int>(running.size()) < o.jobs) {
            const uint64_t seed = o.firstSeed + static_cast<uint64_t>(next++);
            const std::string name = "seed-" + std::to_string(seed);
            fs::remove_all(data / name);  // each seed starts from a new record
            // An old log left here would be read by main as this run's result if the game failed
            // before writing its own.
            fs::remove(logs / (name + ".jsonl"));
            // The length is given in frames, 3600 for a simulated minute: 20 minutes are 72000
            // frames. The game's own output goes to a .out file beside the log, so parallel games
            // do not mix with the progress bar.
            const pid_t pid =
                Start({o.game, "--headless", "--autoplay", "--seed", std::to_string(seed), "--frames",
                       std::to_string(static_cast<long>(o.minutes) * 3600), "--data-dir",
                       (data / name).string(), "--balance-log", (logs / (name + ".jsonl")).string()},
                      "", (logs / (name + ".out")).string());
            if (pid < 0) {
                std::fprintf(stderr, "\nquorvane-balance: cannot start %s\n", o.game.c_str());
                // Counted as done as well as failed, or the outer loop would wait for a seed that
                // never runs.
                ++failed, ++done;
                continue;
            }
            running[pid] = seed;
        }
        Progress(done, o.seeds, static_cast<int>(running.size()), elapsed(), tty);
        int status = 0;
        // Takes whichever child ends first, so a slow seed does not keep the other slots idle;
        // Wait would tie the loop to one given child.
        const pid_t pid = wait(&status);
        // Reached when no child is left to wait for, for example when every start failed.
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        // Death by a signal counts as failure just like a nonzero exit code. main still reads
        // whatever the seed logged up to then.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "\nquorvane-balance: seed %llu ended badly (see %s)\n",
                         static_cast<unsigned long long>(it->second),
                         (logs / ("seed-" + std::to_string(it->second) + ".out")).c_str());
            ++failed;
        }
        running.erase(it);
        ++done;
    }
    Progress(done, o.seeds, 0, elapsed(), tty);
    if (tty) std::fputc('\n', stderr);
    std::fprintf(stderr, "quorvane-balance: %d runs of %d simulated minutes in %.0f s\n", o.seeds, o.minutes,
                 elapsed());
    return failed;
}

// Called once for the terminal and once for summary.txt, so both show the same table. The clear
// rate is per seed and the next percentage per finished run: 48 clears by 64 seeds in 80 runs give
// 75 % and 60 %.
void PrintTable(std::FILE* f, const Summary& s) {
    std::fprintf(f,
                 "level  boss  seeds in  cleared  clear rate  runs  per run  time to clear p10/median/p90 s  "
                 "runs to clear median (p90)\n");
    for (const auto& L : s.levels) {
        std::fprintf(f, "%5d  %4s  %8d  %7d  %9.0f%%  %4d  ", L.level + 1, L.boss ? "yes" : "", L.entered,
                     L.cleared, 100.0 * L.cleared / std::max(1, L.entered), L.runs);
        // Runs cut off by the end of the simulated time are not in L.runs, so a level can have
        // been entered and still have 0 here; the dash avoids dividing by it.
        if (L.runs)
            std::fprintf(f, "%6.0f%%  ", 100.0 * L.clearingRuns / L.runs);
        else
            std::fprintf(f, "%7s  ", "-");
        // Without a clear the time and attempts bands are NaN, so dashes are printed.
        if (L.cleared)
            std::fprintf(f, "%8.0f /%7.0f /%7.0f  %10.0f (%.0f)\n", L.timeToClear.p10, L.timeToClear.median,
                         L.timeToClear.p90, L.attempts.median, L.attempts.p90);
        else
            std::fprintf(f, "%8s /%7s /%7s  %10s\n", "-", "-", "-", "-");
    }
}

}  // namespace

// Plays the seeds unless told to reuse logs, then builds the tables and charts from the log files
// in both cases. Exit code 2 means bad arguments or no game to run; 1 means the folders could not
// be made, a seed failed or the charts could not be drawn.
int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (o.game.empty()) o.game = DefaultGame();
    // A report from existing logs starts no game, so it does not need one.
    if (!o.reportOnly && access(o.game.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "quorvane-balance: no game at %s (build it, or pass --game PATH)\n",
                     o.game.c_str());
        return 2;
    }
    const fs::path out = o.out, logs = out / "logs", data = out / "data";
    std::error_code ec;
    fs::create_directories(logs, ec);
    fs::create_directories(data, ec);
    if (ec) {
        std::fprintf(stderr, "quorvane-balance: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    const int failed = o.reportOnly ? 0 : PlayAll(o, logs, data);

    std::vector<SeedLog> seedLogs;
    std::vector<std::vector<LevelRow>> levels;
    std::vector<RunRow> allRuns;
    std::vector<LevelRow> allLevels;
    // Uses the same seed numbers and file names as PlayAll, so --report-only needs the --seeds and
    // --first-seed of the earlier run. A log that cannot be opened reads as empty and adds no runs
    // or levels.
    for (int i = 0; i < o.seeds; ++i) {
        const uint64_t seed = o.firstSeed + static_cast<uint64_t>(i);
        std::ifstream in(logs / ("seed-" + std::to_string(seed) + ".jsonl"));
        seedLogs.push_back(ParseLog(in, seed));
        // Levels stay grouped by seed for Summarise, while the flat copies below feed the CSV
        // files.
        levels.push_back(Levels(seedLogs.back()));
        allRuns.insert(allRuns.end(), seedLogs.back().runs.begin(), seedLogs.back().runs.end());
        allLevels.insert(allLevels.end(), levels.back().begin(), levels.back().end());
    }
    {
        // The block closes both files before the summary and charts are made.
        std::ofstream runsCsv(out / "runs.csv"), levelsCsv(out / "levels.csv");
        WriteRunsCsv(runsCsv, allRuns);
        WriteLevelsCsv(levelsCsv, allLevels);
    }
    const Summary summary = Summarise(seedLogs, levels, o.minutes);
    PrintTable(stdout, summary);
    if (std::FILE* f = std::fopen((out / "summary.txt").c_str(), "w")) {
        PrintTable(f, summary);
        std::fclose(f);
    }
    std::string error;
    // Comes last because it depends on an outside program: if it fails, the CSV files and the
    // table have already been written.
    const bool charts = DrawCharts(summary, fs::absolute(out).string(), o.seeds, o.minutes, error);
    if (!charts) std::fprintf(stderr, "quorvane-balance: no charts: %s\n", error.c_str());
    std::fprintf(stderr, "quorvane-balance: wrote %s/{runs.csv,levels.csv,summary.txt%s}\n", out.c_str(),
                 charts ? ",*.png" : "");
    // A failed seed does not stop the report, but the exit code still tells a calling script about
    // it.
    return failed || !charts ? 1 : 0;
}
