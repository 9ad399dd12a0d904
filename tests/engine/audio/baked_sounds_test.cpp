// Measures the sounds the baker synthesised (build/<preset>/assets): every sound the game names exists and
// decodes, nothing clips or is silent, effects are short, music loops are 30–60 s and wrap without a jump.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace qv {
namespace {

// Bare names, given their folder prefix in the test, while the music entries are full paths. That
// prefix later decides which length limits apply.
const char* const EFFECTS[] = {"button_click_04", "ball_break_01", "ball_break_02", "monster", "gun_fire",
                               "reward",          "boss_die",      "bomb",          "rocket",  "coin_fly",
                               "success",         "levelup",       "coin_collect",  "appear"};
const char* const MUSIC[] = {"Audios/background", "Audios/background2", "Audios/background3"};

struct Measured {
    double seconds = 0;
    float peak = 0, rms = 0;
    float seamJump = 0;     // between the last and the first sample, worst channel
    float typicalJump = 0;  // 99.9th percentile of jumps between neighbouring samples
};

/// Decodes a whole file as the game does (stereo 16-bit at the mixer's rate) and measures it.
Measured Decode(const std::string& file) {
    std::vector<int16_t> samples;
    std::string why;
    // A failed decode yields all zeros, which then fails the caller's lower bounds on level and
    // length.
    if (!SdlAudioDevice::Decode(file, samples, why)) return {};
    const int rate = SdlAudioDevice::FREQUENCY, channels = 2;
    const int16_t* s = samples.data();
    // Samples are interleaved left, right, so a frame is two values and the same channel's
    // previous sample lies two back.
    const size_t frames = samples.size() / channels;
    Measured m;
    m.seconds = double(frames) / rate;
    double sum = 0;
    std::vector<float> jumps;
    for (size_t i = 0; i < frames * channels; ++i) {
        const float v = s[i] / 32768.0f;
        m.peak = std::max(m.peak, std::abs(v));
        sum += double(v) * v;
        // The first frame has no predecessor and is skipped.
        if (i >= size_t(channels)) jumps.push_back(std::abs(v - s[i - channels] / 32768.0f));
    }
    m.rms = float(std::sqrt(sum / double(frames * channels)));
    for (int c = 0; c < channels; ++c)
        m.seamJump = std::max(m.seamJump, std::abs(s[c] - s[(frames - 1) * channels + c]) / 32768.0f);
    if (!jumps.empty()) {
        // nth_element puts just the wanted rank in place, cheaper than sorting every jump of a
        // long track. With 10000 jumps the index is 9990, so the few largest ones do not set the
        // value.
        std::nth_element(jumps.begin(), jumps.begin() + long(jumps.size() * 999 / 1000), jumps.end());
        m.typicalJump = jumps[jumps.size() * 999 / 1000];
    }
    return m;
}

TEST(BakedSounds, EverySoundIsThereAudibleUnclippedAndOfTheRightLength) {
    const std::filesystem::path root = QV_DEFAULT_ASSET_DIR;
    std::ifstream in(root / "manifest-sound.json");
    // Unbaked sounds skip the test, while a sound missing from an existing bake fails it.
    if (!in) GTEST_SKIP() << "sounds not baked yet (build the qv_assets target)";
    const auto manifest = nlohmann::json::parse(in);
    std::vector<std::string> listed = manifest.at("sounds").get<std::vector<std::string>>();

    Engine engine;
    AudioSystem* audio = engine.AddSystem(AudioSystem::CreateSdl(root.string()));
    // A recording device here would mean no real mixer is behind the system.
    ASSERT_EQ(audio->Recording(), nullptr) << "the mixer did not open";

    std::vector<std::string> wanted(std::begin(MUSIC), std::end(MUSIC));
    for (const char* e : EFFECTS) wanted.push_back(std::string("Audios/Effect/") + e);
    uintmax_t bytes = 0;
    for (const auto& path : wanted) {
        SCOPED_TRACE(path);
        EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end()) << "missing from the manifest";
        AudioClip* clip = audio->LoadClip(path);
        // Fatal, unlike the manifest check above, because the following lines use the clip.
        ASSERT_NE(clip, nullptr);
        bytes += std::filesystem::file_size(clip->File());
        const Measured m = Decode(clip->File());
        // Compares the length the clip reports with the decoded one, allowing 10 ms.
        EXPECT_NEAR(m.seconds, clip->Length(), 0.01);
        EXPECT_LT(m.peak, 0.98f) << "clips";
        EXPECT_GT(m.peak, 0.2f) << "too quiet";
        EXPECT_GT(m.rms, 0.03f) << "too quiet";
        // rfind starting at position 0 can match only at the front, so this is a "does not start
        // with" test.
        const bool music = path.rfind("Audios/Effect/", 0) != 0;
        if (music) {
            EXPECT_GE(m.seconds, 30.0);
            EXPECT_LE(m.seconds, 60.0);
            // The wrap is judged against the track's own sample-to-sample steps, because loud or
            // bright music has larger steps everywhere and a fixed limit would not suit each
            // track.
            EXPECT_LE(m.seamJump, m.typicalJump) << "the loop jumps where it wraps";
        } else {
            EXPECT_GE(m.seconds, 0.03);
            EXPECT_LE(m.seconds, 2.5);
        }
    }
    // All 17 files together must stay under 5 MiB, or 5242880 bytes, measured as stored on disk.
    EXPECT_LT(bytes, 5u * 1024 * 1024);
}

TEST(BakedSounds, MusicStreamsAsItDecodesAndStartsOverWhenRewound) {
    const std::filesystem::path file = std::filesystem::path(QV_DEFAULT_ASSET_DIR) / "Audios/background.ogg";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "sounds not baked yet (build the qv_assets target)";
    std::vector<int16_t> whole;
    std::string why;
    // The one-piece decode is the reference for the streamed one.
    ASSERT_TRUE(SdlAudioDevice::Decode(file.string(), whole, why)) << why;
    auto stream = SdlAudioDevice::OpenStream(file.string());
    ASSERT_NE(stream, nullptr);
    std::vector<int16_t> streamed, piece(3000);  // odd-sized pulls, as the audio thread makes them
    // Pull returns how many values it wrote and 0 at the end. The last piece may be short, so only
    // its first n values are appended.
    while (size_t n = stream->Pull(piece.data(), piece.size()))
        streamed.insert(streamed.end(), piece.begin(), piece.begin() + n);
    EXPECT_EQ(streamed, whole);
    // Rewound after running to the end, as a loop does; a full piece must then match the start of
    // the track.
    ASSERT_TRUE(stream->Rewind());
    ASSERT_EQ(stream->Pull(piece.data(), piece.size()), piece.size());
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), whole.begin()));
    // A file that exists but holds no sound must give null, not a stream.
    EXPECT_EQ(SdlAudioDevice::OpenStream(
                  (std::filesystem::path(QV_DEFAULT_ASSET_DIR) / "manifest-sound.json").string()),
              nullptr);
}

}  // namespace
}  // namespace qv
