// Clock entities on the real polling clock and message loop, the driver-level clock
// manager, ASIO buffer size and streaming mode, against simulated interfaces.

#include "device/ClockManager.h"
#include "device/PollingTimer.h"
#include "device/UacStatus.h"
#include "tests/device/OpenedInterface.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <utility>

#include <algorithm>

using namespace UacLib;
using testsupport::OpenedInterface;
using testsupport::runMessageLoopFor;
using testsupport::runMessageLoopUntil;

namespace
{
// Records what clock sources and selectors report, in order of arrival. The callbacks carry only
// the entity, so rate and validity are read back from it during the callback.
struct ClockEvents : UacClockSource::Listener, UacClockSelector::Listener
{
    void clockSourceRateChanged (UacClockSource* s) override
    {
        uint32_t rate = 0;
        s->getSampleRate (rate);
        rates.push_back (rate);
    }

    void clockSourceValidityChanged (UacClockSource* s) override
    {
        bool valid = false;
        s->isClockValid (valid);
        validity.push_back (valid);
    }

    void clockSelectorChanged (UacClockSelector* s) override { pins.push_back (s); }

    std::vector<uint32_t> rates;
    std::vector<bool> validity;
    std::vector<UacClockSelector*> pins;
};

struct CountingListener : PollingTimer::Listener
{
    void poll() override { ++polls; }
    int polls = 0;
};

// Counts whole lines that are equal to the text, so a longer line containing it does not count.
size_t countLines (const testsupport::DebugCapture& log, const std::string& line)
{
    const auto lines = log.lines();
    return (size_t) std::count (lines.begin(), lines.end(), line);
}
} // namespace

TEST (ClockPolling, ASteadyClockNotifiesItsRateOnceAndLogsItsType)
{
    testsupport::DebugCapture log;
    OpenedInterface kiv ("kiv8");
    ASSERT_NE (kiv.topology, nullptr);
    auto* internal = kiv.topology->findClockSource (41);
    ASSERT_NE (internal, nullptr);

    ClockEvents events;
    internal->addListener (&events);
    // Registering twice and passing null must change nothing: the single entries expected below
    // would be doubled if the second registration counted.
    internal->addListener (&events);
    internal->addListener (nullptr);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! events.rates.empty(); }));
    // Leaves time for more polls; a rate that has not changed must not be reported again.
    runMessageLoopFor (300);

    EXPECT_EQ (events.rates, std::vector<uint32_t> { 48000 });
    EXPECT_EQ (events.validity, std::vector<bool> { true });
    EXPECT_EQ (countLines (log, "48000: INTERNAL_PROGRAMMABLE"), 1u);
    EXPECT_EQ (internal->getLastSampleRate(), 48000u);

    // A new rate set through the driver reaches the listeners at the next polls.
    ASSERT_EQ (ClockManager::getInstance().setSampleRate (*kiv.topology, 96000), statusSuccess);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return events.rates.size() == 2; }));
    EXPECT_EQ (events.rates.back(), 96000u);
    EXPECT_EQ (countLines (log, "96000: INTERNAL_PROGRAMMABLE"), 1u);

    // events was declared after kiv and is destroyed first, so it has to leave the clock source
    // while both exist.
    internal->removeListener (&events);
}

TEST (ClockPolling, AnUnpluggedInterfaceChangesNothing)
{
    OpenedInterface kiv ("kiv8");
    auto* internal = kiv.topology->findClockSource (41);
    ASSERT_NE (internal, nullptr);
    ClockEvents events;
    internal->addListener (&events);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return events.validity.size() == 1; }));

    // Until the removal is delivered the interface is still there but answers nothing.
    kiv.sim.unplug (kiv.serial);
    // Polled by hand, without the message loop, so the removal cannot be delivered in between and
    // each poll meets an interface that no longer answers.
    for (int i = 0; i < 3; ++i)
        internal->poll();

    EXPECT_EQ (events.rates.size(), 1u);
    EXPECT_EQ (events.validity.size(), 1u) << "a failed validity read keeps the stored validity";
    EXPECT_TRUE (internal->getLastValidity());
    EXPECT_EQ (internal->getLastSampleRate(), 48000u);
    // Has to come before the loop runs again: delivering the removal clears kiv.topology, and
    // internal came from that topology.
    internal->removeListener (&events);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return kiv.topology == nullptr; }));
}

TEST (ClockPolling, AnExternalClockAppearingAndVanishingChangesItsValidity)
{
    testsupport::DebugCapture log;
    OpenedInterface kiv ("kiv16");
    auto* optical = kiv.topology->findClockSource (44);
    ASSERT_NE (optical, nullptr);
    ClockEvents events;
    optical->addListener (&events);
    runMessageLoopFor (200);
    EXPECT_TRUE (events.validity.empty()) << "no clock at the optical input yet";

    // The last argument is the validity: 1 makes the clock appear at 44100, and the 0 further down
    // makes it vanish with its rate unchanged.
    ASSERT_EQ (kivsim_set_clock (kiv.serial.c_str(), 44, 44100, 1), 0u);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return events.validity.size() == 1; }));
    EXPECT_EQ (events.validity, std::vector<bool> { true });
    EXPECT_EQ (events.rates, std::vector<uint32_t> { 44100 });
    EXPECT_EQ (countLines (log, "44100: EXTERNAL"), 1u);

    ASSERT_EQ (kivsim_set_clock (kiv.serial.c_str(), 44, 44100, 0), 0u);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return events.validity.size() == 2; }));
    EXPECT_EQ (events.validity, (std::vector<bool> { true, false }));
    // More polls of a clock that stays invalid must not add a third entry.
    runMessageLoopFor (150);
    EXPECT_EQ (events.validity.size(), 2u);
    optical->removeListener (&events);
}

TEST (ClockPolling, AFailedValidityReadKeepsTheStoredValidity)
{
    OpenedInterface kiv ("kiv8");
    auto* internal = kiv.topology->findClockSource (41);
    ClockEvents events;
    internal->addListener (&events);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return events.validity.size() == 1; }));

    // The clock goes invalid while every validity read fails: nothing is seen.
    ASSERT_EQ (kivsim_fail_requests (kiv.serial.c_str(), KIVSIM_GET, 41, 2, KIVSIM_ANY, KIVSIM_EVERY), 0u);
    const uint8_t invalid = 0;
    // The reads already fail and the loop has not run since, so no poll can see this 0 before the
    // fault takes effect.
    ASSERT_EQ (kivsim_set_control (kiv.serial.c_str(), 41, 2, 0, &invalid, 1), 0u);
    runMessageLoopFor (250);
    EXPECT_EQ (events.validity.size(), 1u);
    EXPECT_TRUE (internal->getLastValidity());

    // A failing rate read does not stop the validity read.
    ASSERT_EQ (kivsim_clear_request_faults (kiv.serial.c_str()), 0u);
    // The fault moves from control 2, the validity, to control 1, the rate. The clock still holds
    // the 0 set above, so the next validity read that succeeds reports the change.
    ASSERT_EQ (kivsim_fail_requests (kiv.serial.c_str(), KIVSIM_GET, 41, 1, KIVSIM_ANY, KIVSIM_EVERY), 0u);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return events.validity.size() == 2; }));
    EXPECT_FALSE (internal->getLastValidity());
    // Still only the first rate, since every rate read failed from here on.
    EXPECT_EQ (events.rates.size(), 1u);
    internal->removeListener (&events);
}

TEST (ClockPolling, TheClockTicksOnlyWithListenersOrWhenStarted)
{
    // The timer is one instance shared by the whole process. The checks that it stops hold only if
    // no other listener is registered when the test begins.
    auto& timer = *PollingTimer::getInstance();
    CountingListener a, b;

    timer.addListener (&a);
    timer.addListener (&b);
    EXPECT_TRUE (timer.isPolling());
    // Adding the first listener was enough to start the clock; startPolling has not been called
    // here.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return a.polls >= 2 && b.polls >= 2; }));

    timer.removeListener (&a);
    EXPECT_TRUE (timer.isPolling());
    timer.removeListener (&b);
    EXPECT_FALSE (timer.isPolling()) << "the last listener stops it";
    const auto polls = b.polls;
    runMessageLoopFor (200);
    EXPECT_EQ (b.polls, polls);

    timer.startPolling();
    EXPECT_TRUE (timer.isPolling()) << "started without listeners";

    // An explicit stop differs from the stop after the last listener leaves: it stays in force
    // when a listener is added, until startPolling is called.
    timer.stopPolling();
    const auto polledBefore = a.polls;
    timer.addListener (&a);
    EXPECT_FALSE (timer.isPolling()) << "stopped polling is not restarted by a listener";
    runMessageLoopFor (200);
    EXPECT_EQ (a.polls, polledBefore);

    timer.removeListener (&a);
    // Lifts the explicit stop. Without this the shared timer would stay silent for a listener and
    // for the tests that follow.
    timer.startPolling();
    timer.addListener (&a);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return a.polls >= 4; }));
    timer.removeListener (&a);
}

TEST (ClockPolling, AListenerMayRemoveItselfOrAnotherWhilePolled)
{
    // Three listeners, polled last first; during its first poll one of them removes a
    // listener (1-based; 0 none). Every other listener is polled exactly once per tick.
    struct Case { const char* name; int remover, removed; std::vector<int> order; };
    // The order covers two ticks. In the second case the first tick polls 3, which removes 2, and
    // goes on to 1; the second tick polls 3 and 1 again, giving 3, 1, 3, 1. In the last case 3 has
    // been polled before 2 removes it, so it is missing only from the second tick.
    const Case cases[] = {
        { "the second removes itself", 2, 2, { 3, 2, 1, 3, 1 } },
        { "the third removes the second, not yet polled", 3, 2, { 3, 1, 3, 1 } },
        { "the third removes the first", 3, 1, { 3, 2, 3, 2 } },
        { "the second removes the third, already polled", 2, 3, { 3, 2, 1, 2, 1 } },
    };

    struct Removing : PollingTimer::Listener
    {
        Removing (int i, std::vector<int>& o) : id (i), order (o) {}
        void poll() override
        {
            order.push_back (id);
            // The exchange clears removes, so the removal happens in the first poll only. target
            // keeps the pointer that is needed after the clearing.
            if (std::exchange (removes, nullptr) != nullptr)
                PollingTimer::getInstance()->removeListener (target);
        }
        int id;
        std::vector<int>& order;
        Removing* removes = nullptr;
        Removing* target = nullptr;
    };

    auto& timer = *PollingTimer::getInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<int> order;
        Removing listeners[] = { { 1, order }, { 2, order }, { 3, order } };
        auto& remover = listeners[c.remover - 1];
        // Ids count from 1 and the array from 0, hence the minus one in both lookups.
        remover.removes = remover.target = &listeners[c.removed - 1];

        for (auto& l : listeners)
            timer.addListener (&l);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return order.size() >= c.order.size(); }));
        // Takes all three off, including the one already removed, because the timer outlives these
        // local listeners.
        for (auto& l : listeners)
            timer.removeListener (&l);

        // The loop may have run past the awaited length before it stopped, so only the first
        // entries are compared.
        EXPECT_EQ (std::vector<int> (order.begin(), order.begin() + (long) c.order.size()), c.order);
    }
}

TEST (ClockPolling, ClockEntitiesLeaveThePollingClockWithTheirTopology)
{
    auto& timer = *PollingTimer::getInstance();
    // Compared as a difference, so listeners registered by others do not disturb the result.
    const auto before = timer.getNumListeners();
    {
        OpenedInterface kiv ("kiv8");
        // Every clock source and every selector of the topology adds itself once; both are gone
        // when kiv leaves this block.
        EXPECT_EQ (timer.getNumListeners(), before + kiv.topology->getNumClockSources() + kiv.topology->getNumClockSelectors());
    }
    EXPECT_EQ (timer.getNumListeners(), before);
}

TEST (ClockManager, SetsAndReadsTheDriversSampleRate)
{
    OpenedInterface kiv ("kiv8");
    auto& clocks = ClockManager::getInstance();
    uint32_t rate = 0;

    ASSERT_EQ (clocks.getCurrentSampleRate (*kiv.topology, rate), statusSuccess);
    EXPECT_EQ (rate, 48000u);
    EXPECT_EQ (clocks.setSampleRate (*kiv.topology, 44100), statusSuccess);
    EXPECT_EQ (clocks.getCurrentSampleRate (*kiv.topology, rate), statusSuccess);
    EXPECT_EQ (rate, 44100u);

    EXPECT_EQ (clocks.setSampleRate (*kiv.topology, 12345), statusFailure) << "a rate the driver refuses";
    // A marker that differs from the rate read before, so an overwritten value would show.
    rate = 7;
    // The message loop is not run after this, so the topology can still be used while the driver
    // calls fail.
    kiv.sim.unplug (kiv.serial);
    EXPECT_EQ (clocks.getCurrentSampleRate (*kiv.topology, rate), statusFailure);
    EXPECT_EQ (rate, 7u) << "a failed read leaves the value";
    EXPECT_EQ (clocks.setSampleRate (*kiv.topology, 48000), statusFailure);
}

TEST (ClockManager, SelectsAClockSourceOnlyByAListedName)
{
    OpenedInterface kiv ("kiv16");
    auto& t = *kiv.topology;
    auto* selector = t.getClockSelector (0);
    ASSERT_NE (selector, nullptr);

    ClockEvents events;
    selector->addListener (&events);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return events.pins.size() == 1; })) << "the first poll reports the pin";

    // By the clock source's own name (its string descriptor) the driver moves the selector.
    EXPECT_EQ (selector->selectClockSource (44), statusSuccess);
    UacClockSource* selected = nullptr;
    // Read back from the interface's selector, to show that the choice made through the driver
    // arrived there.
    ASSERT_EQ (selector->getSelectedClockSource (selected), statusSuccess);
    EXPECT_EQ (selected, t.findClockSource (44));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return events.pins.size() == 2; }));

    auto& clocks = ClockManager::getInstance();
    // The exact name comes from the interface's string descriptor; the variants tried next differ
    // from it by a trailing space or entirely.
    const auto name = kiv.device->getStringDescriptor (0, t.findClockSource (41)->getNameIndex());
    ASSERT_FALSE (name.isEmpty());
    EXPECT_EQ (clocks.setClockSourceByName (t, name + " "), statusFailure) << "names match exactly";
    EXPECT_EQ (clocks.setClockSourceByName (t, "Unknown Clock"), statusFailure);
    EXPECT_EQ (selector->selectClockSource (99), statusFailure) << "no such clock source";
    // After three refused attempts the selector must still stand on 44.
    ASSERT_EQ (selector->getSelectedClockSource (selected), statusSuccess);
    EXPECT_EQ (selected, t.findClockSource (44)) << "nothing was selected";

    EXPECT_EQ (clocks.setClockSourceByName (t, name), statusSuccess);
    ASSERT_EQ (selector->getSelectedClockSource (selected), statusSuccess);
    EXPECT_EQ (selected, t.findClockSource (41));
    runMessageLoopFor (200);
    // The three are the first poll, the move to 44 and the move to 41; the refused attempts added
    // none.
    EXPECT_EQ (events.pins.size(), 3u) << "one notification per change";
    selector->removeListener (&events);

    // A topology without a device: the call has to report failure even though the name is a real
    // one.
    const UacTopology detached (nullptr);
    EXPECT_EQ (clocks.setClockSourceByName (detached, name), statusFailure);
}

TEST (ClockManager, SelectsAClockSourceWhoseNameLiesOutsideTheBasicPlane)
{
    // The string descriptor and the driver's clock record carry the name as UTF-16 with a
    // surrogate pair; both are read with the same decoder, so the names match.
    OpenedInterface kiv ("kiv16");
    auto& t = *kiv.topology;
    // The pair encodes U+1F3B5: less 0x10000 that is 0xF3B5, whose upper bits 0x3C give 0xD83C and
    // whose lower ten bits 0x3B5 give 0xDFB5. The name is thus eight UTF-16 units but seven
    // characters.
    const uint16_t name[] = { 'O', 'p', 't', ' ', 0xD83C, 0xDFB5, ' ', '2' };
    ASSERT_EQ (kivsim_set_clock_name (kiv.serial.c_str(), 44, name, (uint32_t) std::size (name)), 0u);

    auto* clock = t.findClockSource (44);
    ASSERT_NE (clock, nullptr);
    EXPECT_EQ (kiv.device->getStringDescriptor (0, clock->getNameIndex()),
               juce::String ("Opt ") + juce::String::charToString (0x1F3B5) + " 2");

    auto* selector = t.getClockSelector (0);
    // The source is found by comparing its descriptor name with the driver's record, so this
    // succeeds only if both decode the pair alike.
    ASSERT_EQ (selector->selectClockSource (44), statusSuccess);
    UacClockSource* selected = nullptr;
    ASSERT_EQ (selector->getSelectedClockSource (selected), statusSuccess);
    EXPECT_EQ (selected, clock);
}

TEST (DriverSettings, AsioBufferSize)
{
    testsupport::DebugCapture log;
    OpenedInterface kiv ("kiv8");
    auto& t = *kiv.topology;

    bool supported = false;
    ASSERT_EQ (t.isAsioBufferSizeSupported (256, supported), statusSuccess);
    EXPECT_TRUE (supported);
    // The query itself succeeds; an unsupported size is reported through the flag, not through the
    // status.
    EXPECT_EQ (t.isAsioBufferSizeSupported (0, supported), statusSuccess);
    EXPECT_FALSE (supported) << "an unused entry is no size";
    EXPECT_EQ (t.isAsioBufferSizeSupported (100, supported), statusSuccess);
    EXPECT_FALSE (supported);

    // Setting 128 first makes 256 a real change, whatever size the driver started with.
    ASSERT_EQ (t.setAsioBufferSize (128), statusSuccess);
    ASSERT_EQ (t.setAsioBufferSize (256), statusSuccess);
    EXPECT_TRUE (log.contains ("Setting ASIO Buffer to 256 samples."));
    int size = 0;
    EXPECT_EQ (t.getAsioBufferSize (size), statusSuccess);
    EXPECT_EQ (size, 256);

    // Emptied so that the check below sees only what the refused call logs.
    log.clear();
    EXPECT_EQ (t.setAsioBufferSize (100), statusFailure);
    EXPECT_TRUE (log.lines().empty()) << "nothing logged for a refused size";
}

TEST (DriverSettings, AnEmptyBufferSizeListSupportsNoSize)
{
    testsupport::DebugCapture log;
    OpenedInterface kiv ("kiv4");
    ASSERT_EQ (kivsim_set_buffer_sizes (nullptr, 0), 0u);

    for (int size : { 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192 })
    {
        // Starts as true, so the false expected below has to be written by the call.
        bool supported = true;
        EXPECT_EQ (kiv.topology->isAsioBufferSizeSupported (size, supported), statusSuccess);
        EXPECT_FALSE (supported) << size;
    }

    EXPECT_EQ (kiv.topology->setAsioBufferSize (256), statusFailure);
    EXPECT_FALSE (log.contains ("Setting ASIO Buffer to 256 samples."));
}

TEST (DriverSettings, FailingDriverCallsGive2)
{
    OpenedInterface kiv ("kiv16");
    auto& t = *kiv.topology;
    auto& clocks = ClockManager::getInstance();
    int size = 0;
    bool supported = true;
    uint32_t rate = 0;

    // Three failures, one used up by each of the next three calls. The setter asks for the
    // instance information first and gives up there, so the fourth call succeeds and does not find
    // 512.
    kivsim_fail_driver_call ("GetASIOInstanceInfo", 3);
    EXPECT_EQ (t.getAsioBufferSize (size), statusFailure);
    EXPECT_EQ (t.isAsioBufferSizeSupported (256, supported), statusFailure);
    EXPECT_EQ (t.setAsioBufferSize (512), statusFailure) << "not set without the instance information";
    EXPECT_EQ (t.getAsioBufferSize (size), statusSuccess);
    EXPECT_NE (size, 512);

    // Here the instance query works and the setting call itself fails, which covers the setter's
    // second step.
    kivsim_fail_driver_call ("SetASIOBufferPreferredSize", 1);
    EXPECT_EQ (t.setAsioBufferSize (512), statusFailure);

    // The failing query is used up inside setSampleRate, which carries on; the rate read back
    // shows that it was really set.
    kivsim_fail_driver_call ("GetASIOInstanceInfo", 1);
    EXPECT_EQ (clocks.setSampleRate (t, 88200), statusSuccess) << "the rate call's status, not the instance query's";
    EXPECT_EQ (clocks.getCurrentSampleRate (t, rate), statusSuccess);
    EXPECT_EQ (rate, 88200u);

    kivsim_fail_driver_call ("SetSampleRate", 1);
    EXPECT_EQ (clocks.setSampleRate (t, 96000), statusFailure);
    kivsim_fail_driver_call ("GetCurrentSampleRate", 1);
    EXPECT_EQ (clocks.getCurrentSampleRate (t, rate), statusFailure);
    // Unchanged for two reasons: the new rate was refused, and the failed read did not touch the
    // variable.
    EXPECT_EQ (rate, 88200u);

    // Each step of a selection fails in turn, first listing the driver's sources and then choosing
    // one. The selector must remain on 41 after both.
    kivsim_fail_driver_call ("GetSupportedClockSources", 1);
    EXPECT_EQ (t.getClockSelector (0)->selectClockSource (44), statusFailure);
    kivsim_fail_driver_call ("SetCurrentClockSource", 1);
    EXPECT_EQ (t.getClockSelector (0)->selectClockSource (44), statusFailure);
    UacClockSource* selected = nullptr;
    ASSERT_EQ (t.getClockSelector (0)->getSelectedClockSource (selected), statusSuccess);
    EXPECT_EQ (selected, t.findClockSource (41));

    kivsim_fail_driver_call ("SetDeviceStreamingMode", 1);
    EXPECT_EQ (t.setStreamingMode (2), statusFailure);
    // The same call succeeds now that the single fault is used up, so the failure before came from
    // the driver call and not from the mode.
    EXPECT_EQ (t.setStreamingMode (2), statusSuccess);
}

TEST (DriverSettings, StreamingMode)
{
    OpenedInterface kiv ("kiv8");
    EXPECT_EQ (kiv.topology->setStreamingMode (2), statusSuccess);
    EXPECT_EQ (kiv.topology->setStreamingMode (9), statusFailure);

    // Without a device both the setter and the getter report failure.
    const UacTopology detached (nullptr);
    EXPECT_EQ (detached.setStreamingMode (2), statusFailure);
    int size = 0;
    EXPECT_EQ (detached.getAsioBufferSize (size), statusFailure);
}
