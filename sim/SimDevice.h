#pragma once

#include "device/TUsbAudioApi.h"
#include "sim/KivSimHooks.h"
#include "sim/SimControlModel.h"
#include "sim/SimDeviceDescriptors.h"
#include "sim/SimPlugStore.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace kivsim
{
/** One plugged-in interface as this process sees it: its identity and
    descriptors, how often it is open here, its controls (shared with every other
    process) and the log of the requests this process sent it.
    Every operation checks its arguments and answers a SimStatus. */
class SimDevice
{
public:
    /** Maps the interface's shared state from the plug store's folder. */
    SimDevice (const SimPlugStore::Record& record, const SimPlugStore& store);

    const SimPlugStore::Record& getRecord() const noexcept { return record; }
    const SimDeviceDescriptors& getDescriptors() const noexcept { return descriptors; }

    void open() noexcept { ++openCount; }
    void close() noexcept { if (openCount > 0) --openCount; }
    bool isOpen() const noexcept { return openCount > 0; }

    /** A class request to the AudioControl interface, answered by the control model
        and logged. */
    uint32_t controlRequest (bool isSet, uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel,
                             uint8_t* data, uint32_t length, uint32_t* bytesTransferred);

    void getProperties (TUsbAudioDeviceProperties& properties) const;
    uint32_t getConfiguration (uint8_t* buffer, uint32_t bufferSize, uint32_t* bytesReturned) const;
    uint32_t getString (uint8_t index, uint16_t languageId, uint16_t* buffer, uint32_t bufferSizeBytes) const;

    SimControlModel& getControls() noexcept { return controls; }

    /** The name of a clock source, in its string descriptor and the driver's clock records,
        replaced by these UTF-16 units (for this process). False for an unknown clock. */
    bool setClockName (uint8_t clockId, std::u16string name);

    uint32_t getSampleRate() const;
    uint32_t setSampleRate (uint32_t rate);
    uint32_t getClockSources (uint32_t arraySize, TUsbAudioClockSource* records, uint32_t* count) const;
    uint32_t setClockSource (uint32_t clockSourceId);
    uint32_t setStreamingMode (uint32_t mode, uint32_t flags);

    const std::deque<KivSimRequest>& getRequestLog() const noexcept { return requestLog; }
    void clearRequestLog() noexcept { requestLog.clear(); }

private:
    void log (bool isSet, uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel,
              const uint8_t* data, uint32_t length, uint32_t status);

    SimPlugStore::Record record;
    SimDeviceDescriptors descriptors;
    SimControlModel controls;
    std::deque<KivSimRequest> requestLog;
    std::map<uint8_t, std::u16string> renamed;   // by string index
    int openCount = 0;
};
} // namespace kivsim
