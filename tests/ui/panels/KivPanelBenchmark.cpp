// kiv_panel_benchmark: what the KIV 4 control panel costs to keep up, as its factory makes
// it (window 0, a FixedSizeWindow with the panel) in the product look, on a simulated KIV 4
// with the polling clock and the meter timer running. Not a test: run it under
// xvfb-run -s "-screen 0 1600x1200x24". For the interface's levels held still and moving it
// prints the process CPU (user + system, % of one core) with the message loop waiting as the
// application's does, against the same process without the window (the device object's
// polling) and with an empty window of the panel's size (the framework's refresh clock); then the paints per second of the three knobs and of everything else, counted in a
// separate run of the same length.
// Options: --seconds n (each measurement, default 10), --levels held|moving (only that one).

#include "products/ProductDefinition.h"
#include "tests/products/ConnectedProduct.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/panels/FixedSizeWindow.h"
#include "ui/panels/KivSystemComponent.h"
#include "ui/panels/PanelCommandManager.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace juce
{
// The framework's own wait for the next message, as its application loop uses it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using Clock = std::chrono::steady_clock;

/** Runs the message loop as the application's loop does, waiting in the system's poll until
    something is due (the test loop wakes every millisecond, which would cost more than the
    panel). */
void runAsTheApplicationFor (int milliseconds)
{
    struct Wake : juce::Timer
    {
        void timerCallback() override {}
    } wake;
    wake.startTimer (juce::jmax (1, milliseconds));

    const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);
    while (Clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

double processCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec / 1e9;
}

struct MenuModel : juce::MenuBarModel
{
    juce::StringArray getMenuBarNames() override { return { "File" }; }
    juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
    void menuItemSelected (int, int) override {}
};

/** The level blocks the panel shows (the mixer's inputs, the blend mixer's), held at about
    -20 dB; false when the interface refused one. */
bool holdLevels (const std::string& serial)
{
    constexpr uint16_t word = 6554;
    bool held = true;
    for (const uint8_t entity : { 20, 56 })
    {
        uint32_t length = 0;
        kivsim_get_memory (serial.c_str(), entity, 0, nullptr, 0, &length);
        held = held && testsupport::SimulatedInterfaces::setLevels (serial, entity, 0, std::vector<uint16_t> (length / 2, word)) == 0;
    }
    return held;
}

/** Process CPU over the given time, in % of one core. */
double cpuPercentOver (int milliseconds)
{
    const double cpuStart = processCpuSeconds();
    const auto wallStart = Clock::now();
    runAsTheApplicationFor (milliseconds);
    const double wall = std::chrono::duration<double> (Clock::now() - wallStart).count();
    return 100.0 * (processCpuSeconds() - cpuStart) / wall;
}

/** Paints per second of the three knobs and of every other component of the panel. */
std::pair<double, double> paintsOver (KivSystemComponent& panel, int milliseconds)
{
    std::vector<testsupport::RepaintCounter*> knobs, others;
    std::function<void (juce::Component&)> attach = [&] (juce::Component& c)
    {
        const bool knob = dynamic_cast<ModernSlider*> (&c) != nullptr;
        (knob ? knobs : others).push_back (&testsupport::RepaintCounter::attach (c));
        for (auto* child : c.getChildren())
            attach (*child);
    };
    attach (panel);

    testsupport::runMessageLoopFor (200);
    for (auto* v : { &knobs, &others })
        for (auto* c : *v)
            c->reset();

    const auto wallStart = Clock::now();
    runAsTheApplicationFor (milliseconds);
    const double wall = std::chrono::duration<double> (Clock::now() - wallStart).count();

    const auto count = [] (const std::vector<testsupport::RepaintCounter*>& v)
    {
        int n = 0;
        for (auto* c : v)
            n += c->paints;
        return n;
    };
    const auto result = std::make_pair (count (knobs) / wall, count (others) / wall);

    std::function<void (juce::Component&)> detach = [&] (juce::Component& c)
    {
        c.setCachedComponentImage (nullptr);
        for (auto* child : c.getChildren())
            detach (*child);
    };
    detach (panel);
    return result;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    const auto at = args.indexOf ("--seconds");
    const int milliseconds = (int) (1000 * (at >= 0 && at + 1 < args.size() ? args[at + 1].getDoubleValue() : 10.0));
    const auto levelsAt = args.indexOf ("--levels");
    const auto only = levelsAt >= 0 && levelsAt + 1 < args.size() ? args[levelsAt + 1] : juce::String();

    panelstests::useOwnSimulationFolder();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        testsupport::ScopedOnDesktop::prepareDisplay();
        juce::ApplicationCommandManager commands;
        PanelCommandManager::Scoped scopedCommands { commands };
        testsupport::ScopedDefaultLook<KivLookAndFeel> look;
        producttests::ConnectedProduct kiv ("kiv4");
        MenuModel menu;

        // What the device object costs without the window (its models poll the interface all
        // the same): the part of the figures below that is not the panel's.
        holdLevels (kiv.serial);
        testsupport::runMessageLoopFor (1000);
        const auto withoutWindow = cpuPercentOver (milliseconds);

        // And with an empty window of the panel's size: the framework's own cost of a window
        // on the display (its refresh clock), which every window pays.
        double emptyWindow = 0.0;
        {
            juce::DocumentWindow empty ("empty", juce::Colours::black, juce::DocumentWindow::closeButton);
            empty.setUsingNativeTitleBar (true);
            empty.setContentOwned (new juce::Component(), false);
            empty.getContentComponent()->setSize (KivSystemComponent::defaultSize, KivSystemComponent::defaultSize);
            empty.setSize (KivSystemComponent::defaultSize, KivSystemComponent::defaultSize);
            empty.setVisible (true);
            testsupport::runMessageLoopUntil ([&] { return empty.isShowing(); });
            testsupport::runMessageLoopFor (1000);
            emptyWindow = cpuPercentOver (milliseconds);
        }

        const auto& descriptors = kiv.definition->getWindowDescriptors();
        auto window = kiv.factory->createWindow (0, descriptors.at (0), &menu, 2, {});
        auto* fixed = dynamic_cast<FixedSizeWindow*> (window.get());
        auto* panel = fixed != nullptr ? dynamic_cast<KivSystemComponent*> (&fixed->getContent()) : nullptr;
        if (panel == nullptr || ! testsupport::runMessageLoopUntil ([&] { return window->isShowing(); }))
        {
            std::printf ("the KIV 4 window 0 did not show\n");
            result = 1;
        }
        else
        {
            // Past the knobs' first value display (2 s), into their meter display.
            testsupport::runMessageLoopFor (2500);
            std::printf ("KIV 4 window 0 (%d x %d), %.1f s per measurement:\n", panel->getWidth(), panel->getHeight(),
                         milliseconds / 1000.0);
            std::printf ("  no window      process CPU %6.2f %% of one core (the device object polling, levels held)\n",
                         withoutWindow);
            std::printf ("  empty window   process CPU %6.2f %% of one core (the same with an empty window of that size)\n",
                         emptyWindow);

            for (const bool moving : { false, true })
            {
                if (only.isNotEmpty() && only != (moving ? "moving" : "held"))
                    continue;
                if (moving)
                    kivsim_set_levels_moving (kiv.serial.c_str(), 1);
                else if (! holdLevels (kiv.serial))
                    std::printf ("  the levels could not be held\n");
                testsupport::runMessageLoopFor (1000);

                const auto cpu = cpuPercentOver (milliseconds);
                const auto [knobPaints, otherPaints] = paintsOver (*panel, milliseconds);
                std::printf ("  levels %-7s process CPU %6.2f %% of one core, %+.2f %% over the empty window; paints per second: "
                             "knobs %.1f, others %.1f\n",
                             moving ? "moving" : "held", cpu, cpu - emptyWindow, knobPaints, otherPaints);
                std::fflush (stdout);
            }
        }
        window.reset();
    }
    return result;
}
