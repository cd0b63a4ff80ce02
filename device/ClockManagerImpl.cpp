/*
 * Carries out clock requests through the driver functions of the topology's device. Each method
 * first checks the device and the function pointers it depends on, then reduces the driver's
 * status to statusSuccess or statusFailure. Nothing is remembered between calls, so the driver is
 * asked afresh each time.
 */
#include "device/ClockManagerImpl.h"

#include "device/DriverLibrary.h"
#include "device/UacStatus.h"
#include "device/UacTopology.h"
#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDevice.h"
#include "device/Utf16Text.h"

namespace UacLib
{
int ClockManagerImpl::setClockSourceByName (const UacTopology& topology, const juce::String& name)
{
    auto* device = topology.getDevice();
    if (device == nullptr)
        return statusFailure;

    const auto& driver = device->getDriver();
    if (driver.TUSBAUDIO_GetSupportedClockSources == nullptr || driver.TUSBAUDIO_SetCurrentClockSource == nullptr)
        return statusFailure;

    TUsbAudioClockSource records[maxClockSources] {};
    uint32_t count = 0;
    if (driver.TUSBAUDIO_GetSupportedClockSources (device->getHandle(), maxClockSources, records, &count) != TSTATUS_SUCCESS)
        return statusFailure;

    // The count comes from the driver, so it is capped at the array's size: a count of 12 would
    // still read 10 records.
    for (uint32_t i = 0; i < juce::jmin (count, maxClockSources); ++i)
    {
        // The driver selects by the record's ID, not its position; with duplicate names the first
        // one listed wins.
        if (Utf16Text::decode (records[i].clockNameString) == name)
            return driver.TUSBAUDIO_SetCurrentClockSource (device->getHandle(), records[i].clockSourceId) == TSTATUS_SUCCESS
                       ? statusSuccess : statusFailure;
    }

    return statusFailure;
}

int ClockManagerImpl::setSampleRate (const UacTopology& topology, uint32_t rate)
{
    auto* device = topology.getDevice();
    if (device == nullptr || device->getDriver().TUSBAUDIO_SetSampleRate == nullptr)
        return statusFailure;

    const auto& driver = device->getDriver();
    const auto status = driver.TUSBAUDIO_SetSampleRate (device->getHandle(), rate);

    // This function is optional: without it the query is skipped and the rate call's status still
    // stands.
    if (driver.TUSBAUDIO_GetASIOInstanceInfo != nullptr)
    {
        TUsbAudioAsioInstanceInfo info {};
        driver.TUSBAUDIO_GetASIOInstanceInfo (0, &info);
    }

    return status == TSTATUS_SUCCESS ? statusSuccess : statusFailure;
}

int ClockManagerImpl::getCurrentSampleRate (const UacTopology& topology, uint32_t& rate)
{
    auto* device = topology.getDevice();
    if (device == nullptr || device->getDriver().TUSBAUDIO_GetCurrentSampleRate == nullptr)
        return statusFailure;

    // Read into a local first, so the caller's rate stays unchanged on failure.
    uint32_t value = 0;
    if (device->getDriver().TUSBAUDIO_GetCurrentSampleRate (device->getHandle(), &value) != TSTATUS_SUCCESS)
        return statusFailure;

    rate = value;
    return statusSuccess;
}
} // namespace UacLib
