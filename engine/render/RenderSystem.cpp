/*
 * Keeps lists of world renderers, overlays and cameras and draws frames from them: clear, the
 * world under the main camera, the overlays in screen space, then flush and finish. Render adds
 * the present step, while SaveScreenshot can run DrawFrame without it. Removal disturbs the order
 * of the lists, so each frame filters the active entries into separate vectors and sorts those.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteLibrary.h"

#include <algorithm>

namespace qv {

namespace {
// Searches the whole list, which suits the cameras, since they are added without a slot. An item
// that is not listed is ignored.
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

// Lower sorting orders draw first and so end up beneath. The instance id breaks ties, because
// std::sort is not stable and the list order changes on removal; without it, equal renderers could
// swap places between frames.
template <class T>
bool DrawsBefore(const T* a, const T* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->InstanceId() < b->InstanceId();
}
}  // namespace

// A renderer keeps its index in the list: a blood drop made and removed every few frames must not search a
// list of hundreds for itself. The last entry fills the hole (draw order comes from sorting, not the list).
template <class T>
void RenderSystem::AddListed(std::vector<T*>& list, T* item) {
    item->_listSlot = list.size();
    list.push_back(item);
}

template <class T>
void RenderSystem::RemoveListed(std::vector<T*>& list, T* item) {
    size_t slot = item->_listSlot;
    if (slot >= list.size() || list[slot] != item) {  // listed by another system, or not at all
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        slot = static_cast<size_t>(it - list.begin());
    }
    // Removing A from [A, B, C] moves C to slot 0 and leaves [C, B]; C's stored slot must follow
    // it.
    T* last = list.back();
    list[slot] = last;
    last->_listSlot = slot;
    list.pop_back();
    // Comes last because item may itself be the last entry, whose slot was just rewritten above.
    // SIZE_MAX fails the range test, so a repeated removal falls back to the search and finds
    // nothing.
    item->_listSlot = SIZE_MAX;
}

RenderSystem* RenderSystem::CreateHeadless(Engine& engine) {
    auto backend = SdlRenderer::CreateSoftware(engine.ScreenWidth(), engine.ScreenHeight());
    // Without a backend no system is added to the engine, and the caller gets null.
    if (!backend) return nullptr;
    return engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
}

RenderSystem* RenderSystem::CreateForWindow(Engine& engine, SDL_Window* window) {
    if (!window) return CreateHeadless(engine);
    auto backend = SdlRenderer::CreateForWindow(window);
    if (!backend) {
        Log::Info("render: falling back to an off-screen software target");
        return CreateHeadless(engine);
    }
    // Every frame is drawn: pages decode on worker threads as soon as their sprites are asked for.
    if (SpriteLibrary* sprites = SpriteLibrary::Current()) sprites->SetPrefetch(true);
    return engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
}

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

RenderSystem::RenderSystem(std::unique_ptr<Renderer> backend) : _backend(std::move(backend)) {
    // Components made before the system existed register now.
    if (Engine* e = Engine::CurrentOrNull())
        for (auto& go : e->Objects()) {
            if (!go) continue;
            for (auto& c : go->Components()) {
                if (auto* w = dynamic_cast<WorldRenderer*>(c.get())) AddListed(_world, w);
                if (auto* o = dynamic_cast<OverlayRenderer*>(c.get())) AddListed(_overlays, o);
                if (auto* cam = dynamic_cast<Camera*>(c.get())) _cameras.push_back(cam);
            }
        }
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Add(WorldRenderer* r) { AddListed(_world, r); }
void RenderSystem::Remove(WorldRenderer* r) { RemoveListed(_world, r); }
void RenderSystem::Add(OverlayRenderer* r) { AddListed(_overlays, r); }
void RenderSystem::Remove(OverlayRenderer* r) { RemoveListed(_overlays, r); }
void RenderSystem::Add(Camera* c) { _cameras.push_back(c); }
void RenderSystem::Remove(Camera* c) { RemoveFrom(_cameras, c); }

void RenderSystem::SyncSize() {
    Engine* e = Engine::CurrentOrNull();
    if (e) _backend->Resize(e->ScreenWidth(), e->ScreenHeight());
}

Affine2 RenderSystem::ScreenToTarget() const {
    Engine* e = Engine::CurrentOrNull();
    float sw = e ? static_cast<float>(e->ScreenWidth()) : static_cast<float>(_backend->OutputWidth());
    float sh = e ? static_cast<float>(e->ScreenHeight()) : static_cast<float>(_backend->OutputHeight());
    float kx = _backend->OutputWidth() / sw, ky = _backend->OutputHeight() / sh;
    // Scales and flips y, since the screen's y points up and the target's down. With a 1280 × 720
    // screen on a 2560 × 1440 output, (100, 20) lands at (200, 1440 - 40) = (200, 1400).
    return {kx, 0, 0, -ky, 0, sh * ky};
}

void RenderSystem::Render() {
    // With drawing switched off nothing is drawn or presented here; SaveScreenshot can still draw
    // a frame on demand.
    if (!_drawEveryFrame) return;
    DrawFrame();
    _backend->Present();
}

void RenderSystem::DrawFrame() {
    // The resize comes first because ScreenToTarget derives its scale from the output size.
    SyncSize();
    Engine* e = Engine::CurrentOrNull();
    Camera* camera = Camera::Main();
    _backend->Clear(camera ? camera->BackgroundColor() : Color{0, 0, 0, 1});
    DrawContext context(*_backend);
    Affine2 screenToTarget = ScreenToTarget();

    // Without a camera or engine the world is skipped, but overlays are still drawn over the black
    // clear.
    if (camera && e) {
        _sortedWorld.clear();
        for (WorldRenderer* r : _world)
            if (r->GetGameObject() && !r->IsDestroying() && r->IsActiveAndEnabled())
                _sortedWorld.push_back(r);
        std::sort(_sortedWorld.begin(), _sortedWorld.end(), DrawsBefore<WorldRenderer>);
        // Applied right to left: world to screen through the camera, then screen to target pixels.
        context.SetView(screenToTarget * camera->WorldToScreen(e->ScreenWidth(), e->ScreenHeight()));
        for (WorldRenderer* r : _sortedWorld) {
            context.SetTint({1, 1, 1, 1});
            r->Draw(context);
        }
    }

    _sortedOverlays.clear();
    for (OverlayRenderer* r : _overlays)
        if (r->GetGameObject() && !r->IsDestroying() && r->IsActiveAndEnabled()) _sortedOverlays.push_back(r);
    std::sort(_sortedOverlays.begin(), _sortedOverlays.end(), DrawsBefore<OverlayRenderer>);
    for (OverlayRenderer* r : _sortedOverlays) {
        // View and tint are set again for each overlay, so changes made by one do not carry over
        // to the next.
        context.SetView(screenToTarget);
        context.SetTint({1, 1, 1, 1});
        r->DrawOverlay(context);
    }
    // The context's destructor also flushes, but only after Finish has run and the batch count has
    // been read, so the last batch must go out here.
    context.Flush();
    _backend->Finish();
    _lastBatches = context.Batches();
    ++_frames;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    // A window's back buffer is undefined after presenting: draw the same frame again, then read it.
    auto* sdl = dynamic_cast<SdlRenderer*>(_backend.get());
    // A headless target that has already drawn a frame is read as it stands; otherwise a frame is
    // drawn first.
    if (_frames == 0 || !sdl || !sdl->Headless()) DrawFrame();
    return _backend->SavePng(path);
}

}  // namespace qv
