// Where the time to the first presented frame goes: the windowed start of the game, phase by phase, on a
// monotonic clock (app and its loading scene, window, renderer, the first frame and its present), and
// from exec to main when the caller passes the wall-clock time it started the process at. Run it under a
// display (Xvfb).
//   bench_startup [--window WxH] [--frames N] [--exec-ns NANOSECONDS_SINCE_EPOCH]
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "game/app/GameApp.h"

#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point START = Clock::now();

double Ms(Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - START).count(); }

void Mark(const char* what) {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("%8.1f ms  %7.1f MB peak  %s\n", Ms(Clock::now()), ru.ru_maxrss / 1024.0, what);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int w = 720, h = 1280, frames = 1;
    long long execNs = 0;  // CLOCK_REALTIME just before exec, from the startup script
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--window") std::sscanf(argv[i + 1], "%dx%d", &w, &h);
        if (a == "--frames") frames = std::atoi(argv[i + 1]);
        if (a == "--exec-ns") execNs = std::atoll(argv[i + 1]);
    }
    if (execNs > 0) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const double sinceExec = (now.tv_sec * 1e9 + now.tv_nsec - static_cast<double>(execNs)) / 1e6;
        std::printf("%8.1f ms  exec to main\n", sinceExec);
    }
    Mark("main entered");
    // The game's own order (apps/quorvane): the app and its first screen first, so its pages decode on
    // workers while the window comes up.
    qv::WindowConfig wc;
    wc.width = w;
    wc.height = h;
    const std::string dataDir = (std::filesystem::temp_directory_path() / "qv_bench_startup").string();
    qv::GameAppConfig cfg;
    cfg.dataDir = dataDir;
    cfg.headless = false;
    const qv::Viewport asked = qv::LetterboxViewport(w, h, qv::CurrentLockedAspect());
    cfg.screenWidth = asked.w;
    cfg.screenHeight = asked.h;
    qv::GameApp app(cfg);
    if (qv::SpriteLibrary* sprites = qv::SpriteLibrary::Current()) sprites->SetPrefetch(true);
    Mark("app made, loading scene started");
    std::unique_ptr<qv::Platform> platform;
    try {
        platform = qv::CreateWindowPlatform(wc);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "bench_startup: %s\n", ex.what());
        return 1;
    }
    Mark("window open");
    qv::RenderSystem* render = qv::RenderSystem::CreateForWindow(app.GetEngine(), platform->Window());
    if (!render) return 1;
    Mark("renderer made");
    for (int f = 0; f < frames; ++f) {
        app.SetInput(platform->Pump());
        app.Frame(1.f / 60.f);
        if (f == 0) Mark("first frame drawn and presented");
    }
    if (frames > 1) Mark("last frame presented");
    app.Quit();
    Mark("quit (record saved)");
    std::filesystem::remove_all(dataDir);
    return 0;
}
