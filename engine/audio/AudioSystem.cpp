/*
 * Maps resource paths to clips that are loaded once and then shared. LoadClip reduces a path to a
 * key, looks in the clip cache, and on a miss asks the index for a file and the device for its
 * sound. The asset root and the index are both settled at first need and then kept, so sounds
 * added to the folder later are not found.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace qv {
namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // non-ASCII bytes become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

/// Lower-case resource path without a sound extension and without leading or doubled slashes.
std::string KeyOf(const std::string& resourcePath) {
    // For example, "\Audios//Hit.OGG" becomes "audios/hit".
    std::string key;
    for (char c : Lower(resourcePath)) {
        if (c == '\\') c = '/';
        if (c == '/' && (key.empty() || key.back() == '/')) continue;
        key.push_back(c);
    }
    // The strict size test leaves a key that is nothing but an extension as it is, instead of
    // emptying it.
    for (const char* ext : {".ogg", ".wav"}) {
        const size_t n = std::char_traits<char>::length(ext);
        if (key.size() > n && key.compare(key.size() - n, n, ext) == 0) key.resize(key.size() - n);
    }
    return key;
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device, std::string assetRoot)
    : _device(std::move(device)), _assetRoot(std::move(assetRoot)) {
    // A borrowed view of the device, null for any other kind. The device must not be null, since
    // its name is read next.
    _recording = dynamic_cast<RecordingAudioDevice*>(_device.get());
    Log::Info("audio: device " + _device->Name());
}

AudioSystem::~AudioSystem() {
    _clips.clear();  // the device's sound data goes before the device
    _device.reset();
}

std::unique_ptr<AudioSystem> AudioSystem::CreateSdl(std::string assetRoot) {
    std::unique_ptr<AudioDevice> device = SdlAudioDevice::Open();
    // Without a log the fallback still keeps time, so one-shots end when their length has passed.
    if (!device) device = std::make_unique<RecordingAudioDevice>(std::function<double()>{}, false);
    return std::make_unique<AudioSystem>(std::move(device), std::move(assetRoot));
}

std::unique_ptr<AudioSystem> AudioSystem::CreateRecording(std::string assetRoot) {
    return std::make_unique<AudioSystem>(std::make_unique<RecordingAudioDevice>(), std::move(assetRoot));
}

AudioSystem& AudioSystem::Current() {
    Engine& engine = Engine::Current();
    if (AudioSystem* s = engine.GetSystem<AudioSystem>()) return *s;
    return *engine.AddSystem(CreateRecording());
}

const std::string& AudioSystem::AssetRoot() {
    if (_assetRoot.empty()) {
        Engine* e = Engine::CurrentOrNull();
        _assetRoot = e && !e->AssetRoot().empty() ? e->AssetRoot() : QV_DEFAULT_ASSET_DIR;
    }
    return _assetRoot;
}

void AudioSystem::BuildIndex() {
    // Resource paths ignore case; the files on disk do not. Index every sound under the Audios folder once.
    _indexed = true;
    namespace fs = std::filesystem;
    // Given an error code, opening a missing folder yields an empty range instead of an exception;
    // lookups then simply miss.
    std::error_code ec;
    const fs::path root = AssetRoot();
    for (const auto& top : fs::directory_iterator(root, ec)) {
        if (Lower(top.path().filename().string()) != "audios" || !top.is_directory(ec)) continue;
        for (auto it = fs::recursive_directory_iterator(top.path(), ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string ext = Lower(it->path().extension().string());
            if (ext != ".ogg" && ext != ".wav") continue;
            std::string path = it->path().lexically_relative(root).replace_extension().generic_string();
            const std::string key = KeyOf(path);
            Indexed entry{it->path().string(), std::move(path)};
            // The entry is copied in, so it is still whole if the next line has to move it over a
            // .wav found earlier. Directory order is unspecified, so either file may come first.
            auto [slot, fresh] = _index.emplace(key, entry);
            if (!fresh && ext == ".ogg") slot->second = std::move(entry);  // .ogg wins over .wav
        }
    }
}

std::string AudioSystem::FindFile(const std::string& key) {
    if (!_indexed) BuildIndex();
    auto it = _index.find(key);
    return it == _index.end() ? std::string() : it->second.file;
}

AudioClip* AudioSystem::LoadClip(const std::string& resourcePath) {
    const std::string key = KeyOf(resourcePath);
    auto cached = _clips.find(key);
    if (cached != _clips.end()) return cached->second.get();
    std::unique_ptr<DeviceSound> sound;
    // Only files found in the index can load: a path cannot reach outside the Audios folder.
    const std::string file = FindFile(key);
    if (!file.empty()) sound = _device->Load(file, resourcePath);
    if (!sound) {
        // Only the message is remembered, not the failure: an unreadable file is tried again on
        // each call.
        if (_reportedMissing.insert(key).second)
            Log::Info("audio: no sound at '" + resourcePath + "'" +
                      (file.empty() ? "" : " (unreadable file)"));
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>(resourcePath, file, std::move(sound));
    // The map owns the clip through a pointer, so the returned address stays valid until this
    // system is destroyed.
    return _clips.emplace(key, std::move(clip)).first->second.get();
}

void AudioSystem::Preload(const std::vector<std::string>& resourcePaths) {
    for (const auto& p : resourcePaths) LoadClip(p);
}

void AudioSystem::PreloadAll() {
    if (!_indexed) BuildIndex();
    // The spelling on disk, not the lower-case key, becomes the clip's path.
    for (const auto& [key, entry] : _index) LoadClip(entry.path);
}

}  // namespace qv
