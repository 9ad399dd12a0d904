#pragma once
// The game's one audio and haptics service: effects by resource path with the click and ball-hit
// throttles, looping music with a fade-out, repeating effects, and the two vibrations. Obeys the record's
// switches IsSound, IsMusic and IsVibrate.
#include "engine/core/Engine.h"
#include "engine/tween/TweenHandle.h"

#include <map>
#include <string>
#include <vector>

namespace qv {

class AudioSource;
class AudioClip;

class AudioController : public Behaviour {
public:
    /// Seconds of the music fade-out.
    static constexpr float FADE_TIME = 0.5f;

    /// Clips loaded so far, by the path they were asked for; only grows.
    std::map<std::string, AudioClip*> AudioClips;  // clips live in the engine's audio system
    /// Effects that repeat until removed from the list.
    std::vector<std::string> SoundEffectLoop;
    /// Set when music starts.
    bool isPlaying = false;
    /// Seconds of the click delay and of the throttle window after any other sound.
    float timeWaitClickButton = 0.07f;
    /// True during the throttle window that follows any sound other than the click.
    bool haveOtherSoundPlay = false;

    /// The one output (music and effects), found on this object at first use (added when missing).
    AudioSource* audioSource();

    /// Plays an effect once. The click waits timeWaitClickButton and is dropped when another sound comes
    /// meanwhile; the ball-hit sound is dropped inside the window another sound opened.
    void PlayOneShot(const std::string& audioName);
    /// Starts looping music (when IsMusic and the clip exists); cancels a running fade, volume back to 1.
    void PlayLoop(const std::string& audioName);
    /// Fades the output out over FADE_TIME and stops it, whatever it plays; audioName leaves SoundEffectLoop.
    void StopBackgroundMusic(const std::string& audioName);
    /// Loads the clip into the cache if needed; false when there is no clip at that path.
    bool CheckClipExist(const std::string& audioName);
    /// Adds an effect to SoundEffectLoop and repeats it, one clip length apart, until it is removed.
    void PlayLoopSoundEffect(const std::string& audioName);
    void StopLoopSoundEffect(const std::string& audioName);
    void StopAllLoopSoundEffect();
    /// The plain vibration, if IsVibrate.
    void PlayVibrate();
    /// The heavy-impact haptic, if IsVibrate.
    void PlayDeadVibrate();

    void OnDestroy() override;

private:
    Routine ClickRoutine();
    Routine ResetRoutine();
    Routine LoopEffect(std::string audioName);
    /// The clip of a cached path (CheckClipExist first).
    AudioClip* Clip(const std::string& audioName) const;

    Ref<AudioSource> _audioSource;
    TweenHandle _tween;
    float _fadeLevel = 100.f;
};

}  // namespace qv
