#pragma once
// Plays a frame animation on a sprite at about 20 frames per second from its first frame, then removes
// its object (rocket blasts, bomb explosions).
#include "game/app/BaseController.h"

#include <vector>

namespace qv {

class SpriteRenderer;
struct Sprite;

class SpriteSheetEff : public BaseController {
public:
    /// Seconds each frame stays.
    static constexpr float FRAME_TIME = 0.05f;
    /// The sprite being animated (template).
    Ref<SpriteRenderer> Picture;
    /// The frames in order (not owned).
    std::vector<const Sprite*> Sprites;

    /// Index of the frame shown.
    int CurrentSprite() const { return _currentSprite; }

    void Update() override;

private:
    int _currentSprite = 0;
    float _time = 0;
};

}  // namespace qv
