#pragma once

#include "device/TUsbAudioApi.h"
#include "sim/KivSimHooks.h"
#include "sim/SimControlStore.h"
#include "sim/SimDeviceDescriptors.h"
#include "sim/SimPlugStore.h"

#include <cstdint>
#include <deque>

namespace kivsim
{
/** One plugged-in interface as this process sees it: its identity and
    descriptors, how often it is open here, its controls and its request log.
    Every operation checks its arguments and answers a SimStatus. */
class SimDevice
{
public:
    explicit SimDevice (const SimPlugStore::Record& record);

    const SimPlugStore::Record& getRecord() const noexcept { return record; }
    const SimDeviceDescriptors& getDescriptors() const noexcept { return descriptors; }

    void open() noexcept { ++openCount; }
    void close() noexcept { if (openCount > 0) --openCount; }
    bool isOpen() const noexcept { return openCount > 0; }

    /** A class request to the AudioControl interface; the device stalls requests
        to entities it does not have and requests it does not know. */
    uint32_t controlRequest (bool isSet, uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel,
                             uint8_t* data, uint32_t length, uint32_t* bytesTransferred);

    void getProperties (TUsbAudioDeviceProperties& properties) const;
    uint32_t getConfiguration (uint8_t* buffer, uint32_t bufferSize, uint32_t* bytesReturned) const;
    uint32_t getString (uint8_t index, uint16_t languageId, uint16_t* buffer, uint32_t bufferSizeBytes) const;

    uint32_t getSampleRate() const;
    uint32_t setSampleRate (uint32_t rate);
    uint32_t getClockSources (uint32_t arraySize, TUsbAudioClockSource* records, uint32_t* count) const;
    uint32_t setClockSource (uint32_t clockSourceId);
    uint32_t setStreamingMode (uint32_t mode, uint32_t flags);

    const std::deque<KivSimRequest>& getRequestLog() const noexcept { return requestLog; }
    void clearRequestLog() noexcept { requestLog.clear(); }

    static constexpr uint8_t requestCur = 1, requestRange = 2, requestMem = 3;
    static constexpr uint8_t samplingFrequencyControl = 1, clockValidControl = 2;
    static constexpr uint32_t defaultSampleRate = 48000;

private:
    uint32_t answer (bool isSet, uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel,
                     uint8_t* data, uint32_t length);
    void log (bool isSet, uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel,
              const uint8_t* data, uint32_t length, uint32_t status);
    SimControlStore::Address clockAddress (uint8_t selector) const;

    SimPlugStore::Record record;
    SimDeviceDescriptors descriptors;
    SimControlStore controls;
    std::deque<KivSimRequest> requestLog;
    int openCount = 0;
    uint32_t currentClockSource = 0;
    uint32_t streamingMode = 0;
};
} // namespace kivsim
