#pragma once

#include "sim/SimSharedMemory.h"
#include "sim/SimTopology.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivsim
{
/** The controls of one plugged-in interface, answered the way the interface answers
    class requests, over values that every process shares.

    Each request is checked against the model's topology: the entity and selector
    exist, the channel is one the control has, the request code suits the control
    (CUR, RANGE on controls with a range, MEM on memory blocks), the length is the
    control's width, a SET goes to a writable control and carries an accepted value.
    Anything else stalls. The values live in a state file of the connection in the
    simulation folder, so a knob turned by one process is seen by all of them.

    Memory blocks give moving levels until a test or a person sets their bytes; clip
    flags at offset n + 2 follow the levels at offset n. Linked inputs act as one pair, by
    the host's requests and the front panel alike (SimTopology::Control::pairWide). */
class SimControlModel
{
public:
    /** A request fault: matching requests fail. -1 in any field matches anything. */
    struct Fault
    {
        int direction; // 0 GET, 1 SET
        int entity, selector, channel;
        int32_t count; // the next count matching requests fail; -1 every one
    };

    explicit SimControlModel (const SimTopology&);

    /** Maps the interface's state file, creating it with the power-on values. */
    bool open (const std::string& statePath);
    bool isOpen() const noexcept { return memory.isOpen(); }

    /** A class request; returns a SimStatus. A GET fills data only when it succeeds. */
    uint32_t request (bool isSet, uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel,
                      uint8_t* data, uint32_t length);

    // As the interface itself: any control of the topology, whatever its access, in its width.
    uint32_t setValue (uint8_t entity, uint8_t selector, uint8_t channel, const uint8_t* data, uint32_t length);
    uint32_t getValue (uint8_t entity, uint8_t selector, uint8_t channel, uint8_t* data, uint32_t length) const;

    /** A clock source's rate and validity, as its input sees them. */
    uint32_t setClock (uint8_t clockId, uint32_t rate, bool valid);

    /** Sets a memory block's bytes (length = the block's); levels stop moving. */
    uint32_t setMemory (uint8_t entity, uint8_t offset, const uint8_t* data, uint32_t length);

    /** The bytes setMemory left (zeros before); length receives the block's length. */
    uint32_t getHeldMemory (uint8_t entity, uint8_t offset, uint8_t* data, uint32_t capacity, uint32_t* length) const;
    void setLevelsMoving (bool moving);

    uint32_t addFault (const Fault&);
    void clearFaults();

    // Driver-level views of the clocks.
    /** The selected clock's rate while it is valid, else the internal clock's. */
    uint32_t getSampleRate() const;
    uint32_t setSampleRate (uint32_t rate);
    uint8_t getSelectedClock() const;
    bool isClockValid (uint8_t clockId) const;
    uint32_t selectClock (uint8_t clockId);

    uint32_t getStreamingMode() const;
    uint32_t setStreamingMode (uint32_t mode, uint32_t flags);

    static constexpr uint8_t requestCur = 1, requestRange = 2, requestMem = 3;
    static constexpr size_t maxFaults = 16;

private:
    static uint8_t* values (uint8_t* payload) noexcept;
    static uint8_t* valueAt (uint8_t* payload, const SimTopology::Control&, unsigned channel) noexcept;
    int64_t valueOf (uint8_t* payload, uint8_t entity, uint8_t selector) const noexcept;

    void initialise (uint8_t* payload) const;
    bool takeFault (uint8_t* payload, bool isSet, uint8_t entity, uint8_t selector, uint8_t channel) const;
    uint32_t controlRequest (uint8_t* payload, bool isSet, uint8_t request, const SimTopology::Control&,
                             unsigned channel, uint8_t* data, uint32_t length) const;
    static void store (uint8_t* payload, const SimTopology::Control&, unsigned channel, const uint8_t* data, uint32_t length);
    /** Stores a value as the interface takes it: on both channels of a pair where the
        control is the pair's, or follows the pair's link while it is set. */
    void write (uint8_t* payload, const SimTopology::Control&, unsigned channel, const uint8_t* data, uint32_t length) const;
    const SimTopology::Control* addressed (uint8_t entity, uint8_t selector, uint8_t channel, uint32_t length) const;
    uint32_t memoryRequest (uint8_t* payload, bool isSet, uint8_t entity, uint8_t selector, uint8_t offset,
                            uint8_t* data, uint32_t length) const;
    void fillMovingLevels (const SimTopology::MemoryBlock&, uint8_t* data) const;
    static bool accepts (const SimTopology::Control&, const uint8_t* data, uint32_t length);
    static bool fitsWidth (const SimTopology::Control&, uint32_t length);
    static std::vector<uint8_t> rangeOf (const SimTopology::Control&);
    uint8_t selectedClock (uint8_t* payload) const;

    const SimTopology& topology;
    SimSharedMemory memory;
};
} // namespace kivsim
