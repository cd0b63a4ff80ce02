#pragma once

#include "sim/KivSimHooks.h"
#include "sim/SimPlugStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kivsim
{
/** The firmware-upgrade side of the simulated driver in one process.

    The firmware entry points take no device handle: their first argument is an
    enumeration index, and a transfer goes to the interface at that index of the
    plugged set in plug order, which is the order the driver enumerates in. With one
    interface connected that is index 0.

    A transfer runs over time on a thread of this object, never inside the caller's
    call: state 3 with the bytes done rising at the set speed, then 5, or
    KIVSIM_DFU_FAILED_STATE. A download is the sequence of segments started with flag
    0x10 up to the one started without it (segment 0 always begins a new one); when that
    last segment finishes, the
    interface reboots: it is unplugged at once and plugged in again (same model and
    serial, a new connection) after the reboot delay, with the release number of the new
    image (see releaseFromImage). A revert to the factory image reboots it the same way
    with the model's default release. The state stays 5 or failed until EndDfuProc or
    UnloadFirmwareImage makes the driver idle again. All state is guarded by one lock. */
class SimFirmware
{
public:
    static SimFirmware& instance();
    ~SimFirmware();

    SimFirmware (const SimFirmware&) = delete;
    SimFirmware& operator= (const SimFirmware&) = delete;

    uint32_t loadImage (const uint8_t* bytes, uint32_t size, uint32_t flags);
    uint32_t unloadImage();
    uint32_t startDownload (uint32_t deviceIndex, uint32_t segment, uint32_t flags);
    uint32_t startUpload (uint32_t deviceIndex, uint32_t segment, uint32_t flags);
    uint32_t startRevert (uint32_t deviceIndex, uint32_t flags);
    uint32_t getStatus (uint32_t* state, uint32_t* bytesDone, uint32_t* bytesTotal, uint32_t* completion);
    uint32_t endProcedure();
    uint32_t getImageSize (uint32_t* size, uint32_t flags);
    uint32_t getImage (uint8_t* buffer, uint32_t bufferSize, uint32_t* bytesCopied, uint32_t flags);

    // Test hooks (KivSimHooks.h).
    void setLoadFault (bool fail);
    void setStartFault (bool fail);
    void setStatusFault (bool fail);
    void setFailingSegment (int32_t segment);
    void setRefusedSegmentStart (int32_t segment);
    void setRevertFault (int fault);
    void setSpeed (uint32_t bytesPerSecond);
    void setRebootDelay (uint32_t milliseconds);
    void setStalled (bool stalled);
    void setHoldLoads (bool hold);
    uint32_t loadsWaiting();
    uint32_t readLog (KivSimDfuTransfer* transfers, uint32_t capacity);
    void clearLog();

    /** Interfaces rebooting now stay unplugged. */
    void cancelReboots();

    /** Ends any transfer, forgets images and reboots, and clears every hook. */
    void reset();

    /** The bcd release of firmware version major.minor.patch: 0xMMmp, the form the device
        list shows as "major.minor.patch" (4.1.2 is 0x0412). Minor and patch above 15
        count as 15. */
    static uint16_t releaseOf (uint8_t major, uint8_t minor, uint8_t patch) noexcept;

    /** The release number of a downloaded image: the version bytes of the first image
        header (the magic and the fixed header fields) found in its data. An image whose
        data holds no header, such as a raw image, keeps the release it had. */
    static uint16_t releaseFromImage (const std::vector<uint8_t>& image, uint16_t currentRelease);

    /** FNV-1a over the bytes: the checksum of the transfer log. */
    static uint32_t checksum (const uint8_t* bytes, size_t size) noexcept;

    static constexpr uint32_t factoryImageSize = 48 * 1024;
    static constexpr uint32_t defaultSpeed = 64 * 1024;        // bytes per second
    static constexpr uint32_t defaultRebootDelayMs = 300;
    static constexpr size_t maxLogEntries = 256;

private:
    using Clock = std::chrono::steady_clock;

    struct Transfer
    {
        uint32_t kind = 0;
        SimPlugStore::Record target;
        uint32_t flags = 0;
        std::vector<uint8_t> data;
        double done = 0;
        double failAt = -1;             // bytes after which it fails; negative: it does not
        uint64_t logId = 0;
        Clock::time_point lastTick;
    };

    struct Reboot
    {
        SimPlugStore::Record target;
        uint16_t release = 0;
        Clock::time_point due;
    };

    SimFirmware() = default;

    uint32_t begin (uint32_t kind, uint32_t deviceIndex, uint32_t segment, uint32_t flags, std::vector<uint8_t> data,
                    const SimPlugStore::Record& target, bool fails);
    /** Busy while a transfer runs; else the interface at the enumeration index, or noSuchDevice. */
    uint32_t findTarget (uint32_t deviceIndex, SimPlugStore::Record& target) const;

    /** findTarget for a download or an upload, which the start fault refuses. */
    uint32_t startTarget (uint32_t deviceIndex, SimPlugStore::Record& target) const;
    std::vector<uint8_t> factoryImage (const SimPlugStore::Record& target) const;
    void run();
    void advance (Clock::time_point now);
    void fail();
    void finish (Clock::time_point now);
    void reboot (const SimPlugStore::Record& target, uint16_t release, Clock::time_point now);
    void plugRebooted (Clock::time_point now);
    void setLogState (uint64_t id, uint32_t endState);

    template <typename Value>
    void setHook (Value& hook, Value value);

    std::mutex lock;
    std::condition_variable wake;
    std::thread thread;
    bool stopping = false;

    uint32_t state = 0, bytesDone = 0, bytesTotal = 0;
    std::optional<Transfer> transfer;
    std::optional<std::vector<uint8_t>> loaded;
    std::vector<uint8_t> uploaded;
    std::vector<uint8_t> received;        // finished segments of the download under way
    uint32_t receivedFor = 0;             // connection they went to
    std::map<std::string, std::vector<uint8_t>> installed;   // downloaded image, by serial
    std::vector<Reboot> reboots;
    std::vector<KivSimDfuTransfer> log;
    std::vector<uint64_t> logIds;         // one per log entry
    uint64_t lastLogId = 0;

    bool loadFault = false, startFault = false, statusFault = false;
    int32_t failingSegment = KIVSIM_DFU_NO_SEGMENT;
    int32_t refusedSegmentStart = KIVSIM_DFU_NO_SEGMENT;
    int revertFault = KIVSIM_DFU_REVERT_OK;
    uint32_t speed = defaultSpeed;
    uint32_t rebootDelayMs = defaultRebootDelayMs;
    bool stalled = false;
    bool holdLoads = false;
    uint32_t waitingLoads = 0;
};
} // namespace kivsim
