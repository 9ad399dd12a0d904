// Recording a run and playing it back through the game binary: the replay ends where the run did, a windowed
// run replays headless, and a file that cannot be played gets one error line and exit code 2.
#include "engine/platform/InputRecording.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qv {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("qv-replay-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    /// Runs the game with `args`; stdout and stderr kept apart.
    Outcome Game(const std::string& args) {
        const fs::path err = _dir / "stderr.txt";
        std::string cmd = std::string(QV_QUORVANE_EXE) + " " + args + " 2>" + err.string();
        Outcome o;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return o;
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) o.out.append(buf.data(), n);
        const int status = pclose(p);
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.err = ReadFile(err);
        return o;
    }
    std::string Path(const std::string& name) const { return (_dir / name).string(); }

    fs::path _dir;
};

TEST_F(Replay, HeadlessRunFromAStoredRecordReplaysToTheSameState) {
    // A first run leaves a record behind; the recorded run starts from it, and so must its replay.
    ASSERT_EQ(Game("--headless --autoplay --seed 3 --frames 2500 --data-dir " + Path("data")).exitCode, 0);
    Outcome rec = Game("--headless --autoplay --seed 11 --frames 3000 --print-state --data-dir " +
                       Path("data") + " --record-input " + Path("run.qvr"));
    ASSERT_EQ(rec.exitCode, 0) << rec.err;
    const std::string saved = ReadFile(Path("data/Quorvane.pref"));
    ASSERT_FALSE(saved.empty());
    Outcome play = Game("--replay " + Path("run.qvr") + " --headless --print-state");
    EXPECT_EQ(play.exitCode, 0) << play.err;
    EXPECT_EQ(play.out, rec.out);
    EXPECT_NE(rec.out.find("\"level\":"), std::string::npos) << rec.out;
    EXPECT_EQ(play.err, "");
    EXPECT_EQ(ReadFile(Path("data/Quorvane.pref")), saved) << "a replay plays on its own copy of the record";

    // Stopping early shows the state of that frame and skips the end check.
    Outcome part = Game("--replay " + Path("run.qvr") + " --headless --frames 100 --print-state");
    EXPECT_EQ(part.exitCode, 0) << part.err;
    EXPECT_NE(part.out.find("\"frames\":100"), std::string::npos) << part.out;
}

// A run made in a window under a virtual display, with real pointer drags
// (tools/replay/record-windowed-fixture): its frame times, window size and first record drive a headless
// replay. The windowed run ended with the hash below, and so did the headless replay of it on the build that
// recorded it. Later builds replay it with
// --any-build; the golden value changes when the game's behaviour changes: do so deliberately, with the new
// value the failure prints (or record the fixture again with the script), and say why in the commit.
constexpr const char* WINDOWED_GOLDEN =
    R"({"frames":900,"status":"GAMEOVER","level":0,"coins":101,"survival":false,"hash":"f946513c30067726"})";

TEST_F(Replay, WindowedRunWithRealDragsReplaysHeadlessToItsHash) {
    const std::string fixture = std::string(QV_FIXTURE_DIR) + "/windowed-drags.qvr";
    std::string error;
    auto rec = LoadRecording(fixture, "", error);
    ASSERT_TRUE(rec) << error;
    EXPECT_FALSE(rec->headless);
    EXPECT_GE(rec->frames.size(), 600u);
    int held = 0, moves = 0;
    for (size_t i = 1; i < rec->frames.size(); ++i) {
        held += rec->frames[i].input.pointerHeld;
        moves += rec->frames[i].input.pointerHeld &&
                 rec->frames[i].input.pointerPosition.x != rec->frames[i - 1].input.pointerPosition.x;
    }
    EXPECT_GE(held, 200) << "the pointer was held for a good part of the run";
    EXPECT_GE(moves, 10) << "and dragged";
    char recorded[32];
    std::snprintf(recorded, sizeof recorded, "%016llx", static_cast<unsigned long long>(rec->finalHash));

    Outcome play = Game("--replay " + fixture + " --any-build --headless --print-state");
    EXPECT_EQ(play.exitCode, 0) << play.err;
    EXPECT_EQ(play.out, std::string(WINDOWED_GOLDEN) + "\n") << play.err;
    const bool sameBuild = Game("--version").out.find(rec->buildId) != std::string::npos;
    if (sameBuild) {
        EXPECT_NE(play.out.find(recorded), std::string::npos) << "the recording build replays it exactly";
    }
}

TEST_F(Replay, AFileThatCannotBePlayedGetsOneLineAndExitTwo) {
    ASSERT_EQ(Game("--headless --autoplay --seed 4 --frames 300 --record-input " + Path("ok.qvr") +
                   " --data-dir " + Path("data"))
                  .exitCode,
              0);
    const std::string good = ReadFile(Path("ok.qvr"));
    ASSERT_GT(good.size(), 40u);
    std::string error;
    auto rec = DecodeRecording(good, "", error);
    ASSERT_TRUE(rec) << error;
    rec->buildId = "0123456789abcdef";
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;

    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"truncated.qvr", good.substr(0, good.size() - 5), "damaged"},
        {"flipped.qvr", flipped, "damaged"},
        {"foreign.qvr", EncodeRecording(*rec), "0123456789abcdef"},
        {"text.qvr", "hello, this is not a recording\n", "not a Quorvane"},
        {"empty.qvr", "", "not a Quorvane"},
    };
    for (const auto& c : cases) {
        std::ofstream(Path(c.name), std::ios::binary) << c.bytes;
        Outcome o = Game("--replay " + Path(c.name) + " --headless --print-state");
        EXPECT_EQ(o.exitCode, 2) << c.name;
        EXPECT_EQ(o.out, "") << c.name;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.name << ": " << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.name << ": " << o.err;
        EXPECT_NE(o.err.find(c.name), std::string::npos) << "names the file: " << o.err;
    }
    Outcome missing = Game("--replay " + Path("absent.qvr") + " --headless");
    EXPECT_EQ(missing.exitCode, 2);
    Outcome clash = Game("--replay " + Path("ok.qvr") + " --seed 5 --headless");
    EXPECT_EQ(clash.exitCode, 2);
    EXPECT_NE(clash.err.find("--seed"), std::string::npos) << clash.err;
}

}  // namespace
}  // namespace qv
