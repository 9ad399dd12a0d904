/*
 * Compares the field with the window each frame. In a run LateUpdate locks the engine's aspect to
 * the shape the field was built for; otherwise it lifts the lock and calls Refit once the screen's
 * shape has drifted. A locked aspect of 0 stands for no lock.
 */
#include "game/core/FieldFit.h"

#include "engine/core/Engine.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/weapons/Canon.h"

#include <cmath>

namespace qv {
namespace {
// A shape change smaller than this (a pixel's rounding on a large window) is no change.
constexpr float SHAPE_TOLERANCE = 2e-3f;
}  // namespace

float FieldFit::FieldShape(float horzExtent, float vertExtent) {
    return vertExtent > 0 ? horzExtent / vertExtent : 0.f;
}

void FieldFit::LateUpdate() {
    FrameGame* field = GetComponent<FrameGame>();
    if (!field) return;
    Engine& engine = Engine::Current();
    const qv::PlayController* play = field->PlayController.Get();
    const bool inRun = play && play->GameStatus != START;
    if (inRun) {
        if (engine.LockedAspect() == 0) engine.LockAspect(FieldShape(field->HorzExtent, field->VertExtent));
        return;
    }
    if (engine.LockedAspect() != 0) engine.LockAspect(0);
    // The floor of 1 keeps a zero window height from dividing by zero.
    const float screen =
        static_cast<float>(engine.ScreenWidth()) / static_cast<float>(std::max(1, engine.ScreenHeight()));
    const float built = FieldShape(field->HorzExtent, field->VertExtent);
    // The tolerance is relative: a built shape of 0.5 allows a difference of 0.001. A built shape
    // of 0 allows none, so any nonzero screen shape refits it.
    if (std::fabs(screen - built) > SHAPE_TOLERANCE * built) Refit();
}

void FieldFit::Refit() {
    // LateUpdate has already made sure that the FrameGame exists.
    FrameGame* field = GetComponent<FrameGame>();
    field->ComputeExtents();
    field->InitFrame();
    if (const qv::PlayController* play = field->PlayController.Get())
        if (qv::Canon* canon = play->Canon.Get()) canon->FitToField();
}

void FieldFit::OnDestroy() {
    // The next scene decides its own shape.
    if (Engine* engine = Engine::CurrentOrNull()) engine->LockAspect(0);
}

}  // namespace qv
