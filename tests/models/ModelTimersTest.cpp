// The models on their real timers and the real message loop: what the simulated
// interface's front panel changes reaches their listeners, once.

#include "models/BlendMixerModel.h"
#include "models/InputControlModel.h"
#include "models/OutputControlModel.h"
#include "models/SystemModel.h"

#include "device/ClockManager.h"
#include "device/UacStatus.h"
#include "tests/models/ModelTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace modeltests;
using testsupport::runMessageLoopFor;
using testsupport::runMessageLoopUntil;

namespace
{
// Hears all four models in one list. The blend mixer reports no channel, so 0 is stored for it,
// and system changes get channel -1 with an empty value. Entries don't say which model spoke:
// phantom power, volume and blend can all arrive as { 0, 0, value }, so a test must give them
// different values. Levels are only counted, because they come at every poll and would swamp the
// list.
struct Listener : InputControlModel::Listener, OutputControlModel::Listener, BlendMixerModel::Listener, SystemModel::Listener
{
    void inputControlChanged (InputControlModel*, int p, int c, const juce::var& v) override { heard.push_back ({ p, c, v }); }
    void outputControlChanged (OutputControlModel*, int p, int c, const juce::var& v) override { heard.push_back ({ p, c, v }); }
    void blendMixerLevelChanged (int, int, const juce::var&) override { ++levels; }
    void blendMixerChanged (int p, const juce::var& v) override { heard.push_back ({ p, 0, v }); }
    void systemChanged (int kind) override { heard.push_back ({ kind, -1, {} }); }

    int count (const Heard& h) const { return (int) std::count (heard.begin(), heard.end(), h); }

    HeardList heard;
    int levels = 0;
};

constexpr int settleMs = 300; // several polls of every model
} // namespace

// The panel changes the interface directly, without a call to any model, so the models can learn
// of the changes only by polling while the message loop runs.
TEST (ModelTimers, FrontPanelChangesReachTheListenersOnce)
{
    ModelInterface kiv4 ("kiv4");
    FrontPanel panel (kiv4);
    InputControlModel inputs (*kiv4.topology);
    OutputControlModel outputs (*kiv4.topology);
    BlendMixerModel blend (*kiv4.topology, *kiv4.definition);
    Listener l;

    inputs.addListener (&l);
    outputs.addListener (&l);
    blend.addListener (&l);
    // Whatever the models reported while the listener was being added is not a front panel change
    // and must not count towards the four below.
    l.heard.clear();

    // Gains and volumes are in steps of 1/256 dB, so 33 * 256 = 8448 stands for 33 dB and -12 *
    // 256 = -3072 for -12 dB.
    panel.setInt (InputControlModel::unitId, InputControlModel::preampGain, 1, 33 * 256);
    panel.setInt (InputControlModel::unitId, InputControlModel::phantomPower, 0, 1);
    panel.setInt (OutputControlModel::unitId, OutputControlModel::volume, 0, -12 * 256);
    panel.setInt (BlendMixerModel::unitId, BlendMixerModel::blend, 0, 64);

    const Heard gain { 1, 1, 33 * 256 }, phantom { 0, 0, 1 }, volume { 0, 0, -12 * 256 }, blended { 0, 0, 64 };
    ASSERT_TRUE (runMessageLoopUntil ([&] { return l.count (gain) && l.count (phantom) && l.count (volume) && l.count (blended); }));
    // However slowly a loaded machine runs the polls, the levels keep coming.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return l.levels > 6; })) << "the blend mixer's levels come at every poll";
    // A change told twice would be repeated at a later poll, so the loop runs on before the list
    // is counted.
    runMessageLoopFor (settleMs);

    EXPECT_EQ (l.heard.size(), 4u) << "each change told once";

    // Without listeners the output control stops polling; the others go on.
    outputs.removeListener (&l);
    panel.setInt (OutputControlModel::unitId, OutputControlModel::volume, 0, -24 * 256);
    // The mute serves as a marker: once it is heard, polling has demonstrably gone on since the
    // volume was turned, so the zero count below does not come from looking too early.
    panel.setInt (InputControlModel::unitId, InputControlModel::mute, 1, 1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return l.count ({ 2, 1, 1 }) == 1; }));
    runMessageLoopFor (settleMs);
    EXPECT_EQ (l.count ({ 0, 0, -24 * 256 }), 0);

    // The listener is declared after the models and is destroyed before them, so it must be taken
    // off while it still exists.
    inputs.removeListener (&l);
    blend.removeListener (&l);
}

TEST (ModelTimers, AnExternalClockOnOpticalInput1IsUsedOnceTheRateMatches)
{
    ModelInterface kiv16 ("kiv16");
    FrontPanel panel (kiv16);
    SystemModel system (nullptr, *kiv16.topology, *kiv16.definition);
    Listener l;

    // The model learns the rate from its polls. Waiting for 48000 here keeps that first discovery
    // out of the notifications counted later.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return system.getSampleRate() == 48000; }));
    // Chosen before the listener is added, so that the choice itself is not among the changes
    // heard.
    system.setClockSource (SystemModel::opticalClock1);
    system.addListener (&l);
    l.heard.clear();

    // A 96 kHz S/PDIF signal on optical input 1 (read as S/PDIF: clocks 42 and 44).
    panel.setClock (SystemModel::opticalClock1, 96000, true);
    panel.setClock (SystemModel::opticalSpdifClock, 96000, true);
    // The signal runs at 96000 while the interface is at 48000, so the port shows otherRate and
    // the internal clock stays in use. The list must then hold one port change and nothing else.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return system.getClockSourceState (1, 0) == SystemModel::otherRate; }));
    runMessageLoopFor (settleMs);
    EXPECT_EQ (l.heard, (HeardList { { SystemModel::clockStatePort0, -1, {} } }));
    EXPECT_EQ (system.getCurrentClockSource(), SystemModel::internalClock);

    // The rate is set through the clock manager, not through the model, which has to notice it by
    // itself. Its polls then find both rates at 96000 and switch to the S/PDIF clock, although
    // opticalClock1 was the source chosen.
    ASSERT_EQ (UacLib::ClockManager::getInstance().setSampleRate (*kiv16.topology, 96000), UacLib::statusSuccess);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return system.getCurrentClockSource() == SystemModel::opticalSpdifClock; }));
    runMessageLoopFor (settleMs);
    EXPECT_EQ (system.getSampleRate(), 96000);
    EXPECT_EQ (system.getClockSourceState (1, 0), SystemModel::locked);
    EXPECT_EQ (l.count ({ SystemModel::sampleRate, -1, {} }), 1);
    // The list was not cleared since the first step, so this counts both port changes: to
    // otherRate, then to locked.
    EXPECT_EQ (l.count ({ SystemModel::clockStatePort0, -1, {} }), 2);

    // The signal goes: back to the internal clock.
    panel.setClock (SystemModel::opticalClock1, 0, false);
    panel.setClock (SystemModel::opticalSpdifClock, 0, false);
    // No new source is chosen here: losing the signal is enough for the model to fall back by
    // itself.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return system.getCurrentClockSource() == SystemModel::internalClock; }));
    EXPECT_EQ (system.getClockSourceState (1, 0), SystemModel::noClock);
    system.removeListener (&l);
}

namespace
{
/** Runs kiv-sim, the simulated interface's front panel, in a process of its own. */
bool runKivSim (const juce::StringArray& arguments)
{
    const auto tool = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("kiv-sim");
    juce::StringArray command { tool.getFullPathName() };
    command.addArray (arguments);

    juce::ChildProcess process;
    return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}
} // namespace

TEST (ModelTimers, TheFrontPanelOfAnotherProcessReachesTheModels)
{
    ModelInterface kiv16 ("kiv16");
    InputControlModel inputs (*kiv16.topology);
    SystemModel system (nullptr, *kiv16.topology, *kiv16.definition);
    Listener l;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return system.getSampleRate() == 48000; }));
    // Lets the models finish their first polls, so that start-up changes don't reach the listener
    // added next.
    runMessageLoopFor (settleMs);
    inputs.addListener (&l);
    system.addListener (&l);
    l.heard.clear();

    const juce::String serial (kiv16.serial);
    // The arguments after the serial are entity, selector, channel and value. Channels count from
    // 0, so 2 is input 3, and 5120 / 256 = 20 dB.
    ASSERT_TRUE (runKivSim ({ "set", serial, "58", "1", "2", "5120" }));  // gain knob of input 3: 20 dB
    ASSERT_TRUE (runKivSim ({ "set", serial, "58", "0", "3", "1" }));     // phantom power of input 4
    ASSERT_TRUE (runKivSim ({ "clock", serial, "44", "96000" }));         // optical input 1 at 96 kHz,
    ASSERT_TRUE (runKivSim ({ "clock", serial, "42", "96000" }));         // read as S/PDIF

    const Heard gain { 1, 2, 5120 }, phantom { 0, 3, 1 }, port0 { SystemModel::clockStatePort0, -1, {} };
    ASSERT_TRUE (runMessageLoopUntil ([&] { return l.count (gain) && l.count (phantom) && l.count (port0); }));
    runMessageLoopFor (settleMs);

    // Four commands but three notifications: the two clock commands describe one signal and change
    // the state of one port once.
    EXPECT_EQ (l.heard.size(), 3u);
    EXPECT_EQ (system.getClockSourceState (1, 0), SystemModel::otherRate);
    // The getter must agree with the value the listener was given.
    EXPECT_EQ (inputs.getParameter (InputControlModel::preampGain, 2), 5120);

    inputs.removeListener (&l);
    system.removeListener (&l);
}
