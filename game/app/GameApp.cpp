/*
 * Builds the game's surroundings in a fixed order: identity, platform services, engine, providers,
 * saved record, then templates and scenes. The destructor takes them down so that the engine goes
 * while the services and the record are still in place. Between the two, input passes through the
 * run pause before the engine sees it, and focus loss and run pause together decide whether audio
 * is held.
 */
#include "game/app/GameApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FilePreferenceStore.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/UrlOpener.h"
#include "game/app/AppContext.h"
#include "game/app/TextProviders.h"
#include "game/content/Scenes.h"
#include "game/content/Templates.h"
#include "game/core/Preference.h"

namespace qv {
namespace {
GameApp* g_app = nullptr;
}

GameApp* GameApp::Current() { return g_app; }

AppIdentity GameApp::Identity() {
    return {.organisation = "Quorvane",
            .application = "Quorvane",
            .title = "Quorvane",
            .messagePrefix = "quorvane",
            .logVariable = "QUORVANE_LOG"};
}

GameApp::GameApp(GameAppConfig config) : _config(std::move(config)) {
    // Set before the store is made, because an empty dataDir means the user's data folder, which
    // depends on this identity.
    SetAppIdentity(Identity());
    _store = _config.store;
    if (!_store) _store = std::make_shared<FilePreferenceStore>(_config.dataDir);
    _clock = _config.clock;
    if (!_clock) {
        _ownClock = std::make_unique<SystemClock>();
        _clock = _ownClock.get();
    }
    _haptics = _config.haptics;
    if (!_haptics) {
        if (_config.headless)
            _ownHaptics = std::make_unique<RecordingHaptics>();
        else
            _ownHaptics = std::make_unique<SdlHaptics>();
        _haptics = _ownHaptics.get();
    }
    _urlOpener = _config.urlOpener;
    if (!_urlOpener) {
        if (_config.headless)
            _ownUrlOpener = std::make_unique<RecordingUrlOpener>();
        else
            _ownUrlOpener = std::make_unique<SdlUrlOpener>();
        _urlOpener = _ownUrlOpener.get();
    }
    // Install hands back what was there before; the destructor puts it back, so an app created
    // while another exists leaves the outer one's services as they were.
    _previousClock = Clock::Install(_clock);
    _previousHaptics = Haptics::Install(_haptics);
    _previousUrlOpener = UrlOpener::Install(_urlOpener);
    _previousApp = g_app;
    g_app = this;

    EngineConfig ec;
    ec.seed = _config.seed;
    ec.screenWidth = _config.screenWidth;
    ec.screenHeight = _config.screenHeight;
    ec.assetRoot = _config.assetRoot;
    _engine = std::make_unique<Engine>(ec);
    _engine->AddSystem(_config.headless ? AudioSystem::CreateRecording() : AudioSystem::CreateSdl());

    AppContext& ctx = AppContext::Get();
    ctx.AdsProviderToPlug = _config.adsProvider;
    ctx.AnalyticsProviderToPlug = _config.analyticsProvider;
    ctx.PlayServiceProviderToPlug = _config.playServiceProvider;
    if (Log::Enabled()) {
        // One logging object fills just the slots left empty, so an injected provider keeps its
        // place even with logging on.
        auto logging = std::make_shared<LoggingProviders>();
        if (!ctx.AdsProviderToPlug) ctx.AdsProviderToPlug = logging;
        if (!ctx.AnalyticsProviderToPlug) ctx.AnalyticsProviderToPlug = logging;
        if (!ctx.PlayServiceProviderToPlug) ctx.PlayServiceProviderToPlug = logging;
    }

    // The record opens before any scene loads, since the scenes' objects reach it through
    // Preference::Instance().
    _record = std::make_unique<Preference::Scope>(_store);
    RegisterTemplates();
    RegisterScenes();
    if (_config.startLoadingScene) _engine->Scenes().LoadScene(LOADING_SCENE);
}

GameApp::~GameApp() {
    // The engine goes first: objects destroyed with it can still reach the clock, the haptics and
    // the record. The app's own services are freed after this body, once they are no longer
    // installed.
    _engine.reset();
    _record.reset();
    Clock::Install(_previousClock);
    Haptics::Install(_previousHaptics);
    UrlOpener::Install(_previousUrlOpener);
    g_app = _previousApp;
}

void GameApp::Frame(float dt) { _engine->Frame(dt); }

void GameApp::SetInput(const InputFrame& input) {
    // Filter can start or end the run pause, so the state before it is kept to update the audio
    // only when it changed.
    const bool wasPaused = _runPause.Paused();
    _engine->SetInput(_runPause.Filter(input, *_engine));
    if (input.focusLost) Pause(true);
    if (input.focusGained) Pause(false);
    if (wasPaused != _runPause.Paused()) SyncAudioPause();
    if (input.quit) Quit();
}

void GameApp::Pause(bool paused) {
    _background = paused;
    _engine->SendApplicationPause(paused);
    SyncAudioPause();
}

void GameApp::SyncAudioPause() {
    // Either reason is enough for silence: regaining focus while the run is still paused keeps the
    // sound held.
    if (AudioSystem* audio = _engine->GetSystem<AudioSystem>())
        audio->SetPaused(_background || _runPause.Paused());
}

void GameApp::Quit() {
    if (_quitSent) return;
    // Set before the engine is told, so a Quit called from a quit handler returns at once instead
    // of sending the message again.
    _quitSent = true;
    _engine->SendApplicationQuit();
    _engine->quitRequested = true;
}

bool GameApp::QuitRequested() const { return _quitSent || _engine->quitRequested; }

}  // namespace qv
