// The game left running: one simulated hour (or --minutes N) of headless play as fast as it runs, the
// built-in autoplayer at the controls, a frame drawn every --draw-every frames. Every simulated minute it
// prints the process's resident memory and the live counts of objects, bodies, tweens and routines; at
// each return to the menu it notes the same counts. It ends with a verdict: memory flat after the warm-up
// (the first five minutes) and the counts at every return to the menu back at the first return's values.
//   bench_soak [--minutes N] [--seed N] [--draw-every N] [--warmup-minutes N] [--slack-mb M]
// Exit status 0 when both hold, 1 when one does not, 2 on bad arguments.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/app/Autoplayer.h"
#include "game/app/GameApp.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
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
    long minutes = 60, seed = 1, drawEvery = 60, warmup = 5, slackMb = 4;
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

    std::printf("minute  rss_mb  objects  bodies  tweens  routines  status  level  runs  menu_returns\n");
    const auto start = std::chrono::steady_clock::now();
    std::vector<double> rss;
    std::vector<Counts> menu;  // counts on the last menu frame before each new run
    Counts lastMenu;
    bool inMenu = false;
    const long total = minutes * FRAMES_PER_MINUTE;
    for (long f = 1; f <= total && !app.QuitRequested(); ++f) {
        app.SetInput(platform.Pump());
        app.Frame(DT);
        if (drawEvery > 0 && f % drawEvery == 0) render->DrawFrame();
        ScreenManager* screens = GameController::ScreenManager();
        PlayController* play = screens && !ScreenManager::isLoadScreen() ? screens->PlayController.Get() : nullptr;
        const bool menuNow = play && play->GameStatus == START;
        if (menuNow) lastMenu = Counts::Now(engine);
        if (inMenu && !menuNow) menu.push_back(lastMenu);
        inMenu = menuNow;
        if (f % FRAMES_PER_MINUTE == 0) {
            Counts c = Counts::Now(engine);
            rss.push_back(ResidentMb());
            std::printf("%6ld  %6.1f  %7zu  %6zu  %6zu  %8zu  %6d  %5d  %4d  %12zu\n", f / FRAMES_PER_MINUTE,
                        rss.back(), c.objects, c.bodies, c.tweens, c.routines, play ? int(play->GameStatus) : -1,
                        Preference::Instance().DataGame.CurrentLevel + 1, autoplayer.RunsStarted(), menu.size());
            std::fflush(stdout);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    bool flat = true, steady = true;
    if (static_cast<long>(rss.size()) > warmup) {
        const double atWarm = rss[static_cast<size_t>(warmup) - (warmup > 0 ? 1 : 0)];
        const double most = *std::max_element(rss.begin() + warmup, rss.end());
        flat = most - atWarm <= static_cast<double>(slackMb);
        std::printf("memory: %.1f MB after %ld min, at most %.1f MB later (allowed +%ld MB): %s\n", atWarm, warmup,
                    most, slackMb, flat ? "flat" : "GROWING");
    }
    if (menu.size() >= 2) {
        for (const Counts& c : menu) steady = steady && c == menu.front();
        size_t worst = 0;
        for (size_t i = 1; i < menu.size(); ++i)
            if (!(menu[i] == menu.front())) worst = i;
        const Counts& w = menu[worst];
        std::printf("menu returns: %zu; first objects %zu bodies %zu tweens %zu routines %zu; %s", menu.size(),
                    menu.front().objects, menu.front().bodies, menu.front().tweens, menu.front().routines,
                    steady ? "every return the same\n" : "");
        if (!steady)
            std::printf("return %zu differs: objects %zu bodies %zu tweens %zu routines %zu\n", worst + 1, w.objects,
                        w.bodies, w.tweens, w.routines);
    } else {
        std::printf("menu returns: %zu (too few to compare)\n", menu.size());
    }
    std::printf("simulated %ld min in %.1f s wall (%.0fx real time), peak RSS %.1f MB\n", minutes, seconds,
                static_cast<double>(minutes) * 60.0 / std::max(seconds, 1e-9), PeakMb());
    app.Quit();
    return flat && steady ? 0 : 1;
}
