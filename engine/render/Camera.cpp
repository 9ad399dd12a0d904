/*
 * Keeps each camera listed with the render system, picks the main one and converts between world
 * units and screen pixels. Both point conversions go through WorldToScreen, so they stay exact
 * opposites up to rounding. Without an engine the screen counts as 720 × 1280.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace qv {

Camera::Camera() {
    if (auto* rs = RenderSystem::Current()) rs->Add(this);
}

Camera::~Camera() {
    if (auto* rs = RenderSystem::Current()) rs->Remove(this);
}

Camera* Camera::Main() {
    if (auto* rs = RenderSystem::Current()) {
        Camera* best = nullptr;
        // The lowest InstanceId wins, so the order of the list does not matter.
        for (Camera* c : rs->Cameras())
            if (c->GetGameObject() && !c->IsDestroying() && c->IsActiveAndEnabled() &&
                (!best || c->InstanceId() < best->InstanceId()))
                best = c;
        return best;
    }
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindObjectOfType<Camera>() : nullptr;
}

float Camera::HorizontalExtent() const {
    Engine* e = Engine::CurrentOrNull();
    float w = e ? static_cast<float>(e->ScreenWidth()) : 720.f;
    float h = e ? static_cast<float>(e->ScreenHeight()) : 1280.f;
    return _orthographicSize * w / h;
}

Affine2 Camera::WorldToScreen(int w, int h) const {
    // One scale serves both axes. With h = 1280 and a half height of 6.4 it is 100 pixels per
    // unit; for w = 720 and a camera at x = 1 the x offset is 360 - 100 = 260, which puts world x
    // = 1 at the centre, 360.
    float scale = static_cast<float>(h) / (2.f * _orthographicSize);
    Vec2 cam = GetTransform() ? GetTransform()->Position().XY() : Vec2{};
    return {scale, 0, 0, scale, w * 0.5f - cam.x * scale, h * 0.5f - cam.y * scale};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Engine* e = Engine::CurrentOrNull();
    int w = e ? e->ScreenWidth() : 720, h = e ? e->ScreenHeight() : 1280;
    return WorldToScreen(w, h).Inverse().Apply(screen);
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    Engine* e = Engine::CurrentOrNull();
    int w = e ? e->ScreenWidth() : 720, h = e ? e->ScreenHeight() : 1280;
    return WorldToScreen(w, h).Apply(world);
}

}  // namespace qv
