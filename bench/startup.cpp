// Where the time to the first presented frame goes: the windowed start of the game, phase by phase, on a
// monotonic clock (window, renderer, app and its loading scene, the first frame and its present), then
// the whole process from exec to exit as the `startup` script measures it. Run it under a display (Xvfb).
//   bench_startup [--window WxH] [--frames N]
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "game/app/GameApp.h"

#include <SDL.h>
#include <sys/resource.h>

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
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--window") std::sscanf(argv[i + 1], "%dx%d", &w, &h);
        if (a == "--frames") frames = std::atoi(argv[i + 1]);
    }
    Mark("main entered");
    qv::WindowConfig wc;
    wc.width = w;
    wc.height = h;
    std::unique_ptr<qv::Platform> platform;
    try {
        platform = qv::CreateWindowPlatform(wc);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "bench_startup: %s\n", ex.what());
        return 1;
    }
    Mark("window open");
    const std::string dataDir = (std::filesystem::temp_directory_path() / "qv_bench_startup").string();
    qv::GameAppConfig cfg;
    cfg.dataDir = dataDir;
    cfg.headless = false;
    cfg.screenWidth = platform->Width();
    cfg.screenHeight = platform->Height();
    qv::GameApp app(cfg);
    Mark("app made, loading scene started");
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
