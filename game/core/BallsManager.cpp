/*
 * Releases a level's balls one by one on a timer. Spawn resets the position, builds the list of
 * ball codes and starts a routine that walks through it. Each pass works out a hit point limit
 * from the level and the player's fire power and speed, waits, then asks the field for a ball if
 * play is running and there is room. The ball counters live in the engine, shared by all managers
 * on it.
 */
#include "game/core/BallsManager.h"

#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

/// The shared counters of the level in play, one pair per engine so that a test's app leaves none behind.
struct BallCounters : EngineSystem {
    int CurrentBall = 0;
    int TotalBallInLevel = 0;
};

// Creates the counters on first use, so callers always get a valid reference while an engine is
// current.
BallCounters& Counters() {
    Engine& engine = Engine::Current();
    if (auto* c = engine.GetSystem<BallCounters>()) return *c;
    return *engine.AddSystem(std::make_unique<BallCounters>());
}

}  // namespace

int& BallsManager::CurrentBall() { return Counters().CurrentBall; }
int& BallsManager::TotalBallInLevel() { return Counters().TotalBallInLevel; }

void BallsManager::Spawn() {
    CurrentBallIndex = 0;
    // The list must be ready before the routine starts, and stopping older routines keeps two of
    // them from advancing the same index.
    SetLevelStats();
    StopAllRoutines();
    StartRoutine(SpawnBall());
}

void BallsManager::SetLevelStats() {
    const DataGame& data = Preference::Instance().DataGame;
    // A stored index below 0 would ask for a negative number of entries; play it as the first level.
    const int c = std::max(0, data.CurrentLevel);
    _currentDamage = data.FirePower;
    _currentBulletPerSecond = data.FireSpeed;
    _currentLevel = c + 1;
    waitTime = c == 0 ? 2.5f : (c == 1 ? 3.0f : 3.5f);
    // Cycles between 5 and 14 entries: the first level gets 6, the ninth 14, the tenth drops back
    // to 5.
    NumberOfBallToSpawn = ((c + 1) % 10) + 5;
    _normalSpawnBall.assign(static_cast<size_t>(NumberOfBallToSpawn), 0);
    int& total = TotalBallInLevel();
    total = 0;
    // Even slots take small codes; the zeros left in the odd slots mark them for a big code in the
    // next loop.
    for (size_t i = 0; i < _normalSpawnBall.size(); i += 2)
        _normalSpawnBall[i] = _smallBallNumber[static_cast<size_t>(Random::Range(0, 2))];
    for (int& entry : _normalSpawnBall) {
        if (entry == 0)
            entry = _currentLevel <= 3 ? _bigBallNumber[0]
                                       : _bigBallNumber[static_cast<size_t>(Random::Range(0, 2))];
        // Adds the code itself, so a size 2 ball, code 7, counts as 7 towards the total.
        total += entry;
    }
    CurrentBall() = 0;
}

int BallsManager::SizeOfCode(int code) {
    switch (code) {
        case 3:
            return 1;
        case 7:
            return 2;
        case 15:
            return 3;
        default:
            return 0;
    }
}

// Here size is a ball code from the level list, not a size class; SizeOfCode converts it, and
// unknown codes become size 0.
void BallsManager::SpawnFormSpawner(int min, int max, int size) {
    const int ballSize = SizeOfCode(size);
    if (size == 7) {
        // The first two levels keep their mid-size balls soft.
        if (_currentLevel == 1)
            max = 2;
        else if (_currentLevel == 2)
            max = 4;
    }
    qv::PlayController* pc = PlayController.Get();
    if (!pc) return;
    if (qv::FrameGame* field = pc->FrameGame.Get()) field->SpawnBall(min, max, ballSize);
}

float BallsManager::StrengthFactor(float t2, int L, float D, int S, int currentBall) {
    const float q = D * static_cast<float>(S - 1) * 10.f / static_cast<float>(L);
    // When q is at least 1 but below L, no tier applies and the factor passed in is kept, so it
    // can carry over from the previous pass.
    if (q >= static_cast<float>(L)) {
        if (q >= 2.f)
            t2 = 1.55f;
        else if (q >= 1.f)
            t2 = Random::Range(1.55f, 1.6f);
    } else {
        if (q <= 0.5f)
            t2 = Random::Range(1.6f, 1.62f);
        else if (q < 1.f)
            t2 = Random::Range(1.62f, 1.65f);
    }
    // Overrides the tiers above: they count only from level 6 on and once currentBall exceeds 10.
    if (L < 6)
        t2 = 1.2f;
    else if (currentBall <= 10)
        t2 = 1.3f;
    return t2;
}

int BallsManager::MaxHP(float t2, int L, float D, int S) {
    // A damage below 1 or a non-positive fire speed only come from a damaged record; the roots would be NaN.
    const float b = D > 1.f ? std::sqrt(D - 1.f) : 0.f;
    const float k = std::max(b + 0.1f, 0.5f);
    const int ls = L * S;
    const float e = ls > 0 ? std::sqrt(static_cast<float>(ls)) : 0.f;
    const float hp = t2 * k * 3.f * e;
    // With t2 = 1.3, L = 6, D = 2 and S = 6, k is 1.1 and e is 6, so hp is 25.74, cut to 25;
    // adding 36 / 3 gives 37.
    return static_cast<int>(hp) + L * L / 3;
}

Routine BallsManager::SpawnBall() {
    while (true) {
        _t2 = StrengthFactor(_t2, _currentLevel, _currentDamage, _currentBulletPerSecond, CurrentBall());
        co_await WaitSeconds(CurrentBallIndex == 0 ? FIRST_WAIT : waitTime);
        // Looked up again after each wait, since either object may have gone in the meantime.
        qv::PlayController* pc = PlayController.Get();
        qv::FrameGame* field = pc ? pc->FrameGame.Get() : nullptr;
        if (field && pc->GameStatus == PLAYING && static_cast<int>(field->Balls.size()) < _difficultNumber &&
            CurrentBallIndex < NumberOfBallToSpawn) {
            const int maxHP = MaxHP(_t2, _currentLevel, _currentDamage, _currentBulletPerSecond);
            const int minHP = _currentLevel;
            SpawnFormSpawner(minHP, maxHP, _normalSpawnBall[static_cast<size_t>(CurrentBallIndex)]);
            // Advances only after a release, so a pause or a full field retries the same entry
            // after another wait.
            CurrentBallIndex += 1;
        }
        if (CurrentBallIndex > NumberOfBallToSpawn - 1) break;
    }
}

void BallsManager::OnDisable() {
    // Also called while the engine tears its objects down; never create the counters then.
    if (Engine* engine = Engine::CurrentOrNull())
        if (auto* c = engine->GetSystem<BallCounters>()) c->CurrentBall = 0;
}

}  // namespace qv
