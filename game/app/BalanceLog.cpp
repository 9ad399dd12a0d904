/*
 * Appends a game's economy and difficulty to a file, one JSON object per line. AfterFrame drives
 * it: it turns changes of the coin balance into earned and spent totals, then compares the play
 * status with the one seen before to write start, clear and fail lines. Tick adds periodic lines
 * between them and Finish a closing one. Fields opens each object and Write closes it, so whatever
 * is put between them must begin with a comma.
 */
#include "game/app/BalanceLog.h"

#include "engine/core/Engine.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/Ball.h"
#include "game/core/BallsManager.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/weapons/Boss.h"

#include <cmath>
#include <cstdlib>

namespace qv {
namespace {

PlayController* Play() {
    ScreenManager* screens = GameController::ScreenManager();
    return screens ? screens->PlayController.Get() : nullptr;
}

/// The strength factor of a level's later releases (once more than ten balls have appeared), at the top of
/// its random range; the level's first releases use 1.2 below level 6 and 1.3 from there on.
float LateStrengthFactor(int L, float D, int S) {
    // This return also keeps small values of L, zero included, away from the division below.
    if (L < 6) return 1.2f;
    // With L 20, D 1.5 and S 2, q is 1.5 * 1 * 10 / 20 = 0.75, which gives 1.65. At S 1, q is 0
    // whatever the power, which gives 1.62.
    const float q = D * static_cast<float>(S - 1) * 10.f / static_cast<float>(L);
    if (q >= static_cast<float>(L)) return q >= 2.f ? 1.55f : q >= 1.f ? 1.6f : 1.3f;
    return q <= 0.5f ? 1.62f : q < 1.f ? 1.65f : 1.3f;
}

// The closing brace is left to Write. The event name goes in unescaped, so it must be a plain
// word, as the callers' literals are.
std::string Fields(const char* event, double t, int level, int attempt, long long earned, long long spent) {
    char buf[192];
    std::snprintf(buf, sizeof buf,
                  "{\"event\":\"%s\",\"t\":%.3f,\"level\":%d,\"attempt\":%d,\"earned\":%lld,\"spent\":%lld",
                  event, t, level, attempt, earned, spent);
    return buf;
}

}  // namespace

// Append mode keeps the lines of earlier runs. If the file can't be opened, the pointer is null
// and Write does nothing.
BalanceLog::BalanceLog(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {}

BalanceLog::~BalanceLog() {
    if (_file) std::fclose(_file);
}

void BalanceLog::Write(const std::string& line) {
    if (!_file) return;
    std::fputs(line.c_str(), _file);
    std::fputs("}\n", _file);
    std::fflush(_file);  // a run cut short still leaves every finished line
}

// Sees only what is on the field now, so it has to run on each frame of play. The insert succeeds
// once per instance id, so a ball adds its starting hit points a single time however long it
// lives. A boss counts towards the total but not towards the biggest ball.
void BalanceLog::CountNewBalls() {
    PlayController* pc = Play();
    FrameGame* field = pc ? pc->FrameGame.Get() : nullptr;
    if (!field) return;
    for (const auto& ref : field->Balls)
        if (const Ball* b = ref.Get(); b && _seenBalls.insert(b->GetGameObject()->InstanceId()).second) {
            _hitPoints += b->OrigilHearth;
            _biggestBall = std::max(_biggestBall, b->OrigilHearth);
        }
    if (const Boss* boss = field->Boss.Get();
        boss && _seenBalls.insert(boss->GetGameObject()->InstanceId()).second)
        _hitPoints += boss->OrigilHearth;
}

/// Every ten simulated seconds: the balance, the prices and the level, so income can be followed through
/// long runs too.
void BalanceLog::Tick(double t) {
    if (t < _nextTick) return;
    // Aims at the next whole multiple, not at t plus an interval: a tick at 23.4 s sets the next
    // to 30 s. Late frames therefore don't shift the grid, and a long jump in time writes one
    // line, not several.
    _nextTick = (std::floor(t / TICK_SECONDS) + 1) * TICK_SECONDS;
    const DataGame& d = Preference::Instance().DataGame;
    char buf[160];
    std::snprintf(buf, sizeof buf, ",\"coins\":%d,\"current_level\":%d,\"price_speed\":%d,\"price_power\":%d",
                  d.Coin, d.CurrentLevel, static_cast<int>(d.CoinUpgradeSpeed),
                  static_cast<int>(d.CoinUpgradePower));
    Write(Fields("tick", t, _level, _attempt, _earned, _spent) + buf);
}

// Coins changed since the last AfterFrame show in the balance here but not yet in the earned and
// spent totals.
void BalanceLog::Finish() {
    const DataGame& d = Preference::Instance().DataGame;
    char buf[96];
    std::snprintf(buf, sizeof buf, ",\"coins\":%d,\"current_level\":%d", d.Coin, d.CurrentLevel);
    Write(Fields("end", Engine::Current().UnscaledTime(), _level, _attempt, _earned, _spent) + buf);
}

void BalanceLog::AfterFrame() {
    const int coins = Preference::Instance().DataGame.Coin;
    // The first frame only sets the baseline, so the starting balance is not counted as earned.
    // Later, 120 falling to 95 adds 25 to spent; a gain and a purchase within one frame are seen
    // only as their difference.
    if (_haveCoins) (coins > _lastCoins ? _earned : _spent) += std::abs(coins - _lastCoins);
    _lastCoins = coins;
    _haveCoins = true;
    // Coins and ticks come before the check for a play controller, so they are recorded even when
    // there is none.
    Tick(Engine::Current().UnscaledTime());
    PlayController* pc = Play();
    if (!pc) return;
    const int status = pc->GameStatus;
    const int was = _status;
    // Stored ahead of the returns below, so each change of status is acted on once.
    _status = status;
    const double t = Engine::Current().UnscaledTime();
    const DataGame& d = Preference::Instance().DataGame;
    if (status == PLAYING && was == START) {
        _level = d.CurrentLevel;
        // Counts starts in a row on one level: after a start on level 5, starts on 4, 4 and 5 are
        // attempts 1, 2 and 1.
        _attempt = _level == _lastLevel ? _attempt + 1 : 1;
        _lastLevel = _level;
        _startedAt = t;
        _hitPoints = 0;
        _biggestBall = 0;
        _seenBalls.clear();
        // The hit-point formulas take the stored level plus one, so stored level 5 is the first to
        // use 1.3; BossHearth below takes the stored number itself.
        const int L = _level + 1;
        const int firstMax = FrameGame::RelievedMaxHP(
            BallsManager::MaxHP(L < 6 ? 1.2f : 1.3f, L, d.FirePower, d.FireSpeed), d.NumLose);
        const int lateMax = FrameGame::RelievedMaxHP(
            BallsManager::MaxHP(LateStrengthFactor(L, d.FirePower, d.FireSpeed), L, d.FirePower, d.FireSpeed),
            d.NumLose);
        char buf[400];
        std::snprintf(
            buf, sizeof buf,
            ",\"boss\":%s,\"survival\":%s,\"coins\":%d,\"fire_speed\":%d,\"fire_power\":%.2f,"
            "\"price_speed\":%d,\"price_power\":%d,\"num_lose\":%d,\"min_hp\":%d,\"max_hp_first\":%d,"
            "\"max_hp_late\":%d,\"boss_hp\":%d",
            pc->BossFighting ? "true" : "false", pc->SurvivalMode ? "true" : "false", d.Coin, d.FireSpeed,
            static_cast<double>(d.FirePower), static_cast<int>(d.CoinUpgradeSpeed),
            static_cast<int>(d.CoinUpgradePower), d.NumLose, L, firstMax, lateMax,
            pc->BossFighting ? static_cast<int>(FrameGame::BossHearth(_level, d.FirePower, d.FireSpeed)) : 0);
        Write(Fields("start", t, _level, _attempt, _earned, _spent) + buf);
        return;
    }
    if (was != PLAYING) return;
    // Also runs on the frame that ends the run, so balls first seen there are in the totals before
    // the line is written.
    CountNewBalls();
    // A run left for any status other than these two writes no result line.
    if (status != WAIT && status != GAMEOVER) return;
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  ",\"run_time\":%.3f,\"coins_run\":%d,\"coins\":%d,\"hp_total\":%lld,\"biggest_ball\":%d",
                  t - _startedAt, pc->CurrentCoin, d.Coin, static_cast<long long>(_hitPoints), _biggestBall);
    Write(Fields(status == WAIT ? "clear" : "fail", t, _level, _attempt, _earned, _spent) + buf);
}

}  // namespace qv
