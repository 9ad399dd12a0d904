/*
 * Chooses whether a canvas scales by width or height from the screen's shape, once on waking and
 * again each frame, so a change of window size needs no event.
 */
#include "game/app/CanvasFit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace qv {

Canvas* CanvasFit::AddTo(GameObject& object) {
    // The canvas goes on first, since Fit looks it up on the same object and gives up without it.
    auto* canvas = object.AddComponent<Canvas>();
    object.AddComponent<CanvasFit>();
    return canvas;
}

float CanvasFit::MatchFor(float screenWidth, float screenHeight, float designWidth, float designHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || designHeight <= 0) return 1;
    // Cross-multiplied aspect test: for a 720 × 1280 design, 1080 × 2400 gives 1382400 < 1728000,
    // so width; exactly 9:16 ties and takes height.
    return screenWidth * designHeight < designWidth * screenHeight ? 0.f : 1.f;
}

void CanvasFit::Awake() { Fit(); }

void CanvasFit::LateUpdate() { Fit(); }

void CanvasFit::Fit() {
    auto* canvas = GetComponent<Canvas>();
    Engine* engine = Engine::CurrentOrNull();
    if (!canvas || !engine) return;
    const Vec2 design = canvas->ReferenceResolution();
    const float match = MatchFor(static_cast<float>(engine->ScreenWidth()),
                                 static_cast<float>(engine->ScreenHeight()), design.x, design.y);
    // Writes only on a real change, leaving an already fitted canvas untouched.
    if (canvas->MatchWidthOrHeight() != match) canvas->SetMatchWidthOrHeight(match);
}

}  // namespace qv
