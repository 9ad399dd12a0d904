// A writer process is killed with SIGKILL at random moments while it rewrites the store; every time, the
// store must hold a whole value the writer wrote (never a torn one), never go back in time, and set nothing
// aside. The writer is this test binary started again with QV_STORE_WRITER_DIR set (see RunWriterIfAsked).
// QV_STORE_KILLS sets the number of kills (default 500); bench/store_durability.sh runs many more.
#include "engine/platform/FilePreferenceStore.h"
#include "store_test_support.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

extern char** environ;

namespace qv {
namespace {

constexpr const char* RECORD_KEY = "Quorvane";
constexpr const char* SIDE_KEY = "../side key";

/// The value of write number `seq`: a self-describing header, then a payload whose size and bytes follow
/// from seq, so a reader can rebuild it and compare every byte.
std::string ValueOf(uint64_t seq, bool large) {
    const size_t size = large ? 2000 + (seq * 7919) % 120000 : 16 + seq % 40;
    std::string v = "seq=" + std::to_string(seq) + ";";
    uint64_t x = seq * 0x9E3779B97F4A7C15ull + 1;
    while (v.size() < size) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        v.push_back(static_cast<char>(x & 0xFF));
    }
    return v;
}

uint64_t SeqOf(const std::string& v) {
    return v.rfind("seq=", 0) == 0 ? std::strtoull(v.c_str() + 4, nullptr, 10) : UINT64_MAX;
}

/// The writer's end of the pipe on which it says it is about to write (see StartWriter).
constexpr int READY_FD = 3;

/// In the re-started binary: rewrite both keys forever, continuing from what the store holds.
[[noreturn]] void WriterLoop(const char* folder) {
    FilePreferenceStore store(folder);
    uint64_t seq = store.HasKey(RECORD_KEY) ? SeqOf(store.GetString(RECORD_KEY)) : 0;
    const char ready = 'r';
    if (::write(READY_FD, &ready, 1) != 1) ::_exit(4);
    ::close(READY_FD);
    for (;;) {
        ++seq;
        if (!store.SetString(RECORD_KEY, ValueOf(seq, true))) ::_exit(3);
        if (!store.SetString(SIDE_KEY, ValueOf(seq, false))) ::_exit(3);
    }
}

bool RunWriterIfAsked() {
    if (const char* folder = std::getenv("QV_STORE_WRITER_DIR")) WriterLoop(folder);
    return false;
}
[[maybe_unused]] const bool g_writer = RunWriterIfAsked();

/// Starts a writer and returns once it has read the store and is about to write, however long its
/// start-up took (a sanitized binary starts far slower), so the kill delays that follow fall in the writing.
pid_t StartWriter(const std::string& folder) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("QV_STORE_WRITER_DIR=" + folder);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_adddup2(&actions, ready[1], READY_FD);
    pid_t pid = -1;
    const bool spawned = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    char byte = 0;
    ssize_t n = -1;
    if (spawned) {
        do {
            n = ::read(ready[0], &byte, 1);
        } while (n < 0 && errno == EINTR);
    }
    ::close(ready[0]);
    if (!spawned) return -1;
    if (n != 1) {  // the writer died before it could write
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

TEST(StoreDurability, KilledWriterLeavesTheOldOrTheNewValue) {
    test::ScratchFolder dir;
    const char* kills = std::getenv("QV_STORE_KILLS");
    const int rounds = kills ? std::max(1, std::atoi(kills)) : 500;
    std::mt19937 rng(20240611);
    // Kills land anywhere from the first write to well into the writing, where most of them hit mid-write.
    std::uniform_int_distribution<int> delayUs(0, 24000);

    uint64_t lastSeq = 0, lastSideSeq = 0;
    int advanced = 0, midWrite = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        pid_t pid = StartWriter(dir.Path().string());
        ASSERT_GT(pid, 0);
        const int us = delayUs(rng);
        timespec ts{us / 1000000, (us % 1000000) * 1000L};
        ::nanosleep(&ts, nullptr);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (status " << status << ")";
        midWrite += test::CountContaining(dir.Path(), ".tmp.") > 0;

        FilePreferenceStore store(dir.Path().string());
        if (store.HasKey(RECORD_KEY)) {
            const std::string v = store.GetString(RECORD_KEY);
            const uint64_t seq = SeqOf(v);
            ASSERT_NE(seq, UINT64_MAX) << "round " << round;
            ASSERT_EQ(v, ValueOf(seq, true)) << "torn value in round " << round;
            ASSERT_GE(seq, lastSeq) << "the store went back in time in round " << round;
            if (seq > lastSeq) ++advanced;
            lastSeq = seq;
            if (store.HasKey(SIDE_KEY)) {
                const std::string side = store.GetString(SIDE_KEY);
                const uint64_t sideSeq = SeqOf(side);
                ASSERT_EQ(side, ValueOf(sideSeq, false)) << "round " << round;
                // The side key is written right after the record: it never runs ahead of it or back in time.
                ASSERT_LE(sideSeq, seq) << "round " << round;
                ASSERT_GE(sideSeq, lastSideSeq) << "round " << round;
                lastSideSeq = sideSeq;
            }
        } else {
            ASSERT_EQ(lastSeq, 0u) << "the record vanished in round " << round;
        }
        ASSERT_EQ(test::CountContaining(dir.Path(), ".unreadable-"), 0) << "round " << round;
        ASSERT_EQ(test::CountContaining(dir.Path(), ".tmp."), 0) << "stale temporary left in round " << round;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "[ store    ] %d kills, %d in the middle of a write, %d after progress; %llu writes of the record "
        "in %.1f s\n",
        rounds, midWrite, advanced, static_cast<unsigned long long>(lastSeq), seconds);
    EXPECT_GT(midWrite, rounds / 4) << "too few kills landed in the middle of a write";
}

}  // namespace
}  // namespace qv
