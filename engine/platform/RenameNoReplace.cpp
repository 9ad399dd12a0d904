#include "engine/platform/RenameNoReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qv {

int RenameNoReplaceByLink(int dirFd, const char* from, const char* to) {
    // A new link refuses an existing name atomically; dropping the old name then completes the move.
    if (::linkat(dirFd, from, dirFd, to, 0) != 0) return -1;
    ::unlinkat(dirFd, from, 0);
    return 0;
}

int RenameNoReplace(int dirFd, const char* from, const char* to) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    if (RenameNoReplaceByLink(dirFd, from, to) == 0) return 0;
    if (errno == EEXIST || errno == ENOENT) return -1;
    // No hard links on this file system: look first. Only the store's main thread names these files.
    struct stat st {};
    if (::fstatat(dirFd, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(dirFd, from, dirFd, to);
}

}  // namespace qv
