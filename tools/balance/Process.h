#pragma once
// Starting programs without a shell: arguments are passed as they are, so no file name can change the
// command.
#include <sys/types.h>
#include <string>
#include <vector>

namespace qv::balance {

/// Starts argv[0] (looked up in PATH) with `argv`, in folder `cwd` (empty: ours), its standard output and
/// error sent to `output` (empty: ours). Returns the child's id, or -1.
pid_t Start(const std::vector<std::string>& argv, const std::string& cwd = "",
            const std::string& output = "");
/// Waits for the child; its exit code, or -1 when it did not exit normally.
int Wait(pid_t pid);

}  // namespace qv::balance
