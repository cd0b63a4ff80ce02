#include "platform/ProcessStarter.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef CLOSE_RANGE_CLOEXEC
 #define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

namespace platform
{
namespace
{
std::mutex& recorderLock()
{
    static std::mutex lock;
    return lock;
}

ProcessStarter::Recorder& currentRecorder()
{
    static ProcessStarter::Recorder recorder;
    return recorder;
}

/** Between fork and exec only async-signal-safe calls are allowed. */
void markDescriptorsCloseOnExec (long openMax)
{
   #ifdef SYS_close_range
    if (syscall (SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
   #endif

    for (int fd = 3; fd < openMax; ++fd)
    {
        const int flags = fcntl (fd, F_GETFD);
        if (flags >= 0)
            fcntl (fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

[[noreturn]] void reportAndExit (int fd, int error)
{
    ssize_t ignored = write (fd, &error, sizeof (error));
    (void) ignored;
    _exit (127);
}

void resetSignals()
{
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset (&defaultAction.sa_mask);

    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            sigaction (sig, &defaultAction, nullptr);

    sigset_t none;
    sigemptyset (&none);
    sigprocmask (SIG_SETMASK, &none, nullptr);
}

/** argv for execv; it points into path and arguments, which must outlive it. */
std::vector<char*> makeArgv (const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve (arguments.size() + 2);
    argv.push_back (const_cast<char*> (path.c_str()));
    for (auto& a : arguments)
        argv.push_back (const_cast<char*> (a.c_str()));
    argv.push_back (nullptr);
    return argv;
}

long maxDescriptors()
{
    return std::min (sysconf (_SC_OPEN_MAX) > 0 ? sysconf (_SC_OPEN_MAX) : 1024L, 65536L);
}

/** The exec error the child wrote, 0 when its exec succeeded (the pipe closed unwritten). */
int readExecError (int fd)
{
    int childError = 0;
    ssize_t got;
    while ((got = read (fd, &childError, sizeof (childError))) < 0 && errno == EINTR)
    {
    }
    close (fd);
    return got > 0 ? (childError != 0 ? childError : ECHILD) : 0;
}
} // namespace

void ProcessStarter::setRecorder (Recorder recorder)
{
    std::lock_guard<std::mutex> guard (recorderLock());
    currentRecorder() = std::move (recorder);
}

int ProcessStarter::startChild (const std::string& path, const std::vector<std::string>& arguments,
                                const std::vector<int>& keep, int* error)
{
    auto fail = [error] (int e) {
        if (error != nullptr)
            *error = e;
        return -1;
    };

    if (path.empty())
        return fail (ENOENT);

    // Everything the child needs is prepared before fork.
    auto argv = makeArgv (path, arguments);
    const long openMax = maxDescriptors();

    int report[2];
    if (pipe2 (report, O_CLOEXEC) != 0)
        return fail (errno);

    const pid_t child = fork();
    if (child < 0)
    {
        const int e = errno;
        close (report[0]);
        close (report[1]);
        return fail (e);
    }

    if (child == 0)
    {
        resetSignals();
        markDescriptorsCloseOnExec (openMax);
        for (int fd : keep)
            if (fd >= 0 && fcntl (fd, F_SETFD, 0) != 0)
                reportAndExit (report[1], errno);
        execv (argv[0], argv.data());
        reportAndExit (report[1], errno);
    }

    close (report[1]);

    if (const int e = readExecError (report[0]); e != 0)
    {
        while (waitpid (child, nullptr, 0) < 0 && errno == EINTR)
        {
        }
        return fail (e);
    }

    return (int) child;
}

bool ProcessStarter::start (const std::string& path, const std::vector<std::string>& arguments, int* error)
{
    {
        std::unique_lock<std::mutex> guard (recorderLock());
        if (auto recorder = currentRecorder())
        {
            guard.unlock();
            return recorder (path, arguments);
        }
    }

    auto fail = [error] (int e) {
        if (error != nullptr)
            *error = e;
        return false;
    };

    if (path.empty())
        return fail (ENOENT);

    // Everything the child needs is prepared before fork.
    auto argv = makeArgv (path, arguments);
    const long openMax = maxDescriptors();

    // The grandchild writes its exec error here; a successful exec closes it unwritten.
    int report[2];
    if (pipe2 (report, O_CLOEXEC) != 0)
        return fail (errno);

    const pid_t intermediate = fork();
    if (intermediate < 0)
    {
        const int e = errno;
        close (report[0]);
        close (report[1]);
        return fail (e);
    }

    if (intermediate == 0)
    {
        const pid_t program = fork();
        if (program < 0)
            reportAndExit (report[1], errno);

        if (program == 0)
        {
            setsid();
            resetSignals();
            markDescriptorsCloseOnExec (openMax);
            execv (argv[0], argv.data());
            reportAndExit (report[1], errno);
        }

        _exit (0);
    }

    close (report[1]);

    int status = 0;
    while (waitpid (intermediate, &status, 0) < 0 && errno == EINTR)
    {
    }

    if (const int e = readExecError (report[0]); e != 0)
        return fail (e);

    return true;
}
} // namespace platform
