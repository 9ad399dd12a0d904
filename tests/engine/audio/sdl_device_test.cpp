// The SDL sound device and mixer on SDL's dummy driver (the tests' SDL_AUDIODRIVER): real decoding and mixing,
// no sound card.
#include "audio_test_support.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"

#include <cstdlib>

namespace qv {
namespace {

TEST(SdlAudioDevice, PlaysDecodedAndStreamedClipsWithoutWaiting) {
    test::SoundFolder sounds;
    sounds.Wav("Audios/Effect/hit.wav", 0.3);
    // One second over STREAM_SECONDS keeps this clip past that limit whatever the constant is set
    // to.
    sounds.Wav("Audios/Music.wav", SdlAudioDevice::STREAM_SECONDS + 1);
    Engine engine;
    AudioSystem* audio = engine.AddSystem(AudioSystem::CreateSdl(sounds.Root()));
    ASSERT_EQ(audio->Recording(), nullptr) << "the mixer did not open on any driver";
    auto* source = GameObject::Create("a")->AddComponent<AudioSource>();

    // The case differs from the file written above and neither name has an extension, so loading
    // depends on a look-up that ignores case and finds the .wav itself.
    AudioClip* hit = audio->LoadClip("audios/effect/HIT");
    AudioClip* music = audio->LoadClip("Audios/Music");
    ASSERT_TRUE(hit && music);
    EXPECT_NEAR(hit->Length(), 0.3, 0.01);
    EXPECT_NEAR(music->Length(), SdlAudioDevice::STREAM_SECONDS + 1, 0.05);

    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    for (int i = 0; i < 20; ++i) source->PlayOneShot(hit, 0.5f);  // more than fit at once grow the channels
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->OneShotsPlaying(), 20u);
    source->SetVolume(0.3f);
    // Stop ends the looping clip and the one-shots together: the count falls from 20 to 0 at once.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotsPlaying(), 0u);
}

TEST(SdlAudioDevice, FallsBackToTheDummyDriverWhenTheOutputDoesNotOpen) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    auto device = SdlAudioDevice::Open();
    // Restored before the assertions: ASSERT_NE leaves the test on failure, and the bad driver
    // name would stay set for later tests.
    if (old)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Driver(), "dummy");
}

}  // namespace
}  // namespace qv
