/*
 * Runs FilePreferenceStore on real folders, checking what it returns against the names and bytes
 * left on disk. Damage is done to the files before a store is opened on them, so the store meets
 * it when it first looks. A write that cannot reach the disk returns false, but its value stays
 * readable in that store and waits for a later write to succeed. Tests that count reports turn the
 * log on and capture stderr around a body, so the stores under test are created inside it.
 */
#include "engine/core/Log.h"
#include "engine/platform/FilePreferenceStore.h"
#include "store_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace qv {
namespace {

using test::CountContaining;
using test::Entries;
using test::ReadRaw;
using test::ScratchFolder;
using test::WriteRaw;

/// Counts the developer-log lines containing `needle` written while `body` runs.
template <class F>
int LogLinesWith(const std::string& needle, F&& body) {
    Log::SetEnabled(true);
    const int n = test::StderrLinesWith(needle, body);
    // Set to off and not back to its earlier state, so the log is off after this call whatever it
    // was before.
    Log::SetEnabled(false);
    return n;
}

TEST(FilePreferenceStore, LargeValueWithEveryByteSurvivesReopen) {
    ScratchFolder dir;
    std::string value;
    // 131 is odd, so i * 131 alone passes through all 256 byte values every 256 steps; adding i /
    // 7 keeps those blocks from being identical. For i = 7 the sum is 917 + 1 = 918, stored as
    // 150.
    for (int i = 0; i < 100 * 1024; ++i) value.push_back(static_cast<char>((i * 131 + i / 7) & 0xFF));
    {
        FilePreferenceStore store(dir.Path().string());
        EXPECT_FALSE(store.HasKey("Quorvane"));
        EXPECT_EQ(store.GetString("Quorvane", "fallback"), "fallback");
        EXPECT_TRUE(store.SetString("Quorvane", value));
        EXPECT_TRUE(store.SetString("Quorvane", value + "!"));  // replaces, never appends
    }
    FilePreferenceStore again(dir.Path().string());
    EXPECT_TRUE(again.HasKey("Quorvane"));
    EXPECT_EQ(again.GetString("Quorvane"), value + "!");
    // An exact match on the folder's contents also rules out a leftover temporary or a file set
    // aside.
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"Quorvane.pref"}));
}

// A file written by an earlier build (checksum made by another CRC-32 implementation) reads, and writing
// the same value again gives the same bytes: the file layout never changes under the players' records.
TEST(FilePreferenceStore, FileLayoutIsByteCompatibleWithEarlierBuilds) {
    ScratchFolder dir;
    const std::string fixture = std::string(QV_FIXTURE_DIR) + "/store_Quorvane.pref";
    const std::string bytes = ReadRaw(fixture);
    const std::string value = ReadRaw(std::string(QV_FIXTURE_DIR) + "/record_dotnet_default.xml");
    WriteRaw(dir.Path() / "Quorvane.pref", bytes);
    {
        FilePreferenceStore store(dir.Path().string());
        EXPECT_EQ(store.GetString("Quorvane"), value);
        // With the fixture's copy gone, the bytes compared below can only come from the SetString
        // that follows.
        std::filesystem::remove(dir.Path() / "Quorvane.pref");
        ASSERT_TRUE(store.SetString("Quorvane", value));
    }
    EXPECT_EQ(ReadRaw(dir.Path() / "Quorvane.pref"), bytes);
}

TEST(FilePreferenceStore, HostileKeysStayInsideTheFolder) {
    ScratchFolder parent;
    const std::string folder = parent.Sub("data");
    // Several keys are near twins that a careless mapping would merge: ".." and "%2E%2E" if the
    // percent sign were not escaped, or the two 1000-character keys if long names were simply cut.
    // The explicit length 8 keeps the zero byte inside its key; without it the string would end
    // there and equal the later "nul".
    const std::vector<std::string> keys = {"../x",
                                           "a/b",
                                           "..",
                                           ".",
                                           "",
                                           "/etc/passwd",
                                           std::string("nul\0byte", 8),
                                           "nul",
                                           "ünï cödé",
                                           "%2E%2E",
                                           std::string(1000, 'k'),
                                           std::string(999, 'k') + "/",
                                           "Quorvane"};
    {
        FilePreferenceStore store(folder);
        for (size_t i = 0; i < keys.size(); ++i)
            ASSERT_TRUE(store.SetString(keys[i], "v" + std::to_string(i)));
    }
    // Nothing was created beside the data folder, and inside it only plain files, one per key.
    EXPECT_EQ(Entries(parent.Path()), (std::set<std::string>{"data"}));
    std::set<std::string> names;
    // A set drops duplicates, so equal sizes below mean that each key has a file name of its own.
    for (const auto& key : keys) names.insert(FilePreferenceStore::FileNameOf(key));
    EXPECT_EQ(names.size(), keys.size()) << "two keys share a file";
    EXPECT_EQ(Entries(folder), names);
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        EXPECT_TRUE(e.is_regular_file()) << e.path();
        // Staying within 200 bytes leaves room for endings such as ".unreadable-1" under the usual
        // 255-byte limit on file names.
        EXPECT_LE(e.path().filename().string().size(), 200u);
    }
    FilePreferenceStore again(folder);
    // Each value carries its key's index, so a mix-up between two keys would show as the wrong
    // number.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(again.GetString(keys[i]), "v" + std::to_string(i)) << i;
}

// `make` puts something bad at `file`, where nothing stands any more; `good` holds the bytes of
// the valid file that was there.
struct BadFile {
    const char* name;
    void (*make)(const std::filesystem::path& file, const std::string& good);
};

TEST(FilePreferenceStore, UnreadableFileIsSetAsideKeptAndReportedOnce) {
    const BadFile cases[] = {
        {"garbage", [](auto& f, auto&) { WriteRaw(f, "<DataGame>not our format</DataGame>"); }},
        {"empty", [](auto& f, auto&) { WriteRaw(f, ""); }},
        {"truncated", [](auto& f, auto& good) { WriteRaw(f, good.substr(0, good.size() - 5)); }},
        {"flipped byte",
         [](auto& f, auto& good) {
             std::string b = good;
             // Flips one bit and keeps the size, so a check of the length alone would not notice.
             b[b.size() / 2] ^= 0x20;
             WriteRaw(f, b);
         }},
        {"directory", [](auto& f, auto&) { std::filesystem::create_directory(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        { FilePreferenceStore(dir.Path().string()).SetString("Quorvane", "<good record/>"); }
        const auto file = dir.Path() / FilePreferenceStore::FileNameOf("Quorvane");
        const std::string good = ReadRaw(file);
        // Needed for the directory case, since create_directory fails where a plain file already
        // stands.
        std::filesystem::remove(file);
        c.make(file, good);
        // Noted before the store runs, because the store moves the bad entry away. A directory has
        // no bytes to compare, so only its presence under the aside name is checked.
        const bool wasDirectory = std::filesystem::is_directory(file);
        const std::string badBytes = wasDirectory ? "" : ReadRaw(file);

        int reports = LogLinesWith("unreadable", [&] {
            FilePreferenceStore store(dir.Path().string());
            EXPECT_FALSE(store.HasKey("Quorvane"));
            EXPECT_EQ(store.GetString("Quorvane", "defaults"), "defaults");
            EXPECT_TRUE(store.SetString("Quorvane", "<new record/>"));
            // Opened while the first store is still alive, so the new value must be on disk as
            // soon as SetString returns. It finds a good file and adds no second report.
            FilePreferenceStore reopened(dir.Path().string());
            EXPECT_EQ(reopened.GetString("Quorvane"), "<new record/>");
        });
        EXPECT_EQ(reports, 1);
        const auto aside = dir.Path() / (FilePreferenceStore::FileNameOf("Quorvane") + ".unreadable-1");
        ASSERT_TRUE(std::filesystem::exists(aside));
        if (!wasDirectory) {
            EXPECT_EQ(ReadRaw(aside), badBytes) << "the unreadable file must be kept as it was";
        }
    }
}

TEST(FilePreferenceStore, SecondUnreadableFileDoesNotOverwriteTheFirstSetAside) {
    ScratchFolder dir;
    const auto file = dir.Path() / FilePreferenceStore::FileNameOf("k");
    for (const char* junk : {"first", "second"}) {
        WriteRaw(file, junk);
        FilePreferenceStore store(dir.Path().string());
        // Asking for the key is enough to move the bad file aside, which leaves "k.pref" free for
        // the next round.
        EXPECT_FALSE(store.HasKey("k"));
    }
    EXPECT_EQ(ReadRaw(dir.Path() / "k.pref.unreadable-1"), "first");
    EXPECT_EQ(ReadRaw(dir.Path() / "k.pref.unreadable-2"), "second");
}

TEST(FilePreferenceStore, UnwritableFolderKeepsValuesInMemoryAndReportsOnce) {
    ScratchFolder dir;
    // A file stands where the folder should be: no one, root included, can create the folder.
    WriteRaw(dir.Path() / "blocker", "x");
    const std::string folder = (dir.Path() / "blocker" / "data").string();
    int reports = LogLinesWith("cannot save to", [&] {
        FilePreferenceStore store(folder);
        EXPECT_FALSE(store.Writable());
        EXPECT_FALSE(store.SetString("Quorvane", "one"));
        EXPECT_FALSE(store.SetString("Quorvane", "two"));
        EXPECT_FALSE(store.SetString("other", "three"));
        EXPECT_TRUE(store.HasKey("Quorvane"));
        EXPECT_EQ(store.GetString("Quorvane"), "two");
        // Three writes were refused but only two keys are waiting: "two" took the place of "one".
        EXPECT_EQ(store.PendingWrites(), 2u);

        // Once the folder can be made, the next write takes every pending value to disk.
        std::filesystem::remove(dir.Path() / "blocker");
        EXPECT_TRUE(store.SetString("third", "four"));
        EXPECT_EQ(store.PendingWrites(), 0u);
        EXPECT_TRUE(store.Writable());
    });
    EXPECT_EQ(reports, 1);
    FilePreferenceStore reopened(folder);
    EXPECT_EQ(reopened.GetString("Quorvane"), "two");
    EXPECT_EQ(reopened.GetString("other"), "three");
}

TEST(FilePreferenceStore, ReadOnlyFolderForNonRoot) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
    ScratchFolder dir;
    { FilePreferenceStore(dir.Path().string()).SetString("k", "old"); }
    // Without write permission on the folder no file can be created or renamed in it, while the
    // existing record stays readable.
    std::filesystem::permissions(dir.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    FilePreferenceStore store(dir.Path().string());
    EXPECT_FALSE(store.SetString("k", "new"));
    EXPECT_EQ(store.GetString("k"), "new");
    // A second store knows nothing of the refused value and shows what is really on disk.
    EXPECT_EQ(FilePreferenceStore(dir.Path().string()).GetString("k"), "old");
}

TEST(FilePreferenceStore, StaleTemporariesOfDeadWritersAreRemovedAtOpen) {
    ScratchFolder dir;
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string stale = "Quorvane.pref.tmp." + std::to_string(dead) + ".3";
    // The parent process is sure to be another one and still running, so its id serves as that of
    // a live writer.
    const std::string live = "Quorvane.pref.tmp." + std::to_string(::getppid()) + ".1";
    WriteRaw(dir.Path() / stale, "half a rec");
    WriteRaw(dir.Path() / live, "being written");
    FilePreferenceStore store(dir.Path().string());
    EXPECT_FALSE(store.HasKey("Quorvane"));
    auto names = Entries(dir.Path());
    EXPECT_EQ(names.count(stale), 0u);
    EXPECT_EQ(names.count(live), 1u) << "a temporary of a running writer must be left alone";
    EXPECT_EQ(CountContaining(dir.Path(), ".unreadable-"), 0);
}

}  // namespace
}  // namespace qv
