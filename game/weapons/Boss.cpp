#include "game/weapons/Boss.h"

#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameController.h"
#include "game/app/GameState.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/PlayUI.h"
#include "game/effects/EffectController.h"

namespace qv {

FrameGame* Boss::Field() const {
    if (FrameGame* field = GetGameObject()->GetComponentInParent<FrameGame>()) return field;
    PlayController* pc = GameState::PlayController();
    return pc ? pc->FrameGame.Get() : nullptr;
}

void Boss::SetHearth(float hearth) {
    Hearth = hearth;
    FrameGame* field = Field();
    if (hearth <= 0) {
        Hearth = 0;
        // Only the first blow that empties the boss ends the level.
        if (!_dead) {
            _dead = true;
            OnDeath();
            if (field) field->EndBoss();
        }
    }
    PlayController* pc = field ? field->PlayController.Get() : GameState::PlayController();
    if (PlayUI* ui = pc ? pc->PlayUI.Get() : nullptr)
        ui->UpdateProgress2((1 - hearth / static_cast<float>(OrigilHearth)) * 100);
}

void Boss::Bleed(float power) {
    FrameGame* field = Field();
    PlayController* pc = field ? field->PlayController.Get() : GameState::PlayController();
    if (!pc || pc->GameStatus != PLAYING) return;
    SetHearth(Hearth - power);
    if (AudioController* audio = GameController::AudioController())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::BALL_BREAK2);
    if (EffectController* effects = pc->EffectController.Get()) effects->StartBleed(BossHit.Get());
}

}  // namespace qv
