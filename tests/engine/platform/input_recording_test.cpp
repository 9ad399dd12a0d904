// The input recording file: every field survives the trip, and a damaged or foreign file is refused with a
// reason, never read past its end or trusted for a length.
#include "engine/platform/InputRecording.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace qv {
namespace {

InputFrame Frame(bool held, float x, float y) {
    InputFrame f;
    f.pointerHeld = held;
    f.pointerPosition = {x, y};
    return f;
}

/// A recording with every kind of frame: pointer moves and rests, changing frame times, keys, focus
/// changes, a resize and a quit.
InputRecording Sample() {
    InputRecording r;
    r.buildId = "build-a";
    r.seed = 0x1234567890abcdefull;
    r.clockStartTicks = 638'000'000'000'000'000;
    r.screenWidth = 540;
    r.screenHeight = 960;
    // The explicit length of 41 covers 36 characters of markup, the zero byte and "tail". Without
    // it the string would end at the zero byte. The forged offsets further down also count on
    // these 41 bytes.
    r.startRecord = std::string("<DataGame><Coin>12</Coin></DataGame>\0tail", 41);
    r.finalHash = 0xfeedfacecafebeefull;
    // Frames 1 and 2 keep the pointer at the same spot while only frame 2 has keys down. The -0.0f
    // in frame 3 differs from zero only in its bits.
    std::vector<InputFrame> inputs = {Frame(false, 0, 0), Frame(true, 270.5f, 300), Frame(true, 270.5f, 300),
                                      Frame(true, -0.0f, 1e-3f), Frame(false, 100, 200)};
    inputs[2].keysDown[static_cast<int>(Key::Space)] = true;
    inputs[2].keysDown[static_cast<int>(Key::Escape)] = true;
    inputs[3].focusLost = true;
    inputs[3].moveAxis = -0.6f;  // steering held over two frames, then let go
    inputs[3].fireHeld = true;
    inputs[4].moveAxis = -0.6f;
    inputs[4].keysDown[static_cast<int>(Key::Enter)] = true;
    inputs[4].focusGained = true;
    inputs[4].screenWidth = 1080;
    inputs[4].screenHeight = 1920;
    InputFrame last = Frame(false, 100, 200);
    last.quit = true;
    inputs.push_back(last);
    // Six times for six inputs: the loop below indexes this array by input, so a frame added above
    // needs a time here too. A frame time of 0 must decode, while a negative one is refused.
    const float dts[] = {1 / 60.f, 1 / 60.f, 0.0171f, 0.25f, 0, 1 / 60.f};
    for (size_t i = 0; i < inputs.size(); ++i) r.frames.push_back({inputs[i], dts[i]});
    return r;
}

// Compares the stored bytes because == would take 0.0f for -0.0f and would reject a NaN even if it
// had been kept exactly.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameFrame(const RecordedFrame& a, const RecordedFrame& b, size_t i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(a.input.pointerHeld, b.input.pointerHeld);
    EXPECT_TRUE(SameBits(a.input.pointerPosition.x, b.input.pointerPosition.x));
    EXPECT_TRUE(SameBits(a.input.pointerPosition.y, b.input.pointerPosition.y));
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(a.input.keysDown[k], b.input.keysDown[k]) << k;
    EXPECT_EQ(a.input.quit, b.input.quit);
    EXPECT_EQ(a.input.focusLost, b.input.focusLost);
    EXPECT_EQ(a.input.focusGained, b.input.focusGained);
    EXPECT_EQ(a.input.screenWidth, b.input.screenWidth);
    EXPECT_EQ(a.input.screenHeight, b.input.screenHeight);
    EXPECT_TRUE(SameBits(a.input.moveAxis, b.input.moveAxis));
    EXPECT_EQ(a.input.fireHeld, b.input.fireHeld);
    EXPECT_TRUE(SameBits(a.dt, b.dt));
}

// For each byte, xors and then multiplies, wrapping modulo 2^64. The bytes must be read as
// unsigned: a negative char would be sign-extended and disturb the upper bits. The multiplier is
// odd, so every step is reversible, and two equally long inputs that differ in a single byte
// always get different hashes.
uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

/// Replaces bytes and writes a fresh checksum, as a hostile file would: only the field checks can catch it.
std::string Forge(std::string bytes, size_t at, std::string_view with) {
    // Replacing exactly as many bytes as are written keeps the length and all later offsets. The
    // last 8 bytes hold the checksum, so they are left out of the hash and then rewritten, low
    // byte first.
    bytes.replace(at, with.size(), with);
    const uint64_t h = Fnv1a(std::string_view(bytes).substr(0, bytes.size() - 8));
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>((h >> (8 * i)) & 0xff);
    return bytes;
}

TEST(InputRecording, EveryFieldSurvivesTheRoundTrip) {
    const InputRecording in = Sample();
    std::string error;
    auto out = DecodeRecording(EncodeRecording(in), "build-a", error);
    ASSERT_TRUE(out) << error;
    EXPECT_EQ(out->buildId, in.buildId);
    EXPECT_EQ(out->seed, in.seed);
    EXPECT_EQ(out->clockStartTicks, in.clockStartTicks);
    EXPECT_EQ(out->screenWidth, 540);
    EXPECT_EQ(out->screenHeight, 960);
    EXPECT_EQ(out->startRecord, in.startRecord);
    EXPECT_EQ(out->finalHash, in.finalHash);
    ASSERT_EQ(out->frames.size(), in.frames.size());
    for (size_t i = 0; i < in.frames.size(); ++i) ExpectSameFrame(out->frames[i], in.frames[i], i);

    EXPECT_FALSE(out->cutShort);

    InputRecording fresh = in;  // a new player: nothing stored before the run; a run that ended by an error
    // Clears the optional instead of storing an empty string, since the decoder must report that
    // no record was there.
    fresh.startRecord.reset();
    fresh.frames.clear();
    fresh.cutShort = true;
    out = DecodeRecording(EncodeRecording(fresh), "", error);
    ASSERT_TRUE(out) << error;
    EXPECT_FALSE(out->startRecord);
    EXPECT_TRUE(out->frames.empty());
    EXPECT_TRUE(out->cutShort);
}

TEST(InputRecording, RestingFramesCostOneByte) {
    InputRecording r = Sample();
    const size_t before = EncodeRecording(r).size();
    // Each copy equals the frame before it, frame time included, so 600 of them may add 600 bytes.
    // The last one is then changed in quit, and the 8 spare bytes leave room for that.
    for (int i = 0; i < 600; ++i) r.frames.push_back(r.frames.back());
    r.frames.back().input.quit = false;
    EXPECT_LE(EncodeRecording(r).size(), before + 600 + 8);
}

TEST(InputRecording, AnotherBuildOrFormatIsRefusedByName) {
    const std::string bytes = EncodeRecording(Sample());
    std::string error;
    EXPECT_FALSE(DecodeRecording(bytes, "build-b", error));
    EXPECT_NE(error.find("build-a"), std::string::npos) << error;
    EXPECT_NE(error.find("build-b"), std::string::npos) << error;
    EXPECT_TRUE(DecodeRecording(bytes, "", error)) << "an empty expectation accepts any build";

    // Offset 8 holds the format number in two bytes, low byte first, so 07 00 reads as 7. The
    // empty build name keeps a build mismatch from being the reason for the refusal.
    EXPECT_FALSE(DecodeRecording(Forge(bytes, 8, std::string("\x07\x00", 2)), "", error));
    EXPECT_NE(error.find("format 7"), std::string::npos) << error;
}

TEST(InputRecording, EveryTruncationAndBitFlipIsRefused) {
    const std::string bytes = EncodeRecording(Sample());
    std::string error;
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(DecodeRecording(std::string_view(bytes).substr(0, n), "", error)) << "cut to " << n;
        EXPECT_FALSE(error.empty());
    }
    // Runs over the 8 checksum bytes as well: a flip there must be refused just like one in the
    // data.
    for (size_t i = 0; i < bytes.size(); ++i)
        for (int bit : {0, 3, 7}) {
            std::string flipped = bytes;
            flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
            EXPECT_FALSE(DecodeRecording(flipped, "", error)) << "byte " << i << " bit " << bit;
            EXPECT_FALSE(error.empty());
        }
    EXPECT_FALSE(DecodeRecording(bytes + "x", "", error)) << "a byte added";
}

TEST(InputRecording, ForgedFieldsWithAValidChecksumAreCheckedToo) {
    const std::string bytes = EncodeRecording(Sample());
    // Offsets in the layout of docs/replay-format.md, for the sample's 7-byte build name.
    const size_t build = 10, seed = build + 2 + 7, screen = seed + 16, flags = screen + 8, record = flags + 1;
    // For this sample the offsets come to build 10, seed 19, screen 35, flags 43, record 44, keys
    // 89 and frames 90. The record takes a 4-byte length plus its 41 bytes. A build name or start
    // record of another length in Sample() shifts every field behind it.
    const size_t keys = record + 4 + 41, frames = keys + 1;
    const struct {
        const char* what;
        size_t at;
        // Values with zero bytes are given an explicit length, as a plain literal would stop at
        // the first one. Numbers are stored low byte first: 00 00 00 7f is 0x7f000000, about 2.1
        // billion. The last case claims 9 frames where the sample has 6, so the data runs out.
        std::string with;
        const char* reason;
    } cases[] = {
        {"build name longer than the cap", build, std::string("\xff\xff", 2), "build name"},
        {"screen of zero pixels", screen, std::string(4, '\0'), "screen size"},
        {"screen of two billion pixels", screen, std::string("\x00\x00\x00\x7f", 4), "screen size"},
        {"unknown header flag", flags, "\x8a", "flags"},
        {"record longer than the file", record, std::string("\xf0\xff\xff\x0f", 4), "record"},
        {"other key count", keys, "\x03", "keys"},
        {"four billion frames", frames, "\xff\xff\xff\xff", "frames"},
        {"frames missing", frames, std::string("\x09\x00\x00\x00", 4), "damaged"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so that a reason left by an earlier one cannot satisfy the
        // search below.
        std::string error;
        EXPECT_FALSE(DecodeRecording(Forge(bytes, c.at, c.with), "", error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // Values no run produces, written by a faulty or hostile writer: refused with the frame's number.
    const struct {
        const char* what;
        void (*spoil)(RecordedFrame&);
        const char* reason;
    } frameCases[] = {
        {"frame time not a number", [](RecordedFrame& f) { f.dt = std::nanf(""); }, "frame time"},
        {"negative frame time", [](RecordedFrame& f) { f.dt = -1; }, "frame time"},
        {"pointer at infinity", [](RecordedFrame& f) { f.input.pointerPosition.x = INFINITY; }, "pointer"},
        {"screen of a million pixels",
         [](RecordedFrame& f) { f.input.screenWidth = f.input.screenHeight = 1 << 20; }, "screen"},
    };
    for (const auto& c : frameCases) {
        InputRecording r = Sample();
        // Index 3 is reported as "frame 4" because the message counts from one.
        c.spoil(r.frames[3]);
        std::string error;
        EXPECT_FALSE(DecodeRecording(EncodeRecording(r), "", error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("frame 4"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(InputRecording, SavesWholeFilesAndReportsMissingOnes) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("qv-recording-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "run.qvr").string();
    std::string error;
    ASSERT_TRUE(SaveRecording(path, Sample(), error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".writing"));
    auto back = LoadRecording(path, "build-a", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->frames.size(), Sample().frames.size());
    EXPECT_FALSE(LoadRecording((dir / "absent.qvr").string(), "", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    // On Linux a folder can be opened for reading and fails only at the read itself, so checking
    // the open alone would not be enough.
    EXPECT_FALSE(LoadRecording(dir.string(), "", error)) << "a folder is not a recording";
    // Neither parent folder exists, and saving must fail here instead of creating them.
    EXPECT_FALSE(SaveRecording((dir / "no" / "such" / "folder.qvr").string(), Sample(), error));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv
