#pragma once
// The controller of the play stage: one run at a time. Chooses the backdrop and the cannon, starts a level
// or survival run, moves through the statuses, decides when a level is won or a run is lost, offers the
// second chance and opens the dialogs that close a run; checks idle earnings and the daily reward whenever
// the stage is shown or the app comes back.
#include "engine/core/Math.h"
#include "game/app/StageController.h"
#include "game/core/GameStatus.h"

#include <cstdint>
#include <vector>

namespace qv {

class FrameGame;
class BallsManager;
class EndlessSpawnBall;
class Canon;
class EffectController;
class PlayUI;
class MenuUI;
class GameState;
struct Prefab;
struct Sprite;

class PlayController : public StageController {
public:
    /// Seconds the app may stay away before idle earnings are offered (strictly more is needed).
    static constexpr double OFFLINE_EARN_SECONDS = 600.0;
    /// Bullets put into the pool for the cannon at start-up.
    static constexpr int BULLET_POOL_SIZE = 20;
    /// Wait between the last ball of a level and the level-clear dialog, seconds.
    static constexpr float LEVEL_CLEAR_WAIT = 1.5f;
    static constexpr float BOSS_CLEAR_WAIT = 4.f;
    /// Protection given by a taken second chance, seconds.
    static constexpr float SECOND_CHANCE_IMMORTAL = 3.f;

    // ---- set in the scene
    Ref<qv::FrameGame> FrameGame;
    Ref<qv::BallsManager> BallsManager;
    Ref<qv::EndlessSpawnBall> EndlessSpawnBall;
    /// Parent of the cannon object (at the ground line).
    Ref<Transform> CanonParent;
    /// Parent of the backdrop object.
    Ref<Transform> BackgroundParent;
    /// Shield picture the cannon shows while it cannot be hurt.
    Ref<GameObject> Shield;
    /// The backdrop shown now; replaced by SetBackground.
    Ref<GameObject> Background;
    /// The cannon in use; replaced by SetCanon.
    Ref<qv::Canon> Canon;
    Ref<qv::EffectController> EffectController;
    Ref<qv::PlayUI> PlayUI;
    Ref<qv::MenuUI> MenuUI;

    /// Current status; only PLAYING and START go through SetGameStatus.
    Game_Status GameStatus = START;
    /// Coins collected in this run.
    int CurrentCoin = 0;
    /// Cannon templates by cannon id (set in the scene).
    std::vector<const Prefab*> CanonPrefabs;
    /// Backdrop templates by backdrop id, 0..7 (set in the scene).
    std::vector<const Prefab*> BackgroundPrefabs;
    /// The two boss templates (set in the scene; the play field picks one).
    std::vector<const Prefab*> BossPrefabs;
    /// Bullet pictures 0..11 (set in the scene).
    std::vector<const Sprite*> BulletSprites;
    /// Picture of every ball of the current run.
    const Sprite* BallSprite = nullptr;
    /// Picture given to every bullet.
    const Sprite* BulletSprite = nullptr;
    /// The current run is a boss level.
    bool BossFighting = false;
    /// Runs started since the play stage was created.
    int CountPlay = 0;
    /// Asks the menu to show the upgrade tutorial once when it next opens.
    bool Tutorial = false;
    /// The next and current run is a survival run (set by mode selection).
    bool SurvivalMode = false;
    /// Distance subtracted from a panel's top strip rest position when it opens.
    int YOffset = 0;

    // ---- operations (main thread)
    /// Starts a run; the menu calls it only while the status is START.
    void StartGame();
    /// The level is won: WAIT, percent 100, the level-clear routine.
    void NextLevel();
    /// The run is lost: the second-chance dialog when one may be offered, else the game-over dialog.
    void GameOver();
    /// The second chance was taken: PLAYING again, the cannon protected for 3 s, balls released.
    void SecondChance();
    /// Leaves a lost run for the menu: spawners stopped, balls faded out, field cleared, START.
    void ContinueGameOver();
    /// Freezes every ball of the field.
    void PauseGame();
    /// Releases every ball of the field.
    void ResumeGame();
    /// Changes the status and switches the open panel (HUD for PLAYING, menu for START).
    void SetGameStatus(Game_Status status);
    /// Selects and shows cannon `id` (stored as the saved CurrenCanon); it drops in from above.
    void SetCanon(int id);
    /// Shows backdrop `id` (6 or 7 whatever is asked while cannon 10 is selected).
    void SetBackground(int id);
    /// Chooses BulletSprite from the backdrop and the cannon.
    void CheckSpriteBullet();
    /// Falls back to cannon 0 when the selected cannon is neither open nor has trials left.
    void CheckAvaiableCanon();
    /// Tells the HUD how many balls make up the level and resets its percent and bar.
    void SetLevelStat(int maxBall);
    /// Opens the idle-earnings and daily-reward dialogs when they are due (never while PLAYING).
    void CheckOfflineEarn();
    /// A daily reward is due: never given, or last given on another local calendar date (future included).
    bool DailyRewardAvailable() const;
    /// Saves the record.
    void SavePlayData();

    /// Id of the backdrop shown now.
    int BackgroundId() const { return _backgroundId; }
    /// Seconds spent PLAYING in the current run.
    float TimePlay() const { return _timePlay; }
    /// A second chance was offered in this run.
    bool SecondChanceOffered() const { return _secondChance; }
    /// The panel open now (PlayUI or MenuUI), or null.
    qv::GameState* CurrentGameState() const;

    /// True for the dark backdrops (light text on them).
    static bool IsDarkBackground(int id) { return id == 1 || id == 5 || id == 7; }
    /// True for a level index that is a boss fight (4, 14, 24 …).
    static bool IsBossLevel(int currentLevel) { return (currentLevel + 6) % 10 == 0; }
    /// The numbered loss event for a loss count, or null below 10.
    static const char* LoseEventName(int numLose);
    /// The level-clear event for the zero-based level just won, or null.
    static const char* WinLevelEventName(int currentLevel);
    /// True when two local clock stamps (100 ns ticks) fall on the same calendar date.
    static bool SameLocalDate(std::int64_t ticksA, std::int64_t ticksB);

    void Awake() override;
    void Update() override;
    void OnStageOpen() override;
    void OnStageClose() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    Routine IeNextLevel();
    void PrewarmBullets();
    int RandomBackgroundId();

    Ref<qv::GameState> _currentGameState;
    bool _secondChance = false;
    float _timePlay = 0;
    int _backgroundId = 0;
};

}  // namespace qv
