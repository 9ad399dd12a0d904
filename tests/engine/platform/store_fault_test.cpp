// The store under faults that make a player's progress look lost or touch files that are not its own.
#include "engine/platform/FilePreferenceStore.h"
#include "store_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace qv {
namespace {

using test::CountContaining;
using test::Entries;
using test::ReadRaw;
using test::ScratchFolder;
using test::StderrLinesWith;
using test::WriteRaw;

/// A folder holding a good stored value under "Quorvane"; `Bytes()` is that file as it was written.
class StoredRecord {
public:
    // The writing store is a temporary, gone before the file is read back, so `bytes` is what
    // reached the disk and each test opens the folder with a store of its own.
    StoredRecord() {
        FilePreferenceStore(dir.Path().string()).SetString("Quorvane", "<the player's record/>");
        bytes = ReadRaw(File());
    }
    std::filesystem::path File() const { return dir.Path() / "Quorvane.pref"; }
    ScratchFolder dir;
    std::string bytes;
};

/// A store whose reads fail with `error` while `failing` is set, the way a busy or failing system does.
class FaultyStore : public FilePreferenceStore {
public:
    // Open fails before there is a descriptor; Read fails after the real file has been opened.
    enum class At { Open, Read };
    FaultyStore(const std::string& folder, At at, int error)
        : FilePreferenceStore(folder), _at(at), _error(error) {}
    // True from the start, so a store's first look at the record fails; tests clear it to let the
    // same store object recover.
    bool failing = true;

protected:
    int OpenForReading(int dirFd, const char* name) const override {
        // The comma operator sets errno before -1 is returned, the pair a failed open() leaves for
        // its caller.
        if (failing && _at == At::Open) return errno = _error, -1;
        return FilePreferenceStore::OpenForReading(dirFd, name);
    }
    ssize_t ReadSome(int fd, char* buffer, size_t size) const override {
        if (failing && _at == At::Read) return errno = _error, -1;
        return FilePreferenceStore::ReadSome(fd, buffer, size);
    }

private:
    At _at;
    int _error;
};

/// Runs `body` while the process cannot open one more file, for real.
template <class F>
void WithoutFreeDescriptors(F&& body) {
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    // open() returns the lowest free number, so that number used as the limit shuts out every new
    // descriptor. With 0 to 6 in use it returns 7, and a limit of 7 allows only 0 to 6.
    const int lowestFree = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    // Only the soft limit is lowered; the hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // Callers note results in variables here and check them afterwards, once descriptors are free
    // again.
    body();
    ::setrlimit(RLIMIT_NOFILE, &old);
}

// A record that cannot be read right now is not a bad record: it is never set aside, never saved over, and
// the next start reads it as it was.
TEST(StoreFaults, TransientReadErrorsNeverSetTheRecordAsideNorSaveOverIt) {
    struct Case {
        FaultyStore::At at;
        int error;
    };
    for (Case c : {Case{FaultyStore::At::Open, EMFILE}, Case{FaultyStore::At::Open, ENFILE},
                   Case{FaultyStore::At::Open, EACCES}, Case{FaultyStore::At::Open, EIO},
                   Case{FaultyStore::At::Open, ENOMEM}, Case{FaultyStore::At::Read, EIO},
                   Case{FaultyStore::At::Read, EACCES}}) {
        SCOPED_TRACE(std::strerror(c.error));
        StoredRecord stored;
        // The whole session runs inside one capture, so the count of 1 below also shows that later
        // calls on the held key do not repeat the message.
        const int said = StderrLinesWith("cannot be read", [&] {
            FaultyStore store(stored.dir.Path().string(), c.at, c.error);
            // HasKey answers false here just as for a record that was never saved; Unavailable is
            // what tells the two apart.
            EXPECT_TRUE(store.Unavailable("Quorvane"));
            EXPECT_FALSE(store.HasKey("Quorvane"));
            EXPECT_FALSE(store.SetString("Quorvane", "<defaults/>"));
            EXPECT_EQ(store.GetString("Quorvane"), "<defaults/>") << "the session runs from memory";
            EXPECT_TRUE(store.SetString("other", "x")) << "other keys are written as usual";

            // Readable again, but the game runs on values that never saw it: still not saved over.
            store.failing = false;
            EXPECT_FALSE(store.SetString("Quorvane", "<defaults, later/>"));
        });
        EXPECT_EQ(said, 1);
        // Raw bytes are compared, so even a rewrite that kept the same value in another form would
        // show.
        EXPECT_EQ(ReadRaw(stored.File()), stored.bytes);
        EXPECT_EQ(CountContaining(stored.dir.Path(), ".unreadable-"), 0);
        EXPECT_EQ(FilePreferenceStore(stored.dir.Path().string()).GetString("Quorvane"),
                  "<the player's record/>");
    }
}

TEST(StoreFaults, HeldRecordIsWrittenOnceItsFileIsGoneOrReadByTheGame) {
    StoredRecord stored;
    FaultyStore store(stored.dir.Path().string(), FaultyStore::At::Open, EIO);
    EXPECT_TRUE(store.Unavailable("Quorvane"));
    store.failing = false;
    // Nothing has been set in this store, so the read goes to the file and lifts the hold. In the
    // test above a refused SetString had already put a value in memory, and the hold stayed.
    EXPECT_EQ(store.GetString("Quorvane"), "<the player's record/>") << "a later read retries the file";
    EXPECT_FALSE(store.Unavailable("Quorvane"));
    EXPECT_TRUE(store.SetString("Quorvane", "<seen and changed/>"));

    // This store never gets to read the record. Its hold ends the other way: with the fault off,
    // the write finds that there is no file left to protect.
    FaultyStore gone(stored.dir.Path().string(), FaultyStore::At::Open, EIO);
    EXPECT_TRUE(gone.Unavailable("Quorvane"));
    std::filesystem::remove(stored.File());
    gone.failing = false;
    EXPECT_TRUE(gone.SetString("Quorvane", "<new/>")) << "nothing left to lose";
    EXPECT_EQ(FilePreferenceStore(stored.dir.Path().string()).GetString("Quorvane"), "<new/>");
}

// The same without any stand-in: the process really is out of file descriptors.
TEST(StoreFaults, OutOfFileDescriptorsForReal) {
    StoredRecord stored;
    // Built while descriptors are still free, so what fails below is reaching the record and not
    // opening the folder.
    FilePreferenceStore store(stored.dir.Path().string());
    // Both start at the opposite of what is expected, so the test also fails if the helper gives
    // up before it runs the body.
    bool unavailable = false, written = true;
    WithoutFreeDescriptors([&] {
        unavailable = store.Unavailable("Quorvane");
        written = store.SetString("Quorvane", "<defaults/>");
    });
    EXPECT_TRUE(unavailable);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadRaw(stored.File()), stored.bytes);
    EXPECT_EQ(CountContaining(stored.dir.Path(), ".unreadable-"), 0);
}

// Out of descriptors already when the store opens its folder: the record in it is not taken for absent.
TEST(StoreFaults, FolderThatCannotBeOpenedNowHoldsTheRecord) {
    StoredRecord stored;
    // The pointer lets the store be built under the limit and outlive it, so that the write is
    // tried when the folder can be opened again.
    std::unique_ptr<FilePreferenceStore> store;
    bool unavailable = false;
    WithoutFreeDescriptors([&] {
        store = std::make_unique<FilePreferenceStore>(stored.dir.Path().string());
        unavailable = store->Unavailable("Quorvane");
    });
    EXPECT_TRUE(unavailable);
    EXPECT_FALSE(store->SetString("Quorvane", "<defaults/>"))
        << "the folder opens now, the record is still unseen";
    // Destroyed before the comparison, so that anything written on destruction would be noticed
    // too.
    store.reset();
    EXPECT_EQ(ReadRaw(stored.File()), stored.bytes);
}

// Permission denied for real: a file of another user (root runs the check as "nobody").
TEST(StoreFaults, PermissionDeniedForReal) {
    StoredRecord stored;
    // The folder is opened to everyone so that the child can still enter it as another user; only
    // the file's own bits stand in its way.
    std::filesystem::permissions(stored.dir.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(stored.File(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The change of user cannot be undone in a process, so it happens in a child. Test failures
    // recorded there would not reach the parent, so the exit status carries the result: 0 passed,
    // 1 the store misbehaved, 2 root could not be given up.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, setgid would be refused.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        // An ordinary user owns the file and could read it with mode 0600, so the bits are
        // cleared. A child that was root gets here as well, but no longer owns the file; the call
        // fails and 0600 already keeps it out.
        if (::geteuid() != 0) ::chmod(stored.File().c_str(), 0);
        FilePreferenceStore store(stored.dir.Path().string());
        const bool ok = store.Unavailable("Quorvane") && !store.SetString("Quorvane", "<defaults/>");
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent needs its read permission back before it can compare the bytes.
    std::filesystem::permissions(stored.File(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadRaw(stored.File()), stored.bytes);
    EXPECT_EQ(CountContaining(stored.dir.Path(), ".unreadable-"), 0);
}

// A record reached through a link is read; a write goes through the link only to a file of the folder,
// and a link out of the folder is neither followed nor replaced.
TEST(StoreFaults, LinkedRecordsAreReadAndWrittenOnlyInsideTheFolder) {
    ScratchFolder elsewhere;
    struct Case {
        const char* name;
        bool inside;
        bool dangling;
    };
    for (Case c :
         {Case{"relative link in the folder", true, false}, Case{"absolute link in the folder", true, false},
          Case{"link out of the folder", false, false}, Case{"dangling link out", false, true}}) {
        SCOPED_TRACE(c.name);
        StoredRecord stored;
        const std::filesystem::path target = c.inside ? stored.dir.Path() / "kept-by-player.bin"
                                                      : elsewhere.Path() / (std::string(c.name) + ".bin");
        // The real record moves to the target, so the link leads to good data. For the dangling
        // case the target is never created.
        if (!c.dangling) std::filesystem::rename(stored.File(), target);
        // Does something only in the dangling case, where the record is still in place; otherwise
        // the rename has taken it away and remove() just returns false.
        std::filesystem::remove(stored.File());
        const bool relative = std::string(c.name).rfind("relative", 0) == 0;
        // The relative link holds only "kept-by-player.bin", which is resolved from the folder the
        // link is in; the others hold a full path.
        std::filesystem::create_symlink(relative ? target.filename() : target, stored.File());

        const int said = StderrLinesWith("outside the data folder", [&] {
            FilePreferenceStore store(stored.dir.Path().string());
            // A dangling link reads as an absent record, yet the writes below must still be
            // refused.
            EXPECT_EQ(store.HasKey("Quorvane"), !c.dangling);
            if (!c.dangling) {
                EXPECT_EQ(store.GetString("Quorvane"), "<the player's record/>");
            }
            EXPECT_EQ(store.SetString("Quorvane", "<saved/>"), c.inside);
            // The second save shows that the first left the link usable inside the folder, and
            // that a refusal is not reported twice for a link leading out.
            EXPECT_EQ(store.SetString("Quorvane", "<saved again/>"), c.inside);
        });
        EXPECT_EQ(said, c.inside ? 0 : 1);
        EXPECT_TRUE(std::filesystem::is_symlink(stored.File())) << "the player's link stays";
        EXPECT_EQ(CountContaining(stored.dir.Path(), ".unreadable-"), 0);
        if (c.inside) {
            EXPECT_EQ(FilePreferenceStore(stored.dir.Path().string()).GetString("Quorvane"),
                      "<saved again/>");
        } else if (!c.dangling) {
            EXPECT_EQ(ReadRaw(target), stored.bytes) << "a file outside the folder is never written";
        } else {
            // Writing through the dangling link would have created this file.
            EXPECT_FALSE(std::filesystem::exists(target));
        }
    }
}

TEST(StoreFaults, StartUpRemovesOnlyTheStoresOwnStaleTemporaries) {
    ScratchFolder dir;
    // The child must be waited for as well as ended: until then its process id still counts as
    // existing.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string pid = std::to_string(dead);
    // The shape to be removed is a name, possibly empty, then ".pref.tmp.", the id of a dead
    // process, a dot and a number.
    const std::vector<std::string> ours = {"Quorvane.pref.tmp." + pid + ".3", ".pref.tmp." + pid + ".1",
                                           "%2E%2E.pref.tmp." + pid + ".12"};
    // Each of these departs from that shape somewhere: no ".pref", something after the number, no
    // number at all, a raw space in the name, a minus before the process id, or a letter as the
    // number.
    const std::vector<std::string> theirs = {"thesis.tmp.2024.docx",
                                             "notes.tmp." + pid,
                                             "Quorvane.pref.tmp." + pid + ".3.bak",
                                             "Quorvane.pref.tmp." + pid,
                                             "report.txt.tmp." + pid + ".1",
                                             "my file.pref.tmp." + pid + ".1",
                                             "Quorvane.pref.tmp.-" + pid + ".1",
                                             "Quorvane.pref.tmp." + pid + ".x"};
    for (const auto& name : ours) WriteRaw(dir.Path() / name, "half a record");
    for (const auto& name : theirs) WriteRaw(dir.Path() / name, "the user's own");
    FilePreferenceStore store(dir.Path().string());
    const auto left = Entries(dir.Path());
    for (const auto& name : ours) EXPECT_EQ(left.count(name), 0u) << name;
    for (const auto& name : theirs) EXPECT_EQ(left.count(name), 1u) << name;
}

// With every numbered aside name taken, an unreadable file is still kept (under a name from the clock),
// never replaced by the new value.
TEST(StoreFaults, UnreadableFileIsKeptWhenTheNumberedAsideNamesRunOut) {
    ScratchFolder dir;
    // Takes every name from 1 to 999, so the store finds no free number.
    for (int n = 1; n <= 999; ++n) WriteRaw(dir.Path() / ("k.pref.unreadable-" + std::to_string(n)), "older");
    WriteRaw(dir.Path() / "k.pref", "bytes we could not read");
    {
        FilePreferenceStore store(dir.Path().string());
        EXPECT_FALSE(store.HasKey("k"));
        EXPECT_TRUE(store.SetString("k", "new"));
    }
    // The 999 older files plus the one just set aside.
    EXPECT_EQ(CountContaining(dir.Path(), ".unreadable-"), 1000);
    // The new name is not known in advance, so the file is found by its prefix and contents. Each
    // match adds 1, and exactly one is expected.
    int keptAsIs = 0;
    for (const auto& name : Entries(dir.Path()))
        keptAsIs += name.rfind("k.pref.unreadable-", 0) == 0 &&
                    ReadRaw(dir.Path() / name) == "bytes we could not read";
    EXPECT_EQ(keptAsIs, 1);
    EXPECT_EQ(ReadRaw(dir.Path() / "k.pref.unreadable-999"), "older");
}

TEST(StoreFaults, UnwritableFolderIsSaidOnceOnStderrEvenWithTheLogOff) {
    ScratchFolder dir;
    // A plain file as parent makes the folder below impossible to create, whatever the user's
    // rights.
    WriteRaw(dir.Path() / "blocker", "x");
    const std::string folder = (dir.Path() / "blocker" / "data").string();
    const int said = StderrLinesWith("cannot save to", [&] {
        FilePreferenceStore store(folder);
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.SetString("Quorvane", std::to_string(i)));
        // Five refused writes of one key leave one pending entry, since pending values are counted
        // by key and not by attempt.
        EXPECT_EQ(store.PendingWrites(), 1u);
    });
    EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace qv
