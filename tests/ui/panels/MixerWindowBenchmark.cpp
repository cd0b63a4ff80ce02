// mixer_window_benchmark: what the KIV 16 mixer window costs. Not a test: run it under
// xvfb-run -s "-screen 0 1920x1080x24". It prints
//  (a) the time from process start (the kernel's start time) to the first paint of the
//      window's content with its strips laid out, split into framework start, device list /
//      open / topology, device object, window construction and first paint: the median of
//      10 processes;
//  (b) process CPU (user + system, % of one core) over 10 s with the simulator's meters
//      moving, with paints per second of the meters and of everything else, and how often
//      strips were laid out or repainted whole meanwhile;
//  (c) with a per-request latency of 0, 250 and 1000 us in the simulated driver, the share
//      of the message thread spent in the 50 ms poll and the longest stall of the message
//      loop while the window shows.
// Options: --seconds n (for b and c), --runs n (for a), --model kiv4|kiv8|kiv16.

#include "device/PollingTimer.h"
#include "device/UacTopology.h"
#include "device/UsbDevices.h"
#include "models/ProductDictionary.h"
#include "models/TessmarInterface.h"
#include "products/ProductDefinition.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/support/SimulatedInterfaces.h"
#include "tests/ui/panels/MixerWindowFixture.h"
#include "ui/panels/ModernChannelStripContainer.h"
#include "ui/widgets/HistoryMeter.h"
#include "ui/widgets/MeterGroupComponent.h"
#include "ui/widgets/ModernCombinedMeterComponent.h"
#include "ui/widgets/ModernMeterComponent.h"

#include <algorithm>
#include <cxxabi.h>
#include <map>
#include <typeinfo>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a run cannot bend an interval.
double secondsSince (Clock::time_point t) { return std::chrono::duration<double> (Clock::now() - t).count(); }

double processCpuSeconds()
{
    // Counts the CPU time of all threads of the process, user and system together, so over an
    // interval it can grow faster than wall time.
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec / 1e9;
}

/** Seconds since this process started, from the kernel's start time (in clock ticks since
    boot) and the boot-time clock. */
double secondsSinceProcessStart()
{
    std::ifstream stat ("/proc/self/stat");
    std::string text ((std::istreambuf_iterator<char> (stat)), std::istreambuf_iterator<char>());
    // Searches from the right because the command name may itself hold a closing bracket. Two
    // characters past the last one, after the bracket and a space, field 3 of the line begins.
    const auto close = text.rfind (')'); // the command name may hold spaces
    std::istringstream fields (text.substr (close + 2));
    std::string field;
    // Numbering starts at 3 to match the kernel's field numbers, so the loop ends with the 22nd
    // field, the start time, in `field`.
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            break;

    // Both values count from boot, so their difference is the age of the process. With 100 ticks
    // per second, 5000 start ticks are 50 s; a boot clock of 50.12 s then gives 0.12 s. The result
    // is no finer than one tick, 10 ms at that rate.
    const double startTicks = std::stod (field);
    timespec now {};
    clock_gettime (CLOCK_BOOTTIME, &now);
    return (double) now.tv_sec + (double) now.tv_nsec / 1e9 - startTicks / (double) sysconf (_SC_CLK_TCK);
}

// Takes a copy, so sorting leaves the caller's samples in order. 3, 1, 2 gives 2; 4, 1, 3, 2 gives
// the mean of the middle pair, 2.5; no samples give 0.
double median (std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort (v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

bool isMeter (juce::Component& c)
{
    // The casts also match classes derived from these four. A meter group counts as a meter
    // itself, which matters to PaintCensus: it does not descend into one.
    return dynamic_cast<ModernCombinedMeterComponent*> (&c) != nullptr || dynamic_cast<ModernMeterComponent*> (&c) != nullptr
           || dynamic_cast<HistoryMeter*> (&c) != nullptr || dynamic_cast<MeterGroupComponent*> (&c) != nullptr;
}

//==============================================================================
/** A window opened as the window manager opens one, each step timed. */
struct TimedStart
{
    explicit TimedStart (const std::string& model) : model (model) {}

    /** Returns the phases in seconds: framework, device, device object, window, first paint. */
    std::vector<double> run()
    {
        // Must be the first statement: it captures the time already spent before run() was
        // entered, such as program loading, which is added to the framework phase below.
        const double atMain = secondsSinceProcessStart();
        auto t = Clock::now();

        juce::MessageManager::getInstance();
        testsupport::ScopedOnDesktop::prepareDisplay();
        juce::Desktop::getInstance().getDisplays();
        look = std::make_unique<KivLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (look.get());
        const double framework = atMain + secondsSince (t);

        t = Clock::now();
        devices = std::make_unique<UacLib::UsbDevices>();
        // Keeps the first device found; once `device` is set, the remaining entries are passed
        // over.
        for (auto& plugged : testsupport::SimulatedInterfaces::list())
            if (device == nullptr)
                device = devices->getDevices (KIV_VENDOR_ID, (int) plugged.productId).getLast();
        // An empty result tells childStart that there is nothing to report, so a failed start adds
        // no sample to the medians.
        if (device == nullptr || device->open() != 0)
            return {};
        topology = std::make_unique<UacLib::UacTopology> (device);
        definition = ProductDictionary::getInstance()->findProductForDevice (device);
        const double deviceTime = secondsSince (t);

        t = Clock::now();
        tessmar = std::make_unique<TessmarInterface> (*topology, *definition, nullptr);
        const double deviceObject = secondsSince (t);

        t = Clock::now();
        factory = std::make_unique<panelstests::WindowTestFactory> (*tessmar, panelstests::modelNamed (model));
        descriptor = definition->getWindowDescriptors().at (panelstests::mixerWindowOf (model));
        window = std::make_unique<ConsoleWindow> (*tessmar, *factory, nullptr, 2, panelstests::mixerWindowOf (model), descriptor, nullptr);
        const double windowTime = secondsSince (t);

        t = Clock::now();
        // A reference cast throws if the window's content is of another kind, so the loop below
        // only ever runs on modern content.
        auto& content = dynamic_cast<ModernWindowContent&> (window->getWindowContent());
        // The paint arrives through the message loop, so it is dispatched in slices of 1 ms, which
        // is also roughly the precision with which the end of this phase is seen.
        while (content.isFirstPaintPending())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        const double paint = secondsSince (t);

        return { framework, deviceTime, deviceObject, windowTime, paint };
    }

    ~TimedStart()
    {
        // Tears down in the reverse order of run(): the window was built on the factory and the
        // interface object, and the interface object on the topology. The device is closed after
        // its users have gone and before the list it came from is released. The default look is
        // cleared last, while `look` is still alive, as members are destroyed only after this
        // body.
        window.reset();
        factory.reset();
        tessmar.reset();
        topology.reset();
        if (device != nullptr)
            device->close();
        devices.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    std::string model;
    std::unique_ptr<KivLookAndFeel> look;
    std::unique_ptr<UacLib::UsbDevices> devices;
    // Not owned: it comes from `devices` and is used only while that list exists. It stays null if
    // nothing was found, which the destructor checks.
    UacLib::UsbDevice* device = nullptr;
    std::unique_ptr<UacLib::UacTopology> topology;
    const ProductDefinition* definition = nullptr;
    std::unique_ptr<TessmarInterface> tessmar;
    std::unique_ptr<panelstests::WindowTestFactory> factory;
    WindowDescriptor descriptor;
    std::unique_ptr<ConsoleWindow> window;
};

int childStart (const std::string& model)
{
    std::vector<double> phases;
    {
        // The inner scope destroys the window and closes the device before the result is printed
        // and before main shuts the framework down.
        TimedStart start (model);
        phases = start.run();
    }
    if (phases.size() != 5)
        return 1;

    // startTimes parses this line: the word "phases", then five values in seconds, in the order
    // run() returns them.
    std::printf ("phases %.6f %.6f %.6f %.6f %.6f\n", phases[0], phases[1], phases[2], phases[3], phases[4]);
    std::fflush (stdout);
    return 0;
}

// Each sample needs a fresh process, since the first phase is measured from the kernel's start
// time for that process. The program therefore starts itself again with --child-start and reads
// the phases from the child's output.
void startTimes (const char* self, const std::string& model, int runs)
{
    const char* names[] = { "framework start", "device list, open and topology", "device object", "window construction",
                            "first paint" };
    std::vector<std::vector<double>> phases (5);
    std::vector<double> totals;

    for (int run = 0; run < runs; ++run)
    {
        juce::ChildProcess child;
        // A child that cannot be started is skipped, so the number of processes printed below can
        // be smaller than `runs`.
        if (! child.start (juce::StringArray { self, "--child-start", "--model", model.c_str() }))
            continue;
        // Reads until the child's output ends, and only then waits for its exit, so a child with
        // much to print cannot block on a full pipe.
        const auto output = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);

        // Only lines with the prefix are used, so anything else a child prints is ignored.
        for (auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith ("phases "))
            {
                auto values = juce::StringArray::fromTokens (line.fromFirstOccurrenceOf ("phases ", false, false), " ", "");
                double total = 0;
                for (int i = 0; i < 5 && i < values.size(); ++i)
                {
                    phases[(size_t) i].push_back (values[i].getDoubleValue());
                    total += values[i].getDoubleValue();
                }
                // Totals are kept per run and get their own median, so the printed total need not
                // equal the sum of the five phase medians.
                totals.push_back (total);
            }
    }

    std::printf ("(a) start to first paint of the %s mixer window, median of %d processes:\n", model.c_str(), (int) totals.size());
    for (int i = 0; i < 5; ++i)
        std::printf ("    %-32s %8.1f ms\n", names[i], median (phases[(size_t) i]) * 1000);
    std::printf ("    %-32s %8.1f ms\n", "total", median (totals) * 1000);
    std::fflush (stdout);
}

//==============================================================================
/** Counts every component's paints in the window, meters apart from the rest. */
struct PaintCensus
{
    explicit PaintCensus (juce::Component& root) { attach (root); }

    void attach (juce::Component& c)
    {
        // Walks the tree once, so components added to the window after the census is built are not
        // counted.
        auto& counter = testsupport::RepaintCounter::attach (c);
        (isMeter (c) ? meters : others).push_back (&counter);
        // Pushed exactly when the counter goes to `others`, which keeps kinds[i] the type of
        // others[i]; busiestOthers relies on that. typeid on the reference yields the component's
        // actual class, not juce::Component.
        if (! isMeter (c))
            kinds.push_back (typeid (c).name());
        // A strip's counter is listed here in addition to its place in `meters` or `others`, so
        // the lists overlap and must not be added together.
        if (dynamic_cast<ModernChannelStripComponent*> (&c) != nullptr)
            strips.push_back (&counter);
        if (isMeter (c))
            return; // a meter's inner parts are the meter's paint
        for (auto* child : c.getChildren())
            attach (*child);
    }

    static int paintsOf (const std::vector<testsupport::RepaintCounter*>& v)
    {
        int n = 0;
        for (auto* c : v)
            n += c->paints;
        return n;
    }

    static int wholeOf (const std::vector<testsupport::RepaintCounter*>& v)
    {
        int n = 0;
        for (auto* c : v)
            n += c->wholeRepaints;
        return n;
    }

    void reset()
    {
        // `strips` needs no pass of its own, because its counters are already in one of these two
        // lists.
        for (auto* v : { &meters, &others })
            for (auto* c : *v)
                c->reset();
    }

    /** The kinds of other components that painted most, with their paints. */
    juce::String busiestOthers (int n) const
    {
        // Sums the paints of all components of one class, so many instances that each paint a
        // little can outrank a single busy one.
        std::map<std::string, int> byKind;
        for (size_t i = 0; i < others.size(); ++i)
            byKind[kinds[i]] += others[i]->paints;
        std::vector<std::pair<int, std::string>> sorted;
        for (auto& [kind, paints] : byKind)
            sorted.push_back ({ paints, kind });
        // Sorting through reverse iterators puts the largest count first: 12 and 30 become 30, 12.
        std::sort (sorted.rbegin(), sorted.rend());
        juce::String text;
        for (int i = 0; i < n && i < (int) sorted.size(); ++i)
        {
            int status = 0;
            // The demangled name is allocated with malloc and so must be freed here. On failure
            // the pointer is null, the raw type name is printed instead, and freeing null does
            // nothing.
            auto* name = abi::__cxa_demangle (sorted[(size_t) i].second.c_str(), nullptr, nullptr, &status);
            text << (i > 0 ? ", " : "") << (status == 0 ? name : sorted[(size_t) i].second.c_str()) << " " << sorted[(size_t) i].first;
            std::free (name);
        }
        return text;
    }

    std::vector<testsupport::RepaintCounter*> meters, others, strips;
    std::vector<std::string> kinds;
};

/** Counts relayouts of the strips. */
struct ResizeCounter : juce::ComponentListener
{
    // Called for moves as well as size changes, so a strip container that only shifts is counted
    // too.
    void componentMovedOrResized (juce::Component&, bool, bool) override { ++count; }
    int count = 0;
};

void meterCost (const std::string& model, double seconds)
{
    panelstests::MixerWindow kiv (model);
    if (! kiv.shown())
    {
        std::printf ("(b) the window did not show\n");
        return;
    }
    kivsim_set_levels_moving (kiv.kiv.serial.c_str(), 1);

    PaintCensus census (kiv.content());
    ResizeCounter resizes;
    // `resizes` is destroyed before the window, being declared after it, so the listeners added
    // here have to be removed again at the end of the function.
    for (auto& [key, c] : kiv.content().getStrips())
        c->addComponentListener (&resizes);

    // Lets the paints and layouts of the opening window pass for a second, then clears both
    // counters so that only steady running is measured.
    testsupport::runMessageLoopFor (1000);
    census.reset();
    resizes.count = 0;

    const double cpuStart = processCpuSeconds();
    const auto wallStart = Clock::now();
    testsupport::runMessageLoopFor ((int) (seconds * 1000));
    // The rates divide by the time measured, not the time requested, as the loop may run over. 1.5
    // s of CPU in 10 s of wall time prints as 15 %.
    const double wall = secondsSince (wallStart);
    const double cpu = processCpuSeconds() - cpuStart;

    std::printf ("(b) %s window with the meters moving, over %.1f s:\n", model.c_str(), wall);
    std::printf ("    process CPU (user + system)      %8.1f %% of one core\n", 100 * cpu / wall);
    std::printf ("    meter paints                     %8.1f per second (%d meters)\n", PaintCensus::paintsOf (census.meters) / wall,
                 (int) census.meters.size());
    std::printf ("    other paints                     %8.1f per second (%d other components)\n",
                 PaintCensus::paintsOf (census.others) / wall, (int) census.others.size());
    std::printf ("    others that painted most          %s\n", census.busiestOthers (4).toRawUTF8());
    std::printf ("    whole-strip repaint requests     %8d\n", PaintCensus::wholeOf (census.strips));
    std::printf ("    strip container relayouts        %8d\n", resizes.count);
    std::fflush (stdout);

    for (auto& [key, c] : kiv.content().getStrips())
        c->removeComponentListener (&resizes);
}

//==============================================================================
/** Brackets the polling clock's listeners: the first marker is called first, the second last. */
struct PollSpan : UacLib::PollingTimer::Listener
{
    // Both markers are given the same `start` and `total`, which belong to the caller: the opening
    // one stamps the time, the closing one adds what has passed since. The sum therefore covers
    // the listeners called between them.
    PollSpan (Clock::time_point& start, double& total, bool opens) : start (start), total (total), opens (opens) {}

    void poll() override
    {
        if (opens)
            start = Clock::now();
        else if (start != Clock::time_point())
            total += secondsSince (start);
    }

    Clock::time_point& start;
    double& total;
    const bool opens;
};

/** A 1 ms timer on the message thread; the longest gap between two of its calls is the
    longest the message loop was held up. */
struct StallProbe : juce::Timer
{
    StallProbe() { startTimer (1); }
    ~StallProbe() override { stopTimer(); }

    void timerCallback() override
    {
        const auto now = Clock::now();
        // The first call has no predecessor and only sets `last`. Calls at 0, 1 and 41 ms give a
        // longest gap of 40 ms, which includes the timer's own interval.
        if (last != Clock::time_point())
            longest = std::max (longest, std::chrono::duration<double> (now - last).count());
        last = now;
    }

    Clock::time_point last;
    double longest = 0;
};

void latencyCost (const std::string& model, double seconds)
{
    std::printf ("(c) the message thread with a per-request latency, %s window, %.0f s each:\n", model.c_str(), seconds);
    std::printf ("    %10s %22s %24s\n", "latency", "share in the 50 ms poll", "longest message-loop stall");

    for (uint32_t latency : { 0u, 250u, 1000u })
    {
        // Declared afresh for each latency, outside the window's scope, because `last` refers to
        // them and stays registered until after the window is gone.
        Clock::time_point pollStart;
        double pollTotal = 0;
        PollSpan last (pollStart, pollTotal, false);
        // The registration order makes the bracket: this closing marker goes in before the window
        // exists, the opening one after it is built, so listeners added by the window in between
        // fall inside the span.
        UacLib::PollingTimer::getInstance()->addListener (&last); // called last

        {
            panelstests::MixerWindow kiv (model);
            kivsim_set_levels_moving (kiv.kiv.serial.c_str(), 1);
            kiv.shown();

            PollSpan first (pollStart, pollTotal, true);
            UacLib::PollingTimer::getInstance()->addListener (&first); // called first
            // Set only once the window is built, and put back to 0 before it is torn down, so the
            // latency affects neither opening nor closing.
            kivsim_set_request_latency (latency);

            testsupport::runMessageLoopFor (500);
            // Drops what the settling time added. The probe is created only after this, so its
            // longest gap also belongs to the measured stretch alone.
            pollTotal = 0;
            StallProbe probe;
            const auto wallStart = Clock::now();
            testsupport::runMessageLoopFor ((int) (seconds * 1000));
            const double wall = secondsSince (wallStart);

            // 0.6 s spent in polls during 10 s prints as 6 %.
            std::printf ("    %7u us %21.1f %% %21.1f ms\n", latency, 100 * pollTotal / wall, probe.longest * 1000);
            std::fflush (stdout);
            kivsim_set_request_latency (0);
            // `first` is a local of this block, so it must leave the timer's list before the block
            // ends; `last` is likewise removed before its own scope closes.
            UacLib::PollingTimer::getInstance()->removeListener (&first);
        }

        UacLib::PollingTimer::getInstance()->removeListener (&last);
    }
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    const auto option = [&] (const juce::String& name, const juce::String& fallback)
    {
        const auto i = args.indexOf (name);
        // The value is the argument after the name. A missing name, or a name with nothing after
        // it, gives the fallback.
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    const auto model = option ("--model", "kiv16").toStdString();
    const double seconds = option ("--seconds", "10").getDoubleValue();
    const int runs = option ("--runs", "10").getIntValue();

    // Handled before the simulation folder is chosen, so a child keeps the environment it inherits
    // from the parent and looks for the interface the parent has plugged.
    if (args.contains ("--child-start"))
    {
        const int result = childStart (model);
        juce::DeletedAtShutdown::deleteAll();
        juce::MessageManager::deleteInstance();
        return result;
    }

    if (std::getenv ("KIV_SIM_DIR") == nullptr)
        panelstests::useOwnSimulationFolder();

    int result = 0;
    {
        // Creates the message manager on this thread, which makes it the message thread that the
        // loops in (b) and (c) run on.
        juce::MessageManager::getInstance();
        testsupport::SimulatedInterfaces sim;

        {
            // The children find the interface already plugged, as the application does.
            const auto serial = sim.plug (model);
            startTimes (argv[0], model, runs);
            // Unplugged only after the last child has finished, and before (b) and (c) open their
            // own mixer windows.
            sim.unplug (serial);
        }

        meterCost (model, seconds);
        latencyCost (model, seconds);
    }

    // Runs after the block above, so the simulator and the windows are gone before the framework's
    // shared objects and, last, the message manager are deleted.
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
    return result;
}
