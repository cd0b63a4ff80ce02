// meter_benchmark: the cost of the mixer window's meters. A simulated KIV 16 with its mixer
// model polling every 50 ms feeds 44 combined meters in one window (34 inputs and the 10
// outputs of the main and cue mixes); over a measuring period after a warm-up it prints the
// process CPU time in % of one core, meter paints per second, repainted pixels per second
// against the window's area, and the window's own paints after its first frame; once with
// the interface's levels moving and once, as the baseline, with them held still.
// Not a test: run under xvfb-run. Options: --look name (a gallery look), --seconds n,
// --warmup n (--levels moving|still runs one of the two).

#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "models/MixerOutputChannelModel.h"
#include "tests/models/MixerFixture.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/ui/gallery/Gallery.h"
#include "ui/widgets/ModernCombinedMeterComponent.h"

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

/** The window's content: meters side by side; counts its own paints. */
struct MeterWindow : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++ownPaints;
        g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    }

    int ownPaints = 0;
};

/** Hands one channel's levels and clip states to its meter, as a strip does. */
struct Feed : InputChannelModel::Listener, MixerOutputChannelModel::Listener
{
    explicit Feed (ModernCombinedMeterComponent& m) : meter (m) {}

    void inputChannelChanged (InputChannelModel*, int parameter, const juce::var& value) override
    {
        hand (parameter == InputChannelModel::meterLevelParameter, parameter == InputChannelModel::clipStateParameter, value);
    }

    void outputChannelChanged (MixerOutputChannelModel*, int parameter, const juce::var& value) override
    {
        hand (parameter == MixerOutputChannelModel::meterLevelParameter, parameter == MixerOutputChannelModel::clipStateParameter, value);
    }

    void hand (bool isLevel, bool isClip, const juce::var& value)
    {
        if (isLevel)
            meter.setLevel ((float) (double) value);
        else if (isClip)
            meter.setClipState ((int) value);
    }

    ModernCombinedMeterComponent& meter;
};

struct Figures
{
    double cpuPercent, meterPaintsPerSecond, pixelsPerSecond, windowsPerSecond;
    int windowPaints;
};

Figures run (const juce::String& lookName, bool moving, double warmupSeconds, double seconds)
{
    auto look = gallery::findLook (lookName)->make();
    juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    juce::Typeface::clearTypefaceCache(); // fonts resolve through the default look
    Figures figures {};
    {
        testsupport::MixerFixture f ("kiv16");
        if (! moving)
            kivsim_set_levels_moving (f.kiv.serial.c_str(), 0);

        MeterWindow window;
        std::vector<std::unique_ptr<ModernCombinedMeterComponent>> meters;
        std::vector<std::unique_ptr<Feed>> feeds;
        std::vector<testsupport::RepaintCounter*> barCounters, meterCounters;

        auto addMeter = [&] (const juce::String& name)
        {
            auto m = std::make_unique<ModernCombinedMeterComponent>();
            m->setChannelName (name);
            m->setBounds (6 + 30 * (int) meters.size(), 6, 30, 228);
            window.addAndMakeVisible (*m);
            barCounters.push_back (&testsupport::RepaintCounter::attach (m->getMeter()));
            meterCounters.push_back (&testsupport::RepaintCounter::attach (*m));
            feeds.push_back (std::make_unique<Feed> (*m));
            meters.push_back (std::move (m));
            return feeds.back().get();
        };

        for (auto* input : f.mixer->getInputChannels())
            input->addListener (addMeter (input->getName()));
        for (int o = 0; o < f.mixer->getNumOutputChannels(); ++o)
            f.output (o).addListener (addMeter (f.output (o).getName()));

        window.setSize (12 + 30 * (int) meters.size(), 240);
        testsupport::ScopedOnDesktop onScreen (window);
        f.mixer->startPolling();

        // The framework's own blocking loop, as in the application (the timed variant polls
        // every millisecond while idle); it can end only once per process.
        double cpuStart = 0, wallStart = 0, cpu = 0, wall = 0;
        juce::Timer::callAfterDelay ((int) (warmupSeconds * 1000), [&]
        {
            for (auto* c : barCounters)
                c->reset();
            for (auto* c : meterCounters)
                c->reset();
            window.ownPaints = 0;
            cpuStart = processCpuSeconds();
            wallStart = juce::Time::getMillisecondCounterHiRes();
        });
        juce::Timer::callAfterDelay ((int) ((warmupSeconds + seconds) * 1000), [&]
        {
            wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
            cpu = processCpuSeconds() - cpuStart;
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
        juce::MessageManager::getInstance()->runDispatchLoop();

        long long meterPaints = 0, pixels = 0;
        for (auto* c : barCounters)
            meterPaints += c->paints;
        for (auto* c : meterCounters)
            pixels += c->paintedPixels;

        figures.cpuPercent = 100.0 * cpu / wall;
        figures.meterPaintsPerSecond = (double) meterPaints / wall;
        figures.pixelsPerSecond = (double) pixels / wall;
        figures.windowsPerSecond = figures.pixelsPerSecond / (double) (window.getWidth() * window.getHeight());
        figures.windowPaints = window.ownPaints;

        for (auto* input : f.mixer->getInputChannels())
            input->removeListener (feeds[(size_t) input->getInputIndex()].get());
        for (int o = 0; o < f.mixer->getNumOutputChannels(); ++o)
            f.output (o).removeListener (feeds[(size_t) (f.mixer->getNumInputChannels() + o)].get());
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return figures;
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
    const auto lookName = option (args, "--look", "sketch");
    const auto seconds = option (args, "--seconds", "30").getDoubleValue();
    const auto warmup = option (args, "--warmup", "3").getDoubleValue();

    if (gallery::findLook (lookName) == nullptr)
    {
        std::fprintf (stderr, "no look named %s\n", lookName.toRawUTF8());
        return 2;
    }

    auto simFolder = juce::File::createTempFile ("kiv-sim-benchmark");
    simFolder.createDirectory();
    ::setenv ("KIV_SIM_DIR", simFolder.getFullPathName().toRawUTF8(), 1);

    const auto levels = option (args, "--levels", {});
    if (levels.isEmpty())
    {
        // Each run in a process of its own: the message loop ends once per process.
        std::printf ("44 combined meters fed by a simulated KIV 16 polled every 50 ms, look \"%s\", %.0f s after %.0f s warm-up\n",
                     lookName.toRawUTF8(), seconds, warmup);
        std::printf ("%-8s %10s %16s %16s %14s %14s\n", "levels", "CPU %", "meter paints/s", "pixels/s", "windows/s", "window paints");
        std::fflush (stdout);
        int result = 0;
        for (auto run : { "moving", "still" })
        {
            juce::ChildProcess child;
            juce::StringArray command { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName() };
            command.addArray (args);
            command.addArray ({ "--levels", run });
            if (! child.start (command, juce::ChildProcess::wantStdOut))
                return 1;
            const auto out = child.readAllProcessOutput();
            for (auto& line : juce::StringArray::fromLines (out))
                if (line.startsWith (run))
                    std::printf ("%s\n", line.toRawUTF8());
            result |= (int) child.getExitCode();
            std::fflush (stdout);
        }
        simFolder.deleteRecursively();
        return result;
    }

    {
        juce::ScopedJuceInitialiser_GUI gui;
        const auto fig = run (lookName, levels == "moving", warmup, seconds);
        std::printf ("%-8s %10.2f %16.1f %16.0f %14.3f %14d\n", levels.toRawUTF8(), fig.cpuPercent,
                     fig.meterPaintsPerSecond, fig.pixelsPerSecond, fig.windowsPerSecond, fig.windowPaints);
        std::fflush (stdout);
    }

    simFolder.deleteRecursively();
    return 0;
}
