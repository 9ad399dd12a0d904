/*
 * Checks audio sources and the clip cache against a device that logs events, so sounds can be
 * verified by kind, volume, voice and time. The fixture writes small sound files to a temporary
 * folder, starts an engine on it and adds one source. Time passes only through Frames, so a test
 * decides exactly when a one-shot has run out. The last two tests build their own engine to cover
 * file choice and the system made on demand.
 */
#include "audio_test_support.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <sstream>

namespace qv {
namespace {

using Kind = AudioEvent::Kind;
constexpr float DT = 1.0f / 60;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Spelled with capitals on disk while the tests ask for coin_collect, so loading it also
        // exercises the lookup that ignores case.
        sounds.Wav("Audios/Effect/Coin_Collect.wav", 0.25);
        sounds.Wav("Audios/Effect/bomb.wav", 0.5);
        // Headers are enough here: the recording device needs the length, not the samples.
        sounds.OggHeaders("Audios/background.ogg", 32.0);
        EngineConfig config;
        config.assetRoot = sounds.Root();
        engine = std::make_unique<Engine>(config);
        audio = engine->AddSystem(AudioSystem::CreateRecording());
        rec = audio->Recording();
        source = GameObject::Create("audio")->AddComponent<AudioSource>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(DT);
    }

    // Declared before the engine, so it is destroyed after it and the files outlive everything
    // that may use them. The raw pointers below belong to the engine's side and are not freed
    // here.
    test::SoundFolder sounds;
    std::unique_ptr<Engine> engine;
    AudioSystem* audio = nullptr;
    RecordingAudioDevice* rec = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, RecordsPlaysStopsAndVolumeChangesInOrder) {
    AudioClip* coin = audio->LoadClip("Audios/Effect/coin_collect");
    AudioClip* music = audio->LoadClip("Audios/background");
    ASSERT_TRUE(coin && music);

    source->SetVolume(0.5f);
    source->PlayOneShot(coin);
    // 3 frames are 0.05 s, well inside the coin's 0.25 s, so the first one-shot is still sounding
    // when the volume changes.
    Frames(3);
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(coin, 0.5f);
    source->SetVolume(0.8f);  // the music and both one-shots still sounding follow
    Frames(30);               // 0.5 s: both coins are over, the music loops on
    // At frame 33 the coins, which ran out around frames 15 and 18, get no Volume event; the music
    // alone does.
    source->SetVolume(0.4f);
    source->Stop();

    struct Expected {
        Kind kind;
        const char* clip;
        float volume;
        bool loop;
        int frame;
    };
    // A one-shot's volume is the source's times its own scale: the second coin starts at 0.5 × 0.5
    // = 0.25 and moves to 0.8 × 0.5 = 0.4. The last column counts the frames run so far, 3 and
    // then 33. One-shots that end by themselves leave no event, so the single Stop is the music's.
    const Expected expected[] = {
        {Kind::Play, "Audios/Effect/coin_collect", 0.5f, false, 0},
        {Kind::Play, "Audios/background", 0.5f, true, 3},
        {Kind::Play, "Audios/Effect/coin_collect", 0.25f, false, 3},
        {Kind::Volume, "Audios/background", 0.8f, true, 3},
        {Kind::Volume, "Audios/Effect/coin_collect", 0.8f, false, 3},
        {Kind::Volume, "Audios/Effect/coin_collect", 0.4f, false, 3},
        {Kind::Volume, "Audios/background", 0.4f, true, 33},
        {Kind::Stop, "Audios/background", 0.4f, true, 33},
    };
    const auto& ev = rec->Events();
    ASSERT_EQ(ev.size(), std::size(expected));
    for (size_t i = 0; i < ev.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ev[i].kind, expected[i].kind);
        EXPECT_EQ(ev[i].clip, expected[i].clip);
        EXPECT_FLOAT_EQ(ev[i].volume, expected[i].volume);
        EXPECT_EQ(ev[i].loop, expected[i].loop);
        // The tolerance absorbs rounding from adding up DT frame by frame.
        EXPECT_NEAR(ev[i].time, expected[i].frame * DT, 1e-4);
    }
    // Both coins share a clip name, so the voice is what ties each Volume event to the Play it
    // belongs to.
    EXPECT_EQ(ev[1].voice, ev[3].voice);
    EXPECT_EQ(ev[0].voice, ev[4].voice);
    EXPECT_EQ(ev[2].voice, ev[5].voice);
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthWhileTheLoopKeepsPlaying) {
    AudioClip* bomb = audio->LoadClip("Audios/Effect/bomb");
    ASSERT_NE(bomb, nullptr);
    EXPECT_NEAR(bomb->Length(), 0.5, 1e-3);
    source->SetClip(bomb);
    source->Play();  // not looping: once
    source->PlayOneShot(bomb);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->OneShotsPlaying(), 1u);
    // 31 frames are about 0.517 s, just past the 0.5 s clip.
    Frames(31);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotsPlaying(), 0u);

    source->SetLoop(true);
    source->Play();
    // 2 s, four times the clip's length, so a sound that did not loop would have ended.
    Frames(120);
    EXPECT_TRUE(source->IsPlaying());
    source->Play();  // restarting replaces the voice instead of stacking a second loop
    EXPECT_EQ(rec->PlayingCount(), 1u);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
    AudioClip* bomb = audio->LoadClip("Audios/Effect/bomb");
    source->SetClip(bomb);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(bomb);
    // Silences the loop and the one-shot together, hence the count of 0.
    source->GetGameObject()->SetActive(false);
    EXPECT_EQ(rec->PlayingCount(), 0u);
    source->Play();  // an inactive source stays silent
    source->PlayOneShot(bomb);
    EXPECT_EQ(rec->PlayingCount(), 0u);

    source->GetGameObject()->SetActive(true);
    source->Play();
    EXPECT_EQ(rec->PlayingCount(), 1u);
    Destroy(source->GetGameObject());
    // The check waits one frame, which leaves room for a destruction that takes effect during the
    // frame and not at the call.
    Frames(1);
    EXPECT_EQ(rec->PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, ClipCacheIgnoresCaseAndReportsMissingClipsOnce) {
    AudioClip* a = audio->LoadClip("Audios/Effect/coin_collect");
    ASSERT_NE(a, nullptr);
    // Comparing pointers shows that another spelling, or an added extension, finds the cached clip
    // and does not load a second one.
    EXPECT_EQ(audio->LoadClip("audios/EFFECT/Coin_Collect"), a);
    EXPECT_EQ(audio->LoadClip("Audios/Effect/coin_collect.wav"), a);
    EXPECT_NEAR(a->Length(), 0.25, 1e-3);

    // Logging is switched on just around the capture, so that the report reaches stderr.
    Log::SetEnabled(true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio->LoadClip("Audios/Effect/no_such_sound"), nullptr);
    EXPECT_EQ(audio->LoadClip("Audios/Effect/No_Such_Sound"), nullptr);
    // Refused although the path would lead to an existing file: names with a parent step are not
    // resolved.
    EXPECT_EQ(audio->LoadClip("Audios/../Audios/Effect/bomb"), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    Log::SetEnabled(false);
    std::istringstream lines(err);
    int reports = 0;
    // Either spelling counts, so a second report for the differently cased name would raise the
    // total to 2.
    for (std::string line; std::getline(lines, line);)
        reports += line.find("no_such_sound") != std::string::npos ||
                   line.find("No_Such_Sound") != std::string::npos;
    EXPECT_EQ(reports, 1);
    source->PlayOneShot(nullptr);  // a missing clip is skipped
    EXPECT_TRUE(rec->Events().empty());
}

TEST(AudioSystem, OggIsPreferredOverWavAndUnreadableFilesAreMissing) {
    test::SoundFolder sounds;
    // The two files differ in length, 0.1 s and 0.3 s, so the length measured below tells which
    // one was picked.
    sounds.Wav("Audios/Effect/appear.wav", 0.1);
    sounds.OggHeaders("Audios/Effect/appear.ogg", 0.3);
    sounds.Write("Audios/Effect/broken.ogg", "not a sound at all, just some text bytes");
    Engine engine;
    AudioSystem* audio = engine.AddSystem(AudioSystem::CreateRecording(sounds.Root()));
    audio->PreloadAll();  // loads each sound once, under its name as spelled on disk
    AudioClip* appear = audio->LoadClip("AUDIOS/effect/Appear");
    ASSERT_NE(appear, nullptr);
    EXPECT_NEAR(appear->Length(), 0.3, 1e-3);
    EXPECT_EQ(appear->File().substr(appear->File().size() - 4), ".ogg");
    // The clip keeps the spelling found on disk, not the one used in the request.
    EXPECT_EQ(appear->Path(), "Audios/Effect/appear");
    EXPECT_EQ(audio->LoadClip("Audios/Effect/broken"), nullptr);
}

TEST(AudioSystem, EngineWithoutAudioGetsARecordingSystemOnFirstUse) {
    Engine engine;
    // Looking a system up does not create one; it exists once the source and Current() have been
    // used below.
    EXPECT_EQ(engine.GetSystem<AudioSystem>(), nullptr);
    auto* source = GameObject::Create("a")->AddComponent<AudioSource>();
    source->Play();  // no clip: nothing
    source->PlayOneShot(AudioSystem::Current().LoadClip("Audios/Effect/none"));
    ASSERT_NE(engine.GetSystem<AudioSystem>(), nullptr);
    EXPECT_NE(engine.GetSystem<AudioSystem>()->Recording(), nullptr);
}

}  // namespace
}  // namespace qv
