#pragma once
// The one app context: owns the engine and the platform services the game reaches through static
// accessors (preference store, clock, haptics, URL opener, audio device), registers the scenes and starts
// the loading scene. A test creates a GameApp, drives it and throws it away; nothing survives it.
#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"
#include "game/app/RunPause.h"
#include "game/core/Preference.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qv {

class Clock;
class Haptics;
class UrlOpener;
class AdsProvider;
class AnalyticsProvider;
class PlayServiceProvider;

struct GameAppConfig {
    uint64_t seed = 1;
    /// Folder of the preference store; empty: the user's data folder of the game.
    std::string dataDir;
    /// No window, no sound card, no rumble: audio, haptics and URLs are recorded instead.
    bool headless = true;
    int screenWidth = 720, screenHeight = 1280;
    /// Asset folder; empty: the build's assets.
    std::string assetRoot;
    /// Injected store of the saved record (shared, so a test can read what was written). Null: a file
    /// store in dataDir.
    std::shared_ptr<PreferenceStore> store;
    /// Injected services (not owned; must outlive the app). Null: the app makes its own.
    const Clock* clock = nullptr;
    Haptics* haptics = nullptr;
    UrlOpener* urlOpener = nullptr;
    /// Providers behind the ad, analytics and games-service facades. Null: the shipped game's
    /// behaviour (nothing happens), or the developer-log provider when QUORVANE_LOG=1.
    std::shared_ptr<AdsProvider> adsProvider;
    std::shared_ptr<AnalyticsProvider> analyticsProvider;
    std::shared_ptr<PlayServiceProvider> playServiceProvider;
    /// Plugs one object that provides all three services (a RecordingProviders, say).
    template <class P>
    void PlugProviders(const std::shared_ptr<P>& providers) {
        adsProvider = providers;
        analyticsProvider = providers;
        playServiceProvider = providers;
    }
    /// Load the loading scene at once (false: a test registers or loads scenes itself).
    bool startLoadingScene = true;
};

class GameApp {
public:
    /// Scene the app starts with.
    static constexpr const char* LOADING_SCENE = "Loading";

    explicit GameApp(GameAppConfig config = {});
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// The app being run, or null.
    static GameApp* Current();
    /// How the game names itself to the system: its data folder (kept where every earlier version saved),
    /// window title, message prefix and developer-log switch.
    static AppIdentity Identity();

    Engine& GetEngine() { return *_engine; }
    /// Runs one frame of dt seconds.
    void Frame(float dt);
    /// Hands the engine the input of the next frame; focus changes and a quit request in it become
    /// Pause(true), Pause(false) and Quit(). Focus loss, Esc or P during a run also pause the run (the
    /// whole frame stops) until the player carries on.
    void SetInput(const InputFrame& input);
    /// The run is paused: frames draw but nothing advances.
    bool RunPaused() const { return _runPause.Paused(); }
    /// Tells the game the app goes to the background (true) or comes back (false); the game saves.
    void Pause(bool paused);
    /// Tells the game the app quits (once; later calls do nothing) and asks the run loop to stop.
    /// The game saves the record.
    void Quit();
    /// True once Quit ran or the game asked to quit.
    bool QuitRequested() const;

    PreferenceStore& Store() { return *_store; }
    const Clock& GetClock() const { return *_clock; }
    Haptics& GetHaptics() { return *_haptics; }
    UrlOpener& GetUrlOpener() { return *_urlOpener; }
    const GameAppConfig& Config() const { return _config; }

private:
    GameAppConfig _config;
    std::unique_ptr<Clock> _ownClock;
    std::unique_ptr<Haptics> _ownHaptics;
    std::unique_ptr<UrlOpener> _ownUrlOpener;
    std::shared_ptr<PreferenceStore> _store;
    std::unique_ptr<Preference::Scope> _record;
    const Clock* _clock = nullptr;
    Haptics* _haptics = nullptr;
    UrlOpener* _urlOpener = nullptr;
    const Clock* _previousClock = nullptr;
    Haptics* _previousHaptics = nullptr;
    UrlOpener* _previousUrlOpener = nullptr;
    GameApp* _previousApp = nullptr;
    std::unique_ptr<Engine> _engine;
    bool _quitSent = false;
    bool _background = false;
    RunPause _runPause;
    void SyncAudioPause();
};

}  // namespace qv
