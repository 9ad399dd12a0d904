#pragma once
// A whole game driven by the built-in player through a headless platform, one 1/60 s frame at a time: the
// shape every long seeded run in the tests takes. Callers set the app up (store, clock, seed) and read it.
#include "engine/platform/Platform.h"
#include "game/app/Autoplayer.h"
#include "game/app/GameApp.h"

namespace qv::test {

class AutoplayedGame {
public:
    explicit AutoplayedGame(const GameAppConfig& cfg) : _app(cfg), _platform(720, 1280) {
        _platform.SetPointerSource([this](long, InputFrame& in) { _autoplayer.Drive(in); });
    }
    /// One frame: the player's input for it, then the game's frame.
    void Frame() {
        _app.SetInput(_platform.Pump());
        _app.Frame(1 / 60.f);
    }
    GameApp& App() { return _app; }
    const Autoplayer& Player() const { return _autoplayer; }

private:
    GameApp _app;
    HeadlessPlatform _platform;
    Autoplayer _autoplayer;
};

}  // namespace qv::test
