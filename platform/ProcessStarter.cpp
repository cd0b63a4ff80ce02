#include "platform/ProcessStarter.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/prctl.h>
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

/** The descriptors a child closes before its exec, bounded. */
long descriptorLimit()
{
    const long limit = sysconf (_SC_OPEN_MAX);
    return std::min (limit > 0 ? limit : 1024L, 65536L);
}

/** Forks, with a pipe on which the child reports a failed exec; -1 (and error set) when
    either fails. */
pid_t forkReporting (int report[2], int& error)
{
    if (pipe2 (report, O_CLOEXEC) != 0)
    {
        error = errno;
        return -1;
    }

    const pid_t pid = fork();
    if (pid < 0)
    {
        error = errno;
        close (report[0]);
        close (report[1]);
    }
    return pid;
}

/** In a forked child: runs the program with only the standard descriptors and those in keep. */
[[noreturn]] void execReporting (const std::vector<char*>& argv, long openMax, const std::vector<int>& keep, int reportFd)
{
    resetSignals();
    markDescriptorsCloseOnExec (openMax);
    for (int fd : keep)
        if (fd >= 0 && fcntl (fd, F_SETFD, 0) != 0)
            reportAndExit (reportFd, errno);
    execv (argv[0], argv.data());
    reportAndExit (reportFd, errno);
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

void reap (pid_t pid)
{
    while (waitpid (pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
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
    int e = ENOENT;
    if (! path.empty())
    {
        // Everything the child needs is prepared before fork.
        const auto argv = makeArgv (path, arguments);
        const long openMax = descriptorLimit();

        // The child is tied to the thread that forks it: when that thread's process ends,
        // however it ends, the kernel kills the child. The setting survives execv; a caller
        // that ended before it was made is seen as a changed parent.
        const pid_t caller = getpid();
        int report[2];
        const pid_t child = forkReporting (report, e);
        if (child == 0)
        {
            if (prctl (PR_SET_PDEATHSIG, SIGKILL) != 0)
                reportAndExit (report[1], errno);
            if (getppid() != caller)
                _exit (127);
            execReporting (argv, openMax, keep, report[1]);
        }

        if (child > 0)
        {
            close (report[1]);
            e = readExecError (report[0]);
            if (e == 0)
                return (int) child;
            reap (child);
        }
    }

    if (error != nullptr)
        *error = e;
    return -1;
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

    int e = ENOENT;
    if (! path.empty())
    {
        // Everything the child needs is prepared before fork.
        const auto argv = makeArgv (path, arguments);
        const long openMax = descriptorLimit();

        // The grandchild writes its exec error to the report pipe; a successful exec closes it unwritten.
        int report[2];
        const pid_t intermediate = forkReporting (report, e);
        if (intermediate == 0)
        {
            const pid_t program = fork();
            if (program < 0)
                reportAndExit (report[1], errno);

            if (program == 0)
            {
                setsid();
                execReporting (argv, openMax, {}, report[1]);
            }

            _exit (0);
        }

        if (intermediate > 0)
        {
            close (report[1]);
            reap (intermediate);
            e = readExecError (report[0]);
            if (e == 0)
                return true;
        }
    }

    if (error != nullptr)
        *error = e;
    return false;
}
} // namespace platform
