#include "engine/platform/FilePreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/RenameNoReplace.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qv {
namespace {

// File layout: MAGIC, u32 key length, key, u64 value length, value, u32 CRC-32 of everything before it.
// All integers little-endian. The key inside lets a read prove the file belongs to the key asked for.
constexpr char MAGIC[8] = {'Q', 'V', 'P', 'R', 'E', 'F', '1', '\n'};
constexpr size_t HEADER_SIZE = sizeof(MAGIC) + 4 + 8 + 4;
// Longest encoded name kept as it is; longer keys get a prefix plus a hash (file names stop at 255 bytes).
constexpr size_t MAX_PLAIN_NAME = 160;
constexpr const char* TEMP_MARK = ".tmp.";
// A sanity bound on what a read may allocate; the game's values are a few kilobytes.
constexpr off_t MAX_FILE_BYTES = off_t{256} << 20;
constexpr const char* ASIDE_MARK = ".unreadable-";

uint32_t Crc32(const std::string& data, size_t length) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    for (size_t at = 0; at < length;) {
        const uInt chunk = static_cast<uInt>(std::min<size_t>(length - at, 1u << 30));
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), chunk);
        at += chunk;
    }
    return static_cast<uint32_t>(crc);
}

void PutLe(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t GetLe(const std::string& in, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return v;
}

std::string Serialize(const std::string& key, const std::string& value) {
    std::string out;
    out.reserve(HEADER_SIZE + key.size() + value.size());
    out.append(MAGIC, sizeof(MAGIC));
    PutLe(out, key.size(), 4);
    out += key;
    PutLe(out, value.size(), 8);
    out += value;
    PutLe(out, Crc32(out, out.size()), 4);
    return out;
}

/// The value inside a store file's bytes, or an empty optional with `why` set.
std::optional<std::string> Parse(const std::string& data, const std::string& key, std::string& why) {
    if (data.size() < HEADER_SIZE || std::memcmp(data.data(), MAGIC, sizeof(MAGIC)) != 0) {
        why = "not a store file";
        return std::nullopt;
    }
    const uint64_t keyLength = GetLe(data, sizeof(MAGIC), 4);
    if (keyLength > data.size() - HEADER_SIZE) {
        why = "truncated";
        return std::nullopt;
    }
    const size_t valueAt = sizeof(MAGIC) + 4 + keyLength + 8;
    const uint64_t valueLength = GetLe(data, valueAt - 8, 8);
    if (valueLength != data.size() - HEADER_SIZE - keyLength) {
        why = "truncated or overlong";
        return std::nullopt;
    }
    const size_t crcAt = data.size() - 4;
    if (GetLe(data, crcAt, 4) != Crc32(data, crcAt)) {
        why = "checksum mismatch";
        return std::nullopt;
    }
    if (data.compare(sizeof(MAGIC) + 4, keyLength, key) != 0) {
        why = "holds another key";
        return std::nullopt;
    }
    return data.substr(valueAt, valueLength);
}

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
    char* path = SDL_GetPrefPath("Quorvane", "Quorvane");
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
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    _dirFd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_dirFd < 0) {
        ReportUnwritable(ErrnoText("cannot open the folder"));
        return;
    }
    _writable = true;
    CleanStaleTemporaries();
}

FilePreferenceStore::~FilePreferenceStore() {
    if (_dirFd >= 0) ::close(_dirFd);
}

void FilePreferenceStore::ReportUnwritable(const std::string& reason) {
    _writable = false;
    if (_reportedUnwritable) return;
    _reportedUnwritable = true;
    Log::Info("preference store '" + _folder + "' cannot be written (" + reason +
              "); values are kept in memory only");
}

void FilePreferenceStore::CleanStaleTemporaries() {
    // Temporaries are "<name>.tmp.<pid>.<n>"; one whose writer is gone was cut short by a crash.
    int fd = ::dup(_dirFd);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        size_t at = name.find(TEMP_MARK);
        if (at == std::string::npos) continue;
        long pid = std::strtol(name.c_str() + at + std::strlen(TEMP_MARK), nullptr, 10);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : stale) ::unlinkat(_dirFd, name.c_str(), 0);
}

const FilePreferenceStore::Entry& FilePreferenceStore::Lookup(const std::string& key) const {
    auto it = _cache.find(key);
    if (it != _cache.end()) return it->second;
    Entry e;
    if (auto v = ReadFile(key)) {
        e.present = true;
        e.value = std::move(*v);
    }
    return _cache.emplace(key, std::move(e)).first->second;
}

std::optional<std::string> FilePreferenceStore::ReadFile(const std::string& key) const {
    if (_dirFd < 0) return std::nullopt;
    const std::string name = FileNameOf(key);
    int fd = ::openat(_dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) SetAside(name, ErrnoText("cannot open"));
        return std::nullopt;
    }
    struct stat st {};
    std::string data;
    std::string why;
    if (::fstat(fd, &st) != 0) {
        why = ErrnoText("cannot stat");
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (st.st_size > MAX_FILE_BYTES) {
        why = "far larger than any stored value";
    } else {
        data.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::read(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = ErrnoText("read failed");
                break;
            }
            if (n == 0) {
                data.resize(done);
                break;
            }
            done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    if (why.empty()) {
        if (auto v = Parse(data, key, why)) return v;
        if (why == "holds another key" && name.find('~') != std::string::npos) {
            // Two long keys share a hashed name: leave the other key's file alone.
            Log::Once("store-collision:" + name,
                      "preference store: key collides with another long key; ignored");
            return std::nullopt;
        }
    }
    SetAside(name, why);
    return std::nullopt;
}

void FilePreferenceStore::SetAside(const std::string& fileName, const std::string& reason) const {
    // Kept under a new name for whoever wants to look at it; the key then reads as absent.
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = fileName + ASIDE_MARK + std::to_string(n);
        if (RenameNoReplace(_dirFd, fileName.c_str(), aside.c_str()) == 0) {
            Log::Info("preference store: '" + fileName + "' unreadable (" + reason + "); kept as '" + aside +
                      "', starting from defaults");
            return;
        }
        if (errno != EEXIST) break;
    }
    Log::Once("store-aside:" + _folder + "/" + fileName, "preference store: '" + fileName + "' unreadable (" +
                                                             reason + ") and cannot be moved aside (" +
                                                             std::strerror(errno) + "); ignored");
}

bool FilePreferenceStore::HasKey(const std::string& key) const { return Lookup(key).present; }

std::string FilePreferenceStore::GetString(const std::string& key, const std::string& def) const {
    const Entry& e = Lookup(key);
    return e.present ? e.value : def;
}

bool FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Entry& e = _cache[key];
    e.present = true;
    e.value = value;
    _pending[key] = value;
    // Earlier values that could not be written get another chance with every write.
    bool ok = true;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (WriteFile(it->first, it->second)) {
            it = _pending.erase(it);
        } else {
            if (it->first == key) ok = false;
            ++it;
        }
    }
    if (_pending.empty()) _writable = true;
    return ok;
}

bool FilePreferenceStore::WriteFile(const std::string& key, const std::string& value) {
    if (_dirFd < 0 && !_folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(_folder, ec);
        _dirFd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (_dirFd < 0) {
        ReportUnwritable(_folder.empty() ? "no data folder" : ErrnoText("cannot open the folder"));
        return false;
    }
    const std::string name = FileNameOf(key);
    const std::string temp =
        name + TEMP_MARK + std::to_string(::getpid()) + "." + std::to_string(++_tempCounter);
    int fd = ::openat(_dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportUnwritable(ErrnoText("cannot create a file"));
        return false;
    }
    std::string failure;
    if (!WriteAll(fd, Serialize(key, value)))
        failure = ErrnoText("write failed");
    else if (::fsync(fd) != 0)
        failure = ErrnoText("flush failed");
    if (::close(fd) != 0 && failure.empty()) failure = ErrnoText("close failed");
    if (failure.empty() && ::renameat(_dirFd, temp.c_str(), _dirFd, name.c_str()) != 0)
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
