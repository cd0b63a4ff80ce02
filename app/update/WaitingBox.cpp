/*
 * Runs a job on a second thread while a modal box keeps the message loop going. A timer watches
 * the job's finished flag and dismisses the box; Cancel ends the loop earlier. The thread is
 * joined in both cases, so the job may use the caller's locals.
 */
#include "app/update/WaitingBox.h"

#include "app/dialogs/GenericDialogueWindow.h"

#include <atomic>

namespace
{
class JobThread : public juce::Thread
{
public:
    explicit JobThread (std::function<void()> jobToRun) : juce::Thread ("Update fetch"), job (std::move (jobToRun)) {}

    void run() override
    {
        job();
        finished = true;
    }

    std::atomic<bool> finished { false };

private:
    std::function<void()> job;
};

/** Takes the box away once the job has ended. */
class EndWatcher : private juce::Timer
{
public:
    EndWatcher (JobThread& jobThread, GenericDialogueWindow& waitingBox) : thread (jobThread), box (waitingBox)
    {
        // Polled every 20 ms on the message thread, where the box may be touched.
        startTimer (20);
    }

private:
    void timerCallback() override
    {
        if (! thread.finished)
            return;

        stopTimer();
        box.dismiss();
    }

    JobThread& thread;
    GenericDialogueWindow& box;
};
} // namespace

bool WaitingBox::run (const juce::String& title, const juce::String& message, int look, std::function<void()> job)
{
    JobThread thread (std::move (job));
    GenericDialogueWindow box (title, message, look);
    box.setOkButtonVisible (false);
    box.setCancelButtonVisible (true);

    thread.startThread();
    {
        EndWatcher watcher (thread, box);
        box.runModal (nullptr);
    }

    // The job's results belong to the caller only once its thread has ended.
    const bool completed = thread.finished;
    // The flag was read before this request, so a job that stops because of it counts as given up.
    thread.signalThreadShouldExit();
    thread.waitForThreadToExit (-1);
    return completed;
}
