#pragma once

#include "sim/SimModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivsim
{
/** The AudioControl topology of one simulated model: its terminals, units and clock
    entities in descriptor order, every control they serve (selector, channels,
    encoding, access, accepted values) and the memory blocks they answer.

    The descriptors, the request validation and the layout of the shared value store
    are all derived from it; SimTopology.cpp holds the one table of the three models. */
class SimTopology
{
public:
    enum class Kind : uint8_t
    {
        inputTerminal,
        outputTerminal,
        mixerUnit,
        featureUnit,
        extensionUnit,
        clockSource,
        clockSelector
    };

    /** How a control's bytes are read; the width follows from it, except for text. */
    enum class Encoding : uint8_t
    {
        flag,       // one byte, 0 or 1
        u8,
        s16,
        db16,       // signed 16-bit, decibels x 256
        s32,
        u32,
        sampleRate, // unsigned 32-bit Hz, one of the supported rates
        f32,
        text        // bytes ending in a zero, up to the control's width
    };

    enum Access : uint8_t
    {
        readable = 1,
        writable = 2,
        readWrite = readable | writable
    };

    struct Entity
    {
        Kind kind;
        uint8_t id;
        uint16_t type = 0;            // terminal type, or extension code
        uint8_t channels = 0;         // input terminals, mixer and extension units
        std::vector<uint8_t> sources; // input pins; the one source of an output terminal or
                                      // feature unit; the clock selector's clock sources
        uint8_t clock = 0;            // terminals: the entity that clocks them
        uint8_t attributes = 0;       // clock sources: bmAttributes
        std::string name;
    };

    struct Control
    {
        uint8_t entity, selector;
        uint16_t firstChannel, channelCount;
        Encoding encoding;
        uint8_t width;
        uint8_t access;
        int64_t minimum, maximum; // values a SET may carry (numeric encodings)
        int64_t initial;
        bool answersRange;        // GET RANGE gives minimum, maximum and resolution
        const char* name;
        uint32_t stateOffset;     // where its channels' values lie in the value store

        // Channels taken two by two (first + 0 and 1, 2 and 3, ...), as linked stereo pairs:
        // a pair-wide flag is the pair's, so a write sets it on both; a control that follows
        // a link gives a value written to one channel of a linked pair to both.
        bool pairWide = false;
        int16_t followsLink = -1; // selector of the entity's pair-wide link flag, -1 none

        /** The other channel of the channel's pair, or -1 when the control has none. */
        int pairPartner (unsigned channel) const noexcept
        {
            const auto partner = firstChannel + ((channel - firstChannel) ^ 1u);
            return hasChannel (channel) && hasChannel (partner) ? (int) partner : -1;
        }

        bool hasChannel (unsigned channel) const noexcept
        {
            return channel >= firstChannel && channel < (unsigned) firstChannel + channelCount;
        }
    };

    /** A block read with GET MEM: the offset travels as the request's channel byte. */
    struct MemoryBlock
    {
        uint8_t entity, offset;
        uint16_t length;
        uint8_t bytesPerChannel; // 2: 16-bit level words, 1: clip flags
        const char* name;
        uint32_t stateOffset;
    };

    /** The topology of a model; built once, never changed. */
    static const SimTopology& of (const SimModel&);

    const std::vector<Entity>& getEntities() const noexcept { return entities; }
    const std::vector<Control>& getControls() const noexcept { return controls; }
    const std::vector<MemoryBlock>& getMemoryBlocks() const noexcept { return memoryBlocks; }

    const Entity* findEntity (uint8_t id) const noexcept;
    const Control* findControl (uint8_t entity, uint8_t selector) const noexcept;
    const MemoryBlock* findMemory (uint8_t entity, uint8_t offset) const noexcept;

    /** Channels an entity puts out: feature units and output terminals carry their
        source's; 0 for clock entities, unknown ids and cycles. */
    unsigned channelsOf (uint8_t id) const noexcept;

    /** Sum of the channels of a unit's input pins. */
    unsigned inputChannelsOf (const Entity&) const noexcept;

    /** bmaControls of a feature unit's channel, from its controls: 01 read-only, 11 read-write. */
    uint32_t featureControlBits (const Entity& featureUnit, unsigned channel) const noexcept;

    /** bmControls of a clock source or selector, from its controls. */
    uint8_t clockControlBits (const Entity&) const noexcept;

    /** Clock sources in descriptor order; the clock selector (null when the model has none). */
    std::vector<const Entity*> getClockSources() const;
    const Entity* getClockSelector() const noexcept;

    /** Bytes of the value store: every control's channels, then every memory block. */
    uint32_t getStoreSize() const noexcept { return storeSize; }

    /** The first USB streaming terminal of this kind (input: playback, output: record), or null. */
    const Entity* getStreamingTerminal (Kind) const noexcept;

    static uint8_t widthOf (Encoding) noexcept;

    static constexpr uint16_t usbStreaming = 0x0101;
    static constexpr uint16_t opticalInput = 0x0201;
    static constexpr uint16_t opticalOutput = 0x0301;
    static constexpr uint8_t internalClock = 41;
    static constexpr uint8_t firstMixerUnit = 20;
    static constexpr uint32_t supportedRates[] = { 44100, 48000, 88200, 96000 };

    /** One model's row of the table in SimTopology.cpp. */
    struct Shape;

private:
    explicit SimTopology (const Shape&);

    Entity& add (Kind, uint8_t id, std::string name);
    Control& addControl (uint8_t entity, uint8_t selector, const char* name, Encoding, uint8_t access,
                         uint16_t firstChannel, uint16_t channelCount, int64_t initial = 0);
    void addMemory (uint8_t entity, uint8_t offset, const char* name, uint8_t bytesPerChannel, unsigned channels);
    void addFeatureUnit (uint8_t id, uint8_t source, std::string name, bool volumeWritable, bool inputGain, bool phase);
    unsigned channelsOf (uint8_t id, unsigned depth) const noexcept;

    std::vector<Entity> entities;
    std::vector<Control> controls;
    std::vector<MemoryBlock> memoryBlocks;
    uint32_t storeSize = 0;
};
} // namespace kivsim
