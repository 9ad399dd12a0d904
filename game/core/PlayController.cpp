/*
 * Drives a run from menu to result and back: StartGame enters PLAYING, NextLevel passes through
 * WAIT to GAMEOVER, GameOver handles a loss, and ContinueGameOver returns to START. SetGameStatus
 * also swaps the open panel, while the win, loss and second-chance paths write GameStatus directly
 * and so leave the panel to their own code. Cannon, backdrop and bullet picture depend on each
 * other, so a change of cannon or backdrop ends by choosing the bullet picture again. Progress and
 * statistics live in the shared saved record, which is written out when the stage closes or the
 * application pauses, resumes or quits.
 */
#include "game/core/PlayController.h"

#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/Text.h"
#include "game/app/AdsController.h"
#include "game/app/AnalyticsController.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameController.h"
#include "game/app/PlayServiceController.h"
#include "game/core/Ball.h"
#include "game/core/BallsManager.h"
#include "game/core/EndlessSpawnBall.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayUI.h"
#include "game/core/Preference.h"
#include "game/dialogs/DialogDailyReward.h"
#include "game/dialogs/DialogGameOver.h"
#include "game/dialogs/DialogLevelClear.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogSecondChance.h"
#include "game/effects/VeskPool.h"
#include "game/menu/MenuUI.h"
#include "game/weapons/Canon.h"

#include <algorithm>
#include <string>

namespace qv {
namespace {

constexpr Color SWIPE_TEXT_ON_LIGHT{0.3764706f, 0.3764706f, 0.3764706f, 1.f};
constexpr Color SCORE_TEXT_ON_BACKDROP_3{0.43529412f, 0.43529412f, 0.43529412f, 1.f};
/// The cannon whose every backdrop is a winter one and whose bullets have their own picture.
constexpr int WINTER_CANON = 10;

DataGame& Data() { return Preference::Instance().DataGame; }

AdsController* Ads() { return GameController::AdsController(); }
AnalyticsController* Analytics() { return GameController::AnalyticsController(); }
AudioController* Audio() { return GameController::AudioController(); }
PlayServiceController* PlayService() { return GameController::PlayServiceController(); }

void LogEvent(const char* name) {
    if (AnalyticsController* a = Analytics()) a->LogEvent(name);
}
void LogEvent(const char* name, const char* param, float value) {
    if (AnalyticsController* a = Analytics()) a->LogEvent(name, param, value);
}

/// The saved status of cannon `id`, or null when the record has no entry for it.
CannonStatus* StatusOf(int id) {
    auto& list = Data().CannonStatuses;
    return id >= 0 && id < static_cast<int>(list.size()) ? &list[static_cast<size_t>(id)] : nullptr;
}

DialogManager* Dialogs() { return GameController::DialogManager(); }

}  // namespace

// Names a band, not a single loss: the 10th to 14th losses in a row all give "lose_game_10". Below
// 10 there is no extra event.
const char* PlayController::LoseEventName(int numLose) {
    if (numLose >= 25) return "lose_game_25";
    if (numLose >= 20) return "lose_game_20";
    if (numLose >= 15) return "lose_game_15";
    if (numLose >= 10) return "lose_game_10";
    return nullptr;
}

// The argument counts from 0 and the event names from 1, so index 4 reports level 5. IeNextLevel
// must therefore ask before it advances CurrentLevel.
const char* PlayController::WinLevelEventName(int currentLevel) {
    switch (currentLevel) {
        case 0:
            return "win_game_level_1";
        case 2:
            return "win_game_level_3";
        case 4:
            return "win_game_level_5";
        case 9:
            return "win_game_level_10";
        default:
            return nullptr;
    }
}

// Compares calendar dates, not elapsed time: two moments at 23:59 and 00:01 are two minutes apart
// yet count as different days.
bool PlayController::SameLocalDate(std::int64_t ticksA, std::int64_t ticksB) {
    return Clock::DateOf(ticksA) == Clock::DateOf(ticksB);
}

GameState* PlayController::CurrentGameState() const { return _currentGameState.Get(); }

void PlayController::Awake() {
    YOffset = 0;
    SetBackground(RandomBackgroundId());
    SetCanon(Data().CurrenCanon);
    // Needs the bullet prefab of the cannon just created, so it has to follow SetCanon.
    PrewarmBullets();
    Tutorial = false;
    CountPlay = 0;
}

void PlayController::PrewarmBullets() {
    qv::Canon* canon = Canon.Get();
    qv::FrameGame* field = FrameGame.Get();
    if (!canon || !canon->Bullet) return;
    VeskPool::Preload(canon->Bullet, field ? field->GetTransform() : nullptr, BULLET_POOL_SIZE);
}

int PlayController::RandomBackgroundId() {
    return Random::Range(0, static_cast<int>(BackgroundPrefabs.size()));
}

void PlayController::Update() {
    // Time spent in WAIT, in GAMEOVER or in the menu is not counted, so the logged time_play
    // covers active play only.
    if (GameStatus == PLAYING) _timePlay += Time::deltaTime();
}

void PlayController::SetCanon(int id) {
    // A stored id may name no cannon (an older or damaged record): cannon 0 stands in.
    if (id < 0 || id >= static_cast<int>(CanonPrefabs.size()) || !StatusOf(id)) id = 0;
    // Stored before anything else happens, because SetBackground and CheckSpriteBullet read the
    // cannon from the record and not from the object.
    Data().CurrenCanon = id;
    if (qv::Canon* old = Canon.Get()) Destroy(old->GetGameObject());
    Canon = nullptr;
    if (id < static_cast<int>(CanonPrefabs.size())) {
        if (GameObject* go = Instantiate(CanonPrefabs[static_cast<size_t>(id)], CanonParent.Get())) {
            Canon = go->GetComponent<qv::Canon>();
            Transform* t = go->GetTransform();
            // The new cannon starts 3 units above its parent's origin and bounces down to it in
            // half a second.
            t->SetLocalPosition({0, 3, 0});
            TweenLocalMoveY(t, 0, 0.5f).SetEase(Ease::OutBounce).SetDelay(0.05f);
        }
    }
    CheckSpriteBullet();
    if (Data().CurrenCanon == WINTER_CANON) SetBackground(Random::Range(6, 8));
}

void PlayController::SetBackground(int id) {
    // The winter cannon overrides the requested backdrop with 6 or 7, whichever caller asked. An
    // id outside the list then falls back to 0, and the size check further down still covers an
    // empty list.
    if (Data().CurrenCanon == WINTER_CANON) id = Random::Range(6, 8);
    if (id < 0 || id >= static_cast<int>(BackgroundPrefabs.size())) id = 0;
    _backgroundId = id;
    if (qv::MenuUI* menu = MenuUI.Get())
        if (Text* swipe = menu->TextSwipeToPlay.Get())
            swipe->SetColor(IsDarkBackground(id) ? Color::White() : SWIPE_TEXT_ON_LIGHT);
    if (qv::PlayUI* hud = PlayUI.Get())
        if (Text* score = hud->TextScore.Get())
            score->SetColor(id == 3 ? SCORE_TEXT_ON_BACKDROP_3 : Color::White());
    if (GameObject* old = Background.Get()) Destroy(old);
    Background = nullptr;
    if (id < static_cast<int>(BackgroundPrefabs.size())) {
        if (GameObject* go =
                Instantiate(BackgroundPrefabs[static_cast<size_t>(id)], BackgroundParent.Get())) {
            go->GetTransform()->SetLocalPosition({0, 0, 0});
            Background = go;
        }
    }
    // Puts the camera back at its fixed place, looking at the field's origin from z = -10.
    if (Camera* camera = Camera::Main()) camera->GetTransform()->SetPosition({0, 0, -10});
    // Bullet pictures come in light and dark variants, so the choice has to be made again once
    // _backgroundId has changed.
    CheckSpriteBullet();
}

// Cannons 7 to 9 each own a pair of pictures, one for light and one for dark backdrops, and cannon
// 10 has a single one. The others draw at random: 0 to 2 on a light backdrop, 1 to 4 on a dark
// one. The index is never negative, so only the upper end is checked, and a list that is too short
// gives null.
void PlayController::CheckSpriteBullet() {
    const bool dark = IsDarkBackground(_backgroundId);
    int k;
    switch (Data().CurrenCanon) {
        case 7:
            k = dark ? 6 : 5;
            break;
        case 8:
            k = dark ? 8 : 7;
            break;
        case 9:
            k = dark ? 10 : 9;
            break;
        case 10:
            k = 11;
            break;
        default:
            k = dark ? Random::Range(1, 5) : Random::Range(0, 3);
            break;
    }
    BulletSprite =
        k < static_cast<int>(BulletSprites.size()) ? BulletSprites[static_cast<size_t>(k)] : nullptr;
}

void PlayController::SetGameStatus(Game_Status status) {
    GameStatus = status;
    // The old panel closes before the new one is chosen, so when both are the same panel it is
    // closed and opened again. Every status other than PLAYING leads to the menu.
    if (qv::GameState* open = _currentGameState.Get()) open->Close();
    if (status == PLAYING) {
        if (AdsController* ads = Ads()) ads->SetBannerShow(true);
        _currentGameState = PlayUI.Get();
    } else {
        if (status == START) {
            if (AdsController* ads = Ads()) ads->SetBannerShow(false);
            CheckAvaiableCanon();
            if (AudioController* audio = Audio())
                for (const char* track : DATA_RESOURCES::AUDIO::BACKGROUND) audio->StopBackgroundMusic(track);
        }
        _currentGameState = MenuUI.Get();
    }
    if (qv::GameState* panel = _currentGameState.Get()) panel->Open();
}

// Keeps a cannon that is owned or still has tries left, and otherwise falls back to cannon 0. It
// runs on the return to START and not in StartGame: a cannon with one try left drops to 0 tries
// when the run starts, stays for that whole run, and is replaced back at the menu.
void PlayController::CheckAvaiableCanon() {
    qv::Canon* canon = Canon.Get();
    CannonStatus* status = StatusOf(canon ? canon->CanonId : Data().CurrenCanon);
    if (!status || (!status->IsOpen && status->NumTry <= 0)) SetCanon(0);
}

void PlayController::SetLevelStat(int maxBall) {
    qv::PlayUI* hud = PlayUI.Get();
    if (!hud) return;
    hud->SetNumberOfBallToSpawn(maxBall);
    hud->SetPercent(0);
    hud->SlideProgress(0);
}

void PlayController::StartGame() {
    CountPlay += 1;
    const int n = Random::Range(1, 5);
    // One of four ball pictures is picked for the run, before any ball is spawned.
    BallSprite = Sprites::Load("Images/Gameplay/Ball/ball_" + std::to_string(n));
    // Has to come before the spawning below, because FrameGame pauses every ball it creates while
    // the status is not PLAYING.
    SetGameStatus(PLAYING);
    DataGame& data = Data();
    if (qv::PlayUI* hud = PlayUI.Get()) hud->SetLevel(data.CurrentLevel);
    _secondChance = false;
    if (qv::Canon* canon = Canon.Get()) canon->Reset();
    if (qv::FrameGame* field = FrameGame.Get()) field->ReSet();
    CurrentCoin = 0;
    _timePlay = 0;
    if (qv::Canon* canon = Canon.Get())
        if (CannonStatus* status = StatusOf(canon->CanonId); status && !status->IsOpen) {
            // Only a cannon that is not owned uses up a try, and the count is held at 0 or above.
            status->NumTry -= 1;
            if (status->NumTry < 0) status->NumTry = 0;
        }
    data.NumPlay = DataGame::SaturatingAdd(data.NumPlay, 1);
    if (AudioController* audio = Audio())
        audio->PlayLoop(DATA_RESOURCES::AUDIO::BACKGROUND[static_cast<size_t>(Random::Range(0, 3))]);
    // Survival leaves here, so the boss choice and the level's progress setup below apply to level
    // runs only.
    if (SurvivalMode) {
        if (qv::EndlessSpawnBall* spawner = EndlessSpawnBall.Get()) spawner->Spawn();
        LogEvent("start_game_surviral");
        return;
    }
    // Set before the boss is created, because FrameGame::BossLevel reads it to decide how a level
    // ends and whether progress is shown.
    BossFighting = IsBossLevel(data.CurrentLevel);
    if (BossFighting) {
        if (qv::FrameGame* field = FrameGame.Get()) field->CreateBoss();
    } else if (qv::BallsManager* generator = BallsManager.Get()) {
        generator->Spawn();
    }
    SetLevelStat(qv::BallsManager::TotalBallInLevel());
    LogEvent("start_game", "level", static_cast<float>(data.CurrentLevel));
}

void PlayController::NextLevel() {
    // Leaving PLAYING at once stops the play clock, and any ball created during the wait starts
    // paused. The rest of the win happens in the routine.
    GameStatus = WAIT;
    if (qv::PlayUI* hud = PlayUI.Get()) hud->SetPercent(100);
    StartRoutine(IeNextLevel());
}

Routine PlayController::IeNextLevel() {
    co_await WaitSeconds(BossFighting ? BOSS_CLEAR_WAIT : LEVEL_CLEAR_WAIT);
    GameStatus = GAMEOVER;
    if (AudioController* audio = Audio()) audio->PlayOneShot(DATA_RESOURCES::AUDIO::REWARD);
    DataGame& data = Data();
    LogEvent("win_game", "time_play", _timePlay);
    if (const char* name = WinLevelEventName(data.CurrentLevel)) LogEvent(name);
    data.HighPercent = 0;
    // A win ends the losing streak, and with it the lowered ball hit points in
    // FrameGame::SpawnBall.
    data.NumLose = 0;
    // Advanced only after the win events were logged for the level just played. The dialog and the
    // posted level below use the new value, so winning index 0 posts 1.
    data.CurrentLevel = std::min(DataGame::SaturatingAdd(data.CurrentLevel, 1), DataGame::MAX_CURRENT_LEVEL);
    if (DialogManager* dialogs = Dialogs())
        if (qv::DialogLevelClear* dialog = dialogs->DialogLevelClear()) dialog->Show();
    if (qv::Canon* canon = Canon.Get()) canon->Reset();
    // Clears coins, bombs and the defeated boss, which EndBoss left standing through the wait.
    if (qv::FrameGame* field = FrameGame.Get()) field->ReSet();
    if (PlayServiceController* service = PlayService()) service->PostLevel(data.CurrentLevel);
}

void PlayController::GameOver() {
    GameStatus = GAMEOVER;
    DataGame& data = Data();
    AdsController* ads = Ads();
    // The offer is made once per run, with an ad ready, from level index 2 on, and not on the
    // player's very first death. This path returns before any loss is recorded; a second call in
    // the same run finds the flag set and ends the run.
    if (!_secondChance && ads && ads->IsReady() && data.CurrentLevel >= 2 && data.FirstDie) {
        _secondChance = true;
        PauseGame();
        if (DialogManager* dialogs = Dialogs())
            if (qv::DialogSecondChance* dialog = dialogs->DialogSecondChance()) dialog->Show();
        return;
    }
    if (!data.FirstDie) {
        data.FirstDie = true;
        Tutorial = true;
    }
    PauseGame();
    if (qv::GameState* open = _currentGameState.Get()) open->Close();
    _currentGameState = nullptr;
    DialogManager* dialogs = Dialogs();
    qv::DialogGameOver* dialog = dialogs ? dialogs->DialogGameOver() : nullptr;
    // Survival posts its score and leaves NumLose alone, so those losses do not ease later level
    // runs.
    if (SurvivalMode) {
        if (dialog) dialog->Show();
        const int score = PlayUI ? PlayUI->Score : 0;
        if (PlayServiceController* service = PlayService()) service->PostScore(score);
        LogEvent("lose_game_survival", "score", static_cast<float>(score));
        return;
    }
    if (dialog) dialog->Show();
    // Raised before the event name is looked up, so the tenth loss in a row is already reported as
    // "lose_game_10".
    data.NumLose = DataGame::SaturatingAdd(data.NumLose, 1);
    LogEvent("lose_game", "time_play", _timePlay);
    if (const char* name = LoseEventName(data.NumLose)) LogEvent(name);
}

// Continues the same run: score, time and the used-up second chance are kept, since nothing here
// goes through StartGame. The cannon becomes immortal before the balls move again, so one that is
// touching it cannot end the run at once.
void PlayController::SecondChance() {
    GameStatus = PLAYING;
    if (qv::Canon* canon = Canon.Get()) canon->TimeImmortal = SECOND_CHANCE_IMMORTAL;
    ResumeGame();
}

void PlayController::ContinueGameOver() {
    // Spawners stop first, so no new ball can appear after the list has been copied.
    if (qv::BallsManager* generator = BallsManager.Get()) generator->StopAllRoutines();
    if (qv::EndlessSpawnBall* spawner = EndlessSpawnBall.Get()) spawner->StopAllRoutines();
    qv::FrameGame* field = FrameGame.Get();
    if (field) {
        // The list is copied: fading balls must not change what is being walked.
        const std::vector<Ref<Ball>> balls = field->Balls;
        for (const Ref<Ball>& ball : balls)
            if (Ball* b = ball.Get()) b->Pause();
        for (const Ref<Ball>& ball : balls)
            if (Ball* b = ball.Get()) b->DestroyBall();
    }
    SetBackground(RandomBackgroundId());
    if (field) {
        // Emptied by hand because ReSet leaves balls alone; leftovers would keep the next level
        // from ever looking finished.
        field->Balls.clear();
        field->ReSet();
    }
    SetGameStatus(START);
    // Comes after SetGameStatus, which may have replaced the cannon through CheckAvaiableCanon, so
    // the reset reaches the one now in place.
    if (qv::Canon* canon = Canon.Get()) canon->Reset();
}

// Freezes balls only and leaves GameStatus to the caller. It walks a copy, so a ball's reaction
// cannot disturb the loop.
void PlayController::PauseGame() {
    if (qv::FrameGame* field = FrameGame.Get()) {
        const std::vector<Ref<Ball>> balls = field->Balls;
        for (const Ref<Ball>& ball : balls)
            if (Ball* b = ball.Get()) b->Pause();
    }
}

void PlayController::ResumeGame() {
    if (qv::FrameGame* field = FrameGame.Get()) {
        const std::vector<Ref<Ball>> balls = field->Balls;
        for (const Ref<Ball>& ball : balls)
            if (Ball* b = ball.Get()) b->Resume();
    }
}

bool PlayController::DailyRewardAvailable() const {
    const std::int64_t last = Data().DailyRewardLastTime;
    // A stamp of 0 means no reward has been recorded yet, so one is due.
    if (last == 0) return true;
    return !SameLocalDate(last, Clock::Current().NowTicks());
}

void PlayController::CheckOfflineEarn() {
    // Nothing may pop up over a running game; the check is simply made again at the next resume or
    // stage opening.
    if (GameStatus == PLAYING) return;
    DataGame& data = Data();
    const std::int64_t last = data.LastOnlineTime;
    // A stamp of 0 gives no idle earnings, as there is no earlier time to measure from. The cast
    // makes the multiplication by ticks per second run in 64 bits, where a 32-bit product could
    // overflow.
    if (last != 0 && Clock::Current().NowTicks() - last >
                         static_cast<std::int64_t>(OFFLINE_EARN_SECONDS) * Clock::TICKS_PER_SECOND) {
        if (DialogManager* dialogs = Dialogs())
            if (Popup* dialog = dialogs->GetDialog(DialogKind::IDLE_EARN)) dialog->Show();
    }
    if (!DailyRewardAvailable()) return;
    // The daily missions are cleared only when the reward was actually offered: without the dialog the
    // stamp never moves and every resume would wipe the day's counters.
    DialogManager* dialogs = Dialogs();
    if (qv::DialogDailyReward* dialog = dialogs ? dialogs->DialogDailyReward() : nullptr) {
        dialog->Show(data.DailyRewardCycleCount);
        // The cycle count is handed to the dialog before the record is reset, and the menu is
        // refreshed afterwards so that it shows the cleared missions.
        data.ResetDailyReward();
        if (qv::MenuUI* menu = MenuUI.Get()) menu->UpdateMission();
    }
}

void PlayController::SavePlayData() { Preference::Instance().SaveData(); }

void PlayController::OnStageOpen() {
    // Leaves PLAYING first; otherwise the check that follows would return at once.
    SetGameStatus(START);
    CheckOfflineEarn();
}

void PlayController::OnStageClose() { SavePlayData(); }

void PlayController::OnApplicationPause(bool paused) {
    // Saves in both directions. The one on pausing matters most, since a mobile system may end a
    // paused application without a quit call.
    SavePlayData();
    if (!paused) CheckOfflineEarn();
}

void PlayController::OnApplicationQuit() { SavePlayData(); }

}  // namespace qv
