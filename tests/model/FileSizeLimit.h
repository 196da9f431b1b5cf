#pragma once

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace CantoraTest {

// Runs `body` in a forked child whose files cannot grow past `bytes` (RLIMIT_FSIZE, with SIGXFSZ
// ignored so the write fails instead of killing it): a real failed write, even as root. The child
// leaves with `body`'s result through _exit, so none of its objects write anything on the way out.
// Returns the child's exit code, or -1 when it did not exit normally.
inline int runWithFileSizeLimit(rlim_t bytes, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { bytes, bytes };
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace CantoraTest
