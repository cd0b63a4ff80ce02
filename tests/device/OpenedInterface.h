#pragma once

#include "device/UacTopology.h"
#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDevice.h"
#include "device/UsbDevices.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport
{
/** A simulated interface plugged in, listed, opened and parsed, as the application
    connects one; its topology goes when the device list reports it removed. */
struct OpenedInterface : UacLib::UsbDevices::Listener
{
    explicit OpenedInterface (const std::string& model, const std::string& wantedSerial = {})
        : serial (sim.plug (model, wantedSerial))
    {
        for (auto& i : SimulatedInterfaces::list())
            if (i.serial == serial)
                device = devices.getDevices (KIV_VENDOR_ID, (int) i.productId).getLast();

        if (device != nullptr && device->open() == 0)
            topology = std::make_unique<UacLib::UacTopology> (device);

        devices.addListener (this);
        clearLog();
    }

    ~OpenedInterface() override
    {
        devices.removeListener (this);
        topology.reset();
        if (device != nullptr)
            device->close();
    }

    void deviceAdded (UacLib::UsbDevice*) override {}

    void deviceRemoved (UacLib::UsbDevice* removed) override
    {
        if (removed != device)
            return;

        topology.reset();
        device = nullptr;
    }

    std::vector<KivSimRequest> log() const { return SimulatedInterfaces::requests (serial); }
    void clearLog() const { kivsim_clear_request_log (serial.c_str()); }

    SimulatedInterfaces sim;
    std::string serial;              // plugged before the device list makes its first enumeration
    UacLib::UsbDevices devices;
    UacLib::UsbDevice* device = nullptr;
    std::unique_ptr<UacLib::UacTopology> topology;
};
} // namespace testsupport
