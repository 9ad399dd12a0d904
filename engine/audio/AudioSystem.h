#pragma once
// The engine's audio: owns the device and the clip cache. Engine::Current().GetSystem<AudioSystem>().
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qv {

class RecordingAudioDevice;

class AudioSystem : public EngineSystem {
public:
    /// Uses `device`; clips are looked up under `assetRoot` (empty: the current engine's asset root).
    explicit AudioSystem(std::unique_ptr<AudioDevice> device, std::string assetRoot = "");
    ~AudioSystem() override;

    /// A system on the sound card (falling back to SDL's dummy driver, then to a silent device).
    static std::unique_ptr<AudioSystem> CreateSdl(std::string assetRoot = "");
    /// A system that records what it plays (headless runs, tests).
    static std::unique_ptr<AudioSystem> CreateRecording(std::string assetRoot = "");
    /// The current engine's system; an engine without one gets a recording system on first use.
    static AudioSystem& Current();

    /// The clip at a resource path (case ignored; `.ogg` tried before `.wav`), loaded on first use and
    /// cached: the same path gives the same object. Null when there is none (logged once per path).
    AudioClip* LoadClip(const std::string& resourcePath);
    /// Loads clips ahead of need, e.g. while a loading screen shows.
    void Preload(const std::vector<std::string>& resourcePaths);
    /// Loads every sound under the Audios folder (a few ms per effect), so no first play decodes mid-run.
    void PreloadAll();

    AudioDevice& Device() { return *_device; }
    /// The recording device, or null when sound goes elsewhere.
    RecordingAudioDevice* Recording() const { return _recording; }
    /// Holds every sound while the app is in the background.
    void SetPaused(bool paused) { _device->SetPaused(paused); }
    const std::string& AssetRoot();

private:
    void BuildIndex();
    std::string FindFile(const std::string& key);

    std::unique_ptr<AudioDevice> _device;
    RecordingAudioDevice* _recording = nullptr;
    std::string _assetRoot;
    bool _indexed = false;
    struct Indexed {
        std::string file;
        std::string path;  // resource path as spelled on disk
    };
    std::map<std::string, Indexed> _index;                     // by lower-case path without extension
    std::map<std::string, std::unique_ptr<AudioClip>> _clips;  // by lower-case path
    std::set<std::string> _reportedMissing;
};

}  // namespace qv
