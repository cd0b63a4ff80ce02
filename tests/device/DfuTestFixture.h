#pragma once

#include "device/UsbDevice.h"
#include "device/UsbDevices.h"
#include "device/UsbDfu.h"
#include "tests/support/FirmwareImageBuilder.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace dfutest
{
constexpr int kiv16 = 10;

/** Everything a UsbDfu reports, checked to arrive on the message thread. */
struct DfuRecorder : UacLib::UsbDfu::Listener
{
    void dfuProgress (UacLib::UsbDfu*, juce::uint64 done, juce::uint64 total) override
    {
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
        progress.push_back ({ done, total });
    }

    void dfuStatusChanged (UacLib::UsbDfu*, int status) override
    {
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
        statuses.push_back (status);
    }

    std::vector<std::pair<juce::uint64, juce::uint64>> progress;
    std::vector<int> statuses;
};

/** Arrivals and removals of the device list. */
struct DeviceRecorder : UacLib::UsbDevices::Listener
{
    void deviceAdded (UacLib::UsbDevice* d) override { added.push_back (d != nullptr ? d->getRevision() : -1); }
    void deviceRemoved (UacLib::UsbDevice*) override { ++removed; }

    std::vector<int> added;   // revision of each arrival
    int removed = 0;
};

/** One simulated KIV 16, a device list that sees it, and files to load. */
class DfuTestFixture : public ::testing::Test
{
protected:
    testsupport::SimulatedInterfaces sim;
    juce::File folder = juce::File::createTempFile ("kiv-firmware");
    std::unique_ptr<UacLib::UsbDevices> devices;
    std::string serial;

    void TearDown() override
    {
        folder.deleteRecursively();
    }

    /** Plugs an interface and makes the device list; returns its device. */
    UacLib::UsbDevice* plug (const std::string& model = "kiv16", int productId = kiv16, int release = KIVSIM_DEFAULT_RELEASE)
    {
        serial = sim.plug (model, "FW-" + model, release);
        devices = std::make_unique<UacLib::UsbDevices>();
        const auto found = devices->getDevices (KIV_VENDOR_ID, productId);
        return found.isEmpty() ? nullptr : found.getFirst();
    }

    juce::File writeFile (const std::vector<uint8_t>& bytes, const juce::String& name = "image.bin")
    {
        folder.createDirectory();
        auto file = folder.getChildFile (name);
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        if (! bytes.empty())
            out.write (bytes.data(), bytes.size());
        return file;
    }

    /** Runs startDownload on a worker thread while the message loop runs, as the update
        dialogue does. A download that does not end in time is a hang: the test program stops. */
    static int runDownload (UacLib::UsbDfu& dfu, int timeoutMs = 20000)
    {
        std::atomic<bool> ended { false };
        std::atomic<int> result { -1 };
        std::thread worker ([&] { result = dfu.startDownload(); ended = true; });

        if (! testsupport::runMessageLoopUntil ([&] { return ended.load(); }, timeoutMs))
        {
            std::fprintf (stderr, "startDownload did not return within %d ms\n", timeoutMs);
            std::fflush (stderr);
            std::_Exit (1);
        }

        worker.join();
        return result;
    }

    static std::vector<KivSimDfuTransfer> transfers()
    {
        std::vector<KivSimDfuTransfer> log (256);
        log.resize (kivsim_dfu_log (log.data(), (uint32_t) log.size()));
        return log;
    }

    static uint32_t checksum (const std::vector<uint8_t>& bytes)
    {
        return kivsim_dfu_checksum (bytes.data(), (uint32_t) bytes.size());
    }

    static std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const uint8_t*> (block.getData());
        return { data, data + block.getSize() };
    }
};
} // namespace dfutest
