/*
 * Answers class requests, front-panel changes and clock queries for one interface from a shared
 * state file. The payload starts with a Shared header holding the level, streaming and fault
 * state; the packed control values that the topology's offsets point into follow it. Public calls
 * check their arguments against the topology, then touch the payload inside memory.locked, where
 * the private helpers take the payload pointer. A request meets takeFault first, then goes to
 * memoryRequest or controlRequest. A SET request and setValue both end in write, so paired
 * channels stay in step. Until open succeeds, calls return an error or a fixed fallback, or do
 * nothing.
 */
#include "sim/SimControlModel.h"

#include "sim/SimStatus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace kivsim
{
namespace
{
using Encoding = SimTopology::Encoding;
using Control = SimTopology::Control;

// Part of the file's tag. Raise it when the layout of Shared changes, because the store size in
// the tag would not show that change.
constexpr uint32_t layoutVersion = 1;
constexpr uint32_t highestStreamingMode = 2;
constexpr uint32_t knownStreamingFlags = 1;
constexpr uint8_t samplingFrequency = 1, clockValid = 2, selectorControl = 1;

// The match fields are int16_t because they must hold -1 for "anything" beside the whole byte
// range 0 to 255.
struct StoredFault
{
    int16_t direction, entity, selector, channel;
    int32_t count; // 0: unused
};

/** The start of the state file's payload; the control values follow. */
struct alignas (16) Shared
{
    // One flag for all memory blocks: nonzero makes every MEM request return stored bytes instead
    // of generated levels.
    uint32_t levelsHeld;
    uint32_t streamingMode;
    // Sixteen faults of 12 bytes after two 4-byte fields make 200 bytes, which alignas (16) rounds
    // up to 208; the control values start there.
    StoredFault faults[SimControlModel::maxFaults];
};

Shared& sharedOf (uint8_t* payload) { return *reinterpret_cast<Shared*> (payload); }

// Reads a little-endian value into a type wide enough for signed and unsigned encodings alike. The
// 16-bit cases sign-extend, so bytes 00 FF give -256, while u32 stays positive. An f32 comes back
// as its raw bits, not as its number, and text as 0.
int64_t decode (Encoding e, const uint8_t* b)
{
    switch (e)
    {
        case Encoding::flag:
        case Encoding::u8: return b[0];
        case Encoding::s16:
        case Encoding::db16: return (int16_t) (b[0] | b[1] << 8);
        case Encoding::s32: return (int32_t) ((uint32_t) b[0] | (uint32_t) b[1] << 8 | (uint32_t) b[2] << 16 | (uint32_t) b[3] << 24);
        case Encoding::u32:
        case Encoding::sampleRate:
        case Encoding::f32: return (uint32_t) b[0] | (uint32_t) b[1] << 8 | (uint32_t) b[2] << 16 | (uint32_t) b[3] << 24;
        case Encoding::text: return 0;
    }
    return 0;
}

// The inverse of decode: writes the low width bytes, lowest first, so -256 in two bytes becomes 00
// FF. The shift is on an unsigned value, and width may be at most 8.
void encode (int64_t value, uint8_t width, uint8_t* b)
{
    for (uint8_t i = 0; i < width; ++i)
        b[i] = (uint8_t) ((uint64_t) value >> (8 * i));
}

double secondsNow()
{
    timespec t {};
    ::clock_gettime (CLOCK_MONOTONIC, &t); // the same clock in every process
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

/** A level that wanders between about -70 and -6 dB, with a short peak to full scale
    on one channel every few seconds. */
double movingLevelDb (unsigned seed, double t)
{
    constexpr double twoPi = 6.283185307179586;
    // The seed picks one of nine speeds, from 0.17 to 0.498 Hz, and a phase, so neighbouring
    // channels do not move together.
    const double rate = 0.17 + 0.041 * (seed % 9);
    const double phase = seed * 1.618;
    double level = -34 + 20 * std::sin (twoPi * rate * t + phase) + 8 * std::sin (twoPi * 1.3 * t + 2 * phase);

    // Time is cut into slots of 2.5 s, and a seed peaks in the first 0.3 s of the slots that match
    // it modulo 23, thus once in 57.5 s. Seed 40 matches slot 17, which begins at 42.5 s.
    const auto period = (long) (t / 2.5);
    if (period % 23 == (long) (seed % 23) && std::fmod (t, 2.5) < 0.3)
        level = 0;

    return std::min (level, 0.0);
}
} // namespace

SimControlModel::SimControlModel (const SimTopology& t)
    : topology (t)
{
}

bool SimControlModel::open (const std::string& statePath)
{
    // Version in the top byte, store size in the lower three: version 1 with a store of 0x1234
    // bytes gives 0x01001234.
    const uint32_t tag = layoutVersion << 24 | (topology.getStoreSize() & 0xFFFFFF);
    return memory.open (statePath, tag, sizeof (Shared) + topology.getStoreSize(),
                        [this] (uint8_t* payload) { initialise (payload); });
}

uint8_t* SimControlModel::values (uint8_t* payload) noexcept
{
    return payload + sizeof (Shared);
}

// Channels lie packed from the control's first one. With stateOffset 40, firstChannel 1 and width
// 2, channel 3 is at 40 + 2 * 2 = 44. Nothing is checked here, so callers must have established
// that the control has the channel.
uint8_t* SimControlModel::valueAt (uint8_t* payload, const Control& c, unsigned channel) noexcept
{
    return values (payload) + c.stateOffset + (channel - c.firstChannel) * c.width;
}

// Reads the control's first channel. A control the topology lacks reads as 0, which the clock
// methods treat as an invalid clock or no rate.
int64_t SimControlModel::valueOf (uint8_t* payload, uint8_t entity, uint8_t selector) const noexcept
{
    const auto* c = topology.findControl (entity, selector);
    return c != nullptr ? decode (c->encoding, valueAt (payload, *c, c->firstChannel)) : 0;
}

// Gives every channel of a control the same power-on value. Text is passed over, since initial is
// a number.
void SimControlModel::initialise (uint8_t* payload) const
{
    for (auto& c : topology.getControls())
        if (c.encoding != Encoding::text)
            for (unsigned ch = c.firstChannel; ch < (unsigned) c.firstChannel + c.channelCount; ++ch)
                encode (c.initial, c.width, valueAt (payload, c, ch));
}

// Uses up at most one fault per request: the first slot that matches wins, even if later ones
// match too.
bool SimControlModel::takeFault (uint8_t* payload, bool isSet, uint8_t entity, uint8_t selector, uint8_t channel) const
{
    auto matches = [] (int16_t want, int have) { return want < 0 || want == have; };

    for (auto& f : sharedOf (payload).faults)
    {
        if (f.count == 0 || ! matches (f.direction, isSet ? 1 : 0) || ! matches (f.entity, entity)
            || ! matches (f.selector, selector) || ! matches (f.channel, channel))
            continue;

        // Negative counts are left alone and so go on matching for good. A count that drops from 1
        // to 0 frees its slot for addFault.
        if (f.count > 0)
            --f.count;
        return true;
    }

    return false;
}

uint32_t SimControlModel::request (bool isSet, uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel,
                                   uint8_t* data, uint32_t length)
{
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        // Faults come before the topology checks, so a request that would have stalled also times
        // out and uses up a count.
        if (takeFault (payload, isSet, entity, selector, channel))
            return SimStatus::timeout;

        // Must precede the control lookup: in a MEM request, selector and channel carry a memory
        // offset, not a control's address.
        if (request == requestMem)
            return memoryRequest (payload, isSet, entity, selector, channel, data, length);

        const auto* control = topology.findControl (entity, selector);
        if (control == nullptr || ! control->hasChannel (channel))
            return SimStatus::requestStalled;

        return controlRequest (payload, isSet, request, *control, channel, data, length);
    });
}

bool SimControlModel::fitsWidth (const Control& c, uint32_t length)
{
    return c.encoding == Encoding::text ? length >= 1 && length <= c.width : length == c.width;
}

// Expects a length that fits the control: text reads its last byte, so length 0 would read before
// the data. Text must end in a zero byte.
bool SimControlModel::accepts (const Control& c, const uint8_t* data, uint32_t length)
{
    if (c.encoding == Encoding::text)
        return data[length - 1] == 0;

    // Floats are tested for being finite and not against minimum and maximum, because decode would
    // give their bits.
    if (c.encoding == Encoding::f32)
    {
        float f;
        std::memcpy (&f, data, sizeof (f));
        return std::isfinite (f);
    }

    const auto v = decode (c.encoding, data);

    if (c.encoding == Encoding::sampleRate)
        return std::find (std::begin (SimTopology::supportedRates), std::end (SimTopology::supportedRates), v)
               != std::end (SimTopology::supportedRates);

    return v >= c.minimum && v <= c.maximum;
}

std::vector<uint8_t> SimControlModel::rangeOf (const Control& c)
{
    // wNumSubRanges, then minimum, maximum and resolution of each, in the control's width.
    std::vector<std::vector<int64_t>> subranges;
    // Rates are separate points, so each becomes a subrange whose minimum and maximum are equal,
    // with resolution 0.
    if (c.encoding == Encoding::sampleRate)
        for (auto rate : SimTopology::supportedRates)
            subranges.push_back ({ rate, rate, 0 });
    else
        subranges.push_back ({ c.minimum, c.maximum, 1 });

    // A control two bytes wide with one subrange takes 2 + 1 * 3 * 2 = 8 bytes.
    std::vector<uint8_t> bytes (2 + subranges.size() * 3 * c.width);
    encode ((int64_t) subranges.size(), 2, bytes.data());
    auto* at = bytes.data() + 2;
    for (auto& r : subranges)
        for (auto v : r)
        {
            encode (v, c.width, at);
            at += c.width;
        }
    return bytes;
}

// Writes one channel without any check; length must not exceed the width. Three bytes of text in a
// width of 8 are followed by five zeros, so no tail of a longer old text remains.
void SimControlModel::store (uint8_t* payload, const Control& c, unsigned channel, const uint8_t* data, uint32_t length)
{
    auto* value = valueAt (payload, c, channel);
    std::memcpy (value, data, length);
    std::fill (value + length, value + c.width, uint8_t (0)); // text shorter than the width
}

void SimControlModel::write (uint8_t* payload, const Control& c, unsigned channel, const uint8_t* data, uint32_t length) const
{
    store (payload, c, channel, data, length);

    const auto partner = c.pairPartner (channel);
    if (partner < 0)
        return;

    // A pair-wide control always goes to both channels. Otherwise the link control of the same
    // entity decides, read at the channel being written; without such a link, the partner keeps
    // its value.
    bool both = c.pairWide;
    if (! both && c.followsLink >= 0)
        if (const auto* link = topology.findControl (c.entity, (uint8_t) c.followsLink); link != nullptr && link->hasChannel (channel))
            both = decode (link->encoding, valueAt (payload, *link, channel)) != 0;

    if (both)
        store (payload, c, (unsigned) partner, data, length);
}

uint32_t SimControlModel::controlRequest (uint8_t* payload, bool isSet, uint8_t request, const Control& c,
                                          unsigned channel, uint8_t* data, uint32_t length) const
{
    // RANGE is handled before the width check because its length is that of the range block, not
    // of the control.
    if (request == requestRange)
    {
        if (isSet || ! c.answersRange)
            return SimStatus::requestStalled;

        // A host asks for the count first, then for the whole block.
        const auto range = rangeOf (c);
        // Any length from the 2-byte count up to the full block is answered with that many leading
        // bytes; a longer one stalls.
        if (length < 2 || length > range.size())
            return SimStatus::requestStalled;

        std::memcpy (data, range.data(), length);
        return SimStatus::success;
    }

    if (request != requestCur || ! fitsWidth (c, length))
        return SimStatus::requestStalled;

    if (! isSet)
    {
        if ((c.access & SimTopology::readable) == 0)
            return SimStatus::requestStalled;

        std::memcpy (data, valueAt (payload, c, channel), length);
        return SimStatus::success;
    }

    // accepts may read data here because fitsWidth has already passed the length.
    if ((c.access & SimTopology::writable) == 0 || ! accepts (c, data, length))
        return SimStatus::requestStalled;

    write (payload, c, channel, data, length);
    return SimStatus::success;
}

uint32_t SimControlModel::memoryRequest (uint8_t* payload, bool isSet, uint8_t entity, uint8_t selector, uint8_t offset,
                                         uint8_t* data, uint32_t length) const
{
    // The memory offset travels as wValue: selector byte high, channel byte low.
    const auto* block = selector == 0 ? topology.findMemory (entity, offset) : nullptr;
    // A nonzero selector means an offset above 255, which finds no block. Hosts cannot SET memory;
    // stored bytes come from setMemory. The length must be the block's exactly.
    if (isSet || block == nullptr || length != block->length)
        return SimStatus::requestStalled;

    if (sharedOf (payload).levelsHeld != 0)
        std::memcpy (data, values (payload) + block->stateOffset, length);
    else
        fillMovingLevels (*block, data);

    return SimStatus::success;
}

void SimControlModel::fillMovingLevels (const SimTopology::MemoryBlock& block, uint8_t* data) const
{
    // Taken once, so all channels of the block show the same instant.
    const double now = secondsNow();
    const bool clipFlags = block.bytesPerChannel == 1;
    // Clip flags use the seeds of the level block two offsets below: flags at offset 2 are
    // computed from the levels of offset 0, channel by channel, and so agree with them.
    const unsigned levelOffset = clipFlags ? block.offset - 2u : block.offset;
    const unsigned channels = block.length / block.bytesPerChannel;

    for (unsigned ch = 0; ch < channels; ++ch)
    {
        const double level = movingLevelDb (block.entity + 37 * levelOffset + ch, now);
        // The wandering level stays at or below -6 dB, so the flag is set just during the peaks at
        // 0 dB.
        if (clipFlags)
            data[ch] = level >= -0.1 ? 1 : 0;
        else
            encode ((int64_t) std::lround (65535.0 * std::pow (10.0, level / 20.0)), 2, data + 2 * ch);
    }
}
} // namespace kivsim

namespace kivsim
{
// The check shared by setValue and getValue: null for an unknown control, a channel it lacks or a
// length that does not fit. Access rights play no part.
const SimTopology::Control* SimControlModel::addressed (uint8_t entity, uint8_t selector, uint8_t channel, uint32_t length) const
{
    const auto* c = topology.findControl (entity, selector);
    return c != nullptr && c->hasChannel (channel) && fitsWidth (*c, length) ? c : nullptr;
}

// Unlike a SET request, this ignores faults, access rights and the control's limits; text must
// still end in a zero byte.
uint32_t SimControlModel::setValue (uint8_t entity, uint8_t selector, uint8_t channel, const uint8_t* data, uint32_t length)
{
    const auto* c = addressed (entity, selector, channel, length);
    if (c == nullptr || data == nullptr || (c->encoding == Encoding::text && data[length - 1] != 0))
        return SimStatus::invalidParameter;
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        write (payload, *c, channel, data, length);
        return SimStatus::success;
    });
}

uint32_t SimControlModel::getValue (uint8_t entity, uint8_t selector, uint8_t channel, uint8_t* data, uint32_t length) const
{
    const auto* c = addressed (entity, selector, channel, length);
    if (c == nullptr || data == nullptr)
        return SimStatus::invalidParameter;
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        std::memcpy (data, valueAt (payload, *c, channel), length);
        return SimStatus::success;
    });
}

uint32_t SimControlModel::setMemory (uint8_t entity, uint8_t offset, const uint8_t* data, uint32_t length)
{
    const auto* block = topology.findMemory (entity, offset);
    if (block == nullptr || data == nullptr || length != block->length)
        return SimStatus::invalidParameter;
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        std::memcpy (values (payload) + block->stateOffset, data, length);
        // Holds the levels of all blocks, so those never set now return their stored bytes too.
        sharedOf (payload).levelsHeld = 1;
        return SimStatus::success;
    });
}

uint32_t SimControlModel::getHeldMemory (uint8_t entity, uint8_t offset, uint8_t* data, uint32_t capacity, uint32_t* length) const
{
    const auto* block = topology.findMemory (entity, offset);
    // The length is reported before the checks, so a caller can pass null data with capacity 0 to
    // learn the size. A smaller capacity gets the first bytes and still succeeds.
    if (length != nullptr)
        *length = block != nullptr ? block->length : 0;
    if (block == nullptr || (data == nullptr && capacity > 0))
        return SimStatus::invalidParameter;
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        if (capacity > 0)
            std::memcpy (data, values (payload) + block->stateOffset, std::min<uint32_t> (capacity, block->length));
        return SimStatus::success;
    });
}

uint32_t SimControlModel::setClock (uint8_t clockId, uint32_t rate, bool valid)
{
    const auto* clock = topology.findEntity (clockId);
    if (clock == nullptr || clock->kind != SimTopology::Kind::clockSource)
        return SimStatus::invalidParameter;

    uint8_t rateBytes[4];
    encode (rate, sizeof (rateBytes), rateBytes);
    const uint8_t validByte = valid ? 1 : 0;

    // The validity is left as it was if the rate cannot be stored. Going through setValue allows
    // rates outside supportedRates, as an external input may deliver.
    const auto status = setValue (clockId, samplingFrequency, 0, rateBytes, sizeof (rateBytes));
    return status != SimStatus::success ? status : setValue (clockId, clockValid, 0, &validByte, 1);
}

void SimControlModel::setLevelsMoving (bool moving)
{
    // Stored block bytes are kept either way, so holding the levels again brings them back.
    if (isOpen())
        memory.locked ([&] (uint8_t* payload) { sharedOf (payload).levelsHeld = moving ? 0 : 1; });
}

uint32_t SimControlModel::addFault (const Fault& fault)
{
    // -1 is the wildcard, hence the lower bound. A count of 0 is refused because it marks a free
    // slot.
    auto fits = [] (int v, int highest) { return v >= -1 && v <= highest; };
    if (! fits (fault.direction, 1) || ! fits (fault.entity, 255) || ! fits (fault.selector, 255)
        || ! fits (fault.channel, 255) || fault.count == 0 || fault.count < -1)
        return SimStatus::invalidParameter;
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        for (auto& f : sharedOf (payload).faults)
            if (f.count == 0)
            {
                f = { (int16_t) fault.direction, (int16_t) fault.entity, (int16_t) fault.selector,
                      (int16_t) fault.channel, fault.count };
                return SimStatus::success;
            }
        // All slots are taken; existing faults are not replaced.
        return SimStatus::bufferTooSmall;
    });
}

void SimControlModel::clearFaults()
{
    if (isOpen())
        memory.locked ([] (uint8_t* payload) { std::fill (std::begin (sharedOf (payload).faults), std::end (sharedOf (payload).faults), StoredFault {}); });
}

uint8_t SimControlModel::selectedClock (uint8_t* payload) const
{
    const auto* selector = topology.getClockSelector();
    if (selector == nullptr)
        return SimTopology::internalClock;

    // Pins count from 1, so pin 2 means sources[1]. Pin 0 or one past the list falls back to the
    // internal clock.
    const auto pin = valueOf (payload, selector->id, selectorControl);
    return pin >= 1 && pin <= (int64_t) selector->sources.size() ? selector->sources[(size_t) pin - 1] : SimTopology::internalClock;
}

uint8_t SimControlModel::getSelectedClock() const
{
    return isOpen() ? memory.locked ([this] (uint8_t* payload) { return selectedClock (payload); }) : SimTopology::internalClock;
}

bool SimControlModel::isClockValid (uint8_t clockId) const
{
    return isOpen() && memory.locked ([&] (uint8_t* payload)
    {
        return valueOf (payload, clockId, clockValid) != 0;
    });
}

uint32_t SimControlModel::getSampleRate() const
{
    if (! isOpen())
        return 0;

    return memory.locked ([&] (uint8_t* payload)
    {
        const auto clock = selectedClock (payload);
        const auto rate = valueOf (payload, clock, samplingFrequency);
        // A clock that is valid but reports rate 0 also falls back to the internal clock's rate.
        const auto used = valueOf (payload, clock, clockValid) != 0 && rate != 0 ? rate
                                                                                 : valueOf (payload, SimTopology::internalClock, samplingFrequency);
        return (uint32_t) used;
    });
}

uint32_t SimControlModel::setSampleRate (uint32_t rate)
{
    const auto* internal = topology.findControl (SimTopology::internalClock, samplingFrequency);
    uint8_t bytes[4];
    encode (rate, sizeof (bytes), bytes);
    if (internal == nullptr || ! accepts (*internal, bytes, sizeof (bytes)))
        return SimStatus::invalidParameter;
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        // A valid external clock sets the rate; the interface cannot run at another one.
        const auto clock = selectedClock (payload);
        // Asking for the rate the external clock already has succeeds; a different one fails
        // without changing anything.
        if (clock != SimTopology::internalClock && valueOf (payload, clock, clockValid) != 0
            && valueOf (payload, clock, samplingFrequency) != rate)
            return SimStatus::requestFailed;

        // The rate goes to the internal clock even while another is selected, as getSampleRate
        // falls back to it when that one is invalid.
        store (payload, *internal, internal->firstChannel, bytes, sizeof (bytes));
        return SimStatus::success;
    });
}

uint32_t SimControlModel::selectClock (uint8_t clockId)
{
    const auto* selector = topology.getClockSelector();
    if (selector == nullptr)
        return clockId == SimTopology::internalClock ? SimStatus::success : SimStatus::invalidParameter;

    // Gives the 1-based pin. With three sources, the second gives 2, and an absent clock gives 4,
    // which the next check rejects.
    const auto pin = std::find (selector->sources.begin(), selector->sources.end(), clockId) - selector->sources.begin() + 1;
    if ((size_t) pin > selector->sources.size())
        return SimStatus::invalidParameter;

    const uint8_t value = (uint8_t) pin;
    return setValue (selector->id, selectorControl, 0, &value, 1);
}

uint32_t SimControlModel::getStreamingMode() const
{
    return isOpen() ? memory.locked ([] (uint8_t* payload) { return sharedOf (payload).streamingMode; }) : 0;
}

uint32_t SimControlModel::setStreamingMode (uint32_t mode, uint32_t flags)
{
    if (mode > highestStreamingMode || (flags & ~knownStreamingFlags) != 0)
        return SimStatus::invalidParameter;
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        sharedOf (payload).streamingMode = mode;
        return SimStatus::success;
    });
}
} // namespace kivsim
