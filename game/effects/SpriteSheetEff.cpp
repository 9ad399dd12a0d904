/*
 * Adds up frame time in Update, moves on by at most one sprite per call, and destroys the object
 * when the index runs past the list.
 */
#include "game/effects/SpriteSheetEff.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {

void SpriteSheetEff::Update() {
    _time += Time::deltaTime();
    if (_time < FRAME_TIME) return;
    ++_currentSprite;
    _time = 0;
    if (static_cast<size_t>(_currentSprite) < Sprites.size()) {
        if (SpriteRenderer* picture = Picture.Get())
            picture->SetSprite(Sprites[static_cast<size_t>(_currentSprite)]);
    } else {
        Destroy(GetGameObject());
    }
}

}  // namespace qv
