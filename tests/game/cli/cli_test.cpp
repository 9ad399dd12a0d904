// The game binary as a player or a script runs it: flags, exit codes, the state line and the record file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// The tests start the real executable through a shell, gather its printed text and exit code in
// one result, and compare them with the promised command line behaviour. RunGame does the
// launching, and TempDir gives the successful runs an empty data directory, so no earlier record
// can change the printed state.
struct RunResult {
    // No program can exit with -1 here, so it stands for a failed launch or an end by signal.
    int exitCode = -1;
    std::string out;
};

RunResult RunGame(const std::string& args) {
    // popen reads only standard output, so error text is merged into it. The shell also splits the
    // arguments, which is why the quotes in ' 0.5' keep its leading space.
    std::string cmd = std::string(QV_QUORVANE_EXE) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::filesystem::path TempDir(const std::string& name) {
    // The process id keeps test programs running at the same time out of each other's directories.
    auto d = std::filesystem::temp_directory_path() / ("quorvane-cli-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

TEST(CommandLine, BadFlagsExitTwoWithOneLineNamingTheFlag) {
    const char* cases[][2] = {
        {"--bogus", "--bogus"},
        {"--frames", "--frames"},
        {"--frames -3", "--frames"},
        {"--dt abc", "--dt"},
        {"--dt 0.5s", "--dt"},
        {"--dt +0.5", "--dt"},
        {"--dt ' 0.5'", "--dt"},
        {"--dt 1e-50", "--dt"},
        {"--dt nan", "--dt"},
        {"--window 12", "--window"},
        {"--seed x1", "--seed"},
    };
    for (auto& c : cases) {
        RunResult r = RunGame(std::string("--headless ") + c[0]);
        EXPECT_EQ(r.exitCode, 2) << c[0];
        EXPECT_NE(r.out.find(c[1]), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("usage: quorvane"), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << "error line and usage line: " << r.out;
    }
}

TEST(CommandLine, HeadlessRunPrintsOneStateLine) {
    auto dir = TempDir("state");
    RunResult r = RunGame("--headless --frames 120 --seed 3 --print-state --data-dir " + dir.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find("\"frames\":120"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"hash\":"), std::string::npos) << r.out;
    // A second empty directory is used because the first may hold a record from the earlier run.
    RunResult again = RunGame("--headless --frames 120 --seed 3 --print-state --data-dir " + TempDir("state2").string());
    EXPECT_EQ(again.out, r.out) << "same seed and flags, same state";
    std::filesystem::remove_all(dir);
}

}  // namespace
