// The system model against simulated interfaces: optical formats, the sample rate, clock
// states and the choice of the clock source.

#include "models/SystemModel.h"

#include "device/ClockManager.h"
#include "device/UacStatus.h"
#include "products/ProductDefinition.h"
#include "tests/models/ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace modeltests;

namespace
{
constexpr int opticalInputTerminal = 3, opticalOutputTerminal = 61;

// Brings both callbacks into one list, so the order between port and plain notifications can be
// compared too. A plain one has no port and is stored with port -1 and an empty text, the same
// shape plain() builds.
struct Recorder : SystemModel::Listener
{
    void systemIndexedChanged (int kind, int port) override { heard.push_back ({ kind, port, "indexed" }); }
    void systemChanged (int kind) override { heard.push_back ({ kind, -1, {} }); }
    HeardList heard;
};

Heard indexed (int kind, int port) { return { kind, port, "indexed" }; }
Heard plain (int kind) { return { kind, -1, {} }; }

struct System
{
    // The model writes formats and routes while it is built. They are dropped here so that a test
    // sees just what it causes itself.
    explicit System (const std::string& name) : device (name), model (nullptr, *device.topology, *device.definition)
    {
        device.clearLog();
    }

    ModelInterface device;
    SystemModel model;
};
} // namespace

TEST (SystemModel, EveryOpticalPortStartsAsSpdifWrittenToItsTerminal)
{
    ModelInterface device ("kiv16");
    SystemModel model (nullptr, *device.topology, *device.definition);

    std::vector<Write> formats;
    // Construction also writes the routing, so the writes to the two terminals are picked out.
    // Their relative order is kept, and the comparison below depends on it: outputs before inputs,
    // port 0 before port 1.
    for (auto& w : writes (device))
        if (w.entity == opticalInputTerminal || w.entity == opticalOutputTerminal)
            formats.push_back (w);

    EXPECT_EQ (formats, (std::vector<Write> { { opticalOutputTerminal, 1, 0, 1 }, { opticalOutputTerminal, 1, 1, 1 },
                                              { opticalInputTerminal, 0, 0, 1 }, { opticalInputTerminal, 0, 1, 1 } }));
    for (int port : { 0, 1 })
    {
        EXPECT_EQ (model.getOpticalInputMode (port), 1);
        EXPECT_EQ (model.getOpticalOutputMode (port), 1);
    }
    // The ports are 0 and 1. A port beyond them answers 0 and not the start value 1.
    EXPECT_EQ (model.getOpticalInputMode (2), 0);
    EXPECT_EQ (model.getSampleRate(), 44100) << "until the first poll of the driver";
    EXPECT_EQ (model.getPreferredClockSource(), SystemModel::internalClock);
    EXPECT_EQ (model.getCurrentClockSource(), SystemModel::internalClock);

    ModelInterface kiv8 ("kiv8");
    SystemModel withoutOptical (nullptr, *kiv8.topology, *kiv8.definition);
    // A loop over the writes rather than an exact list, as the routing values are not the point:
    // one write to a terminal would fail it.
    for (auto& w : writes (kiv8))
        EXPECT_EQ (w.entity, 51) << "only the routing is written on a model without optical ports";
}

TEST (SystemModel, OpticalFormatsAreStoredAndToldAndOnlyAdatAndSpdifAreWritten)
{
    System s ("kiv16");
    Recorder r;
    s.model.addListener (&r);
    r.heard.clear();

    s.model.setOpticalInputMode (0, 2);
    EXPECT_TRUE (s.device.log().empty()) << "format 2 is not written";
    // The stored format and the one in the interface may differ: format 2 is kept and told
    // although nothing is sent for it.
    EXPECT_EQ (s.model.getOpticalInputMode (0), 2);

    s.model.setOpticalInputMode (1, SystemModel::adat);
    s.model.setOpticalOutputMode (0, SystemModel::adat);
    s.model.setOpticalOutputMode (2, SystemModel::adat); // no such port
    s.model.setOpticalInputMode (-1, SystemModel::adat);

    EXPECT_EQ (writes (s.device), (std::vector<Write> { { opticalInputTerminal, 0, 1, 0 }, { opticalOutputTerminal, 1, 0, 0 } }));
    // Kind 2 reports input formats and kind 3 output formats. The first entry comes from the
    // unwritten format 2. Ports 2 and -1 appear neither here nor in the writes.
    EXPECT_EQ (r.heard, (HeardList { indexed (2, 0), indexed (2, 1), indexed (3, 0) }));
    EXPECT_EQ (s.model.getOpticalOutputMode (0), SystemModel::adat);

    System kiv8 ("kiv8");
    kiv8.model.setOpticalInputMode (0, SystemModel::adat);
    EXPECT_TRUE (kiv8.device.log().empty());
    EXPECT_EQ (kiv8.model.getOpticalInputMode (0), 0) << "the model has no optical ports";
    s.model.removeListener (&r);
}

TEST (SystemModel, AddingAListenerReplaysFormatsClockStatesPreferenceAndRate)
{
    System s ("kiv16");
    Recorder r;
    s.model.addListener (&r);
    s.model.addListener (&r);
    s.model.addListener (nullptr);

    // The recorder was added twice but the replay stands here once, so a second add of the same
    // listener is ignored, as is the null one. The order matters to a view that relies on the
    // formats before the clock states.
    EXPECT_EQ (r.heard, (HeardList { indexed (2, 0), indexed (2, 1), indexed (3, 0), indexed (3, 1),
                                     plain (0), plain (1), plain (4), plain (5), plain (6) }));
    s.model.removeListener (&r);
}

TEST (SystemModel, TheSampleRateIsTheDriversRoundedTo100Hz)
{
    // Rounding goes to the nearest hundred with the half going up: 44150 becomes 44200, while
    // 88149 is one short of the half and becomes 88100.
    const struct { uint32_t driver; int stored; } cases[] = { { 44098, 44100 }, { 47950, 48000 }, { 88149, 88100 }, { 44150, 44200 } };
    for (auto& c : cases)
        EXPECT_EQ (SystemModel::roundSampleRate (c.driver), c.stored) << c.driver;

    System s ("kiv8");
    Recorder r;
    s.model.addListener (&r);
    r.heard.clear();

    // The model starts at 44100 and the driver runs at 48000, so the first poll is a change. The
    // second finds the same rate and must stay silent, which leaves one notification.
    s.model.timerCallback();
    s.model.timerCallback();
    EXPECT_EQ (s.model.getSampleRate(), 48000);
    EXPECT_EQ (r.heard, (HeardList { plain (SystemModel::sampleRate) }));

    // The rate is set in the driver behind the model's back, so the model can learn of it only
    // through the next timerCallback.
    ASSERT_EQ (UacLib::ClockManager::getInstance().setSampleRate (*s.device.topology, 96000), UacLib::statusSuccess);
    s.model.timerCallback();
    EXPECT_EQ (s.model.getSampleRate(), 96000);
    EXPECT_EQ (r.heard.size(), 2u);
    s.model.removeListener (&r);
}

TEST (SystemModel, ClockStatesAnswerOnlyForKind1AndTheProductsPorts)
{
    System s ("kiv16");
    // State 2 needs both kind 1 and port 0 or 1. Anything else gives 1: { 2, 1 } has a valid port
    // but the wrong kind, { 1, 2 } the right kind but a port past the last.
    const struct { int kind, port, state; } cases[] = {
        { 0, 0, 1 }, { 2, 1, 1 }, { 1, 2, 1 }, { 1, 5, 1 }, { 1, -1, 1 }, { 1, 0, 2 }, { 1, 1, 2 },
    };
    for (auto& c : cases)
        EXPECT_EQ (s.model.getClockSourceState (c.kind, c.port), c.state) << c.kind << ", " << c.port;

    System kiv8 ("kiv8");
    EXPECT_EQ (kiv8.model.getClockSourceState (1, 0), 1) << "no optical inputs";
}

TEST (SystemModel, TheOpticalInputsCarryChannelsByFormatAndRate)
{
    System s ("kiv16");
    s.model.timerCallback(); // 48000

    // Callers pass -2 to 20, wider than the 16 optical channels, so that channels below and above
    // them are shown to be inactive as well.
    const auto active = [&] (int from, int to)
    {
        std::vector<int> channels;
        for (int c = from; c < to; ++c)
            if (s.model.isOpticalChannelActive (c))
                channels.push_back (c);
        return channels;
    };
    const auto range = [] (std::initializer_list<std::pair<int, int>> spans)
    {
        std::vector<int> channels;
        for (auto& [first, last] : spans)
            for (int c = first; c <= last; ++c)
                channels.push_back (c);
        return channels;
    };

    // A port owns eight channels, port 0 from 0 and port 1 from 8. S/PDIF carries two of them,
    // hence 0 to 1 and 8 to 9 with a gap in between.
    EXPECT_EQ (active (-2, 20), range ({ { 0, 1 }, { 8, 9 } })) << "both S/PDIF";

    s.model.setOpticalInputMode (0, SystemModel::adat);
    s.model.setOpticalInputMode (1, SystemModel::adat);
    EXPECT_EQ (active (-2, 20), range ({ { 0, 15 } }));

    s.model.setOpticalInputMode (1, SystemModel::spdif);
    // The formats count separately for the ports: eight ADAT channels on port 0 and two S/PDIF
    // channels on port 1 join up to 0 to 9.
    EXPECT_EQ (active (-2, 20), range ({ { 0, 9 } }));

    s.model.setOpticalInputMode (1, SystemModel::adat);
    ASSERT_EQ (UacLib::ClockManager::getInstance().setSampleRate (*s.device.topology, 96000), UacLib::statusSuccess);
    s.model.timerCallback();
    // At 96 kHz ADAT carries half as many channels. The 8 that remain of 16 form one run from 0,
    // not a group of four at the start of each port.
    EXPECT_EQ (active (-2, 20), range ({ { 0, 7 } }));

    // Channel 12 is inactive at this rate, yet kind 0 still reports it available. Kind 1 follows
    // the active channels, so it refuses 12 and accepts 7.
    EXPECT_TRUE (s.model.isDigitalChannelAvailable (0, 12));
    EXPECT_FALSE (s.model.isDigitalChannelAvailable (1, 12));
    EXPECT_TRUE (s.model.isDigitalChannelAvailable (1, 7));
}

namespace
{
constexpr int clockSelector = 40;

/** Polls the clock entities as the polling clock does. */
void pollClocks (UacLib::UacTopology& topology)
{
    // The sources are polled before the selectors, so a selector decides on rates and validity
    // read in the same pass. A clock chosen in one pass is seen by the model in the next, which is
    // why many tests call this twice.
    for (int i = 0; i < topology.getNumClockSources(); ++i)
        topology.getClockSource (i)->poll();
    for (int i = 0; i < topology.getNumClockSelectors(); ++i)
        topology.getClockSelector (i)->poll();
}

/** The clock the interface runs on, from its selector's pin. */
int selectedClock (const testsupport::OpenedInterface& device)
{
    // Read straight from the simulator, so it does not depend on what the model believes. If the
    // request fails the pin stays 0 and the result is 40, the selector itself, which matches no
    // clock. Pin 4 gives 44.
    uint8_t pin = 0;
    kivsim_get_control (device.serial.c_str(), clockSelector, 1, 0, &pin, 1);
    return clockSelector + pin; // the selector's pins carry clocks 41 to 45
}

/** A signal on optical input 1: clock 44 and the clock of the format it is read as. */
void opticalInput1 (const FrontPanel& panel, uint32_t rate, bool valid, int format)
{
    // Both format clocks report the rate, but just the one matching the format is valid. An ADAT
    // signal at 48000 therefore leaves the S/PDIF clock at 48000 and invalid, so a choice by rate
    // alone would be caught.
    panel.setClock (SystemModel::opticalClock1, rate, valid);
    panel.setClock (SystemModel::opticalSpdifClock, rate, valid && format == SystemModel::spdif);
    panel.setClock (SystemModel::opticalAdatClock, rate, valid && format == SystemModel::adat);
}
} // namespace

TEST (SystemModel, TheDriversRateIsStoredRoundedAndToldOnce)
{
    System s ("kiv16");
    FrontPanel panel (s.device);
    Recorder r;
    s.model.addListener (&r);
    r.heard.clear();

    const struct { int32_t driver; int stored; } cases[] = { { 47950, 48000 }, { 44098, 44100 }, { 88149, 88100 }, { 88120, 88100 } };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.driver);
        // The interface runs on its internal clock here, so changing the rate of that clock
        // changes what the driver reports at the next poll.
        panel.setInt (SystemModel::internalClock, 1, 0, c.driver);
        s.model.timerCallback();
        EXPECT_EQ (s.model.getSampleRate(), c.stored);
    }

    int told = 0;
    for (auto& h : r.heard)
        told += h == plain (SystemModel::sampleRate) ? 1 : 0;
    // The stored rate goes from 44100 to 48000, back to 44100 and on to 88100, which makes three
    // changes. The last case rounds to 88100 again.
    EXPECT_EQ (told, 3) << "88120 rounds to the rate already stored";

    // A failing driver call changes nothing.
    kivsim_fail_driver_call ("GetCurrentSampleRate", 1);
    // The new rate differs from the stored one, so a model that used the result of the failed call
    // would move away from 88100.
    panel.setInt (SystemModel::internalClock, 1, 0, 48000);
    s.model.timerCallback();
    EXPECT_EQ (s.model.getSampleRate(), 88100);
    s.model.removeListener (&r);
}

TEST (SystemModel, PreferringOptical1ChoosesItsClockByTheFormatOfPort0)
{
    System s ("kiv16");
    FrontPanel panel (s.device);
    s.model.timerCallback(); // 48 kHz
    pollClocks (*s.device.topology);

    s.model.setOpticalInputMode (0, SystemModel::adat);
    opticalInput1 (panel, 48000, true, SystemModel::adat);
    pollClocks (*s.device.topology);
    EXPECT_EQ (selectedClock (s.device), SystemModel::internalClock) << "the internal clock is preferred still";

    s.model.setClockSource (SystemModel::opticalClock1);
    // No poll lies between the preference and this check: setClockSource switches the selector at
    // once if the clock is usable. The preference names clock 44, but the pin goes to the clock of
    // the format of port 0.
    EXPECT_EQ (selectedClock (s.device), SystemModel::opticalAdatClock);
    pollClocks (*s.device.topology);
    EXPECT_EQ (s.model.getCurrentClockSource(), SystemModel::opticalAdatClock);

    // The port is switched to S/PDIF: the interface now reads optical input 1 as S/PDIF.
    s.model.setOpticalInputMode (0, SystemModel::spdif);
    opticalInput1 (panel, 48000, true, SystemModel::spdif);
    pollClocks (*s.device.topology);
    // The preference was not set again. The poll alone moves the selector from the ADAT clock, now
    // invalid, to the S/PDIF clock of the same input.
    EXPECT_EQ (selectedClock (s.device), SystemModel::opticalSpdifClock);
    // The previous poll switched the selector. This one reads the new pin back, and after it the
    // model reports the new clock as current.
    pollClocks (*s.device.topology);
    EXPECT_EQ (s.model.getCurrentClockSource(), SystemModel::opticalSpdifClock);
    EXPECT_EQ (s.model.getClockSourceState (1, 0), SystemModel::locked);
}

TEST (SystemModel, AnExternalClockThatGoesInvalidFallsBackToInternalAndIsChosenAgainWhenItReturns)
{
    System s ("kiv16");
    FrontPanel panel (s.device);
    Recorder r;
    s.model.timerCallback();
    // The clock is valid and polled before the listener is added, so its first change to locked is
    // not heard and does not enter the count of port 1 changes below.
    panel.setClock (SystemModel::opticalClock2, 48000, true);
    pollClocks (*s.device.topology);
    s.model.addListener (&r);
    r.heard.clear();

    s.model.setClockSource (SystemModel::opticalClock2);
    s.model.setClockSource (SystemModel::opticalClock2);
    // Two calls with the same clock give one notification, since the second changes nothing.
    EXPECT_EQ (r.heard, (HeardList { plain (SystemModel::preferredClock) }));
    EXPECT_EQ (s.model.getPreferredClockSource(), SystemModel::opticalClock2);

    // A clock is chosen when it is valid and its rounded rate equals the current one. 47998 and
    // 48021 both round to 48000 and pass. 96000 fails by rate, and 48000 marked invalid fails by
    // validity. The preference stays throughout, so no step sets it again.
    const struct { const char* what; uint32_t rate; bool valid; int selected, port1; } steps[] = {
        { "valid at the rate", 48000, true, SystemModel::opticalClock2, SystemModel::locked },
        { "gone", 0, false, SystemModel::internalClock, SystemModel::noClock },
        { "back at another rate", 96000, true, SystemModel::internalClock, SystemModel::otherRate },
        { "back at the rate", 48000, true, SystemModel::opticalClock2, SystemModel::locked },
        { "measured a little off", 47998, true, SystemModel::opticalClock2, SystemModel::locked },
        { "invalid while still reporting the rate", 48000, false, SystemModel::internalClock, SystemModel::noClock },
        { "valid again at the rate", 48000, true, SystemModel::opticalClock2, SystemModel::locked },
        { "gone again", 0, false, SystemModel::internalClock, SystemModel::noClock },
        { "back a little off", 48021, true, SystemModel::opticalClock2, SystemModel::locked },
    };

    for (auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        panel.setClock (SystemModel::opticalClock2, step.rate, step.valid);
        // The first pass lets the selector move and the second lets the model see where it moved.
        // With one pass getCurrentClockSource could still give the clock of the step before.
        pollClocks (*s.device.topology);
        pollClocks (*s.device.topology);
        s.model.timerCallback();
        EXPECT_EQ (selectedClock (s.device), step.selected);
        EXPECT_EQ (s.model.getCurrentClockSource(), step.selected);
        EXPECT_EQ (s.model.getClockSourceState (1, 1), step.port1);
        // Falling back to the internal clock must not change the rate, not even while the external
        // clock offers 96000.
        EXPECT_EQ (s.model.getSampleRate(), 48000);
    }

    int port1Changes = 0;
    for (auto& h : r.heard)
        port1Changes += h == plain (SystemModel::clockStatePort1) ? 1 : 0;
    // The port starts locked. The changes are gone, other rate, locked, invalid, locked, gone and
    // locked, which makes seven. The first step and the one at 47998 leave the state as it was.
    EXPECT_EQ (port1Changes, 7) << "each change of port 1's state is told once";
    s.model.removeListener (&r);
}

TEST (SystemModel, PortClockStatesFollowTheirClocks)
{
    System s ("kiv16");
    FrontPanel panel (s.device);
    Recorder r;
    // The port states compare a clock with the stored rate. Without this poll that would be 44100,
    // and the first step would come out as another rate instead of locked.
    s.model.timerCallback(); // 48 kHz
    pollClocks (*s.device.topology);
    s.model.addListener (&r);
    r.heard.clear();

    EXPECT_EQ (s.model.getClockSourceState (1, 0), SystemModel::noClock);
    EXPECT_EQ (s.model.getClockSourceState (1, 1), SystemModel::noClock);

    // Each step differs from the state its port had before, so exactly one notification is due.
    // The ports keep their states between steps: optical 2 has no clock until the fourth.
    const struct { const char* what; int port; uint32_t rate; bool valid; int state; } steps[] = {
        { "S/PDIF on optical 1 at the rate", 0, 48000, true, SystemModel::locked },
        { "at another rate", 0, 44100, true, SystemModel::otherRate },
        { "gone", 0, 0, false, SystemModel::noClock },
        { "optical 2 at the rate", 1, 48000, true, SystemModel::locked },
        { "optical 2 at another rate", 1, 96000, true, SystemModel::otherRate },
    };

    for (auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        r.heard.clear();
        if (step.port == 0)
            opticalInput1 (panel, step.rate, step.valid, SystemModel::spdif);
        else
            panel.setClock (SystemModel::opticalClock2, step.rate, step.valid);

        pollClocks (*s.device.topology);
        pollClocks (*s.device.topology);
        EXPECT_EQ (s.model.getClockSourceState (1, step.port), step.state);
        // Setting optical input 1 touches three clocks, but the listener must hear of the port
        // once. The kind of a clock state notification is the port number itself.
        EXPECT_EQ (r.heard, (HeardList { plain (step.port) }));
    }
    s.model.removeListener (&r);
}

TEST (SystemModel, AClockWhoseStateCannotBeReadStaysInUse)
{
    System s ("kiv16");
    FrontPanel panel (s.device);
    s.model.timerCallback();
    panel.setClock (SystemModel::opticalClock2, 48000, true);
    pollClocks (*s.device.topology);
    s.model.setClockSource (SystemModel::opticalClock2);
    pollClocks (*s.device.topology);
    ASSERT_EQ (s.model.getCurrentClockSource(), SystemModel::opticalClock2);

    // The external clock moves the interface to 96 kHz while its rate and validity cannot be read.
    panel.setClock (SystemModel::opticalClock2, 96000, true);
    // Selector 1 is the rate and selector 2 the validity. Both fail until the faults are cleared,
    // so the last values read stay at 48000 and valid.
    panel.failReads (SystemModel::opticalClock2, 1, 0, KIVSIM_EVERY);
    panel.failReads (SystemModel::opticalClock2, 2, 0, KIVSIM_EVERY);
    s.model.timerCallback();
    EXPECT_EQ (s.model.getSampleRate(), 96000);
    // Against the new rate of 96000 the last known 48000 looks like a mismatch. Leaving the clock
    // on that stale value would drop the very clock that drives the interface.
    EXPECT_EQ (selectedClock (s.device), SystemModel::opticalClock2);

    kivsim_clear_request_faults (s.device.serial.c_str());
    pollClocks (*s.device.topology);
    pollClocks (*s.device.topology);
    // With reads working again the clock reports 96000 and valid, which agrees with the stored
    // rate, so the polls confirm it and the port ends up locked.
    EXPECT_EQ (selectedClock (s.device), SystemModel::opticalClock2);
    EXPECT_EQ (s.model.getClockSourceState (1, 1), SystemModel::locked);
}
