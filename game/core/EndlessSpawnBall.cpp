/*
 * Feeds a survival run from two endless routines that share Number: one releases balls, the other
 * keeps raising their upper hit-point bound. Spawn starts both; SpawnBallFromSpawner reaches the
 * field through the owning PlayController and releases nothing when either is missing.
 */
#include "game/core/EndlessSpawnBall.h"

#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"

namespace qv {

void EndlessSpawnBall::Spawn() {
    // Both routines loop forever, so without this a second run would release and strengthen at
    // double pace.
    StopAllRoutines();
    _difficultNumber = 8;
    Number = START_NUMBER;
    StartRoutine(BallSpawner());
    StartRoutine(DiffcultyUp());
    const float p = Preference::Instance().DataGame.FirePower;
    SpawnBallFromSpawner(p, 1.5f * p);
}

void EndlessSpawnBall::SpawnBallFromSpawner(float min, float max) {
    const int size = Random::Range(0, 4);
    qv::PlayController* pc = PlayController.Get();
    if (!pc) return;
    if (qv::FrameGame* field = pc->FrameGame.Get())
        field->SpawnBall(static_cast<int>(min), static_cast<int>(max), size);
}

float EndlessSpawnBall::DifficultyStep(float a) {
    if (a <= 10.f) return 0.4f;
    if (a <= 80.f) return 0.3f;
    if (a <= 200.f) return 0.2f;
    return 0.1f;
}

Routine EndlessSpawnBall::BallSpawner() {
    while (true) {
        co_await WaitSeconds(SPAWN_INTERVAL);
        qv::PlayController* pc = PlayController.Get();
        qv::FrameGame* field = pc ? pc->FrameGame.Get() : nullptr;
        // At most (not fewer than) the limit: survival keeps one more ball on the field than a level.
        if (field && pc->GameStatus == PLAYING && static_cast<int>(field->Balls.size()) <= _difficultNumber) {
            const DataGame& data = Preference::Instance().DataGame;
            const float p = data.FirePower;
            const float s = static_cast<float>(data.FireSpeed);
            // With FirePower 1, FireSpeed 5 and Number 1.5 the bounds are 2 and 7.5, truncated to
            // [2, 7).
            SpawnBallFromSpawner(2.f * p, Number * (p * s));
        }
    }
}

Routine EndlessSpawnBall::DiffcultyUp() {
    while (true) {
        co_await WaitSeconds(DIFFICULTY_INTERVAL);
        const DataGame& data = Preference::Instance().DataGame;
        // FirePower 1 and FireSpeed 5 make 5, so the first step takes Number from 1.5 to 1.9.
        Number += DifficultyStep(data.FirePower * static_cast<float>(data.FireSpeed));
    }
}

}  // namespace qv
