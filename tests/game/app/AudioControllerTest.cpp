// The audio service: the click and ball-hit throttles, music loop and fade, repeating effects and haptics,
// each obeying the record's switches. Sounds come from small WAV files written for the test.
#include "AppFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/platform/Haptics.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using A = DATA_RESOURCES::AUDIO;

/// Writes a silent mono 16-bit WAV file of the given length.
void WriteWav(const fs::path& file, double seconds) {
    // The header takes 44 bytes and each sample two, so 0.2 s gives 1600 samples, 3200 data bytes
    // and a RIFF size of 36 + 3200 = 3236. The numbers go out in the host's byte order, which a
    // little-endian machine shares with WAV.
    fs::create_directories(file.parent_path());
    const uint32_t rate = 8000, samples = static_cast<uint32_t>(seconds * rate), bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk, in the order WAV fixes: its length 16, PCM, one channel, the sample rate,
    // bytes per second, bytes per sample frame and bits per sample. If the sample size changes,
    // the last three and the two bytes per sample above must change together.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
}

class Audio : public AppFixture {
protected:
    static constexpr float STEP = 0.01f;
    fs::path root;
    RecordingHaptics haptics;

    void SetUp() override {
        // The folder carries the test's name, so two tests run at once don't share clips, and it
        // is emptied first in case an aborted run left files behind.
        root = fs::temp_directory_path() /
               ("qv_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        for (const char* path : {A::EFFECT_CLICK, A::BALL_BREAK1, A::BALL_BREAK2, A::COIN_COLLECT, A::APPEAR})
            WriteWav(root / (std::string(path) + ".wav"), 0.2);
        // Just two of the music entries get a file. A test that plays another entry has to write
        // its clip first.
        WriteWav(root / (std::string(A::BACKGROUND[0]) + ".wav"), 2.0);
        WriteWav(root / (std::string(A::BACKGROUND[1]) + ".wav"), 2.0);
        GameAppConfig config;
        config.assetRoot = root.string();
        config.haptics = &haptics;
        StartApp(config);
        // Into the play stage and past the menu's opening (its sound, the music fade of START).
        Run(1.5f);
        ASSERT_FALSE(ScreenManager::isLoadScreen());
        // The device has logged the start-up sounds by now. Without this, the tests that don't
        // clear the log themselves would count them.
        Device().ClearEvents();
    }
    void TearDown() override {
        // The app has to go before the clips are deleted, and also before this class's members: it
        // was given a pointer to haptics, which is destroyed earlier than the base fixture's app.
        app.reset();
        fs::remove_all(root);
    }

    AudioController& Service() { return *GameController::AudioController(); }
    RecordingAudioDevice& Device() { return *app->GetEngine().GetSystem<AudioSystem>()->Recording(); }
    void Run(float seconds) {
        // Rounding matters: a float quotient such as 0.06 / 0.01 can land just below 6, and plain
        // truncation would then run one frame too few.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / STEP)); i < n; ++i) app->Frame(STEP);
    }
    /// Clips started by the device, in order.
    std::vector<std::string> Played() {
        // Reads the whole log since the last ClearEvents, so calling it twice returns the same
        // clips again. Other kinds of event are skipped.
        std::vector<std::string> out;
        for (auto& e : Device().Events())
            if (e.kind == AudioEvent::Kind::Play) out.push_back(e.clip);
        return out;
    }
    double Now() { return app->GetEngine().UnscaledTime(); }
};

TEST_F(Audio, ThrottleWindowsDropClicksAndBallHits) {
    struct Case {
        const char* first;
        float gap;
        const char* second;
        std::vector<std::string> heard;
    };
    // Two rules come out of the rows. A sound that plays opens a window, shut again by 0.08 s, in
    // which BALL_BREAK2 and clicks are dropped, while BALL_BREAK1 and the coin still play. A click
    // also waits before it is heard: asked for at 0 with the coin at 0.05 s, it is lost and the
    // coin alone is heard.
    const std::vector<Case> cases = {
        {A::BALL_BREAK2, 0.03f, A::BALL_BREAK2, {A::BALL_BREAK2}},
        {A::BALL_BREAK2, 0.08f, A::BALL_BREAK2, {A::BALL_BREAK2, A::BALL_BREAK2}},
        {A::BALL_BREAK1, 0.03f, A::BALL_BREAK2, {A::BALL_BREAK1}},
        {A::BALL_BREAK2, 0.03f, A::BALL_BREAK1, {A::BALL_BREAK2, A::BALL_BREAK1}},
        {A::EFFECT_CLICK, 0.05f, A::COIN_COLLECT, {A::COIN_COLLECT}},
        {A::COIN_COLLECT, 0.03f, A::COIN_COLLECT, {A::COIN_COLLECT, A::COIN_COLLECT}},
        {A::COIN_COLLECT, 0.03f, A::EFFECT_CLICK, {A::COIN_COLLECT}},
        {A::COIN_COLLECT, 0.08f, A::EFFECT_CLICK, {A::COIN_COLLECT, A::EFFECT_CLICK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second + " after " + std::to_string(c.gap));
        Run(0.2f);  // every window of the case before has closed
        Device().ClearEvents();
        Service().PlayOneShot(c.first);
        Run(c.gap);
        Service().PlayOneShot(c.second);
        // Long enough for a delayed click to be heard before the log is read.
        Run(0.3f);
        EXPECT_EQ(Played(), c.heard);
    }
}

// The delay is about 0.07 s: silent after 6 frames, heard after 8. The tolerance of 0.011 allows
// one frame of 0.01 s plus rounding.
TEST_F(Audio, ClickIsHeardAfterItsDelayOnceForABurst) {
    const double asked = Now();
    Service().PlayOneShot(A::EFFECT_CLICK);
    Run(0.06f);
    EXPECT_TRUE(Played().empty());
    Run(0.02f);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_NEAR(Device().Events().front().time - asked, 0.07, 0.011);

    Run(0.2f);
    Device().ClearEvents();
    const double start = Now();
    // Clicks are asked for at 0, 0.03 and 0.06 s. Each restarts the delay, so the one sound comes
    // at about 0.13 s, counted from the last click and not from the first.
    for (int i = 0; i < 3; ++i) {
        Service().PlayOneShot(A::EFFECT_CLICK);
        Run(0.03f);
    }
    const double last = start + 0.06;
    Run(0.2f);
    ASSERT_EQ(Played().size(), 1u) << "several clicks within the delay are one click";
    EXPECT_NEAR(Device().Events().front().time - last, 0.07, 0.011);
}

// The second hit at 0.08 s tells the two behaviours apart: had the dropped hit at 0.05 s opened a
// window of its own, this one would come 0.03 s into it and be dropped as well.
TEST_F(Audio, DroppedBallHitDoesNotReopenTheWindow) {
    Service().PlayOneShot(A::COIN_COLLECT);
    Run(0.05f);
    Service().PlayOneShot(A::BALL_BREAK2);  // dropped: the window stays the coin's
    Run(0.03f);                             // 0.08 s after the coin: the window has closed
    Service().PlayOneShot(A::BALL_BREAK2);
    Run(0.1f);
    EXPECT_EQ(Played(), (std::vector<std::string>{A::COIN_COLLECT, A::BALL_BREAK2}));
}

TEST_F(Audio, SwitchedOffSoundPlaysNothingAndLeavesTheWindowAlone) {
    Preference::Instance().DataGame.IsSound = false;
    Service().PlayOneShot(A::COIN_COLLECT);
    Service().PlayOneShot(A::EFFECT_CLICK);
    // The flag is checked at once because the run below is long enough to close a window anyway,
    // so the later ball hit alone would not show that none was opened.
    EXPECT_FALSE(Service().haveOtherSoundPlay);
    Run(0.2f);
    EXPECT_TRUE(Played().empty());
    Preference::Instance().DataGame.IsSound = true;
    Service().PlayOneShot(A::BALL_BREAK2);
    EXPECT_EQ(Played(), (std::vector<std::string>{A::BALL_BREAK2}));
}

TEST_F(Audio, MissingClipIsIgnoredAndLookedUpAgain) {
    Service().PlayOneShot("Audios/Effect/no_such_sound");
    EXPECT_FALSE(Service().haveOtherSoundPlay);
    EXPECT_FALSE(Service().CheckClipExist("Audios/Effect/no_such_sound"));
    // A failed lookup leaves no entry in AudioClips, so the next request searches again, whereas a
    // clip that is found stays in the map.
    EXPECT_EQ(Service().AudioClips.count("Audios/Effect/no_such_sound"), 0u);
    EXPECT_TRUE(Service().CheckClipExist(A::APPEAR));
    EXPECT_EQ(Service().AudioClips.count(A::APPEAR), 1u);
    Service().PlayLoop("Audios/no_such_music");
    EXPECT_FALSE(Service().audioSource()->IsPlaying());
    EXPECT_EQ(Service().audioSource()->Volume(), 1.f);
}

TEST_F(Audio, MusicFadesOutOverHalfASecondThenStops) {
    Service().PlayLoop(A::BACKGROUND[0]);
    AudioSource* out = Service().audioSource();
    ASSERT_TRUE(out->IsPlaying());
    EXPECT_TRUE(out->Loop());
    EXPECT_TRUE(Service().isPlaying);
    Run(0.1f);
    // The play controller fades all three entries in a row: one fade from full volume.
    for (const char* music : A::BACKGROUND) Service().StopBackgroundMusic(music);
    // The fade is linear over 0.5 s: after 0.26 s the volume is 1 − 0.26 / 0.5 = 0.48, inside the
    // tolerance. By 0.52 s the output has stopped and its volume is back at 1, ready for the next
    // music.
    Run(0.26f);
    EXPECT_NEAR(out->Volume(), 0.5f, 0.03f);
    EXPECT_TRUE(out->IsPlaying());
    Run(0.26f);
    EXPECT_FALSE(out->IsPlaying());
    EXPECT_EQ(out->Volume(), 1.f);
}

TEST_F(Audio, PlayLoopDuringAFadeCancelsIt) {
    Service().PlayLoop(A::BACKGROUND[0]);
    Run(0.1f);
    Service().StopBackgroundMusic(A::BACKGROUND[0]);
    // 0.3 s into the fade the volume is near 0.4 and 0.2 s are left. PlayLoop must put it back to
    // 1 in the same call, before another frame runs.
    Run(0.3f);
    AudioSource* out = Service().audioSource();
    EXPECT_LT(out->Volume(), 0.6f);
    Service().PlayLoop(A::BACKGROUND[1]);
    EXPECT_EQ(out->Volume(), 1.f);
    Run(1.0f);  // well past where the cancelled fade would have stopped the output
    EXPECT_TRUE(out->IsPlaying());
    EXPECT_EQ(out->Clip()->Path(), A::BACKGROUND[1]);
    EXPECT_EQ(out->Volume(), 1.f);
}

TEST_F(Audio, MusicSwitchedOffDoesNotStartButResetsTheVolume) {
    Preference::Instance().DataGame.IsMusic = false;
    // Stands for the volume a half-finished fade leaves behind. PlayLoop has to restore it even
    // when the switch keeps the music from starting, or music started later would be quiet.
    Service().audioSource()->SetVolume(0.3f);
    Service().PlayLoop(A::BACKGROUND[0]);
    EXPECT_FALSE(Service().audioSource()->IsPlaying());
    EXPECT_EQ(Service().audioSource()->Volume(), 1.f);
}

TEST_F(Audio, RepeatingEffectPlaysEachClipLengthUntilStopped) {
    Service().PlayLoopSoundEffect(A::APPEAR);  // a 0.2 s clip
    Run(0.65f);
    EXPECT_EQ(Played().size(), 4u);  // at 0, 0.2, 0.4 and 0.6 s
    Service().StopLoopSoundEffect(A::APPEAR);
    // A loop still running would add plays at 0.8 and 1.0 s.
    Run(0.5f);
    EXPECT_EQ(Played().size(), 4u);

    Device().ClearEvents();
    Service().PlayLoopSoundEffect(A::APPEAR);
    Run(0.1f);
    Service().PlayOneShot(A::COIN_COLLECT);  // a sound that plays ends the service's routines
    // Left alone, the loop would have played again at 0.2 and 0.4 s, so the list of two shows that
    // the coin ended it.
    Run(0.5f);
    EXPECT_EQ(Played(), (std::vector<std::string>{A::APPEAR, A::COIN_COLLECT}));
}

TEST_F(Audio, VibrationsFollowTheSwitch) {
    Service().PlayVibrate();
    Service().PlayDeadVibrate();
    EXPECT_EQ(haptics.Calls(),
              (std::vector<Haptics::Kind>{Haptics::Kind::Vibrate, Haptics::Kind::HeavyImpact}));
    haptics.Clear();
    // Changed on the live record with the app running: the service reads the switch at each call,
    // so no restart is needed.
    Preference::Instance().DataGame.IsVibrate = false;
    Service().PlayVibrate();
    Service().PlayDeadVibrate();
    EXPECT_TRUE(haptics.Calls().empty());
}

}  // namespace
}  // namespace qv::test
