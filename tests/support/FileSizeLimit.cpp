#include "FileSizeLimit.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace CantoraTest {

bool runWithFileSizeLimit(qint64 limitBytes, const std::function<bool()>& work)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { rlim_t(limitBytes), rlim_t(limitBytes) };
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit: the child must not run the parent's atexit handlers or flush its buffers.
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace CantoraTest
