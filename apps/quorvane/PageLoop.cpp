#ifdef __EMSCRIPTEN__
#include "PageLoop.h"

#include "engine/platform/PageVisibility.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "game/app/GameStateReport.h"

#include <emscripten/emscripten.h>

#include <string>

namespace qv {
namespace {

PageLoopHooks g_hooks;
bool g_running = false;

// Without threads, an atlas page decodes on the frame that first draws it: tens of milliseconds (far
// more on a slow phone), a visible stall in play. So every page is decoded and handed to the GPU while
// the loading screen still shows, before the first frame.
void PrepareAtlasPages() {
    SpriteLibrary* sprites = SpriteLibrary::Current();
    RenderSystem* render = RenderSystem::Current();
    if (!sprites || !render) return;
    for (size_t i = 0; i < sprites->TextureCount(); ++i) render->Backend().Prepare(sprites->TextureAt(i));
}

void OneFrame() {
    if (!g_running) return;
    if (!g_hooks.frame()) {
        g_running = false;
        emscripten_cancel_main_loop();
        g_hooks.finish();
    }
}

}  // namespace

void RunPageLoop(PageLoopHooks hooks) {
    g_hooks = std::move(hooks);
    g_running = true;
    PrepareAtlasPages();
    // Timing 0: the browser's animation frames, paused by the browser while the tab is hidden.
    emscripten_set_main_loop(OneFrame, 0, 1);
    __builtin_unreachable();
}

}  // namespace qv

extern "C" {

/// The state line of `--print-state`, for the page's tests and its console. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* qv_web_state() {
    static std::string line;
    line = qv::g_running ? qv::CaptureGameState(qv::g_hooks.frames()).ToJson() : std::string("{}");
    return line.c_str();
}

/// The page was hidden or shown. Hidden, the game hears it at once (it pauses and saves) even though
/// the browser stops sending frames to a hidden tab.
EMSCRIPTEN_KEEPALIVE void qv_web_page_shown(int shown) {
    qv::PageVisibility::Set(shown != 0);
    if (!shown) qv::OneFrame();
}

}  // extern "C"
#endif
