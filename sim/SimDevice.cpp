/*
 * Answers driver calls for one plugged-in interface from two sources: descriptors built once from
 * its model, and a control model opened on a state path from the plug store. Control requests are
 * checked, handed to the control model and logged with their outcome, while sample rate, clock and
 * streaming mode calls go straight to the control model and leave no log entry. Clock names set at
 * run time are kept by string index, and both the string lookup and the clock records prefer them
 * to the descriptor text. Nothing here takes a lock, so callers have to serialise access.
 */
#include "sim/SimDevice.h"

#include "sim/SimStatus.h"

#include <algorithm>
#include <cstring>

namespace kivsim
{
namespace
{
constexpr size_t maxLoggedRequests = 4096;
constexpr uint32_t maxRequestLength = 0xFFFF; // wLength is 16 bits
constexpr uint16_t englishUs = 0x0409;

/** Copies ASCII text into a UTF-16 array of capacity units, always terminated. */
void copyText (const std::string& text, uint16_t* dest, size_t capacity)
{
    // One unit is held back for the terminator, so capacity must be at least 1; at 0 the
    // subtraction would wrap. A 10-character text in 4 units becomes 3 characters and a zero.
    const auto n = std::min (text.size(), capacity - 1);
    // The uint8_t cast keeps a negative char from being sign-extended: byte 0xE9 becomes 0x00E9
    // instead of 0xFFE9.
    for (size_t i = 0; i < n; ++i)
        dest[i] = (uint8_t) text[i];
    dest[n] = 0;
}
void copyUnits (const std::u16string& text, uint16_t* dest, size_t capacity)
{
    const auto n = std::min (text.size(), capacity - 1);
    for (size_t i = 0; i < n; ++i)
        dest[i] = (uint16_t) text[i];
    dest[n] = 0;
}
} // namespace

// The control model is built from the topology held by descriptors, so descriptors must stay
// declared before controls in the class.
SimDevice::SimDevice (const SimPlugStore::Record& r, const SimPlugStore& store)
    : record (r),
      descriptors (*r.model, r.serial),
      controls (descriptors.getTopology())
{
    controls.open (store.statePathFor (r.connectionId));
}

uint32_t SimDevice::controlRequest (bool isSet, uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel,
                                    uint8_t* data, uint32_t length, uint32_t* bytesTransferred)
{
    if (bytesTransferred != nullptr)
        *bytesTransferred = 0;

    if ((data == nullptr && length > 0) || length > maxRequestLength)
        return SimStatus::invalidParameter;

    // A request without data stalls here and does not reach the control model, but it is still
    // logged below. Calls refused by the argument check above are not logged.
    const auto status = length == 0 ? (uint32_t) SimStatus::requestStalled
                                    : controls.request (isSet, entity, request, selector, channel, data, length);
    // Data sent by a set request is worth logging even when it was refused. After a failed get the
    // buffer holds no answer, so the entry is logged without data.
    const bool dataMeaningful = isSet || status == SimStatus::success;
    log (isSet, entity, request, selector, channel, dataMeaningful ? data : nullptr, length, status);

    if (status == SimStatus::success && bytesTransferred != nullptr)
        *bytesTransferred = length;

    return status;
}

void SimDevice::log (bool isSet, uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel,
                     const uint8_t* data, uint32_t length, uint32_t status)
{
    // Starting from zeros leaves the unused tail of r.data clear. The length field keeps the full
    // request length even when only the first bytes fit into r.data.
    KivSimRequest r {};
    r.isSet = isSet ? 1 : 0;
    r.entity = entity;
    r.request = request;
    r.selector = selector;
    r.channel = channel;
    r.length = length;
    r.status = status;
    if (data != nullptr)
        std::memcpy (r.data, data, std::min<size_t> (length, sizeof (r.data)));

    // The oldest entry makes way, so the log keeps the latest 4096 requests in order.
    if (requestLog.size() == maxLoggedRequests)
        requestLog.pop_front();
    requestLog.push_back (r);
}

void SimDevice::getProperties (TUsbAudioDeviceProperties& p) const
{
    std::memset (&p, 0, sizeof (p));
    p.usbVendorId = KIV_VENDOR_ID;
    p.usbProductId = record.model->productId;
    p.usbRevisionId = record.release;
    copyText (record.serial, p.serialNumberString, std::size (p.serialNumberString));
    copyText (record.model->productName, p.productString, std::size (p.productString));
    copyText (SimModel::manufacturer, p.manufacturerString, std::size (p.manufacturerString));
}

uint32_t SimDevice::getConfiguration (uint8_t* buffer, uint32_t bufferSize, uint32_t* bytesReturned) const
{
    const auto& bytes = descriptors.getConfiguration();

    if (bytesReturned != nullptr)
        *bytesReturned = 0;

    if (buffer == nullptr)
        return SimStatus::invalidParameter;

    // The set is copied whole or not at all; on this failure bytesReturned stays 0.
    if (bufferSize < bytes.size())
        return SimStatus::bufferTooSmall;

    std::memcpy (buffer, bytes.data(), bytes.size());
    if (bytesReturned != nullptr)
        *bytesReturned = (uint32_t) bytes.size();

    return SimStatus::success;
}

uint32_t SimDevice::getString (uint8_t index, uint16_t languageId, uint16_t* buffer, uint32_t bufferSizeBytes) const
{
    if (buffer == nullptr || bufferSizeBytes < sizeof (uint16_t))
        return SimStatus::invalidParameter;

    buffer[0] = 0;

    if (index == 0)
        return SimStatus::invalidParameter; // index 0 is the language table, not a text

    const auto* text = descriptors.getString (index);
    if (text == nullptr || (languageId != 0 && languageId != englishUs))
        return SimStatus::requestStalled;

    // An odd trailing byte is dropped: 7 bytes give 3 units, room for two characters and the
    // terminator. A longer text is cut, still terminated, and reported as bufferTooSmall.
    const size_t capacity = bufferSizeBytes / sizeof (uint16_t);
    if (auto name = renamed.find (index); name != renamed.end())
    {
        copyUnits (name->second, buffer, capacity);
        return name->second.size() < capacity ? SimStatus::success : SimStatus::bufferTooSmall;
    }

    copyText (*text, buffer, capacity);

    return text->size() < capacity ? SimStatus::success : SimStatus::bufferTooSmall;
}

uint32_t SimDevice::getSampleRate() const
{
    return controls.getSampleRate();
}

uint32_t SimDevice::setSampleRate (uint32_t rate)
{
    return controls.setSampleRate (rate);
}

uint32_t SimDevice::getClockSources (uint32_t arraySize, TUsbAudioClockSource* records, uint32_t* count) const
{
    const auto& sources = descriptors.getClockSources();
    const auto* selector = descriptors.getTopology().getClockSelector();

    if (count == nullptr || (records == nullptr && arraySize > 0))
        return SimStatus::invalidParameter;

    *count = (uint32_t) sources.size();
    // The count is already written at this point, so a caller can pass arraySize 0 with null
    // records to learn how many to allocate.
    if (arraySize < sources.size())
        return SimStatus::bufferTooSmall;

    for (size_t i = 0; i < sources.size(); ++i)
    {
        auto& r = records[i];
        const auto id = sources[i].id;
        std::memset (&r, 0, sizeof (r));
        // The id handed out is the position in the clock source list, which is what setClockSource
        // expects back; the entity id goes into clockSourceUnitId.
        r.clockSourceId = (uint32_t) i;
        r.clockSourceUnitId = id;
        r.clockIsValid = controls.isClockValid (id) ? 1 : 0;
        r.clockSourceType = descriptors.getTopology().findEntity (id)->attributes & 3;
        // Selector pins count from 1: with sources { 5, 6 }, clock 6 is on pin 2. Without a
        // selector the pin stays 0.
        if (selector != nullptr)
            r.clockSelectorPinNumber = (uint32_t) (std::find (selector->sources.begin(), selector->sources.end(), id)
                                                   - selector->sources.begin() + 1);
        if (auto name = renamed.find (sources[i].nameString); name != renamed.end())
            copyUnits (name->second, r.clockNameString, std::size (r.clockNameString));
        else if (const auto* text = descriptors.getString (sources[i].nameString))
            copyText (*text, r.clockNameString, std::size (r.clockNameString));
    }

    return SimStatus::success;
}

uint32_t SimDevice::setClockSource (uint32_t clockSourceId)
{
    const auto& sources = descriptors.getClockSources();
    if (clockSourceId >= sources.size())
        return SimStatus::invalidParameter;

    return controls.selectClock (sources[clockSourceId].id);
}

bool SimDevice::setClockName (uint8_t clockId, std::u16string name)
{
    for (auto& source : descriptors.getClockSources())
    {
        // A clock whose string index is 0 has no text to replace, so it is refused like an unknown
        // one.
        if (source.id == clockId && source.nameString != 0)
        {
            renamed[source.nameString] = std::move (name);
            return true;
        }
    }

    return false;
}

uint32_t SimDevice::setStreamingMode (uint32_t mode, uint32_t flags)
{
    return controls.setStreamingMode (mode, flags);
}
} // namespace kivsim
