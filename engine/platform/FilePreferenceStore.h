#pragma once
// The preference store on disk: one file per key in the data folder, replaced atomically on every write.
#include "engine/platform/PreferenceStore.h"

#include <sys/types.h>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace qv {

/// Keeps each key in its own file `<encoded key>.pref` inside one folder. Key bytes outside [A-Za-z0-9_-] are
/// written as %XX, so no key can name another path. A write goes to a temporary file in the same folder, is
/// flushed, renamed over the old file and the folder is flushed: a crash leaves the old or the new value,
/// never a torn one. Each file carries its key and a checksum.
///
/// A file that was read whole and is not a store file of its key is renamed aside (kept) and the key reads
/// as absent. A file that exists but cannot be read right now (too many open files, permission denied, an
/// I/O error), or cannot be moved aside, is never written over this session: the key reads as absent, its
/// writes stay in memory (SetString returns false), and every write tries the read again. A record reached
/// through a link is read; writes go through the link only when it leads to a file of this folder. When
/// the folder cannot be written, values live on in memory, SetString returns false and later writes retry.
/// Each of these is said once on stderr, for a player running the game from a terminal. Main thread only.
class FilePreferenceStore : public PreferenceStore {
public:
    /// Opens (creating if needed) the store in `folder`; empty means DefaultFolder(). Never throws.
    explicit FilePreferenceStore(std::string folder = "");
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    /// Stores the value; false when it could not reach the disk (it is still read back from memory).
    bool SetString(const std::string& key, const std::string& value) override;
    bool Unavailable(const std::string& key) const override;

    /// The user's data folder of the game (SDL_GetPrefPath), or empty when the system has none.
    static std::string DefaultFolder();
    /// The folder this store lives in (may be empty when there is none).
    const std::string& Folder() const { return _folder; }
    /// False while the folder is missing or the last write failed.
    bool Writable() const { return _writable; }
    /// Keys whose latest value has not reached the disk yet.
    size_t PendingWrites() const { return _pending.size(); }
    /// File name (inside Folder()) that holds `key`: encoded, never empty, never a path.
    static std::string FileNameOf(const std::string& key);

    static constexpr const char* EXTENSION = ".pref";

protected:
    // The two reads of a file, apart so that tests can make them fail the way a busy system does.
    virtual int OpenForReading(int dirFd, const char* name) const;
    virtual ssize_t ReadSome(int fd, char* buffer, size_t size) const;

private:
    struct Entry {
        bool present = false;
        std::string value;
    };
    enum class ReadKind { Absent, Present, Unavailable, NotOurs };
    struct ReadResult {
        ReadKind kind = ReadKind::Absent;
        std::string value;  // Present: the value; otherwise why not
    };
    bool OpenFolder(bool create) const;
    const Entry& Lookup(const std::string& key) const;
    ReadResult ReadFile(const std::string& key) const;
    bool SetAside(const std::string& fileName, const std::string& reason) const;
    void Hold(const std::string& key, const std::string& reason) const;
    bool ReleaseHold(const std::string& key);
    std::optional<std::string> WriteTarget(const std::string& name, std::string& why) const;
    bool WriteFile(const std::string& key, const std::string& value);
    void CleanStaleTemporaries();
    void ReportUnwritable(const std::string& reason);
    void SayOnce(const std::string& topic, const std::string& text) const;

    std::string _folder;
    mutable int _dirFd = -1;
    mutable int _folderError = 0;  // why the folder last failed to open
    bool _writable = false;
    unsigned long _tempCounter = 0;
    mutable std::map<std::string, Entry> _cache;  // what the disk holds, or the latest value set
    std::map<std::string, std::string> _pending;  // set but not yet on disk
    mutable std::set<std::string> _held;          // on disk but unread: never written over this session
    mutable std::set<std::string> _said;          // topics already told on stderr
};

}  // namespace qv
