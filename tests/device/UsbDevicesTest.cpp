/*
 * Runs the device list against simulated interfaces: a test plugs or unplugs one, then runs the
 * message loop until the change reaches a listener on the message thread. Interfaces plugged
 * before the list is built are found by its constructor and bring no event, so tests that need
 * only a device skip the loop. Tests about arrivals register their listener before plugging. A
 * listener declared after the list is destroyed before it, and so has to be removed by the end of
 * the test.
 */
#include "device/UacStatus.h"
#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbControlRequest.h"
#include "device/UsbDevice.h"
#include "device/UsbDevices.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace UacLib;
using testsupport::runMessageLoopUntil;

namespace
{
// Name and serial are copied when an arrival is delivered, so they can be checked later without
// the device. After a removal the pointer serves only for comparing addresses.
struct Event
{
    char kind;   // '+' added, '-' removed
    UsbDevice* device;
    juce::String name, serial;
};

struct Recorder : UsbDevices::Listener
{
    void deviceAdded (UsbDevice* d) override
    {
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
        // An interface that could not be read arrives as a null device, so its text is recorded as
        // empty.
        events.push_back ({ '+', d, d != nullptr ? d->getProductName() : "", d != nullptr ? d->getSerialNumber() : "" });
    }

    void deviceRemoved (UsbDevice* d) override
    {
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
        events.push_back ({ '-', d, {}, {} });
    }

    std::vector<Event> events;
};

class UsbDevicesTest : public ::testing::Test
{
protected:
    // As a fixture member it exists before a test body starts and is destroyed after the body's
    // locals, so a device list declared in a test never outlives the simulation.
    testsupport::SimulatedInterfaces sim;
};
} // namespace

TEST_F (UsbDevicesTest, ReportsAnArrivalWithTheInterfacesIdentity)
{
    UsbDevices devices;
    ASSERT_TRUE (devices.getDriver().isBound());
    Recorder recorder;
    devices.addListener (&recorder);

    sim.plug ("kiv8", "K8-0001", 0x0412);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.events.size() == 1; }));
    // The wait above ends at the first event. The extra 100 ms give a duplicate report time to
    // show up before the count is checked again.
    testsupport::runMessageLoopFor (100);
    ASSERT_EQ (recorder.events.size(), 1u);

    auto* d = recorder.events[0].device;
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (recorder.events[0].kind, '+');
    EXPECT_EQ (d->getVendorId(), KIV_VENDOR_ID);
    EXPECT_EQ (d->getProductId(), 7);
    EXPECT_EQ (d->getRevision(), 0x0412);
    // The revision is read as binary-coded decimal: 0x0412 has major 04, minor 1 and sub-minor 2,
    // giving 4.1.2.
    EXPECT_EQ (d->getVersionString(), "4.1.2");
    EXPECT_EQ (d->getProductName(), "KIV 8");
    EXPECT_EQ (d->getSerialNumber(), "K8-0001");
    EXPECT_TRUE (isAudioDevice (d));
    EXPECT_EQ (d->getNumConfigurations(), 1);
    // Configuration indexes start at 0, so with one configuration index 1 is already past the end.
    EXPECT_EQ (d->getConfigurationDescriptor (1), nullptr);
    EXPECT_EQ (devices.getDevices (KIV_VENDOR_ID, 7), juce::Array<UsbDevice*> ({ d }));
    EXPECT_EQ (devices.getDevices (KIV_VENDOR_ID + 0x10000, 7 + 0x10000).size(), 1) << "only 16 bits count";
    EXPECT_TRUE (devices.getDevices (KIV_VENDOR_ID, 6).isEmpty());

    devices.removeListener (&recorder);
}

TEST_F (UsbDevicesTest, DevicesPresentAtStartAreListedButNotReported)
{
    sim.plug ("kiv4");
    // The capture has to start before the list is built, because the count is logged while the
    // devices already present are being enumerated.
    testsupport::DebugCapture log;
    UsbDevices devices;
    Recorder recorder;
    devices.addListener (&recorder);

    // No message loop has run yet, so the device can only have been found by the constructor.
    EXPECT_EQ (devices.getDevices (KIV_VENDOR_ID, 6).size(), 1);
    EXPECT_TRUE (log.contains ("Num Connected Devices: 1"));
    testsupport::runMessageLoopFor (100);
    EXPECT_TRUE (recorder.events.empty());
    devices.removeListener (&recorder);
}

TEST_F (UsbDevicesTest, UnpluggingOneOfTwoUnitsOfOneModelRemovesThatOne)
{
    UsbDevices devices;
    Recorder recorder;
    devices.addListener (&recorder);

    // Both units share vendor and product id and differ only in serial, so a removal matched by
    // model alone could drop the wrong one.
    sim.plug ("kiv16", "RACK-A");
    sim.plug ("kiv16", "RACK-B");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.events.size() == 2; }));
    auto* first = recorder.events[0].device;
    auto* second = recorder.events[1].device;
    EXPECT_EQ (recorder.events[0].serial, "RACK-A");
    EXPECT_EQ (recorder.events[1].serial, "RACK-B");

    sim.unplug ("RACK-A");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.events.size() == 3; }));
    EXPECT_EQ (recorder.events[2].kind, '-');
    EXPECT_EQ (recorder.events[2].device, first);
    EXPECT_EQ (devices.getDevices (KIV_VENDOR_ID, 10), juce::Array<UsbDevice*> ({ second }));

    // The remaining unit moved to enumeration index 0 and still opens as itself.
    EXPECT_EQ (second->getIndex(), 0);
    EXPECT_EQ (second->open(), statusSuccess);
    EXPECT_EQ (second->close(), statusSuccess);

    sim.unplug ("RACK-B");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.events.size() == 4; }));
    EXPECT_EQ (recorder.events[3].device, second);
    EXPECT_TRUE (devices.getDevices (KIV_VENDOR_ID, 10).isEmpty());
    devices.removeListener (&recorder);
}

TEST_F (UsbDevicesTest, AnUnreadableDeviceIsReportedAsNullOnceAndHidden)
{
    // Either read failing leaves the device without a handle.
    for (auto* fail : { kivsim_fail_properties, kivsim_fail_config_descriptor })
    {
        // Both passes share the fixture's simulation, so the failure set and the interfaces
        // plugged by the first pass must be cleared before the second. The new failure is set
        // before plugging, so that it already applies when the list reads the device.
        kivsim_reset_hooks();
        kivsim_unplug_all();
        fail ("BROKEN", 1);
        UsbDevices devices;
        Recorder recorder;
        devices.addListener (&recorder);

        sim.plug ("kiv8", "BROKEN");
        ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.events.size() == 1; }));
        EXPECT_EQ (recorder.events[0].device, nullptr);
        EXPECT_TRUE (devices.getDevices (KIV_VENDOR_ID, 7).isEmpty());

        // It is not offered again when something else arrives.
        sim.plug ("kiv4", "GOOD");
        // The second event must be GOOD. Had BROKEN been offered again with this arrival, the
        // count would go past 2 within the extra 100 ms.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.events.size() == 2; }));
        testsupport::runMessageLoopFor (100);
        ASSERT_EQ (recorder.events.size(), 2u);
        EXPECT_EQ (recorder.events[1].serial, "GOOD");
        devices.removeListener (&recorder);
    }
}

TEST_F (UsbDevicesTest, ListenersAreCalledLastFirstAndMayRemoveThemselves)
{
    UsbDevices devices;
    std::vector<int> calls;

    // With removeSelf set, the listener unregisters from inside its own callback, while the list
    // is still calling the others.
    struct Named : UsbDevices::Listener
    {
        Named (int i, std::vector<int>& c, UsbDevices& d, bool leave) : id (i), calls (c), devices (d), removeSelf (leave) {}
        void deviceAdded (UsbDevice*) override
        {
            calls.push_back (id);
            if (removeSelf)
                devices.removeListener (this);
        }
        void deviceRemoved (UsbDevice*) override {}
        int id;
        std::vector<int>& calls;
        UsbDevices& devices;
        bool removeSelf;
    };

    Named a (1, calls, devices, false), b (2, calls, devices, true), c (3, calls, devices, false);
    devices.addListener (&a);
    devices.addListener (&b);
    devices.addListener (&c);
    // A second registration of the same listener and a null one must both change nothing: the
    // first arrival gives 3, 2, 1 and not 3, 3, 2, 1.
    devices.addListener (&c);
    devices.addListener (nullptr);

    sim.plug ("kiv4");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return calls.size() == 3; }));
    sim.plug ("kiv4");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return calls.size() == 5; }));
    // The first arrival calls 3, 2, 1, and 2 then leaves. The second calls 3, 1, which makes five
    // calls in all.
    EXPECT_EQ (calls, (std::vector<int> { 3, 2, 1, 3, 1 }));

    // Listener b has already removed itself, so only a and c are left to unregister.
    devices.removeListener (&a);
    devices.removeListener (&c);
}

TEST_F (UsbDevicesTest, AListenerRemovingAnotherLeavesEveryOtherCalledOnce)
{
    UsbDevices devices;
    std::vector<int> calls;

    // Removes its victim on the first call only: devices is then set to null, so later arrivals
    // just record the id. Listeners without devices set only record.
    struct Remover : UsbDevices::Listener
    {
        Remover (int i, std::vector<int>& c) : id (i), calls (c) {}
        void deviceAdded (UsbDevice*) override
        {
            calls.push_back (id);
            if (devices != nullptr)
                devices->removeListener (std::exchange (victim, nullptr));
            devices = nullptr;
        }
        void deviceRemoved (UsbDevice*) override {}
        int id;
        std::vector<int>& calls;
        UsbDevices* devices = nullptr;
        Listener* victim = nullptr;
    };

    // Called last first: 4, 3 (which removes 2, not yet called), 1.
    Remover one (1, calls), two (2, calls), three (3, calls), four (4, calls);
    // Three removes two while the list stands at three. A plain walk down the indexes of 1, 2, 3,
    // 4 would go wrong here: with two gone, three moves into the next index to visit and would be
    // called twice.
    three.devices = &devices;
    three.victim = &two;
    for (auto* l : { &one, &two, &three, &four })
        devices.addListener (l);

    sim.plug ("kiv4");
    // Waiting for at least 3 calls, not exactly 3, lets a surplus call through to the final
    // comparison, which then shows the whole order.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return calls.size() >= 3; }));
    sim.plug ("kiv4");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return calls.size() >= 6; }));
    testsupport::runMessageLoopFor (100);
    EXPECT_EQ (calls, (std::vector<int> { 4, 3, 1, 4, 3, 1 }));

    for (auto* l : { &one, &three, &four })
        devices.removeListener (l);
}

TEST_F (UsbDevicesTest, OpensClosesAndSendsClassRequests)
{
    // No serial is given, so the one returned by plug is kept to find this interface's request log
    // later.
    const auto serial = sim.plug ("kiv8");
    UsbDevices devices;
    auto* d = devices.getDevices (KIV_VENDOR_ID, 7).getFirst();
    ASSERT_NE (d, nullptr);

    UsbControlRequest get (0xA1, 0x01, 1, 0x0100, 0x2900, nullptr, 4);
    EXPECT_EQ (d->controlTransfer (get), statusNotOpen) << "never opened";

    // A string descriptor read on a closed device opens it for the call; index 0 asks nothing.
    EXPECT_EQ (d->getStringDescriptor (0x0409, 2), "KIV 8");
    // One open is set to fail. If reading index 0 tried to open the device, it would use up that
    // failure and the open two lines down would succeed.
    kivsim_fail_next_opens (1);
    EXPECT_EQ (d->getStringDescriptor (0x0409, 0), "");
    EXPECT_EQ (d->open(), statusFailure) << "the failing open was still pending: index 0 made no call";
    kivsim_reset_hooks();

    ASSERT_EQ (d->open(), statusSuccess);
    // Emptying the log after the open makes entry 0 the GET sent next, whatever was logged before.
    kivsim_clear_request_log (serial.c_str());
    EXPECT_EQ (d->controlTransfer (get), statusSuccess);

    const uint8_t bytes[] = { 0x80, 0xFC };
    // The high byte of the value is the selector and the low byte the channel: 0x0203 gives 2 and
    // 3. The entity is the high byte of the index: 0x3A00 gives 0x3A. The GET splits the same way,
    // 0x0100 into 1 and 0, and 0x2900 into 0x29.
    UsbControlRequest set (0x21, 0x01, 1, 0x0203, 0x3A00, bytes, 2);
    // The status is not checked here; the test only asks that the request arrives at the Set entry
    // point with its fields split correctly.
    d->controlTransfer (set);

    const auto log = testsupport::SimulatedInterfaces::requests (serial);
    ASSERT_GE (log.size(), 2u);
    EXPECT_EQ (log[0].isSet, 0) << "a GET reaches the Get entry point";
    EXPECT_EQ (log[0].entity, 0x29);
    EXPECT_EQ (log[0].selector, 1);
    EXPECT_EQ (log[0].channel, 0);
    EXPECT_EQ (log[0].length, 4u);
    EXPECT_EQ (log[1].isSet, 1);
    EXPECT_EQ (log[1].entity, 0x3A);
    EXPECT_EQ (log[1].selector, 2);
    EXPECT_EQ (log[1].channel, 3);

    EXPECT_EQ (d->close(), statusSuccess);
    EXPECT_EQ (d->controlTransfer (get), statusNotOpen);
}

TEST_F (UsbDevicesTest, AnUnpluggedDeviceFailsItsOperations)
{
    sim.plug ("kiv8", "GONE");
    UsbDevices devices;
    auto* d = devices.getDevices (KIV_VENDOR_ID, 7).getFirst();
    ASSERT_NE (d, nullptr);
    ASSERT_EQ (d->open(), statusSuccess);

    Recorder recorder;
    // The message loop does not run between the unplug and the transfer, so the removal cannot be
    // delivered in between and d is still usable.
    devices.addListener (&recorder);
    sim.unplug ("GONE");

    // Until the removal is delivered the handle is still valid, but the interface answers nothing.
    UsbControlRequest get (0xA1, 0x01, 1, 0x0100, 0x2900, nullptr, 4);
    EXPECT_EQ (d->controlTransfer (get), statusFailure);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.events.size() == 1; }));
    EXPECT_EQ (recorder.events[0].device, d);
    devices.removeListener (&recorder);
}

TEST_F (UsbDevicesTest, ShutdownWithANotificationPendingEndsCleanly)
{
    // Declared outside the inner block so that it outlives the list: it is never unregistered, and
    // its events are read after the list is gone.
    Recorder recorder;
    {
        auto devices = std::make_unique<UsbDevices>();
        devices->addListener (&recorder);
        sim.plug ("kiv8");

        // The watcher now waits for the message thread, which is not running its loop.
        juce::Thread::sleep (300);
        const auto start = juce::Time::getMillisecondCounter();
        // The list is destroyed on the very thread its watcher is waiting for. The destructor has
        // to release that wait; if both sides waited for each other, this would hang or pass the
        // 3000 ms limit.
        devices.reset();
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
    }

    // Running the loop gives a message left in the queue its chance to run, so an empty record
    // shows that the notification was really dropped.
    testsupport::runMessageLoopFor (200);
    EXPECT_TRUE (recorder.events.empty()) << "the abandoned notification never runs";
}

TEST_F (UsbDevicesTest, SeesAnInterfacePluggedByAnotherProcess)
{
    UsbDevices devices;
    Recorder recorder;
    devices.addListener (&recorder);

    // The tool is expected in the same directory as the test executable.
    const auto tool = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("kiv-sim");
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (juce::StringArray { tool.getFullPathName(), "plug", "kiv8", "--serial", "OTHER-PROCESS" }));
    // The exit code is read only after the process has ended, for which it gets up to 10 seconds.
    // The arrival is delivered later, once the message loop runs.
    process.waitForProcessToFinish (10000);
    EXPECT_EQ (process.getExitCode(), 0u);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.events.size() == 1; }));
    EXPECT_EQ (recorder.events[0].serial, "OTHER-PROCESS");
    devices.removeListener (&recorder);
}

TEST_F (UsbDevicesTest, WithoutSerialNumbersEveryDeviceHasAnEmptyOne)
{
    // The launcher's setting, in the same class as the application's list.
    sim.plug ("kiv8", "K8-0009");
    auto options = UsbDevices::defaultOptions();
    // Only the serial is suppressed: the interface has one, yet the device reports an empty
    // string, while the product name is still read.
    options.serialNumbers = false;
    UsbDevices devices (options);

    auto* d = devices.getDevices (KIV_VENDOR_ID, 7).getFirst();
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (d->getSerialNumber(), "");
    EXPECT_EQ (d->getProductName(), "KIV 8");
}

TEST_F (UsbDevicesTest, TextFieldsTheDriverFillsToTheEndAreReadWithinThem)
{
    struct Case
    {
        const char* name;
        std::vector<uint16_t> units;
        juce::String expected;
    };

    // Text is built as UTF-16 units, so a case can fill the field exactly, overrun it or cut a
    // surrogate pair.
    const auto repeated = [] (char c, size_t n) { return std::vector<uint16_t> (n, (uint16_t) c); };
    auto withEnd = [] (std::vector<uint16_t> units, std::initializer_list<uint16_t> end) {
        units.insert (units.end(), end);
        return units;
    };

    // The field holds 256 units, so 300 are cut to 256. With 255 letters, a lone 0xD83C in the
    // last unit becomes the replacement character 0xFFFD. With 254, the pair fits: 0x10000 + (0x3C
    // << 10) + 0x3B5 = 0x1F3B5.
    const Case cases[] = {
        { "unterminated", repeated ('A', 256), juce::String::repeatedString ("A", 256) },
        { "over-long", repeated ('B', 300), juce::String::repeatedString ("B", 256) },
        { "a high surrogate in the last unit", withEnd (repeated ('C', 255), { 0xD83C }),
          juce::String::repeatedString ("C", 255) + juce::String::charToString (0xFFFD) },
        { "a pair in the last two units", withEnd (repeated ('D', 254), { 0xD83C, 0xDFB5 }),
          juce::String::repeatedString ("D", 254) + juce::String::charToString (0x1F3B5) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case reuses the serial TEXT, so the previous interface must go first, or getFirst
        // could return the wrong one.
        kivsim_unplug_all();
        kivsim_set_record_text ("TEXT", c.units.data(), (uint32_t) c.units.size());
        sim.plug ("kiv8", "TEXT");
        UsbDevices devices;

        auto* d = devices.getDevices (KIV_VENDOR_ID, 7).getFirst();
        ASSERT_NE (d, nullptr);
        EXPECT_EQ (d->getProductName(), c.expected);
        EXPECT_EQ (d->getSerialNumber(), c.expected);
    }
}

TEST_F (UsbDevicesTest, AConfigurationLongerThan1024BytesIsKeptToItsFirst1024)
{
    sim.plug ("kiv16", "PLAIN");
    sim.plug ("kiv16", "LONG");
    kivsim_pad_config_descriptor ("LONG", 3000);
    UsbDevices devices;

    const auto found = devices.getDevices (KIV_VENDOR_ID, 10);
    ASSERT_EQ (found.size(), 2);
    // The caller owns the descriptor returned, hence the unique_ptr.
    std::unique_ptr<UsbConfigurationDescriptor> plain (found[0]->getConfigurationDescriptor (0));
    std::unique_ptr<UsbConfigurationDescriptor> cut (found[1]->getConfigurationDescriptor (0));
    ASSERT_TRUE (plain != nullptr && cut != nullptr);

    // The comparison below needs the unpadded configuration to fit entirely within the 1024 bytes
    // kept.
    ASSERT_LT (plain->getLength(), 1024u);
    EXPECT_EQ (cut->getLength(), 1024u);
    // The first 4 bytes are skipped because bytes 2 and 3 hold the total length, which differs
    // once the configuration is padded.
    EXPECT_EQ (std::memcmp (plain->getData() + 4, cut->getData() + 4, plain->getLength() - 4), 0)
        << "the interface's own descriptors come first, whole";
    EXPECT_TRUE (isAudioDevice (found[1]));
    // The padding counts as descriptors of 4 bytes, and one cut off at the end is left out by the
    // integer division. If the plain configuration had 202 bytes, 822 / 4 would add 205 and leave
    // 2 bytes over.
    EXPECT_EQ (cut->getNumDescriptors(), plain->getNumDescriptors() + (1024 - (int) plain->getLength()) / 4);
}

TEST_F (UsbDevicesTest, AnInterfaceWhoseIndexNowLeadsToAnotherConnectionIsRefused)
{
    // Between the driver's enumeration and the removal being reported, the gone interface's
    // index leads to the one after it.
    UsbDevices devices;
    Recorder recorder;
    devices.addListener (&recorder);

    sim.plug ("kiv16", "FIRST");
    sim.plug ("kiv16", "SECOND");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.events.size() == 2; }));
    auto* first = recorder.events[0].device;
    ASSERT_EQ (first->getIndex(), 0);

    // Tries each operation from inside the removal callback, when index 0 already belongs to
    // SECOND but the device for FIRST still exists. Reading a string opens a closed device for the
    // call, so that path must be refused as well.
    struct Opener : UsbDevices::Listener
    {
        void deviceAdded (UsbDevice*) override {}
        void deviceRemoved (UsbDevice* d) override
        {
            openStatus = d->open();
            name = d->getStringDescriptor (0x0409, 3);
            UsbControlRequest get (0xA1, 0x01, 1, 0x0100, 0x2900, nullptr, 4);
            transferStatus = d->controlTransfer (get);
        }
        // The starting values differ from the results expected, so a callback that never ran
        // cannot pass for a refusal; the wait below also relies on -1 changing.
        int openStatus = -1, transferStatus = -1;
        juce::String name = "unset";
    } opener;
    devices.addListener (&opener);

    sim.unplug ("FIRST");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return opener.openStatus != -1; }));
    EXPECT_EQ (opener.openStatus, statusFailure);
    EXPECT_EQ (opener.name, "") << "no text read from the other interface";
    EXPECT_EQ (opener.transferStatus, statusNotOpen);
    // The log of SECOND is never cleared in this test, so a single request sent through the
    // shifted index would show here.
    EXPECT_TRUE (testsupport::SimulatedInterfaces::requests ("SECOND").empty()) << "nothing reached the other interface";

    devices.removeListener (&opener);
    devices.removeListener (&recorder);
}
