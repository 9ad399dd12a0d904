/*
 * Condenses a running game into a small report and a 64-bit hash. CaptureGameState takes level and
 * coins from the record and the status from the play controller, then adds GameStateHash, which
 * combines the engine's hash with the record written as text.
 */
#include "game/app/GameStateReport.h"

#include "engine/core/Engine.h"
#include "engine/core/StateHasher.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/core/RecordXml.h"

#include <cstdio>

namespace qv {
namespace {

const char* StatusName(Game_Status s) {
    switch (s) {
        case PLAYING: return "PLAYING";
        case PAUSE: return "PAUSE";
        case START: return "START";
        case GAMEOVER: return "GAMEOVER";
        case WAIT: return "WAIT";
    }
    return "UNKNOWN";
}

}  // namespace

uint64_t GameStateHash() {
    StateHasher h;
    h.Add(Engine::Current().StateHash());
    // The record's moments come from the wall clock, not from the run: two runs with the same seed and
    // inputs must hash alike whenever they are made.
    DataGame record = Preference::Instance().DataGame;
    // Cleared in a local copy, so the live record keeps its times.
    record.LastOnlineTime = 0;
    record.DailyRewardLastTime = 0;
    h.Add(std::string_view(RecordXml::Write(record)));
    return h.Value();
}

GameStateReport CaptureGameState(long frames) {
    GameStateReport r;
    r.frames = frames;
    const DataGame& d = Preference::Instance().DataGame;
    r.level = d.CurrentLevel;
    r.coins = d.Coin;
    // Without a screen manager or play controller the report keeps its defaults for status and
    // survival.
    if (ScreenManager* sm = GameController::ScreenManager()) {
        if (PlayController* pc = sm->PlayController.Get()) {
            r.status = StatusName(pc->GameStatus);
            r.survival = pc->SurvivalMode;
        }
    }
    r.hash = GameStateHash();
    return r;
}

std::string GameStateReport::ToJson() const {
    // With the status names used here the line stays under 140 characters; snprintf would cut
    // anything beyond 255.
    char buf[256];
    // The hash is quoted because JSON readers that hold numbers as doubles are exact only up to
    // 2^53; 0x2a is padded to 16 digits.
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%ld,\"status\":\"%s\",\"level\":%d,\"coins\":%d,\"survival\":%s,\"hash\":\"%016llx\"}",
                  frames, status.c_str(), level, coins, survival ? "true" : "false",
                  static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace qv
