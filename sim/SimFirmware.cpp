/*
 * Plays firmware transfers against the clock. An entry point checks its arguments and hands the
 * data to begin, which logs the transfer and wakes the worker thread; run then moves it on with
 * advance until finish or fail removes it. At most one transfer exists at a time, and while it
 * does, loading, unloading, starting and ending are turned away. Finished downloads end up in
 * installed, which later uploads read back through uploaded. The private helpers are called with
 * lock held, apart from run and setHook, which take it themselves.
 */
#include "sim/SimFirmware.h"

#include "device/TUsbAudioApi.h"
#include "sim/SimModel.h"
#include "sim/SimStatus.h"

#include <algorithm>
#include <cstdio>

namespace kivsim
{
namespace
{
constexpr char magic[] = "TESSMAR_FIRMWARE";
constexpr size_t magicSize = sizeof (magic) - 1;
constexpr size_t versionOffset = 24;     // from the start of the magic
constexpr size_t headerSize = 32;
constexpr auto tick = std::chrono::milliseconds (5);
} // namespace

SimFirmware& SimFirmware::instance()
{
    static SimFirmware firmware;
    return firmware;
}

SimFirmware::~SimFirmware()
{
    {
        // Set under the lock so that run cannot miss it between testing stopping and starting to
        // wait. The lock is released before join, because run needs it to leave its wait.
        std::lock_guard<std::mutex> l (lock);
        stopping = true;
    }
    wake.notify_all();

    if (thread.joinable())
        thread.join();
}

uint16_t SimFirmware::releaseOf (uint8_t major, uint8_t minor, uint8_t patch) noexcept
{
    // Minor and patch get four bits each, so they are capped to keep them from spilling into the
    // field above: 2.20.3 gives 0x0200 | 0xF0 | 0x03 = 0x02F3.
    return (uint16_t) (major << 8 | std::min<uint8_t> (minor, 15) << 4 | std::min<uint8_t> (patch, 15));
}

uint16_t SimFirmware::releaseFromImage (const std::vector<uint8_t>& image, uint16_t currentRelease)
{
    const auto it = std::search (image.begin(), image.end(), magic, magic + magicSize);
    // A magic with fewer than 32 bytes from its start to the end of the image counts as no header,
    // which keeps the reads at offsets 24 to 26 inside the data.
    if (it == image.end() || (size_t) (image.end() - it) < headerSize)
        return currentRelease;

    const auto* version = &*it + versionOffset;
    return releaseOf (version[0], version[1], version[2]);
}

uint32_t SimFirmware::checksum (const uint8_t* bytes, size_t size) noexcept
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

uint32_t SimFirmware::findTarget (uint32_t deviceIndex, SimPlugStore::Record& target) const
{
    if (transfer)
        return SimStatus::busy;

    const auto plugged = SimPlugStore::fromEnvironment().list();
    if (deviceIndex >= plugged.size())
        return SimStatus::noSuchDevice;

    target = plugged[deviceIndex];
    return SimStatus::success;
}

std::vector<uint8_t> SimFirmware::factoryImage (const SimPlugStore::Record& target) const
{
    std::vector<uint8_t> image (factoryImageSize);
    // Depends only on position and product id, so repeated uploads give the same bytes. With a
    // product id whose low byte is 16, the image starts 16, 47, 78, and the pattern repeats after
    // 256 bytes.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (uint8_t) (i * 31 + target.model->productId);
    return image;
}

uint32_t SimFirmware::loadImage (const uint8_t* bytes, uint32_t size, uint32_t flags)
{
    std::unique_lock<std::mutex> l (lock);

    if (holdLoads)
    {
        ++waitingLoads;
        // The wait releases the lock, so other calls go on meanwhile. It ends when the hold is
        // lifted or after 10 seconds, and the load proceeds either way. The checks come after it
        // because a transfer may have started during the wait.
        wake.wait_for (l, std::chrono::seconds (10), [this] { return ! holdLoads; });
        --waitingLoads;
    }

    if (loadFault)
        return SimStatus::requestFailed;
    if (bytes == nullptr || size == 0 || flags != 0)
        return SimStatus::invalidParameter;
    if (transfer)
        return SimStatus::busy;

    loaded.emplace (bytes, bytes + size);
    return SimStatus::success;
}

uint32_t SimFirmware::unloadImage()
{
    std::lock_guard<std::mutex> l (lock);

    if (transfer)
        return SimStatus::busy;

    // Drops both images, unlike endProcedure, which only resets the state and the byte counts.
    loaded.reset();
    uploaded.clear();
    state = TDFU_STATE_IDLE;
    bytesDone = bytesTotal = 0;
    return SimStatus::success;
}

uint32_t SimFirmware::begin (uint32_t kind, uint32_t deviceIndex, uint32_t segment, uint32_t flags,
                             std::vector<uint8_t> data, const SimPlugStore::Record& target, bool fails)
{
    Transfer t;
    t.kind = kind;
    t.target = target;
    t.flags = flags;
    t.data = std::move (data);
    // A failing transfer stops halfway, with the half rounded down: 5 bytes fail at 2.
    t.failAt = fails ? (double) (t.data.size() / 2) : -1.0;
    t.lastTick = Clock::now();

    KivSimDfuTransfer entry {};
    entry.kind = kind;
    entry.deviceIndex = deviceIndex;
    entry.segment = segment;
    entry.flags = flags;
    entry.size = (uint32_t) t.data.size();
    entry.checksum = checksum (t.data.data(), t.data.size());
    entry.state = TDFU_STATE_BUSY;
    std::snprintf (entry.serial, sizeof (entry.serial), "%s", target.serial.c_str());

    // log and logIds are parallel, so an entry leaves both together. Positions shift when the
    // oldest goes, which is why a transfer remembers its id and not its index.
    if (log.size() >= maxLogEntries)
    {
        log.erase (log.begin());
        logIds.erase (logIds.begin());
    }
    log.push_back (entry);
    logIds.push_back (t.logId = ++lastLogId);

    state = TDFU_STATE_BUSY;
    bytesDone = 0;
    bytesTotal = entry.size;
    transfer = std::move (t);

    if (! thread.joinable())
        thread = std::thread ([this] { run(); });

    wake.notify_all();
    return SimStatus::success;
}

uint32_t SimFirmware::startTarget (uint32_t deviceIndex, SimPlugStore::Record& target) const
{
    return startFault ? (uint32_t) SimStatus::requestFailed : findTarget (deviceIndex, target);
}

uint32_t SimFirmware::startDownload (uint32_t deviceIndex, uint32_t segment, uint32_t flags)
{
    std::lock_guard<std::mutex> l (lock);
    SimPlugStore::Record target;

    // The order decides the status: a running transfer or a missing interface is reported before a
    // refused segment, bad flags or the lack of a loaded image.
    if (const auto status = startTarget (deviceIndex, target); status != SimStatus::success)
        return status;
    if (refusedSegmentStart >= 0 && (uint32_t) refusedSegmentStart == segment)
        return SimStatus::requestFailed;
    if ((flags & ~(uint32_t) TDFU_FLAG_MORE_SEGMENTS) != 0 || ! loaded)
        return SimStatus::invalidParameter;

    // Segments of an earlier download that never ended are not part of this one.
    if (receivedFor != target.connectionId || segment == 0)
        received.clear();
    receivedFor = target.connectionId;

    const bool fails = failingSegment >= 0 && (uint32_t) failingSegment == segment;
    return begin (KIVSIM_DFU_DOWNLOAD, deviceIndex, segment, flags, *loaded, target, fails);
}

uint32_t SimFirmware::startUpload (uint32_t deviceIndex, uint32_t segment, uint32_t flags)
{
    std::lock_guard<std::mutex> l (lock);
    SimPlugStore::Record target;

    if (const auto status = startTarget (deviceIndex, target); status != SimStatus::success)
        return status;

    const auto it = installed.find (target.serial);
    auto image = it != installed.end() ? it->second : factoryImage (target);
    return begin (KIVSIM_DFU_UPLOAD, deviceIndex, segment, flags, std::move (image), target, false);
}

uint32_t SimFirmware::startRevert (uint32_t deviceIndex, uint32_t flags)
{
    std::lock_guard<std::mutex> l (lock);
    SimPlugStore::Record target;

    if (revertFault == KIVSIM_DFU_REVERT_BUSY)
        return SimStatus::busy;
    if (const auto status = findTarget (deviceIndex, target); status != SimStatus::success)
        return status;

    // The factory data only gives the transfer a length, and so a duration, and a checksum; finish
    // does not store it. At the default speed its 49152 bytes take 0.75 seconds.
    return begin (KIVSIM_DFU_REVERT, deviceIndex, 0, flags, factoryImage (target), target,
                  revertFault == KIVSIM_DFU_REVERT_FAILS);
}

uint32_t SimFirmware::getStatus (uint32_t* s, uint32_t* done, uint32_t* total, uint32_t* completion)
{
    std::lock_guard<std::mutex> l (lock);

    if (statusFault)
        return SimStatus::requestFailed;

    if (s != nullptr)
        *s = state;
    if (done != nullptr)
        *done = bytesDone;
    if (total != nullptr)
        *total = bytesTotal;
    if (completion != nullptr)
        *completion = state > TDFU_STATE_FINISHED ? (uint32_t) SimStatus::requestFailed : (uint32_t) SimStatus::success;

    return SimStatus::success;
}

uint32_t SimFirmware::endProcedure()
{
    std::lock_guard<std::mutex> l (lock);

    if (transfer)
        return SimStatus::busy;

    state = TDFU_STATE_IDLE;
    bytesDone = bytesTotal = 0;
    return SimStatus::success;
}

uint32_t SimFirmware::getImageSize (uint32_t* size, uint32_t)
{
    std::lock_guard<std::mutex> l (lock);

    if (size == nullptr || uploaded.empty())
        return SimStatus::invalidParameter;

    *size = (uint32_t) uploaded.size();
    return SimStatus::success;
}

uint32_t SimFirmware::getImage (uint8_t* buffer, uint32_t bufferSize, uint32_t* bytesCopied, uint32_t)
{
    std::lock_guard<std::mutex> l (lock);

    // Cleared first so that a refused call reports no bytes; a buffer that is too small gets no
    // partial copy.
    if (bytesCopied != nullptr)
        *bytesCopied = 0;
    if (buffer == nullptr || uploaded.empty())
        return SimStatus::invalidParameter;
    if (bufferSize < uploaded.size())
        return SimStatus::bufferTooSmall;

    std::copy (uploaded.begin(), uploaded.end(), buffer);
    if (bytesCopied != nullptr)
        *bytesCopied = (uint32_t) uploaded.size();
    return SimStatus::success;
}

void SimFirmware::run()
{
    std::unique_lock<std::mutex> l (lock);

    while (! stopping)
    {
        const auto now = Clock::now();
        // advance comes first so that an interface whose download finishes with a reboot delay of
        // 0 is plugged in again in this same pass.
        advance (now);
        plugRebooted (now);

        auto next = Clock::time_point::max();
        if (transfer)
            next = now + tick;
        for (auto& r : reboots)
            next = std::min (next, r.due);

        // With neither a transfer nor a reboot pending there is no deadline, and the thread sleeps
        // until begin, a hook or the destructor notifies it.
        if (next == Clock::time_point::max())
            wake.wait (l);
        else
            wake.wait_until (l, next);
    }
}

void SimFirmware::advance (Clock::time_point now)
{
    if (! transfer)
        return;

    auto& t = *transfer;
    // Checked even while stalled: an interface pulled out during its transfer makes it fail.
    if (! SimPlugStore::fromEnvironment().isPlugged (t.target.connectionId))
        return fail();

    const auto size = (double) t.data.size();
    const std::chrono::duration<double> elapsed = now - t.lastTick;
    // Updated before the stall check so that stalled time is not made up later in one jump.
    t.lastTick = now;
    if (stalled)
        return;

    // done is fractional because a tick moves few bytes: 5 ms at 65536 bytes per second is 327.68,
    // and rounding down at each tick would slow the transfer. Speed 0 completes the data in one
    // step.
    t.done = speed == 0 ? size : std::min (size, t.done + elapsed.count() * speed);

    if (t.failAt >= 0 && t.done >= t.failAt)
    {
        bytesDone = (uint32_t) t.failAt;
        return fail();
    }

    bytesDone = (uint32_t) t.done;
    if (t.done >= size)
        finish (now);
}

void SimFirmware::setLogState (uint64_t id, uint32_t endState)
{
    // Searches from the newest, where a running transfer's entry sits. After clearLog the id is
    // gone and nothing changes.
    for (size_t i = logIds.size(); i-- > 0;)
        if (logIds[i] == id)
            log[i].state = endState;
}

void SimFirmware::fail()
{
    setLogState (transfer->logId, KIVSIM_DFU_FAILED_STATE);
    state = KIVSIM_DFU_FAILED_STATE;
    // One failed segment discards the segments collected before it, while bytesDone keeps the
    // count reached.
    received.clear();
    transfer.reset();
}

void SimFirmware::finish (Clock::time_point now)
{
    auto t = std::move (*transfer);
    transfer.reset();

    setLogState (t.logId, TDFU_STATE_FINISHED);
    state = TDFU_STATE_FINISHED;
    bytesDone = bytesTotal = (uint32_t) t.data.size();

    if (t.kind == KIVSIM_DFU_DOWNLOAD)
    {
        // Segments pile up in received until one without the more-segments flag finishes. The
        // release is read from the joined data, so a header may even lie across two segments.
        received.insert (received.end(), t.data.begin(), t.data.end());
        if ((t.flags & TDFU_FLAG_MORE_SEGMENTS) == 0)
        {
            const auto release = releaseFromImage (received, t.target.release);
            installed[t.target.serial] = std::move (received);
            received.clear();
            reboot (t.target, release, now);
        }
    }
    else if (t.kind == KIVSIM_DFU_UPLOAD)
    {
        uploaded = std::move (t.data);
    }
    else
    {
        installed.erase (t.target.serial);
        received.clear();
        reboot (t.target, t.target.model->defaultRelease, now);
    }
}

void SimFirmware::reboot (const SimPlugStore::Record& target, uint16_t release, Clock::time_point now)
{
    SimPlugStore::fromEnvironment().unplug (target.connectionId);

    if (rebootDelayMs != KIVSIM_DFU_NEVER_BACK)
        reboots.push_back ({ target, release, now + std::chrono::milliseconds (rebootDelayMs) });
}

void SimFirmware::plugRebooted (Clock::time_point now)
{
    const auto store = SimPlugStore::fromEnvironment();

    for (auto it = reboots.begin(); it != reboots.end();)
    {
        if (it->due > now)
        {
            ++it;
            continue;
        }

        SimPlugStore::Record plugged;
        store.plug (*it->target.model, it->target.serial, it->release, plugged);
        it = reboots.erase (it);
    }
}

template <typename Value>
void SimFirmware::setHook (Value& hook, Value value)
{
    // The notification reaches loads waiting for the hold to lift as well as the worker. A new
    // reboot delay affects later reboots only, since due is fixed when a reboot is queued.
    std::lock_guard<std::mutex> l (lock);
    hook = value;
    wake.notify_all();
}

void SimFirmware::setLoadFault (bool fail)             { setHook (loadFault, fail); }
void SimFirmware::setStartFault (bool fail)            { setHook (startFault, fail); }
void SimFirmware::setStatusFault (bool fail)           { setHook (statusFault, fail); }
void SimFirmware::setFailingSegment (int32_t segment)  { setHook (failingSegment, segment); }
void SimFirmware::setRefusedSegmentStart (int32_t s)   { setHook (refusedSegmentStart, s); }
void SimFirmware::setRevertFault (int fault)           { setHook (revertFault, fault); }
void SimFirmware::setSpeed (uint32_t bytesPerSecond)   { setHook (speed, bytesPerSecond); }
void SimFirmware::setRebootDelay (uint32_t ms)         { setHook (rebootDelayMs, ms); }
void SimFirmware::setStalled (bool s)                  { setHook (stalled, s); }
void SimFirmware::setHoldLoads (bool hold)             { setHook (holdLoads, hold); }

uint32_t SimFirmware::loadsWaiting()
{
    std::lock_guard<std::mutex> l (lock);
    return waitingLoads;
}

uint32_t SimFirmware::readLog (KivSimDfuTransfer* transfers, uint32_t capacity)
{
    std::lock_guard<std::mutex> l (lock);
    if (transfers != nullptr)
        std::copy_n (log.begin(), std::min<size_t> (capacity, log.size()), transfers);
    // Returns the full entry count even if capacity is smaller, so a call with null can size the
    // array.
    return (uint32_t) log.size();
}

void SimFirmware::clearLog()
{
    std::lock_guard<std::mutex> l (lock);
    log.clear();
    logIds.clear();
}

void SimFirmware::cancelReboots()
{
    std::lock_guard<std::mutex> l (lock);
    reboots.clear();
}

void SimFirmware::reset()
{
    std::lock_guard<std::mutex> l (lock);
    // A running transfer vanishes without a failed state, and its interface is not rebooted.
    // lastLogId is kept, so ids are not reused afterwards.
    transfer.reset();
    reboots.clear();
    loaded.reset();
    uploaded.clear();
    received.clear();
    receivedFor = 0;
    installed.clear();
    log.clear();
    logIds.clear();
    state = TDFU_STATE_IDLE;
    bytesDone = bytesTotal = 0;

    loadFault = startFault = statusFault = false;
    failingSegment = refusedSegmentStart = KIVSIM_DFU_NO_SEGMENT;
    revertFault = KIVSIM_DFU_REVERT_OK;
    speed = defaultSpeed;
    rebootDelayMs = defaultRebootDelayMs;
    stalled = false;
    holdLoads = false;
}
} // namespace kivsim
