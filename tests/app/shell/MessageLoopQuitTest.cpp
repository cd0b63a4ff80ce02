// The quit request in a process of its own (tests/app/shell/MessageLoopQuitProbe.cpp): a
// message loop that is not woken again never ends.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
/** The probe's exit code, or -1 when it has not ended within the time (it is then killed). */
int runProbe (int timeoutMs)
{
    const auto path = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getSiblingFile ("message_loop_quit_probe").getFullPathName().toStdString();
    std::vector<char*> argv { const_cast<char*> (path.c_str()), nullptr };
    pid_t pid = -1;
    if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -2;

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid)
            return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        juce::Thread::sleep (20);
    }

    ::kill (pid, SIGKILL);
    ::waitpid (pid, nullptr, 0);
    return -1;
}
} // namespace

TEST (MessageLoopQuit, EndsTheLoopWhenAskedForAfterANestedLoopInTheSameMessage)
{
    // The bound only guards against a hang: the probe ends in a fraction of a second.
    EXPECT_EQ (runProbe (60000), 0);
}
