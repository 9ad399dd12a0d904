#pragma once
// A component that plays sounds: one clip of its own (music, usually looping) and any number of one-shots.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <vector>

namespace qv {

class AudioSystem;

/// Plays through the current engine's AudioSystem. Its volume scales everything it plays, one-shots already
/// sounding included. Disabling or destroying it stops its sounds. Main thread only.
class AudioSource : public Component {
public:
    /// The clip Play() starts (not owned; lives in the AudioSystem's cache). Changing it stops the old one.
    void SetClip(AudioClip* clip);
    AudioClip* Clip() const { return _clip; }
    /// Whether Play() repeats the clip until Stop().
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }
    /// 0..1 (clamped); applies at once to what is sounding.
    void SetVolume(float volume);
    float Volume() const { return _volume; }

    /// Starts the clip from its beginning (restarting it if it plays). Ignored while disabled or without
    /// clip.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// True while the clip started by Play() sounds (one-shots do not count).
    bool IsPlaying() const;
    /// Plays `clip` once on a free voice at volume × volumeScale, beside whatever plays. Null is ignored.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    /// One-shots of this source still sounding.
    size_t OneShotsPlaying();

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct OneShot {
        Voice voice;
        float scale;
    };
    AudioDevice* Device() const;
    void Prune();

    AudioClip* _clip = nullptr;
    bool _loop = false;
    float _volume = 1.0f;
    Voice _voice = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace qv
