#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Runs a job on a thread of its own while a modal box with only a Cancel button shows, so
    that the message loop keeps running (the windows paint, timers fire) and the user can give
    up waiting. Message thread only. */
class WaitingBox
{
public:
    /** look: 0 the classic box, any other the modern one. Returns true when the job ran to
        its end. Cancel, closing the box or the program quitting ask the job's thread to stop
        (the job looks at juce::Thread::currentThreadShouldExit()), wait for it and return
        false. */
    static bool run (const juce::String& title, const juce::String& message, int look, std::function<void()> job);
};
