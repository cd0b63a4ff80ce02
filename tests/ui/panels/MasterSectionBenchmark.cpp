// master_section_benchmark: the cost of the mixer window's master section. For KIV 16 and
// KIV 8 it opens the mixer window (product look) once with the master section as an empty
// column and once with its mix-master strips (and, on KIV 8, the monitor section at its
// foot), and prints the time from creating the window to its first painted frame, and, while
// every output's level moves at the polling rate for a measuring period, the process CPU
// time in % of one core, the pixels the section's children ask to repaint per second, whole
// repaints of the section, and the pixels of the section inside the bounding boxes the
// display's repaints clip to (the peer merges the areas of one frame). Each run is a process
// of its own on the framework's blocking loop.
// Not a test: run under xvfb-run. Options: --seconds n (default 10).

#include "models/MixerOutputChannelModel.h"
#include "tests/support/RepaintCounter.h"
#include "tests/ui/panels/MixerWindowFixture.h"
#include "ui/panels/MasterSectionComponent.h"

#include <cstdio>
#include <ctime>

namespace
{
double processCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec / 1e9;
}

/** Moves every output's level each 50 ms, as a playing mix does. */
struct LevelFeed : juce::Timer
{
    explicit LevelFeed (MixerModel& m) : mixer (m) { startTimer (50); }
    ~LevelFeed() override { stopTimer(); }

    void timerCallback() override
    {
        for (int o = 0; o < mixer.getNumOutputChannels(); ++o)
            mixer.getOutputChannel (o)->setMeterLevel (-40.0 + 36.0 * random.nextDouble());
    }

    MixerModel& mixer;
    juce::Random random { 19 };
};

/** One run; prints one line of figures. */
int run (const std::string& model, bool sections, double seconds)
{
    panelstests::WindowTestFactory::buildMixMasters = sections;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    panelstests::MixerWindow kiv (model);
    if (! testsupport::runMessageLoopUntil ([&] { return kiv.window->isShowing() && ! kiv.content().isFirstPaintPending(); }))
        return 1;
    const double openMs = juce::Time::getMillisecondCounterHiRes() - start;
    kiv.settled();

    auto& master = kiv.content().getMasterSection();
    auto& counter = testsupport::RepaintCounter::attach (master);
    LevelFeed feed (kiv.kiv.mixer());

    double cpuStart = 0, wallStart = 0, cpu = 0, wall = 0;
    juce::Timer::callAfterDelay (1000, [&] {
        counter.reset();
        cpuStart = processCpuSeconds();
        wallStart = juce::Time::getMillisecondCounterHiRes();
    });
    juce::Timer::callAfterDelay ((int) ((1.0 + seconds) * 1000), [&] {
        wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
        cpu = processCpuSeconds() - cpuStart;
        juce::MessageManager::getInstance()->stopDispatchLoop();
    });
    juce::MessageManager::getInstance()->runDispatchLoop();

    double asked = 0;
    for (auto& area : counter.areas)
        asked += (double) area.getWidth() * area.getHeight();
    std::printf ("%-6s %-14s %7d %8.1f %6.1f %12.0f %8d %14.0f\n", model.c_str(), sections ? "sections" : "empty column",
                 master.getNumStrips(), openMs, 100.0 * cpu / wall, asked / wall, counter.wholeRepaints,
                 (double) counter.paintedPixels / wall);
    std::fflush (stdout);
    return 0;
}

juce::String option (const juce::StringArray& args, const juce::String& name, const juce::String& fallback)
{
    const auto i = args.indexOf (name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    const auto seconds = option (args, "--seconds", "10").getDoubleValue();

    if (args.contains ("--run"))
    {
        juce::ScopedJuceInitialiser_GUI gui;
        panelstests::useOwnSimulationFolder();
        const int result = run (option (args, "--model", "kiv16").toStdString(), option (args, "--sections", "1") == "1", seconds);
        return result;
    }

    std::printf ("mixer window, product look, every output level moving at 50 ms, %.0f s after 1 s warm-up\n", seconds);
    std::printf ("%-6s %-14s %7s %8s %6s %12s %8s %14s\n", "model", "master", "strips", "open ms", "CPU %", "asked px/s",
                 "whole", "clipped px/s");
    std::fflush (stdout);

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    int failures = 0;
    for (auto model : { "kiv16", "kiv8" })
        for (auto sections : { "0", "1" })
        {
            juce::ChildProcess child;
            if (! child.start (juce::StringArray { self, "--run", "--model", model, "--sections", sections, "--seconds",
                                                   juce::String (seconds) }))
                return 1;
            std::printf ("%s", child.readAllProcessOutput().toRawUTF8());
            failures += child.getExitCode() != 0 ? 1 : 0;
        }
    return failures;
}
