#pragma once
// Keeps a root canvas's whole 720 × 1280 design inside the screen: tall, narrow screens (narrower than
// 9:16) match the design width and gain height, all others match the design height and gain width. The
// layouts are made for 720 units across, so matching the height alone would cut their sides off on narrow
// phones.
#include "engine/core/Component.h"

namespace qv {

class Canvas;

class CanvasFit : public Behaviour {
public:
    /// Adds a canvas and its fit to an object; returns the canvas (owned by the object).
    static Canvas* AddTo(GameObject& object);

    /// 0 (match the width) when the screen is narrower than the canvas's design aspect, else 1 (the height).
    static float MatchFor(float screenWidth, float screenHeight, float designWidth, float designHeight);

    void Awake() override;
    /// Runs before the canvases are laid out, so a resized window is fitted in the same frame.
    void LateUpdate() override;

private:
    void Fit();
};

}  // namespace qv
