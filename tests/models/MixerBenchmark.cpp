// Benchmark of the 50 ms polling tick on each simulated model: the class requests one
// tick sends (the mixer's meter reads and the input-control reads), the median CPU time
// of the tick, and the heap allocations it makes. Not a test: it prints figures.

#include "device/UacTopology.h"
#include "models/InputChannelModel.h"
#include "models/InputControlModel.h"
#include "models/MixerModel.h"
#include "models/MixerOutputChannelModel.h"
#include "products/Kiv4ProductDefinition.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/KivRackProductDefinition.h"
#include "tests/device/OpenedInterface.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

namespace
{
// Measures what one polling tick costs on three simulated interfaces and prints a row for each.
// The replaced global operator new raises this counter, and measure takes the difference around an
// action together with the thread's CPU time. run builds the two models, gives them a listener,
// warms them up and then polls them tick by tick, clearing the request log before each poll so
// that its size is that poll's request count. The times are medians over all ticks; the request
// and allocation counts are those of the last tick.
std::atomic<long> allocations { 0 };

// Counts only the time this thread spends on the CPU, so waiting and other threads do not add to
// it. 250000 ns come out as 250 microseconds.
double threadCpuMicroseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e6 + (double) t.tv_nsec / 1e3;
}

/** A view that only stores what it hears, as the meter widgets do. */
struct StoringView : InputChannelModel::Listener, MixerOutputChannelModel::Listener, InputControlModel::Listener
{
    void inputChannelChanged (InputChannelModel*, int, const juce::var& v) override { last = v; }
    void outputChannelChanged (MixerOutputChannelModel*, int, const juce::var& v) override { last = v; }
    void inputControlChanged (InputControlModel*, int, int, const juce::var& v) override { last = v; }
    juce::var last;
};

// The zeros are also the result for an interface that could not be opened.
struct Figures
{
    size_t mixerRequests = 0, inputControlRequests = 0;
    double mixerMedianUs = 0, tickMedianUs = 0;
    long mixerAllocations = 0, tickAllocations = 0, allocationsPerRequest = 0;
};

// Takes a copy, so the caller's order survives the sort. An even count gives the upper of the two
// middle values: 1, 2, 3, 4 gives 3. The list must not be empty.
double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v[v.size() / 2];
}

// The time is this thread's own, but the allocation counter is shared by the whole process.
template <typename Action>
std::pair<double, long> measure (Action&& action)
{
    const auto before = allocations.load();
    const auto start = threadCpuMicroseconds();
    action();
    return { threadCpuMicroseconds() - start, allocations.load() - before };
}

Figures run (const char* model, const ProductDefinition& definition, int ticks)
{
    testsupport::OpenedInterface kiv (model);
    Figures f;
    if (kiv.topology == nullptr)
        return f;

    // Declared before the mixer, which keeps to this order because it is handed a pointer to this
    // model.
    InputControlModel inputControl (*kiv.topology);
    MixerModel mixer (nullptr, *kiv.topology, definition, &inputControl);

    StoringView view;
    for (int i = 0; i < mixer.getNumInputChannels(); ++i)
        mixer.getInputChannel (i)->addListener (&view);
    for (int o = 0; o < mixer.getNumOutputChannels(); ++o)
        mixer.getOutputChannel (o)->addListener (&view);
    inputControl.addListener (&view);

    // What one class request allocates below the models (request object, driver call).
    uint8_t scratch[2];
    // Measured on a single two-byte read; only the allocation count is kept.
    f.allocationsPerRequest = measure ([&] { kiv.topology->getMixerUnit (0)->getMemory (0, scratch, 2); }).second;

    for (int i = 0; i < 20; ++i) // warm up: caches, first reads
    {
        mixer.poll();
        inputControl.poll();
    }

    std::vector<double> mixerTimes, tickTimes;
    for (int i = 0; i < ticks; ++i)
    {
        // Cleared outside the measured action, so the cost of emptying the log is not in the
        // figures.
        kiv.clearLog();
        const auto [mixerUs, mixerAllocs] = measure ([&] { mixer.poll(); });
        f.mixerRequests = kiv.log().size();

        kiv.clearLog();
        const auto [inputUs, inputAllocs] = measure ([&] { inputControl.poll(); });
        f.inputControlRequests = kiv.log().size();

        mixerTimes.push_back (mixerUs);
        // The two times are added within the tick, so the printed figure is the median of the
        // sums, not the sum of two medians.
        tickTimes.push_back (mixerUs + inputUs);
        f.mixerAllocations = mixerAllocs;
        f.tickAllocations = mixerAllocs + inputAllocs;
    }

    f.mixerMedianUs = median (mixerTimes);
    f.tickMedianUs = median (tickTimes);
    return f;
}
} // namespace

// The replaced global operators count allocations; GCC cannot see that new and delete here
// are a matching malloc/free pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new (std::size_t size)
{
    ++allocations;
    // malloc may return null for a size of 0, which would look like a failure here, so at least
    // one byte is requested.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Memory from the operator above comes from malloc, so both forms of delete have to hand it to
// free.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

int main (int argc, char** argv)
{
    // Text that is not a number reads as 0 and is raised to 1, which keeps the list given to
    // median from being empty.
    const int ticks = argc > 1 ? std::max (1, std::atoi (argv[1])) : 1000;

    // createTempFile only picks an unused name; the folder itself has to be created before the
    // simulation is pointed at it.
    auto simFolder = juce::File::createTempFile ("kiv-sim-benchmark");
    simFolder.createDirectory();
    ::setenv ("KIV_SIM_DIR", simFolder.getFullPathName().toRawUTF8(), 1);

    {
        juce::MessageManager::getInstance();

        std::printf ("50 ms tick, %d ticks per model (CPU time of the message thread, median)\n", ticks);
        std::printf ("%-7s %14s %14s %14s %12s %12s %14s %16s\n", "model", "mixer reqs", "input-ctl reqs", "total reqs",
                     "mixer us", "tick us", "mixer allocs", "allocs/request");
        std::fflush (stdout);

        const std::pair<const char*, const ProductDefinition*> models[] = {
            { "kiv4", &Kiv4ProductDefinition::instance() },
            { "kiv8", &Kiv8ProductDefinition::instance() },
            { "kiv16", &KivRackProductDefinition::instance() },
        };

        for (auto& [model, definition] : models)
        {
            const auto f = run (model, *definition, ticks);
            std::printf ("%-7s %14zu %14zu %14zu %12.1f %12.1f %14ld %16ld\n", model, f.mixerRequests, f.inputControlRequests,
                         f.mixerRequests + f.inputControlRequests, f.mixerMedianUs, f.tickMedianUs, f.mixerAllocations,
                         f.allocationsPerRequest);
            std::fflush (stdout);
        }

        // By now each run has destroyed its models. JUCE's remaining shutdown objects go before
        // the message manager, since they may still use it.
        juce::DeletedAtShutdown::deleteAll();
        juce::MessageManager::deleteInstance();
    }

    simFolder.deleteRecursively();
    return 0;
}
