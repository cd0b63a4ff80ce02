#include "app/shell/MessageLoopQuit.h"

#include <juce_events/juce_events.h>

#include <fcntl.h>
#include <unistd.h>

void MessageLoopQuit::request()
{
    juce::JUCEApplicationBase::quit();

    // Kept to the end of the process and never read, so it stays readable.
    static int wake[2] = { -1, -1 };
    if (wake[0] >= 0 || ::pipe2 (wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    const char byte = 1;
    if (::write (wake[1], &byte, 1) == 1)
        juce::LinuxEventLoop::registerFdCallback (wake[0], [] (int) {});
}
