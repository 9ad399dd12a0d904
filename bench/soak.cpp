// The game left running: one simulated hour (or --minutes N) of headless play as fast as it runs, the
// built-in autoplayer at the controls, a frame drawn every --draw-every frames (10: the renderer's pages
// come and go as in a window). Every simulated minute it prints the process's resident memory and the live
// counts of objects, bodies, tweens and routines; on the last menu frame before each run it notes the same
// counts. Verdict, over what follows the warm-up (the first five minutes), split in an earlier and a later
// half: memory flat (resident memory less the atlas pages in memory, which come and go with the
// backdrops: the later half's peak within the earlier half's plus --slack-mb) and the menu counts of
// objects, bodies and routines not creeping up (likewise, within 5 or 5 %: pools fill in the first runs).
// Headless, the recording sound device keeps a log of up to 65,536 sounds, which fills in the first half
// hour (a few MB) and is then halved: the slow rise early on is that, not a leak.
//   bench_soak [--minutes N] [--seed N] [--draw-every N] [--warmup-minutes N] [--slack-mb M]
// Exit status 0 when both hold, 1 when one does not, 2 on bad arguments.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/TweenSystem.h"
#include "game/app/Autoplayer.h"
#include "game/app/GameApp.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {
using namespace qv;

constexpr float DT = 1.f / 60.f;
constexpr long FRAMES_PER_MINUTE = 60 * 60;

double ResidentMb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Bytes handed out by malloc and not freed (glibc), in MB; 0 elsewhere.
double HeapInUseMb() {
#if defined(__GLIBC__)
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

double PeakMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

struct Counts {
    size_t objects = 0, bodies = 0, tweens = 0, routines = 0;
    bool operator==(const Counts&) const = default;
    static Counts Now(Engine& e) {
        Counts c;
        c.objects = e.ObjectCount();
        c.bodies = PhysicsSystem::Find() ? PhysicsSystem::Find()->BodyCount() : 0;
        c.tweens = TweenSystem::Get().LiveCount();
        c.routines = e.RoutineCount();
        return c;
    }
};

bool ParseLong(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end && *end == 0 && end != s;
}

}  // namespace

int main(int argc, char** argv) {
    long minutes = 60, seed = 1, drawEvery = 10, warmup = 5, slackMb = 4;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        long* target = a == "--minutes"          ? &minutes
                       : a == "--seed"           ? &seed
                       : a == "--draw-every"     ? &drawEvery
                       : a == "--warmup-minutes" ? &warmup
                       : a == "--slack-mb"       ? &slackMb
                                                 : nullptr;
        if (!target || i + 1 >= argc || !ParseLong(argv[i + 1], *target) || *target < 0) {
            std::fprintf(stderr,
                         "usage: bench_soak [--minutes N] [--seed N] [--draw-every N] [--warmup-minutes N] "
                         "[--slack-mb M]\n");
            return 2;
        }
        ++i;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    HeadlessPlatform platform(720, 1280);
    GameAppConfig config;
    config.seed = static_cast<uint64_t>(seed);
    config.store = std::make_shared<MemoryPreferenceStore>();
    GameApp app(config);
    Engine& engine = app.GetEngine();
    RenderSystem* render = RenderSystem::CreateHeadless(engine);
    render->SetDrawEveryFrame(false);
    Autoplayer autoplayer;
    platform.SetPointerSource([&](long, InputFrame& in) { autoplayer.Drive(in); });

    std::printf(
        "minute  rss_mb  pages_mb  other_mb  heap_mb  objects  bodies  tweens  routines  status  level  runs "
        " "
        "menu_returns\n");
    const auto start = std::chrono::steady_clock::now();
    std::vector<double> rss;
    std::vector<Counts> menu;  // counts on the last menu frame before each new run
    std::vector<long> menuMinute;
    Counts lastMenu;
    bool inMenu = false;
    const long total = minutes * FRAMES_PER_MINUTE;
    for (long f = 1; f <= total && !app.QuitRequested(); ++f) {
        app.SetInput(platform.Pump());
        app.Frame(DT);
        if (drawEvery > 0 && f % drawEvery == 0) render->DrawFrame();
        ScreenManager* screens = GameController::ScreenManager();
        PlayController* play =
            screens && !ScreenManager::isLoadScreen() ? screens->PlayController.Get() : nullptr;
        const bool menuNow = play && play->GameStatus == START;
        if (menuNow) lastMenu = Counts::Now(engine);
        if (inMenu && !menuNow) {
            menu.push_back(lastMenu);
            menuMinute.push_back(f / FRAMES_PER_MINUTE);
        }
        inMenu = menuNow;
        if (f % FRAMES_PER_MINUTE == 0) {
            Counts c = Counts::Now(engine);
            const SpriteLibrary* sprites = engine.GetSystem<SpriteLibrary>();
            const double pages =
                sprites ? static_cast<double>(sprites->ResidentBytes()) / (1024.0 * 1024.0) : 0;
            const double all = ResidentMb();
            rss.push_back(all - pages);
            std::printf("%6ld  %6.1f  %8.1f  %8.1f  %7.1f  %7zu  %6zu  %6zu  %8zu  %6d  %5d  %4d  %12zu\n",
                        f / FRAMES_PER_MINUTE, all, pages, rss.back(), HeapInUseMb(), c.objects, c.bodies,
                        c.tweens, c.routines, play ? int(play->GameStatus) : -1,
                        Preference::Instance().DataGame.CurrentLevel + 1, autoplayer.RunsStarted(),
                        menu.size());
            std::fflush(stdout);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    bool flat = true, steady = true;
    // Minutes after the warm-up, in two halves: the later half's highest resident memory must stay within
    // the earlier half's highest plus the slack (pages come and go with the backdrops; a leak keeps rising).
    if (static_cast<long>(rss.size()) >= warmup + 4) {
        const auto from = rss.begin() + warmup, mid = from + (rss.end() - from) / 2;
        const double early = *std::max_element(from, mid), late = *std::max_element(mid, rss.end());
        flat = late <= early + static_cast<double>(slackMb);
        std::printf(
            "memory besides atlas pages: at most %.1f MB in minutes %ld-%ld, at most %.1f MB in minutes "
            "%ld-%zu (allowed +%ld "
            "MB): "
            "%s\n",
            early, warmup + 1, warmup + static_cast<long>(mid - from), late,
            warmup + static_cast<long>(mid - from) + 1, rss.size(), slackMb, flat ? "flat" : "GROWING");
    } else {
        std::printf("memory: too few minutes after the warm-up to compare\n");
    }
    // Returns after the warm-up, in two halves; every count's highest value in the later half must stay
    // within the earlier half's highest plus the slack (5, or 5 %).
    std::vector<Counts> later;
    for (size_t i = 0; i < menu.size(); ++i)
        if (menuMinute[i] >= warmup) later.push_back(menu[i]);
    if (later.size() >= 4) {
        const size_t half = later.size() / 2;
        auto highest = [&](size_t from, size_t to, size_t Counts::*field) {
            size_t m = 0;
            for (size_t i = from; i < to; ++i) m = std::max(m, later[i].*field);
            return m;
        };
        auto lowest = [&](size_t Counts::*field) {
            size_t m = SIZE_MAX;
            for (const Counts& c : later) m = std::min(m, c.*field);
            return m;
        };
        std::printf("menu returns: %zu, %zu after the warm-up (min / earlier-half max / later-half max):\n",
                    menu.size(), later.size());
        const std::pair<const char*, size_t Counts::*> fields[] = {{"objects", &Counts::objects},
                                                                   {"bodies", &Counts::bodies},
                                                                   {"tweens", &Counts::tweens},
                                                                   {"routines", &Counts::routines}};
        for (auto [name, field] : fields) {
            const size_t early = highest(0, half, field), late = highest(half, later.size(), field);
            const size_t allowed = early + std::max<size_t>(5, early / 20);
            const bool ok = late <= allowed;
            // Tweens on the menu's last frame depend on what was animating when the run started (6 to
            // ~150 in an hour): shown, not judged. A tween leak shows in the objects and routines.
            const bool judged = field != &Counts::tweens;
            if (judged) steady = steady && ok;
            std::printf("  %-8s %6zu / %6zu / %6zu  %s\n", name, lowest(field), early, late,
                        !judged ? "(not judged)"
                        : ok    ? "steady"
                                : "CREEPING UP");
        }
    } else {
        std::printf("menu returns: %zu (too few after the warm-up to compare)\n", menu.size());
    }
    std::printf("simulated %ld min in %.1f s wall (%.0fx real time), peak RSS %.1f MB\n", minutes, seconds,
                static_cast<double>(minutes) * 60.0 / std::max(seconds, 1e-9), PeakMb());
    app.Quit();
    return flat && steady ? 0 : 1;
}
