/*
 * Sits between the platform's input and the game, either saving each frame or putting a recorded
 * one in its place. Open comes first, Configure before the game is made, Pass once per frame and
 * Finish while the game still exists. With neither a recorder nor a player, frames go through
 * untouched.
 */
#include "ReplayHook.h"

#include "BuildId.h"

#include "engine/platform/FilePreferenceStore.h"
#include "game/app/GameApp.h"
#include "game/app/GameStateReport.h"

#include <cstdio>

namespace qv {

bool ReplayHook::Open(const CommandLine& cl, bool headless) {
    // Only the address is kept, and the destructor reads through it, so the options must outlive
    // this object.
    _cl = &cl;
    _headless = headless;
    if (cl.replay.empty()) return true;
    std::string error;
    _player = InputPlayer::Open(cl.replay, cl.anyBuild ? "" : BuildId(), error);
    if (!_player) std::fprintf(stderr, "quorvane: cannot replay %s\n", error.c_str());
    return _player != nullptr;
}

void ReplayHook::WindowSize(int& width, int& height) const {
    if (!_player) return;
    width = _player->Recording().screenWidth;
    height = _player->Recording().screenHeight;
}

void ReplayHook::Configure(GameAppConfig& cfg) {
    if (_player) {
        _player->Configure(cfg);
        return;
    }
    if (_cl->recordInput.empty()) return;
    // The recorder needs a store to read the starting record from, so one is made here if none was
    // set, and left in cfg for the game to use too.
    if (!cfg.store) cfg.store = std::make_shared<FilePreferenceStore>(cfg.dataDir);
    _recorder = std::make_unique<InputRecorder>(_cl->recordInput, BuildId(), _headless, *cfg.store,
                                                SystemClock().NowTicks());
    _recorder->Configure(cfg);
}

bool ReplayHook::Pass(InputFrame& in, float& dt) {
    if (_recorder) _recorder->Add(in, dt);
    if (!_player) return true;
    // Tested before Next, which replaces the live input and with it the quit request.
    if (in.quit) {  // the window was closed or the process told to stop: end the replay here
        _stoppedEarly = true;
        return false;
    }
    return _player->Next(in, dt);
}

ReplayHook::~ReplayHook() {
    // Finish sets its mark before saving, so a failed save is not tried again here.
    if (!_recorder || _finished) return;
    std::string error;
    if (_recorder->Abandon(error))
        std::fprintf(stderr, "quorvane: the run's input up to the error is in %s\n",
                     _cl->recordInput.c_str());
    else
        std::fprintf(stderr, "quorvane: cannot save the recording: %s\n", error.c_str());
}

int ReplayHook::Finish() {
    _finished = true;
    std::string error;
    if (_recorder && !_recorder->Finish(GameStateHash(), error)) {
        std::fprintf(stderr, "quorvane: cannot save the recording: %s\n", error.c_str());
        return 1;
    }
    // The hashes compare only if both runs reached the same end. Stopping a 5000-frame recording
    // with --frames 100 leaves input unplayed, so it returns 0 without comparing.
    if (!_player || _stoppedEarly || !_player->AllPlayed() || _player->Recording().cutShort) return 0;
    const uint64_t recorded = _player->Recording().finalHash, replayed = GameStateHash();
    if (recorded == replayed) return 0;
    const bool sameBuild = _player->Recording().buildId == BuildId();
    std::fprintf(stderr,
                 "quorvane: %s: the replay ended with state hash %016llx, the recorded run with %016llx%s\n",
                 _cl->replay.c_str(), static_cast<unsigned long long>(replayed),
                 static_cast<unsigned long long>(recorded), sameBuild ? "" : " (recorded by another build)");
    // Another build may well play differently; on the same build a difference is a determinism fault.
    return sameBuild ? 3 : 0;
}

}  // namespace qv
