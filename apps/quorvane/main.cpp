// Quorvane's entry point: command line, window or headless platform, and the run loop.
#include "AssetFolder.h"
#include "BuildId.h"
#include "CommandLine.h"
#include "PageLoop.h"
#include "ReplayHook.h"

#include "engine/core/Log.h"
#include "engine/platform/PageVisibility.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "game/app/Autoplayer.h"
#include "game/app/BalanceLog.h"
#include "game/app/GameApp.h"
#include "game/app/GameStateReport.h"

#include <SDL.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace qv;

uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
}

void PrintState(long frames) {
    std::printf("%s\n", CaptureGameState(frames).ToJson().c_str());
    std::fflush(stdout);
}

int RunHeadless(const CommandLine& cl) {
    // Headless runs never open a display or a sound card, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ReplayHook replay;
    if (!replay.Open(cl, true)) return 2;
    HeadlessPlatform platform(cl.windowWidth, cl.windowHeight);
    GameAppConfig cfg;
    cfg.seed = cl.hasSeed ? cl.seed : SeedFromClock();
    cfg.dataDir = cl.dataDir;
    cfg.assetRoot = InstalledAssetFolder();
    cfg.headless = true;
    cfg.screenWidth = platform.Width();
    cfg.screenHeight = platform.Height();
    replay.Configure(cfg);
    GameApp app(cfg);
    std::unique_ptr<BalanceLog> balance;
    if (!cl.balanceLog.empty() && !(balance = std::make_unique<BalanceLog>(cl.balanceLog))->Open()) {
        std::fprintf(stderr, "quorvane: cannot write the balance log %s\n", cl.balanceLog.c_str());
        return 1;
    }
    RenderSystem* render = RenderSystem::CreateHeadless(app.GetEngine());
    render->SetDrawEveryFrame(false);  // nobody sees the frames: draw only the screenshot
    Autoplayer autoplayer;
    if (cl.autoplay) platform.SetPointerSource([&](long, InputFrame& in) { autoplayer.Drive(in); });
    const long frames = cl.frames >= 0 ? cl.frames : replay.Replaying() ? LONG_MAX : 600;
    long ran = 0;
    for (; ran < frames && !app.QuitRequested(); ++ran) {
        InputFrame in = platform.Pump();
        float dt = cl.dt;
        if (!replay.Pass(in, dt)) break;
        app.SetInput(in);
        app.Frame(dt);
        if (balance) balance->AfterFrame();
    }
    if (balance) balance->Finish();
    if (cl.printState) PrintState(ran);
    const int replayed = replay.Finish();
    if (!cl.screenshot.empty()) {
        render->DrawFrame();
        if (!render->SaveScreenshot(cl.screenshot)) {
            std::fprintf(stderr, "quorvane: cannot write the screenshot %s\n", cl.screenshot.c_str());
            app.Quit();
            return 1;
        }
    }
    app.Quit();
    return replayed;
}

// Everything a windowed run keeps between frames. It lives on the heap: in the browser the page's
// main loop outlives the call that set it up.
struct WindowedRun {
    explicit WindowedRun(const CommandLine& options) : cl(options) {}
    const CommandLine cl;
    ReplayHook replay;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<GameApp> app;
    RenderSystem* render = nullptr;
    Autoplayer autoplayer;
    double last = 0;
    long ran = 0;

    // One frame: input, then the game. False once the run is over.
    bool Frame() {
        if (app->QuitRequested() || (cl.frames >= 0 && ran >= cl.frames)) return false;
        InputFrame in = platform->Pump();
        if (in.keysDown[static_cast<int>(Key::F11)]) platform->SetFullscreen(!platform->Fullscreen());
        if (cl.autoplay) autoplayer.Drive(in);
        double now = platform->Seconds();
        float dt = static_cast<float>(now - last);
        last = now;
        if (!replay.Pass(in, dt)) return false;
        app->SetInput(in);
        app->Frame(dt);
        ++ran;
        return true;
    }

    int Finish() {
        if (cl.printState) PrintState(ran);
        const int replayed = replay.Finish();
        if (!cl.screenshot.empty() && !render->SaveScreenshot(cl.screenshot))
            std::fprintf(stderr, "quorvane: cannot write the screenshot %s\n", cl.screenshot.c_str());
        app->Quit();
        return replayed;
    }
};

// The app, the window and its renderer; null (with the reason printed) when the run cannot start, with
// the exit code in `code`.
std::unique_ptr<WindowedRun> StartWindowed(const CommandLine& cl, int& code) {
    auto run = std::make_unique<WindowedRun>(cl);
    code = 2;
    if (!run->replay.Open(run->cl, false)) return nullptr;
    code = 1;
    WindowConfig wc;
    wc.width = cl.windowWidth;
    wc.height = cl.windowHeight;
    run->replay.WindowSize(wc.width, wc.height);
    wc.fullscreen = cl.fullscreen;
    // The app and its first screen come before the window: the pages that screen draws decode on worker
    // threads while the video subsystem, the display connection and the window come up (the slowest part
    // of the start). Until the window tells its real size the screen is the window asked for; the first
    // frame's input brings the real one.
    GameAppConfig cfg;
    cfg.seed = cl.hasSeed ? cl.seed : SeedFromClock();
    cfg.dataDir = cl.dataDir;
    cfg.assetRoot = InstalledAssetFolder();
    cfg.headless = false;
    const Viewport asked = LetterboxViewport(wc.width, wc.height, CurrentLockedAspect());
    cfg.screenWidth = asked.w;
    cfg.screenHeight = asked.h;
    run->replay.Configure(cfg);
    run->app = std::make_unique<GameApp>(cfg);
    if (SpriteLibrary* sprites = SpriteLibrary::Current()) sprites->SetPrefetch(true);
    try {
        run->platform = CreateWindowPlatform(wc);
#ifdef __EMSCRIPTEN__
        run->platform = std::make_unique<PagePlatform>(std::move(run->platform));
#endif
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "quorvane: %s\n", ex.what());
        return nullptr;
    }
    run->render = RenderSystem::CreateForWindow(run->app->GetEngine(), run->platform->Window());
    if (!run->render) {
        std::fprintf(stderr, "quorvane: cannot create a renderer: %s\n", SDL_GetError());
        return nullptr;
    }
    run->last = run->platform->Seconds();
    return run;
}

int RunWindowed(const CommandLine& cl) {
    int code = 0;
    std::unique_ptr<WindowedRun> run = StartWindowed(cl, code);
    if (!run) return code;
#ifdef __EMSCRIPTEN__
    // The browser calls back once per display frame; this call never returns.
    WindowedRun* page = run.release();
    RunPageLoop({[page] { return page->Frame(); }, [page] { return page->ran; }, [page] { page->Finish(); }});
#else
    // Pace with the accumulator: vsync is unreliable (Xvfb), so sleep out the rest of each 1/60 s.
    const double frameTime = 1.0 / 60.0;
    for (;;) {
        const double start = run->platform->Seconds();
        if (!run->Frame()) break;
        double spent = run->platform->Seconds() - start;
        if (spent < frameTime) SDL_Delay(static_cast<Uint32>((frameTime - spent) * 1000.0));
    }
    return run->Finish();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    SetAppIdentity(GameApp::Identity());
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = ParseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), Usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::printf("%s\n", Usage().c_str());
        return 0;
    }
    if (cl->version) {
        std::printf("quorvane build %s\n", BuildId());
        return 0;
    }
    InstallQuitSignals();
    try {
        return cl->headless ? RunHeadless(*cl) : RunWindowed(*cl);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "quorvane: %s\n", ex.what());
        return 1;
    }
}
