/*
 * Sends effects, music and repeating effects through a single AudioSource, so a volume change or a
 * stop acts on whatever that source is playing. A request checks the player's switch for its kind,
 * loads its clip into the cache on first use and then plays. The click and the other one-shots
 * coordinate through haveOtherSoundPlay, which PlayOneShot raises and a delayed routine lowers
 * again.
 */
#include "game/app/AudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/Tween.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/core/Preference.h"

#include <algorithm>

namespace qv {
namespace {
const DataGame& Record() { return Preference::Instance().DataGame; }
}  // namespace

AudioSource* AudioController::audioSource() {
    if (AudioSource* s = _audioSource.Get()) return s;
    AudioSource* s = GetComponent<AudioSource>();
    if (!s) s = GetGameObject()->AddComponent<AudioSource>();
    _audioSource = s;
    return s;
}

bool AudioController::CheckClipExist(const std::string& audioName) {
    if (AudioClips.count(audioName)) return true;
    AudioClip* clip = AudioSystem::Current().LoadClip(audioName);
    // A failed load is not remembered, so a missing path is asked for again at the next request.
    if (!clip) return false;
    AudioClips[audioName] = clip;
    return true;
}

AudioClip* AudioController::Clip(const std::string& audioName) const {
    // A lookup with find adds nothing; a null entry left in the map would make CheckClipExist
    // report a missing clip as present.
    auto it = AudioClips.find(audioName);
    return it == AudioClips.end() ? nullptr : it->second;
}

// Inputs: a sound path. State: haveOtherSoundPlay and the service's routines. Outputs: the click is held
// back timeWaitClickButton and dropped if any other sound comes first; every other sound plays at once and
// opens a window in which clicks and ball hits are dropped (a dropped hit does not reopen it).
void AudioController::PlayOneShot(const std::string& audioName) {
    // A muted request leaves before touching the flag or the routines, so it neither opens a
    // window nor cancels a waiting click.
    if (!Record().IsSound) return;
    if (!CheckClipExist(audioName)) return;
    if (audioName == DATA_RESOURCES::AUDIO::EFFECT_CLICK) {
        if (haveOtherSoundPlay) return;
        // A click still waiting is replaced by the new one, so two quick clicks are heard once.
        StopAllRoutines();
        StartRoutine(ClickRoutine());
        return;
    }
    if (audioName == DATA_RESOURCES::AUDIO::BALL_BREAK2 && haveOtherSoundPlay) return;
    haveOtherSoundPlay = true;
    audioSource()->PlayOneShot(Clip(audioName));
    // Drops a waiting click and the previous reset, so the window counts from the latest sound:
    // with sounds at 0 and 0.05 s it closes at 0.12 s, not 0.07 s.
    StopAllRoutines();
    StartRoutine(ResetRoutine());
}

Routine AudioController::ClickRoutine() {
    haveOtherSoundPlay = false;
    co_await WaitSeconds(timeWaitClickButton);
    if (!haveOtherSoundPlay && CheckClipExist(DATA_RESOURCES::AUDIO::EFFECT_CLICK))
        audioSource()->PlayOneShot(Clip(DATA_RESOURCES::AUDIO::EFFECT_CLICK));
}

Routine AudioController::ResetRoutine() {
    co_await WaitSeconds(timeWaitClickButton);
    haveOtherSoundPlay = false;
}

void AudioController::PlayLoop(const std::string& audioName) {
    // The fade must end first: its next update would lower the volume again, and its completion
    // would stop the new music.
    _tween.Kill();
    AudioSource* source = audioSource();
    source->SetVolume(1);
    if (!Record().IsMusic || !CheckClipExist(audioName)) return;
    source->SetClip(Clip(audioName));
    source->SetLoop(true);
    isPlaying = true;
    source->Play();
}

void AudioController::StopBackgroundMusic(const std::string& audioName) {
    _tween.Kill();
    // The fade counts down from 100 and is divided by 100 for the source: halfway, at 0.25 s,
    // level 50 gives volume 0.5.
    _fadeLevel = 100.f;
    _tween = Tween::To(
                 this, [this] { return _fadeLevel; },
                 [this](float level) {
                     _fadeLevel = level;
                     if (AudioSource* s = audioSource()) s->SetVolume(level / 100.f);
                 },
                 0.f, FADE_TIME)
                 .SetEase(Ease::Linear)
                 .OnComplete([this, audioName] {
                     // Volume returns to 1 only after the stop, so the faded music is not heard
                     // again while later sounds on this source are not silent.
                     AudioSource* s = audioSource();
                     s->Stop();
                     StopLoopSoundEffect(audioName);
                     s->SetVolume(1);
                 });
}

void AudioController::PlayLoopSoundEffect(const std::string& audioName) {
    if (std::find(SoundEffectLoop.begin(), SoundEffectLoop.end(), audioName) == SoundEffectLoop.end())
        SoundEffectLoop.push_back(audioName);
    StartRoutine(LoopEffect(audioName));
}

// The name is taken by value because the routine outlives the call, and a reference could dangle
// across the wait.
Routine AudioController::LoopEffect(std::string audioName) {
    while (std::find(SoundEffectLoop.begin(), SoundEffectLoop.end(), audioName) != SoundEffectLoop.end()) {
        if (!CheckClipExist(audioName)) co_return;
        AudioClip* clip = Clip(audioName);
        // With sound off the loop keeps its rhythm silently, so switching it on is heard from the
        // next repeat.
        if (Record().IsSound) audioSource()->PlayOneShot(clip);
        co_await WaitSeconds(static_cast<float>(clip->Length()));
    }
}

void AudioController::StopLoopSoundEffect(const std::string& audioName) {
    SoundEffectLoop.erase(std::remove(SoundEffectLoop.begin(), SoundEffectLoop.end(), audioName),
                          SoundEffectLoop.end());
}

void AudioController::StopAllLoopSoundEffect() { SoundEffectLoop.clear(); }

void AudioController::PlayVibrate() {
    if (Record().IsVibrate) Haptics::Current().Vibrate();
}

void AudioController::PlayDeadVibrate() {
    if (Record().IsVibrate) Haptics::Current().HeavyImpact();
}

// The fade's callbacks hold this object, so they must not run after it is gone.
void AudioController::OnDestroy() { _tween.Kill(); }

}  // namespace qv
