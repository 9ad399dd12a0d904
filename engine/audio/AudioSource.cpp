/*
 * Plays one main clip, which can loop, plus overlapping one-shots, all as voices on the audio
 * system's device. The source keeps only voice ids, with 0 for no main voice, and asks the device
 * whether they still sound. Ended one-shots are swept out when another is played, when they are
 * counted or when the volume changes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace qv {

AudioDevice* AudioSource::Device() const {
    Engine* e = Engine::CurrentOrNull();
    return e ? &AudioSystem::Current().Device() : nullptr;
}

void AudioSource::Prune() {
    if (_oneShots.empty()) return;
    AudioDevice* d = Device();
    if (!d) return;
    std::erase_if(_oneShots, [d](const OneShot& s) { return !d->IsPlaying(s.voice); });
}

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the same clip again leaves its voice playing; a different one stops it, and Play
    // must be called to hear the new clip.
    if (clip == _clip) return;
    if (_voice)
        if (AudioDevice* d = Device()) d->Stop(_voice);
    _voice = 0;
    _clip = clip;
}

// Only stored: a voice already playing keeps its mode until the next Play.
void AudioSource::SetLoop(bool loop) { _loop = loop; }

void AudioSource::SetVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == _volume) return;
    _volume = volume;
    if (!_voice && _oneShots.empty()) return;
    AudioDevice* d = Device();
    if (!d) return;
    if (_voice) d->SetVolume(_voice, _volume);
    Prune();
    // Each one-shot keeps its own scale, so volume 0.5 with scale 0.8 gives 0.4.
    for (const auto& s : _oneShots) d->SetVolume(s.voice, _volume * s.scale);
}

void AudioSource::Play() {
    if (!_clip || !IsActiveAndEnabled()) return;
    AudioDevice* d = Device();
    if (!d) return;
    if (_voice) d->Stop(_voice);
    // May be 0 when no voice is free; IsPlaying then reports false.
    _voice = d->Play(_clip->Sound(), _volume, _loop);
}

void AudioSource::Stop() {
    if (!_voice && _oneShots.empty()) return;
    AudioDevice* d = Device();
    if (!d) return;
    if (_voice) d->Stop(_voice);
    _voice = 0;
    for (const auto& s : _oneShots) d->Stop(s.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    if (!_voice) return false;
    AudioDevice* d = Device();
    return d && d->IsPlaying(_voice);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    AudioDevice* d = Device();
    if (!d) return;
    Prune();
    volumeScale = std::max(0.0f, volumeScale);
    if (Voice v = d->Play(clip->Sound(), std::min(1.0f, _volume * volumeScale), false))
        _oneShots.push_back({v, volumeScale});
}

size_t AudioSource::OneShotsPlaying() {
    Prune();
    return _oneShots.size();
}

}  // namespace qv
