/*
 * Runs a program by fork and exec; a failure in the child after the fork shows up as exit code 127
 * from Wait, not as an error from Start.
 */
#include "Process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

namespace qv::balance {

pid_t Start(const std::vector<std::string>& argv, const std::string& cwd, const std::string& output) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    if (!output.empty()) {
        // Opened after chdir, so a relative path starts from cwd.
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) _exit(127);
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    execvp(args[0], args.data());
    _exit(127);
}

int Wait(pid_t pid) {
    int status = 0;
    // A signal can interrupt waitpid, which is then repeated.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qv::balance
