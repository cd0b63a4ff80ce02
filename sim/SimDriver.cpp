/*
 * Implements the audio driver's calls for one process on top of the plug store, which says what is
 * plugged in. Enumeration takes a snapshot of connections and creates a device object for each new
 * one; opening by index yields a handle that encodes the connection, and later calls turn it back
 * into the device through withDevice. One mutex guards the device table, the snapshot and the test
 * hooks. The hooks make chosen calls fail or return altered data, keyed by serial number or held
 * in the driver state opened from the simulation folder.
 */
#include "sim/SimDriver.h"

#include "sim/SimStatus.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace kivsim
{
namespace
{
constexpr uint32_t servedMajorVersion = 5;
constexpr uintptr_t handleBase = 0x4B490000;

/** The eventfd carried by a plug-event pointer, or -1 when it carries none. */
int eventFdOf (void* event)
{
    // The pointer value itself is the descriptor number, so 0 cannot be told from a null pointer
    // and is refused.
    const auto value = reinterpret_cast<intptr_t> (event);
    if (value <= 0 || value > INT_MAX)
        return -1;

    char link[64] = {};
    const auto path = "/proc/self/fd/" + std::to_string (value);
    // The buffer starts zeroed and its last byte is never offered to readlink, which writes no
    // terminator of its own.
    if (::readlink (path.c_str(), link, sizeof (link) - 1) < 0)
        return -1;

    return std::strcmp (link, "anon_inode:[eventfd]") == 0 ? (int) value : -1;
}
} // namespace

SimDriver& SimDriver::instance()
{
    // Created at the first call, so anything that uses the driver from its own
    // constructor is destroyed before it; destroyed when the library is unloaded.
    static SimDriver driver;
    return driver;
}

TUsbAudioHandle SimDriver::handleFor (uint32_t connectionId) noexcept
{
    // Connection 3 becomes 0x4B490003. The handle names the connection and not the single opening,
    // so repeated opens of one device return the same handle and are told apart only by its open
    // count.
    return reinterpret_cast<TUsbAudioHandle> (handleBase + connectionId);
}

uint32_t SimDriver::connectionOf (TUsbAudioHandle handle) noexcept
{
    const auto value = reinterpret_cast<uintptr_t> (handle);
    // Anything outside the range maps to 0, and so does the bare base value, so connection ids
    // have to start above 0 for a handle to work.
    return value > handleBase && value - handleBase <= UINT32_MAX ? (uint32_t) (value - handleBase) : 0;
}

bool SimDriver::anyPlugged()
{
    return ! SimPlugStore::fromEnvironment().list().empty();
}

SimDriverState& SimDriver::driverState()
{
    // Mapped at first use, and again should the simulation folder change.
    const auto store = SimPlugStore::fromEnvironment();
    const auto path = store.driverStatePath();
    // If the folder could not be made or the file not opened, the state stays closed and the next
    // call tries again. A changed path replaces the object, so references from earlier calls must
    // not be kept.
    if (sharedState == nullptr || path != sharedStatePath || ! sharedState->isOpen())
    {
        sharedState = std::make_unique<SimDriverState>();
        sharedStatePath = path;
        if (store.ensureFolder())
            sharedState->open (path);
    }
    return *sharedState;
}

bool SimDriver::failing (SimDriverState::Call call)
{
    return driverState().takeFailure (call);
}

// Runs operation on the open device behind handle. The lock is held until operation returns, so it
// must not call anything that takes the lock again; std::mutex is not recursive.
template <typename Operation>
uint32_t SimDriver::withDevice (TUsbAudioHandle handle, Operation&& operation)
{
    std::lock_guard<std::mutex> l (lock);

    const auto connection = connectionOf (handle);
    const auto it = devices.find (connection);
    if (it == devices.end() || ! it->second->isOpen())
        return SimStatus::invalidHandle;

    // Checked after the handle, so a device pulled out while open answers deviceDisconnected,
    // whereas a handle that was never opened or is already closed answers invalidHandle.
    if (! SimPlugStore::fromEnvironment().isPlugged (connection))
        return SimStatus::deviceDisconnected;

    return operation (*it->second);
}

uint32_t SimDriver::getApiVersion()
{
    std::lock_guard<std::mutex> l (lock);
    // The major version sits in the upper 16 bits: 5 with minor 0 would read 0x00050000.
    return apiMajorVersion << 16 | apiMinorVersion;
}

int SimDriver::checkApiVersion (uint32_t major, uint32_t minor)
{
    std::lock_guard<std::mutex> l (lock);
    // The comparison uses servedMajorVersion, so setApiMajorVersion alters what getApiVersion
    // reports without affecting this answer. A caller built for an older minor version passes, one
    // for a newer minor does not.
    return checkApiVersionAnswer && major == servedMajorVersion && minor <= apiMinorVersion ? 1 : 0;
}

uint32_t SimDriver::registerPnpNotification (void* arrivalEvent, void* removalEvent, void* windowHandle)
{
    if (windowHandle != nullptr)
        return SimStatus::notSupported; // window messages do not exist here

    std::vector<int> events;
    for (auto* event : { arrivalEvent, removalEvent })
    {
        if (event == nullptr)
            continue;

        // One bad event refuses the whole registration, before the folder or the watcher is
        // touched.
        const int fd = eventFdOf (event);
        if (fd < 0)
            return SimStatus::invalidParameter;

        // The same eventfd may be given for arrival and removal; it is then registered once.
        if (std::find (events.begin(), events.end(), fd) == events.end())
            events.push_back (fd);
    }

    if (events.empty())
        return SimStatus::invalidParameter;

    const auto store = SimPlugStore::fromEnvironment();
    if (! store.ensureFolder())
        return SimStatus::folderUnavailable;

    std::lock_guard<std::mutex> l (lock);
    return watcher.add (events, store.getFolder());
}

uint32_t SimDriver::unregisterPnpNotification()
{
    std::lock_guard<std::mutex> l (lock);
    watcher.stop();
    return SimStatus::success;
}

uint32_t SimDriver::enumerateDevices()
{
    const auto store = SimPlugStore::fromEnvironment();
    if (! store.ensureFolder())
        return SimStatus::folderUnavailable;

    const auto records = store.list();

    std::lock_guard<std::mutex> l (lock);
    snapshot.clear();

    // Known connections keep their device object, and with it their open count, request log and
    // clock names. Every id in the snapshot therefore has an entry in devices, which
    // openDeviceByIndex relies on.
    for (auto& r : records)
    {
        snapshot.push_back (r.connectionId);
        if (devices.count (r.connectionId) == 0)
            devices.emplace (r.connectionId, std::make_unique<SimDevice> (r, store));
    }

    // Forget unplugged devices that nobody holds open any more.
    for (auto it = devices.begin(); it != devices.end();)
    {
        const bool listed = std::find (snapshot.begin(), snapshot.end(), it->first) != snapshot.end();
        // A device unplugged while open stays in the table so that its handle can still be closed;
        // a later enumeration drops it. erase returns the next iterator, so the loop never
        // advances from a removed entry.
        it = listed || it->second->isOpen() ? std::next (it) : devices.erase (it);
    }

    return SimStatus::success;
}

uint32_t SimDriver::getDeviceCount()
{
    std::lock_guard<std::mutex> l (lock);
    // Counts the last snapshot, so plugging or unplugging shows up only after the next
    // enumerateDevices.
    return (uint32_t) snapshot.size();
}

uint32_t SimDriver::openDeviceByIndex (uint32_t index, TUsbAudioHandle* handle)
{
    if (handle == nullptr)
        return SimStatus::invalidParameter;

    *handle = nullptr;

    std::lock_guard<std::mutex> l (lock);

    if (index >= snapshot.size())
        return SimStatus::noSuchDevice;

    const auto connection = snapshot[index];
    if (! SimPlugStore::fromEnvironment().isPlugged (connection))
        return SimStatus::deviceDisconnected;

    // The simulated failure is used up only by an open that would otherwise succeed: after
    // failNextOpens (2), two such opens fail and the third works.
    if (openFailures > 0)
    {
        --openFailures;
        return SimStatus::openFailed;
    }

    devices.at (connection)->open();
    *handle = handleFor (connection);
    return SimStatus::success;
}

uint32_t SimDriver::closeDevice (TUsbAudioHandle handle)
{
    std::lock_guard<std::mutex> l (lock);

    // Whether the device is still plugged in is not asked here, unlike in withDevice, so a client
    // can release its handle after removal.
    const auto it = devices.find (connectionOf (handle));
    if (it == devices.end() || ! it->second->isOpen())
        return SimStatus::invalidHandle;

    it->second->close();
    return SimStatus::success;
}

uint32_t SimDriver::getDeviceProperties (TUsbAudioHandle handle, TUsbAudioDeviceProperties* properties)
{
    return withDevice (handle, [&] (SimDevice& d) -> uint32_t
    {
        if (properties == nullptr)
            return SimStatus::invalidParameter;
        if (propertiesFaults.count (d.getRecord().serial) != 0)
            return SimStatus::requestFailed;

        d.getProperties (*properties);

        if (auto text = recordTexts.find (d.getRecord().serial); text != recordTexts.end())
        {
            for (auto* field : { properties->productString, properties->serialNumberString })
            {
                // Unlike copyText, this holds back no unit for a terminator: a text as long as the
                // field fills it completely. The loop sees only pointers, so both fields are sized
                // by productString and must be equally long.
                const auto n = std::min<size_t> (text->second.size(), std::size (properties->productString));
                std::fill_n (field, std::size (properties->productString), (uint16_t) 0);
                std::copy_n (text->second.begin(), n, field);
            }
        }

        return SimStatus::success;
    });
}

uint32_t SimDriver::getUsbConfigDescriptor (TUsbAudioHandle handle, uint8_t* buffer, uint32_t bufferSize, uint32_t* bytesReturned)
{
    return withDevice (handle, [&] (SimDevice& d) -> uint32_t
    {
        if (configDescriptorFaults.count (d.getRecord().serial) != 0)
            return SimStatus::requestFailed;

        const auto padding = configPadding.find (d.getRecord().serial);
        // Without padding the device answers directly and a short buffer is an error. With padding
        // a short buffer gets the beginning and the call succeeds.
        if (padding == configPadding.end())
            return d.getConfiguration (buffer, bufferSize, bytesReturned);

        // The interface's own configuration, then further descriptors, copied as far as
        // the buffer goes.
        std::vector<uint8_t> bytes (4096);
        uint32_t own = 0;
        if (const auto status = d.getConfiguration (bytes.data(), (uint32_t) bytes.size(), &own); status != SimStatus::success)
            return status;

        bytes.resize (own);
        // Each filler descriptor starts with its own length, so a parser can step over it. 10
        // extra bytes become descriptors of 4, 4 and 2 bytes.
        for (uint32_t left = padding->second; left > 0;)
        {
            const auto n = std::min<uint32_t> (left, 4);
            const uint8_t descriptor[4] = { (uint8_t) n, 0x0F, 0, 0 };
            bytes.insert (bytes.end(), descriptor, descriptor + n);
            left -= n;
        }

        // Bytes 2 and 3 hold the total length, low byte first, and must cover the padding: 300 is
        // written as 0x2C, 0x01. The field has 16 bits, so larger totals are capped at 0xFFFF.
        const auto total = (uint32_t) std::min<size_t> (bytes.size(), 0xFFFF);
        bytes[2] = (uint8_t) total;
        bytes[3] = (uint8_t) (total >> 8);

        if (buffer == nullptr)
            return SimStatus::invalidParameter;
        std::memcpy (buffer, bytes.data(), std::min<size_t> (bufferSize, bytes.size()));
        // Reports the full padded size, which can exceed what was copied into the buffer.
        if (bytesReturned != nullptr)
            *bytesReturned = (uint32_t) bytes.size();
        return SimStatus::success;
    });
}

uint32_t SimDriver::getUsbStringDescriptorString (TUsbAudioHandle handle, uint8_t index, uint16_t languageId,
                                                  uint16_t* buffer, uint32_t bufferSizeBytes)
{
    return withDevice (handle, [&] (SimDevice& d) { return d.getString (index, languageId, buffer, bufferSizeBytes); });
}

uint32_t SimDriver::audioControlRequest (bool isSet, TUsbAudioHandle handle, uint8_t entity, uint8_t request,
                                         uint8_t selector, uint8_t channel, uint8_t* data, uint32_t length,
                                         uint32_t* bytesTransferred)
{
    // Cleared here as well because withDevice can refuse the handle before
    // SimDevice::controlRequest gets to do it.
    if (bytesTransferred != nullptr)
        *bytesTransferred = 0;

    if (const auto latency = driverState().getRequestLatency())
        std::this_thread::sleep_for (std::chrono::microseconds (latency));

    return withDevice (handle, [&] (SimDevice& d)
    {
        return d.controlRequest (isSet, entity, request, selector, channel, data, length, bytesTransferred);
    });
}

uint32_t SimDriver::getCurrentSampleRate (TUsbAudioHandle handle, uint32_t* rate)
{
    return withDevice (handle, [&] (SimDevice& d) -> uint32_t
    {
        if (rate == nullptr)
            return SimStatus::invalidParameter;
        // Asked only once the handle and the argument have passed, so a call that is wrong anyway
        // does not reach the simulated failure.
        if (failing (SimDriverState::getCurrentSampleRate))
            return SimStatus::requestFailed;

        *rate = d.getSampleRate();
        return SimStatus::success;
    });
}

uint32_t SimDriver::setSampleRate (TUsbAudioHandle handle, uint32_t rate)
{
    return withDevice (handle, [&] (SimDevice& d)
    {
        return failing (SimDriverState::setSampleRate) ? (uint32_t) SimStatus::requestFailed : d.setSampleRate (rate);
    });
}

uint32_t SimDriver::getSupportedClockSources (TUsbAudioHandle handle, uint32_t arraySize,
                                              TUsbAudioClockSource* records, uint32_t* count)
{
    return withDevice (handle, [&] (SimDevice& d)
    {
        return failing (SimDriverState::getSupportedClockSources) ? (uint32_t) SimStatus::requestFailed
                                                                  : d.getClockSources (arraySize, records, count);
    });
}

uint32_t SimDriver::setCurrentClockSource (TUsbAudioHandle handle, uint32_t clockSourceId)
{
    return withDevice (handle, [&] (SimDevice& d)
    {
        return failing (SimDriverState::setCurrentClockSource) ? (uint32_t) SimStatus::requestFailed
                                                               : d.setClockSource (clockSourceId);
    });
}

uint32_t SimDriver::setDeviceStreamingMode (TUsbAudioHandle handle, uint32_t mode, uint32_t flags)
{
    return withDevice (handle, [&] (SimDevice& d)
    {
        return failing (SimDriverState::setDeviceStreamingMode) ? (uint32_t) SimStatus::requestFailed
                                                                : d.setStreamingMode (mode, flags);
    });
}

uint32_t SimDriver::getAsioInstanceInfo (uint32_t instanceIndex, TUsbAudioAsioInstanceInfo* info)
{
    if (info == nullptr || instanceIndex != 0)
        return SimStatus::invalidParameter;

    if (! anyPlugged())
        return SimStatus::noSuchDevice;

    std::lock_guard<std::mutex> l (lock);
    if (failing (SimDriverState::getAsioInstanceInfo))
        return SimStatus::requestFailed;

    auto& state = driverState();
    // driverState returns an object even when it could not be opened, so this has to be checked
    // before its values are used.
    if (! state.isOpen())
        return SimStatus::folderUnavailable;

    const auto sizes = state.getBufferSizes();
    // Entries of bufferSizes beyond the copied ones stay 0. The list from the state must fit into
    // that array, as the copy has no bound of its own.
    std::memset (info, 0, sizeof (*info));
    info->instanceId = asioInstanceId;
    info->currentBufferSize = state.getBufferSize();
    std::copy (sizes.begin(), sizes.end(), info->bufferSizes);
    return SimStatus::success;
}

uint32_t SimDriver::setAsioBufferPreferredSize (uint32_t reserved, uint32_t instanceId, uint32_t size, uint32_t flags)
{
    if (reserved != 0 || instanceId != asioInstanceId)
        return SimStatus::invalidParameter;

    if (! anyPlugged())
        return SimStatus::noSuchDevice;

    std::lock_guard<std::mutex> l (lock);
    if (failing (SimDriverState::setAsioBufferPreferredSize))
        return SimStatus::requestFailed;

    return driverState().setBufferSize (size);
}

void SimDriver::setFault (std::set<std::string>& faults, const std::string& serial, bool fail)
{
    // Takes the lock itself, so the public setters must call it without holding it. Faults are
    // keyed by serial, so they can be set before the device is enumerated and still apply after a
    // replug.
    std::lock_guard<std::mutex> l (lock);
    if (fail)
        faults.insert (serial);
    else
        faults.erase (serial);
}

void SimDriver::setPropertiesFault (const std::string& serial, bool fail)
{
    setFault (propertiesFaults, serial, fail);
}

void SimDriver::setConfigDescriptorFault (const std::string& serial, bool fail)
{
    setFault (configDescriptorFaults, serial, fail);
}

void SimDriver::setRecordText (const std::string& serial, std::vector<uint16_t> units)
{
    std::lock_guard<std::mutex> l (lock);
    // An empty text removes the replacement, and the device's own strings are reported again.
    if (units.empty())
        recordTexts.erase (serial);
    else
        recordTexts[serial] = std::move (units);
}

void SimDriver::setConfigPadding (const std::string& serial, uint32_t extraBytes)
{
    std::lock_guard<std::mutex> l (lock);
    if (extraBytes == 0)
        configPadding.erase (serial);
    else
        configPadding[serial] = extraBytes;
}

uint32_t SimDriver::setClockName (const std::string& serial, uint8_t clockId, std::u16string name)
{
    std::lock_guard<std::mutex> l (lock);
    // The name is stored in the device object, so the device must have been enumerated first, and
    // a replug that creates a new object starts with the original name.
    auto* device = findBySerial (serial);
    if (device == nullptr)
        return SimStatus::noSuchDevice;

    return device->setClockName (clockId, std::move (name)) ? SimStatus::success : SimStatus::invalidParameter;
}

void SimDriver::failNextOpens (uint32_t count)
{
    std::lock_guard<std::mutex> l (lock);
    openFailures = count;
}

void SimDriver::setApiMajorVersion (uint32_t major)
{
    std::lock_guard<std::mutex> l (lock);
    // Masked to 16 bits so that the shift in getApiVersion cannot lose any of it.
    apiMajorVersion = major & 0xFFFF;
}

void SimDriver::setCheckApiVersionAnswer (bool answer)
{
    std::lock_guard<std::mutex> l (lock);
    checkApiVersionAnswer = answer;
}

void SimDriver::resetHooks()
{
    std::lock_guard<std::mutex> l (lock);
    propertiesFaults.clear();
    configDescriptorFaults.clear();
    recordTexts.clear();
    configPadding.clear();
    openFailures = 0;
    apiMajorVersion = servedMajorVersion;
    checkApiVersionAnswer = true;

    driverState().reset();

    const auto store = SimPlugStore::fromEnvironment();
    for (auto& r : store.list())
    {
        // A temporary control model opened on the device's state path clears the faults there,
        // which also covers plugged devices this process has not enumerated.
        SimControlModel controls (SimTopology::of (*r.model));
        if (controls.open (store.statePathFor (r.connectionId)))
            controls.clearFaults();
    }
}

// The caller must hold the lock and use the pointer only while holding it, since enumerateDevices
// can destroy the device.
SimDevice* SimDriver::findBySerial (const std::string& serial)
{
    // The newest connection with this serial: after a replug, the one plugged in now.
    for (auto it = devices.rbegin(); it != devices.rend(); ++it)
        if (it->second->getRecord().serial == serial)
            return it->second.get();

    return nullptr;
}

uint32_t SimDriver::readRequestLog (const std::string& serial, KivSimRequest* requests, uint32_t capacity)
{
    std::lock_guard<std::mutex> l (lock);
    const auto* device = findBySerial (serial);
    if (device == nullptr)
        return 0;

    const auto& log = device->getRequestLog();
    // Copies the oldest entries first but returns the full count: with 25 logged and room for 10,
    // it copies 10 and returns 25. Null requests just ask for the count, and an unknown serial
    // reads like an empty log.
    if (requests != nullptr)
        std::copy_n (log.begin(), std::min<size_t> (capacity, log.size()), requests);

    return (uint32_t) log.size();
}

void SimDriver::clearRequestLog (const std::string& serial)
{
    std::lock_guard<std::mutex> l (lock);
    if (auto* device = findBySerial (serial))
        device->clearRequestLog();
}
} // namespace kivsim
