#pragma once
// The level generator: builds each level from the saved level index and the two upgrade levels, then
// releases its balls one by one on a timer through the play field. Also holds the shared counters of the
// level in play.
#include "game/app/BaseController.h"

#include <vector>

namespace qv {

class PlayController;

class BallsManager : public BaseController {
public:
    /// A release happens only while the field holds fewer balls than this.
    static constexpr int DIFFICULT_NUMBER = 8;
    /// Wait before the first release of a level, seconds.
    static constexpr float FIRST_WAIT = 1.5f;

    /// Owner (set in the scene).
    Ref<qv::PlayController> PlayController;
    /// Number of entries of the level.
    int NumberOfBallToSpawn = 0;
    /// Index of the next entry to release.
    int CurrentBallIndex = 1;
    /// Seconds between two releases.
    float waitTime = 3.5f;

    /// Balls that have appeared in the current level so far (releases, split children, boss balls). Lives
    /// in the current app context.
    static int& CurrentBall();
    /// Sum of the codes of the current level.
    static int& TotalBallInLevel();

    /// Starts a level: index 0, generation, the release routine (any earlier one stopped).
    void Spawn();
    /// Generates the level from the saved CurrentLevel, FirePower and FireSpeed.
    void SetLevelStats();
    /// Releases one ball for entry code `size` (1, 3, 7, 15) with hit points in [min, max).
    void SpawnFormSpawner(int min, int max, int size);

    /// The level's entries (codes 1, 3, 7 or 15) in release order.
    const std::vector<int>& NormalSpawnBall() const { return _normalSpawnBall; }
    /// Strength factor of the hit-point law.
    float T2() const { return _t2; }
    /// One-based number of the level being generated or played.
    int CurrentLevelNumber() const { return _currentLevel; }

    /// Ball size (0..3) of an entry code.
    static int SizeOfCode(int code);
    /// Updates the strength factor t2 for level L, damage D, fire speed S and the balls so far.
    static float StrengthFactor(float t2, int L, float D, int S, int currentBall);
    /// Upper hit-point bound (excluded) of a level ball.
    static int MaxHP(float t2, int L, float D, int S);

    void OnDisable() override;

private:
    Routine SpawnBall();

    int _currentLevel = 0;
    std::vector<int> _normalSpawnBall;
    std::vector<int> _smallBallNumber = {1, 3};
    std::vector<int> _bigBallNumber = {7, 15};
    float _currentDamage = 0;
    int _currentBulletPerSecond = 0;
    int _difficultNumber = DIFFICULT_NUMBER;
    float _t2 = 0;
};

}  // namespace qv
