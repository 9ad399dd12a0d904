#include "engine/platform/FilePreferenceStore.h"

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/platform/RenameNoReplace.h"
#include "engine/platform/StoreFileFormat.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qv {
namespace {

// Longest encoded name kept as it is; longer keys get a prefix plus a hash (file names stop at 255 bytes).
constexpr size_t MAX_PLAIN_NAME = 160;
// A sanity bound on what a read may allocate; the game's values are a few kilobytes.
constexpr off_t MAX_FILE_BYTES = off_t{256} << 20;
constexpr const char* ASIDE_MARK = ".unreadable-";
// Numbered aside names tried before one made from the clock.
constexpr int NUMBERED_ASIDE_NAMES = 999;
// Links followed from a store file to the file it names.
constexpr int MAX_LINK_HOPS = 8;

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::string FilePreferenceStore::FileNameOf(const std::string& key) {
    static const char* HEX = "0123456789ABCDEF";
    std::string name;
    for (unsigned char c : key) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (plain) {
            name.push_back(static_cast<char>(c));
        } else {
            name.push_back('%');
            name.push_back(HEX[c >> 4]);
            name.push_back(HEX[c & 15]);
        }
    }
    if (name.size() > MAX_PLAIN_NAME) {
        // FNV-1a over the whole key; '~' never appears in a plain name, so the two kinds cannot meet.
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
        char tail[24];
        std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(h));
        size_t cut = MAX_PLAIN_NAME - 20;
        if (name[cut - 1] == '%')
            cut -= 1;  // never cut an escape in half
        else if (name[cut - 2] == '%')
            cut -= 2;
        name.resize(cut);
        name += tail;
    }
    // The empty key is the bare extension: still a plain file name inside the folder.
    return name + EXTENSION;
}

std::string FilePreferenceStore::DefaultFolder() {
    const AppIdentity& app = CurrentAppIdentity();
    char* path = SDL_GetPrefPath(app.organisation.c_str(), app.application.c_str());
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

FilePreferenceStore::FilePreferenceStore(std::string folder) : _folder(std::move(folder)) {
    if (_folder.empty()) _folder = DefaultFolder();
    if (_folder.empty()) {
        ReportUnwritable("the system has no data folder");
        return;
    }
    if (!OpenFolder(true)) {
        ReportUnwritable(std::string("cannot open the folder: ") + std::strerror(_folderError));
        return;
    }
    _writable = true;
    CleanStaleTemporaries();
}

bool FilePreferenceStore::OpenFolder(bool create) const {
    if (_dirFd >= 0) return true;
    if (_folder.empty()) return false;
    if (create) {
        std::error_code ec;
        std::filesystem::create_directories(_folder, ec);
    }
    _dirFd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_dirFd < 0) _folderError = errno;
    return _dirFd >= 0;
}

FilePreferenceStore::~FilePreferenceStore() {
    if (_dirFd >= 0) ::close(_dirFd);
}

void FilePreferenceStore::SayOnce(const std::string& topic, const std::string& text) const {
    // The game itself stays silent about its store; a player who started it from a terminal is told once.
    if (!_said.insert(topic).second) return;
    std::fprintf(stderr, "%s: %s\n", CurrentAppIdentity().messagePrefix.c_str(), text.c_str());
}

void FilePreferenceStore::ReportUnwritable(const std::string& reason) {
    _writable = false;
    SayOnce("unwritable", "cannot save to '" + _folder + "' (" + reason +
                              "); progress is kept in memory and saving is tried again");
}

void FilePreferenceStore::CleanStaleTemporaries() {
    // A temporary whose writer is gone was cut short by a crash. Only the store's own names are looked at:
    // the folder may be one the player shares with other files.
    int fd = ::dup(_dirFd);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(dir)) {
        long pid = 0;
        if (!StoreFileFormat::IsTemporaryName(e->d_name, pid) || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.push_back(e->d_name);
    }
    ::closedir(dir);
    for (const auto& name : stale) ::unlinkat(_dirFd, name.c_str(), 0);
}

const FilePreferenceStore::Entry& FilePreferenceStore::Lookup(const std::string& key) const {
    static const Entry NONE;
    auto it = _cache.find(key);
    if (it != _cache.end()) return it->second;
    ReadResult r = ReadFile(key);
    Entry e;
    switch (r.kind) {
        case ReadKind::Present:
            e.present = true;
            e.value = std::move(r.value);
            break;
        case ReadKind::Absent:
            break;
        case ReadKind::NotOurs:
            if (!SetAside(FileNameOf(key), r.value)) {
                Hold(key, r.value + ", and it cannot be moved aside");
                return NONE;
            }
            break;
        case ReadKind::Unavailable:
            // Not cached: the next look reads the file again.
            Hold(key, r.value);
            return NONE;
    }
    _held.erase(key);
    return _cache.emplace(key, std::move(e)).first->second;
}

int FilePreferenceStore::OpenForReading(int dirFd, const char* name) const {
    // Links are followed (a player may keep the record elsewhere); O_NONBLOCK keeps a FIFO from hanging us.
    return ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

ssize_t FilePreferenceStore::ReadSome(int fd, char* buffer, size_t size) const {
    return ::read(fd, buffer, size);
}

FilePreferenceStore::ReadResult FilePreferenceStore::ReadFile(const std::string& key) const {
    if (!OpenFolder(false)) {
        // No folder (or a file in its way) holds nothing; one that is there but cannot be opened now may
        // hold the record.
        if (_folder.empty() || _folderError == ENOENT || _folderError == ENOTDIR) return {};
        return {ReadKind::Unavailable, std::string("cannot open the folder: ") + std::strerror(_folderError)};
    }
    const std::string name = FileNameOf(key);
    const int fd = OpenForReading(_dirFd, name.c_str());
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return {ReadKind::Unavailable, ErrnoText("cannot open")};
    }
    struct stat st {};
    ReadResult r;
    std::string data;
    if (::fstat(fd, &st) != 0) {
        r = {ReadKind::Unavailable, ErrnoText("cannot stat")};
    } else if (!S_ISREG(st.st_mode)) {
        r = {ReadKind::NotOurs, "not a regular file"};
    } else if (st.st_size > MAX_FILE_BYTES) {
        r = {ReadKind::NotOurs, "far larger than any stored value"};
    } else {
        data.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ReadSome(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r = {ReadKind::Unavailable, ErrnoText("read failed")};
                break;
            }
            if (n == 0) {
                data.resize(done);
                break;
            }
            done += static_cast<size_t>(n);
        }
        if (r.value.empty()) {
            StoreFileFormat::Fault fault;
            if (auto v = StoreFileFormat::Parse(data, key, fault)) {
                r = {ReadKind::Present, std::move(*v)};
            } else if (fault == StoreFileFormat::Fault::OtherKey && name.find('~') != std::string::npos) {
                // Two long keys share a hashed name: the file is the other key's; leave it be.
                r = {ReadKind::Unavailable, "its name is taken by another long key"};
            } else {
                r = {ReadKind::NotOurs, StoreFileFormat::Describe(fault)};
            }
        }
    }
    ::close(fd);
    return r;
}

bool FilePreferenceStore::SetAside(const std::string& fileName, const std::string& reason) const {
    // Kept under a new name for whoever wants to look at it; the key then reads as absent. An existing
    // aside copy is never replaced: when the numbered names are used up, the clock gives fresh ones.
    auto tryName = [&](const std::string& suffix) {
        const std::string aside = fileName + ASIDE_MARK + suffix;
        if (RenameNoReplace(_dirFd, fileName.c_str(), aside.c_str()) != 0) return false;
        Log::Info("preference store: '" + fileName + "' unreadable (" + reason + "); kept as '" + aside +
                  "', starting from defaults");
        return true;
    };
    for (int n = 1; n <= NUMBERED_ASIDE_NAMES; ++n) {
        if (tryName(std::to_string(n))) return true;
        if (errno != EEXIST) return false;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long stamp = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    for (int n = 0; n < 16; ++n) {
        if (tryName(std::to_string(stamp + n))) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

void FilePreferenceStore::Hold(const std::string& key, const std::string& reason) const {
    _held.insert(key);
    SayOnce("held:" + key, "'" + _folder + "/" + FileNameOf(key) + "' cannot be read (" + reason +
                               "); it is left as it is and not saved over this session");
}

// A held key may be written once its file is gone or proved not to be ours and moved aside; a file that
// now reads whole stays held, since the game runs on values that never saw it.
bool FilePreferenceStore::ReleaseHold(const std::string& key) {
    if (_held.count(key) == 0) return true;
    const ReadResult r = ReadFile(key);
    if (r.kind == ReadKind::Absent || (r.kind == ReadKind::NotOurs && SetAside(FileNameOf(key), r.value))) {
        _held.erase(key);
        return true;
    }
    return false;
}

bool FilePreferenceStore::HasKey(const std::string& key) const { return Lookup(key).present; }

std::string FilePreferenceStore::GetString(const std::string& key, const std::string& def) const {
    const Entry& e = Lookup(key);
    return e.present ? e.value : def;
}

bool FilePreferenceStore::Unavailable(const std::string& key) const {
    Lookup(key);
    return _held.count(key) != 0;
}

bool FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Entry& e = _cache[key];
    e.present = true;
    e.value = value;
    _pending[key] = value;
    // Earlier values that could not be written get another chance with every write.
    bool ok = true;
    bool allWritten = true;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (ReleaseHold(it->first) && WriteFile(it->first, it->second)) {
            it = _pending.erase(it);
            continue;
        }
        if (it->first == key) ok = false;
        if (_held.count(it->first) == 0) allWritten = false;
        ++it;
    }
    if (allWritten && _dirFd >= 0) _writable = true;
    return ok;
}

// The name a write of `name` renames its temporary onto: `name` itself, or, when that is a link, the file
// the link leads to as long as it lies in this folder. Writing through a link that leaves the folder
// would let a planted link replace any file the player can write; that is refused.
std::optional<std::string> FilePreferenceStore::WriteTarget(const std::string& name, std::string& why) const {
    std::string current = name;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat st {};
        if (::fstatat(_dirFd, current.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(4096, '\0');
        const ssize_t n = ::readlinkat(_dirFd, current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) {
            why = ErrnoText("cannot read the link");
            return std::nullopt;
        }
        target.resize(static_cast<size_t>(n));
        std::filesystem::path path(target);
        if (path.is_relative()) path = std::filesystem::path(_folder) / path;
        const std::string leaf = path.filename().string();
        std::error_code ec;
        if (leaf.empty() || leaf == "." || leaf == ".." ||
            !std::filesystem::equivalent(path.parent_path(), _folder, ec)) {
            why = "'" + name + "' is a link leading outside the data folder, which is never written through";
            return std::nullopt;
        }
        current = leaf;
    }
    why = "'" + name + "' is a chain of too many links";
    return std::nullopt;
}

bool FilePreferenceStore::WriteFile(const std::string& key, const std::string& value) {
    if (!OpenFolder(true)) {
        ReportUnwritable(_folder.empty()
                             ? "no data folder"
                             : std::string("cannot open the folder: ") + std::strerror(_folderError));
        return false;
    }
    std::string why;
    const std::optional<std::string> name = WriteTarget(FileNameOf(key), why);
    if (!name) {
        SayOnce("link:" + key, why + "; progress is kept in memory");
        return false;
    }
    const std::string temp = StoreFileFormat::TemporaryName(*name, ::getpid(), ++_tempCounter);
    int fd = ::openat(_dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportUnwritable(ErrnoText("cannot create a file"));
        return false;
    }
    std::string failure;
    if (!WriteAll(fd, StoreFileFormat::Serialize(key, value)))
        failure = ErrnoText("write failed");
    else if (::fsync(fd) != 0)
        failure = ErrnoText("flush failed");
    if (::close(fd) != 0 && failure.empty()) failure = ErrnoText("close failed");
    if (failure.empty() && ::renameat(_dirFd, temp.c_str(), _dirFd, name->c_str()) != 0)
        failure = ErrnoText("rename failed");
    if (!failure.empty()) {
        ::unlinkat(_dirFd, temp.c_str(), 0);
        ReportUnwritable(failure);
        return false;
    }
    // The rename itself is durable only once the folder is flushed; some file systems cannot (EINVAL).
    if (::fsync(_dirFd) != 0 && errno != EINVAL && errno != EROFS) {
        ReportUnwritable(ErrnoText("folder flush failed"));
        return false;
    }
    return true;
}

}  // namespace qv
