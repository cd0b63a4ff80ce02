#include "sim/SimTopology.h"

#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace kivsim
{
/* The simulated interfaces' AudioControl topology.

   Entity ids (descriptor order is the order of this list):
     41      clock source, internal programmable
     42..45  clock sources, external: optical 1 read as S/PDIF, optical 1 read as ADAT,
             optical 1, optical 2                                          (KIV 16)
     40      clock selector over 41..45                                     (KIV 16)
     1       input terminal, USB streaming: playback from the computer
     2       input terminal, analogue inputs (line connector)
     3       input terminal 0x0201, optical inputs: 2 ports of 8 channels   (KIV 16)
     10      feature unit on the analogue inputs: the input feature unit
     58      XU input control, one channel per analogue input
     56      XU blend mixer over 10 and 1, level memory at offset 0         (KIV 4)
     20, 22, .. mixer units, inputs 10 [, 3], 1 (channel-layout order: microphones,
             digital inputs, playback); 21, 23, .. the feature unit after each one
             (output gains); unit 20 answers the level and clip memory of all of them
     51      XU routing matrix, one channel per routed output
     52      XU routing matrix of the record channels                       (KIV 16)
     54      XU monitor controller (extension code 1), after 51            (KIV 8, 16)
     30      feature unit after 54 feeding output terminal 60: the monitored outputs
     59      XU output control after 51                                     (KIV 4)
     60      output terminal, analogue outputs: the first output terminal
     61      output terminal 0x0301, optical outputs: 2 ports of 8 channels (KIV 16)
     62      output terminal, USB streaming: record to the computer

   Every other extension unit has code 0. Controls, channels and widths are added
   with the entities below; extension units address channels from 0, feature units
   from 1 (channel 0, the master, has no controls), mixer units as
   input x outputs + output. */
struct SimTopology::Shape
{
    uint8_t analogueInputs, playbackChannels;
    uint8_t mixerUnits, outputsPerMixer;
    bool optical;          // optical terminals, external clocks and the clock selector
    uint8_t routedOutputs; // XU 51
    uint8_t recordRoutes;  // XU 52, 0 without it
    bool monitorController, blendMixer, outputControl;
    uint8_t functionKeys;
    bool gainBoost, polarity; // controls of the input feature unit besides mute and volume
};

namespace
{
//                                       in play mixers/outs optical  51  52 monitor blend  output keys boost  polarity
constexpr SimTopology::Shape kiv4Shape  { 2,  4,   1, 2,      false,   4,  0, false,  true,  true,   0,   false, false };
constexpr SimTopology::Shape kiv8Shape  { 4,  6,   1, 4,      false,   6,  0, true,   false, false,  0,   true,  true };
constexpr SimTopology::Shape kiv16Shape { 8, 10,   5, 2,      true,   28, 24, true,   false, false,  1,   false, true };

constexpr uint8_t selectorId = 40, firstExternalClock = 42, lastExternalClock = 45;
constexpr uint8_t playbackTerminal = 1, analogueInTerminal = 2, opticalInTerminal = 3;
constexpr uint8_t inputFeatureUnit = 10, monitoredFeatureUnit = 30;
constexpr uint8_t routing = 51, recordRouting = 52, monitorController = 54, blendMixer = 56;
constexpr uint8_t inputControl = 58, outputControl = 59;
constexpr uint8_t analogueOutTerminal = 60, opticalOutTerminal = 61, recordTerminal = 62;

constexpr uint16_t lineConnector = 0x0603;
constexpr uint8_t opticalChannels = 16, opticalPorts = 2;
constexpr uint8_t outputControlChannels = 2, blendOutputs = 2;
constexpr uint8_t channelNameBytes = 32;

constexpr uint8_t internalProgrammable = 3, external = 0;

constexpr int64_t dB (double decibels) { return (int64_t) (decibels * 256); }
constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
constexpr int64_t highest = std::numeric_limits<int64_t>::max();

// Standard control selectors.
constexpr uint8_t fuMute = 1, fuVolume = 2, fuInputGain = 11, fuPhaseInverter = 13;
constexpr uint8_t mixerControl = 1;
constexpr uint8_t csSamplingFrequency = 1, csClockValid = 2, csVendorFloat = 0xFF;
constexpr uint8_t cxSelector = 1;
} // namespace

SimTopology::Entity& SimTopology::add (Kind kind, uint8_t id, std::string name)
{
    Entity e {};
    e.kind = kind;
    e.id = id;
    e.name = std::move (name);
    entities.push_back (std::move (e));
    return entities.back();
}

SimTopology::Control& SimTopology::addControl (uint8_t entity, uint8_t selector, const char* name, Encoding encoding,
                                               uint8_t access, uint16_t firstChannel, uint16_t channelCount, int64_t initial)
{
    Control c { entity, selector, firstChannel, channelCount, encoding, widthOf (encoding), access,
                lowest, highest, initial, false, name, 0 };

    if (encoding == Encoding::flag)
        c.maximum = 1, c.minimum = 0;
    else if (encoding == Encoding::text)
        c.width = channelNameBytes;

    controls.push_back (c);
    return controls.back();
}

void SimTopology::addMemory (uint8_t entity, uint8_t offset, const char* name, uint8_t bytesPerChannel, unsigned channels)
{
    memoryBlocks.push_back ({ entity, offset, (uint16_t) (bytesPerChannel * channels), bytesPerChannel, name, 0 });
}

void SimTopology::addFeatureUnit (uint8_t id, uint8_t source, std::string name, bool volumeWritable, bool inputGain, bool phase)
{
    add (Kind::featureUnit, id, std::move (name)).sources = { source };
    const auto n = (uint16_t) channelsOf (source);

    addControl (id, fuMute, "mute", Encoding::flag, readWrite, 1, n);

    auto& volume = addControl (id, fuVolume, "volume", Encoding::db16, volumeWritable ? readWrite : readable, 1, n);
    volume.minimum = dB (-128), volume.maximum = dB (6), volume.answersRange = true;

    if (inputGain)
    {
        auto& gain = addControl (id, fuInputGain, "input gain", Encoding::db16, readWrite, 1, n);
        gain.minimum = 0, gain.maximum = dB (10), gain.answersRange = true;
    }

    if (phase)
        addControl (id, fuPhaseInverter, "phase inverter", Encoding::flag, readWrite, 1, n);
}

SimTopology::SimTopology (const Shape& s)
{
    // Clocks.
    auto& internal = add (Kind::clockSource, internalClock, "Internal Clock");
    internal.attributes = internalProgrammable;
    {
        auto& rate = addControl (internalClock, csSamplingFrequency, "sampling frequency", Encoding::sampleRate, readWrite, 0, 1, 48000);
        rate.answersRange = true;
        addControl (internalClock, csClockValid, "clock validity", Encoding::flag, readable, 0, 1, 1);
        addControl (internalClock, csVendorFloat, "clock correction", Encoding::f32, readWrite, 0, 1);
    }

    uint8_t terminalClock = internalClock;

    if (s.optical)
    {
        static const char* const names[] = { "Optical 1 S/PDIF", "Optical 1 ADAT", "Optical 1", "Optical 2" };
        for (uint8_t id = firstExternalClock; id <= lastExternalClock; ++id)
        {
            add (Kind::clockSource, id, names[id - firstExternalClock]).attributes = external;
            addControl (id, csSamplingFrequency, "sampling frequency", Encoding::u32, readable, 0, 1);
            addControl (id, csClockValid, "clock validity", Encoding::flag, readable, 0, 1);
        }

        auto& selector = add (Kind::clockSelector, selectorId, "Clock Selector");
        for (uint8_t id = internalClock; id <= lastExternalClock; ++id)
            selector.sources.push_back (id);

        auto& pin = addControl (selectorId, cxSelector, "selected pin", Encoding::u8, readWrite, 0, 1, 1);
        pin.minimum = 1, pin.maximum = (int64_t) selector.sources.size();
        terminalClock = selectorId;
    }

    // Input terminals: the analogue one before the optical one.
    auto terminal = [&] (Kind kind, uint8_t id, uint16_t type, uint8_t channels, std::vector<uint8_t> sources, const char* name)
    {
        auto& t = add (kind, id, name);
        t.type = type;
        t.channels = channels;
        t.sources = std::move (sources);
        t.clock = terminalClock;
    };

    terminal (Kind::inputTerminal, playbackTerminal, usbStreaming, s.playbackChannels, {}, "Playback");
    terminal (Kind::inputTerminal, analogueInTerminal, lineConnector, s.analogueInputs, {}, "Analogue Inputs");
    if (s.optical)
    {
        terminal (Kind::inputTerminal, opticalInTerminal, opticalInput, opticalChannels, {}, "Optical Inputs");
        auto& format = addControl (opticalInTerminal, 0, "optical input format", Encoding::s32, readWrite, 0, opticalPorts, 1);
        format.minimum = 0, format.maximum = 1;
    }

    addFeatureUnit (inputFeatureUnit, analogueInTerminal, "Inputs", true, s.gainBoost, s.polarity);

    auto unit = [&] (Kind kind, uint8_t id, uint16_t type, uint8_t channels, std::vector<uint8_t> sources, const char* name)
    {
        auto& u = add (kind, id, name);
        u.type = type;
        u.channels = channels;
        u.sources = std::move (sources);
    };

    // Input control: phantom power, preamp gain (dB x 256), mute, link, instrument
    // flags, the automatic-gain state (channel 0 only) and the channel names. The link
    // joins inputs 1+2, 3+4, ...: either input reads it, and a gain written to one input
    // of a linked pair sets both.
    unit (Kind::extensionUnit, inputControl, 0, s.analogueInputs, { analogueInTerminal }, "Input Control");
    {
        const uint16_t n = s.analogueInputs;
        addControl (inputControl, 0, "phantom power", Encoding::s32, readWrite, 0, n).maximum = 1;
        addControl (inputControl, 1, "preamp gain", Encoding::s32, readWrite, 0, n).followsLink = 3;
        addControl (inputControl, 2, "mute", Encoding::s32, readWrite, 0, n).maximum = 1;
        auto& link = addControl (inputControl, 3, "link", Encoding::s32, readWrite, 0, n);
        link.maximum = 1, link.pairWide = true;
        addControl (inputControl, 4, "instrument flags", Encoding::s32, readWrite, 0, n);
        addControl (inputControl, 5, "automatic gain", Encoding::s32, readWrite, 0, 1).maximum = 2;
        addControl (inputControl, 6, "channel name", Encoding::text, readWrite, 0, n);
        for (auto& c : controls)
            if (c.entity == inputControl && c.maximum != highest)
                c.minimum = 0;
    }

    if (s.blendMixer)
    {
        unit (Kind::extensionUnit, blendMixer, 0, blendOutputs, { inputFeatureUnit, playbackTerminal }, "Blend Mixer");
        addControl (blendMixer, 0, "blend", Encoding::s32, readWrite, 0, 1);
        addControl (blendMixer, 1, "monitor pan", Encoding::s32, readWrite, 0, 1);
        addMemory (blendMixer, 0, "levels", 2, inputChannelsOf (entities.back()));
    }

    // Mixer units, each followed by its output-gain feature unit.
    std::vector<uint8_t> mixerInputs { inputFeatureUnit };
    if (s.optical)
        mixerInputs.push_back (opticalInTerminal);
    mixerInputs.push_back (playbackTerminal);

    std::vector<uint8_t> mixerGains;
    for (uint8_t m = 0; m < s.mixerUnits; ++m)
    {
        const auto id = (uint8_t) (firstMixerUnit + 2 * m);
        unit (Kind::mixerUnit, id, 0, s.outputsPerMixer, mixerInputs, "Mixer");
        const auto crosspoints = (uint16_t) (inputChannelsOf (entities.back()) * s.outputsPerMixer);
        auto& gain = addControl (id, mixerControl, "crosspoint", Encoding::db16, readWrite, 0, crosspoints, dB (-128));
        gain.minimum = dB (-128), gain.maximum = dB (6), gain.answersRange = true;

        addFeatureUnit ((uint8_t) (id + 1), id, "Mix Outputs", true, false, false);
        mixerGains.push_back ((uint8_t) (id + 1));
    }

    {
        const auto& first = *findEntity (firstMixerUnit);
        const unsigned ins = inputChannelsOf (first), outs = s.mixerUnits * s.outputsPerMixer;
        addMemory (firstMixerUnit, 0, "input levels", 2, ins);
        addMemory (firstMixerUnit, 1, "output levels", 2, outs);
        addMemory (firstMixerUnit, 2, "input clip flags", 1, ins);
        addMemory (firstMixerUnit, 3, "output clip flags", 1, outs);
    }

    // Routing: every output picks one source byte.
    auto routes = mixerGains;
    if (s.blendMixer)
        routes.push_back (blendMixer);
    routes.insert (routes.end(), mixerInputs.begin(), mixerInputs.end());
    unit (Kind::extensionUnit, routing, 0, s.routedOutputs, routes, "Routing");
    addControl (routing, 6, "route", Encoding::u8, readWrite, 0, s.routedOutputs);

    if (s.recordRoutes > 0)
    {
        unit (Kind::extensionUnit, recordRouting, 0, s.recordRoutes, mixerInputs, "Record Routing");
        addControl (recordRouting, 6, "route", Encoding::u8, readWrite, 0, s.recordRoutes);
    }

    uint8_t analogueOutSource = routing;

    if (s.monitorController)
    {
        unit (Kind::extensionUnit, monitorController, 1, s.routedOutputs, { routing }, "Monitor Controller");
        const auto cueMixes = (int64_t) (s.mixerUnits * s.outputsPerMixer / 2 - 1);

        auto c = [&] (uint8_t selector, const char* name, Encoding e, uint8_t access = readWrite, int64_t initial = 0) -> Control&
        {
            return addControl (monitorController, selector, name, e, access, 0, 1, initial);
        };
        c (0, "mono", Encoding::flag);
        auto& monoMode = c (1, "mono mode", Encoding::u8);
        monoMode.minimum = 0, monoMode.maximum = 2;
        c (3, "polarity", Encoding::flag);
        c (4, "cut", Encoding::flag);
        c (5, "dim", Encoding::flag);
        c (6, "dim attenuation", Encoding::db16, readWrite, dB (-15));
        c (7, "talkback", Encoding::flag);
        c (8, "talkback input", Encoding::u8, readWrite, 0xFF);
        c (12, "monitor output", Encoding::u8);
        if (s.functionKeys > 0)
            addControl (monitorController, 16, "function key", Encoding::s16, readWrite, 0, s.functionKeys, -1);
        c (18, "level", Encoding::db16, readable);
        auto& source = c (21, "monitor source", Encoding::u8);
        source.minimum = 0, source.maximum = cueMixes;
        addControl (monitorController, 23, "alternative speaker trim", Encoding::db16, readWrite, 0, 2);
        c (24, "store standalone state", Encoding::s32, writable);
        c (25, "software mixer mode", Encoding::flag);

        // The monitor volume knob is read here; the host writes only the mutes.
        addFeatureUnit (monitoredFeatureUnit, monitorController, "Monitor", false, false, false);
        analogueOutSource = monitoredFeatureUnit;
    }

    if (s.outputControl)
    {
        unit (Kind::extensionUnit, outputControl, 0, outputControlChannels, { routing }, "Output Control");
        addControl (outputControl, 0, "volume", Encoding::s32, readWrite, 0, outputControlChannels);
        auto& on = addControl (outputControl, 1, "on", Encoding::s32, readWrite, 0, outputControlChannels, 1);
        on.minimum = 0, on.maximum = 1;
        analogueOutSource = outputControl;
    }

    terminal (Kind::outputTerminal, analogueOutTerminal, lineConnector, 0, { analogueOutSource }, "Analogue Outputs");
    if (s.optical)
    {
        terminal (Kind::outputTerminal, opticalOutTerminal, opticalOutput, 0, { routing }, "Optical Outputs");
        auto& format = addControl (opticalOutTerminal, 1, "optical output format", Encoding::s32, readWrite, 0, opticalPorts, 1);
        format.minimum = 0, format.maximum = 1;
    }
    terminal (Kind::outputTerminal, recordTerminal, usbStreaming, 0,
              { s.recordRoutes > 0 ? recordRouting : inputControl }, "Record");

    // The value store: each control's channels, then each memory block.
    for (auto& c : controls)
    {
        c.stateOffset = storeSize;
        storeSize += (uint32_t) c.channelCount * c.width;
    }
    for (auto& m : memoryBlocks)
    {
        m.stateOffset = storeSize;
        storeSize += m.length;
    }
}

const SimTopology& SimTopology::of (const SimModel& model)
{
    // Built on first use, freed when the library is unloaded (a program that unloads the
    // driver must not see it leak). Nothing that outlives it looks at a topology.
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<SimTopology>> built;

    std::lock_guard<std::mutex> l (lock);
    auto& t = built[model.key];
    if (t == nullptr)
    {
        const std::string key = model.key;
        const auto& shape = key == "kiv4" ? kiv4Shape : key == "kiv8" ? kiv8Shape : kiv16Shape;
        t.reset (new SimTopology (shape));
    }
    return *t;
}

uint8_t SimTopology::widthOf (Encoding e) noexcept
{
    switch (e)
    {
        case Encoding::flag:
        case Encoding::u8: return 1;
        case Encoding::s16:
        case Encoding::db16: return 2;
        case Encoding::s32:
        case Encoding::u32:
        case Encoding::sampleRate:
        case Encoding::f32: return 4;
        case Encoding::text: return channelNameBytes;
    }
    return 0;
}

const SimTopology::Entity* SimTopology::findEntity (uint8_t id) const noexcept
{
    for (auto& e : entities)
        if (e.id == id)
            return &e;
    return nullptr;
}

const SimTopology::Control* SimTopology::findControl (uint8_t entity, uint8_t selector) const noexcept
{
    for (auto& c : controls)
        if (c.entity == entity && c.selector == selector)
            return &c;
    return nullptr;
}

const SimTopology::MemoryBlock* SimTopology::findMemory (uint8_t entity, uint8_t offset) const noexcept
{
    for (auto& m : memoryBlocks)
        if (m.entity == entity && m.offset == offset)
            return &m;
    return nullptr;
}

unsigned SimTopology::channelsOf (uint8_t id) const noexcept
{
    return channelsOf (id, 0);
}

unsigned SimTopology::channelsOf (uint8_t id, unsigned depth) const noexcept
{
    const auto* e = findEntity (id);
    if (e == nullptr || depth > entities.size())
        return 0;

    switch (e->kind)
    {
        case Kind::featureUnit:
        case Kind::outputTerminal:
            return e->sources.empty() ? 0 : channelsOf (e->sources[0], depth + 1);
        case Kind::clockSource:
        case Kind::clockSelector:
            return 0;
        default:
            return e->channels;
    }
}

unsigned SimTopology::inputChannelsOf (const Entity& e) const noexcept
{
    unsigned total = 0;
    for (auto source : e.sources)
        total += channelsOf (source);
    return total;
}

uint32_t SimTopology::featureControlBits (const Entity& fu, unsigned channel) const noexcept
{
    uint32_t bits = 0;
    for (auto& c : controls)
        if (c.entity == fu.id && c.selector >= 1 && c.selector <= 16 && c.hasChannel (channel))
            bits |= (uint32_t) ((c.access & writable) != 0 ? 3 : 1) << (2 * (c.selector - 1));
    return bits;
}

uint8_t SimTopology::clockControlBits (const Entity& clock) const noexcept
{
    uint8_t bits = 0;
    for (auto& c : controls)
        if (c.entity == clock.id && c.selector >= 1 && c.selector <= 4)
            bits |= (uint8_t) (((c.access & writable) != 0 ? 3 : 1) << (2 * (c.selector - 1)));
    return bits;
}

std::vector<const SimTopology::Entity*> SimTopology::getClockSources() const
{
    std::vector<const Entity*> result;
    for (auto& e : entities)
        if (e.kind == Kind::clockSource)
            result.push_back (&e);
    return result;
}

const SimTopology::Entity* SimTopology::getClockSelector() const noexcept
{
    for (auto& e : entities)
        if (e.kind == Kind::clockSelector)
            return &e;
    return nullptr;
}

const SimTopology::Entity* SimTopology::getStreamingTerminal (Kind kind) const noexcept
{
    for (auto& e : entities)
        if (e.kind == kind && e.type == usbStreaming)
            return &e;
    return nullptr;
}
} // namespace kivsim
