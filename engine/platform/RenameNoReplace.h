#pragma once
// Moving a file to a new name inside one folder without ever replacing what already has that name.

namespace qv {

/// Renames `from` to `to`, both relative to the open folder `dirFd`, unless `to` exists: then it fails with
/// errno EEXIST and both files stay as they were. 0 on success, -1 with errno set otherwise. Uses the
/// kernel's no-replace rename where there is one, else a hard link, else a look before the rename.
int RenameNoReplace(int dirFd, const char* from, const char* to);

/// The hard-link way of RenameNoReplace (for systems without the kernel's no-replace rename); -1 with
/// errno EPERM, ENOSYS or EOPNOTSUPP where the file system has no hard links.
int RenameNoReplaceByLink(int dirFd, const char* from, const char* to);

}  // namespace qv
