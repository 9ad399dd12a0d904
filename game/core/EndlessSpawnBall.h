#pragma once
// The survival spawner: releases balls without end and raises their strength every ten seconds.
#include "game/app/BaseController.h"

namespace qv {

class PlayController;

class EndlessSpawnBall : public BaseController {
public:
    /// Seconds between two survival releases.
    static constexpr float SPAWN_INTERVAL = 2.5f;
    /// Seconds between two strength steps.
    static constexpr float DIFFICULTY_INTERVAL = 10.f;
    /// Strength multiplier at the start of a run.
    static constexpr float START_NUMBER = 1.5f;

    /// Owner (set in the scene).
    Ref<qv::PlayController> PlayController;
    /// Survival strength multiplier of the upper hit-point bound.
    float Number = START_NUMBER;

    /// Starts a survival run: routines restarted, strength reset, one ball at once.
    void Spawn();
    /// Releases one survival ball of a random size with hit points in [min, max) (both truncated).
    void SpawnBallFromSpawner(float min, float max);
    /// Strength added every ten seconds for a = FirePower × FireSpeed.
    static float DifficultyStep(float a);

private:
    Routine BallSpawner();
    Routine DiffcultyUp();

    int _difficultNumber = 8;
};

}  // namespace qv
