#pragma once

#include "device/TUsbAudioApi.h"
#include "sim/KivSimHooks.h"
#include "sim/SimDevice.h"
#include "sim/SimDriverState.h"
#include "sim/SimPnpWatcher.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kivsim
{
/** The simulated driver of one process: behind every exported entry point and test hook.

    The plugged set, the interfaces' control values and the driver's own state (ASIO
    buffer sizes, failing driver-level calls) are read from the shared simulation
    folder; the enumeration snapshot, open handles, request logs and the faults of
    enumeration belong to this process. A handle stands for one connection: the same connection always
    opens to the same handle, a replug gets a new one. All state is guarded by one lock. */
class SimDriver
{
public:
    /** The process's driver. Its destruction, when the library is unloaded or the
        process exits, stops the plug watcher's thread. */
    static SimDriver& instance();

    uint32_t getApiVersion();
    int checkApiVersion (uint32_t major, uint32_t minor);
    uint32_t registerPnpNotification (void* arrivalEvent, void* removalEvent, void* windowHandle);
    uint32_t unregisterPnpNotification();

    uint32_t enumerateDevices();
    uint32_t getDeviceCount();
    uint32_t openDeviceByIndex (uint32_t index, TUsbAudioHandle* handle);
    uint32_t closeDevice (TUsbAudioHandle handle);

    uint32_t getDeviceProperties (TUsbAudioHandle, TUsbAudioDeviceProperties*);
    uint32_t getUsbConfigDescriptor (TUsbAudioHandle, uint8_t* buffer, uint32_t bufferSize, uint32_t* bytesReturned);
    uint32_t getUsbStringDescriptorString (TUsbAudioHandle, uint8_t index, uint16_t languageId, uint16_t* buffer, uint32_t bufferSizeBytes);
    uint32_t audioControlRequest (bool isSet, TUsbAudioHandle, uint8_t entity, uint8_t request, uint8_t selector,
                                  uint8_t channel, uint8_t* data, uint32_t length, uint32_t* bytesTransferred);

    uint32_t getCurrentSampleRate (TUsbAudioHandle, uint32_t* rate);
    uint32_t setSampleRate (TUsbAudioHandle, uint32_t rate);
    uint32_t getSupportedClockSources (TUsbAudioHandle, uint32_t arraySize, TUsbAudioClockSource*, uint32_t* count);
    uint32_t setCurrentClockSource (TUsbAudioHandle, uint32_t clockSourceId);
    uint32_t setDeviceStreamingMode (TUsbAudioHandle, uint32_t mode, uint32_t flags);

    uint32_t getAsioInstanceInfo (uint32_t instanceIndex, TUsbAudioAsioInstanceInfo*);
    uint32_t setAsioBufferPreferredSize (uint32_t reserved, uint32_t instanceId, uint32_t size, uint32_t flags);

    // Test hooks.
    void setPropertiesFault (const std::string& serial, bool fail);
    void setConfigDescriptorFault (const std::string& serial, bool fail);
    void setRecordText (const std::string& serial, std::vector<uint16_t> units);
    void setConfigPadding (const std::string& serial, uint32_t extraBytes);
    uint32_t setClockName (const std::string& serial, uint8_t clockId, std::u16string name);
    void failNextOpens (uint32_t count);
    void setApiMajorVersion (uint32_t major);
    void setCheckApiVersionAnswer (bool answer);
    /** Clears this process's faults, every plugged interface's request faults and the
        driver's failing calls, and restores the default buffer sizes. */
    void resetHooks();
    uint32_t readRequestLog (const std::string& serial, KivSimRequest* requests, uint32_t capacity);
    void clearRequestLog (const std::string& serial);

    static constexpr uint32_t apiMinorVersion = 0;
    static constexpr uint32_t asioInstanceId = 0x4B490001;

private:
    SimDriver() = default;

    template <typename Operation>
    uint32_t withDevice (TUsbAudioHandle handle, Operation&& operation);

    void setFault (std::set<std::string>& faults, const std::string& serial, bool fail);
    SimDevice* findBySerial (const std::string& serial);
    static TUsbAudioHandle handleFor (uint32_t connectionId) noexcept;
    static uint32_t connectionOf (TUsbAudioHandle handle) noexcept;
    static bool anyPlugged();
    bool failing (SimDriverState::Call);
    SimDriverState& driverState();

    std::mutex lock;
    std::vector<uint32_t> snapshot;
    std::map<uint32_t, std::unique_ptr<SimDevice>> devices; // by connection id
    SimPnpWatcher watcher;

    std::set<std::string> propertiesFaults, configDescriptorFaults;
    std::map<std::string, std::vector<uint16_t>> recordTexts;
    std::map<std::string, uint32_t> configPadding;
    uint32_t openFailures = 0;
    uint32_t apiMajorVersion = 5;
    bool checkApiVersionAnswer = true;

    std::unique_ptr<SimDriverState> sharedState;
    std::string sharedStatePath;
};
} // namespace kivsim
