// Every control's encoding on the wire, asserted on the simulated interface's request log:
// one table, each row one operation (or a write and its read-back) on one unit.

#include "device/UacStatus.h"
#include "device/UacXUTessmarBlendMixer.h"
#include "device/UacXUTessmarInputControl.h"
#include "device/UacXUTessmarMonitorController.h"
#include "device/UacXUTessmarOutputControl.h"
#include "device/UacXUTessmarRoutingMatrix.h"
#include "tests/device/ConfigurationFixture.h"
#include "tests/device/OpenedInterface.h"
#include "tests/support/DebugCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace UacLib;
using testsupport::ConfigurationFixture;
using testsupport::OpenedInterface;

namespace
{
using Bytes = std::vector<uint8_t>;

/** The units of a connected model, found as the models find them. */
struct Units
{
    // The topology must exist, so the test asserts it before building this. Searches by source id
    // depend on the analogue terminal being found first. A role the model does not have stays
    // null.
    explicit Units (OpenedInterface& kiv) : topology (*kiv.topology)
    {
        auto& t = topology;
        // Stops at the first terminal that is not USB streaming (0x0101), which the models list
        // ahead of the optical one.
        for (int i = 0; i < t.getNumInputTerminals() && analogueIn == nullptr; ++i)
            if (t.getInputTerminal (i)->getTerminalType() != 0x0101)
                analogueIn = t.getInputTerminal (i);

        for (int i = 0; i < t.getNumFeatureUnits(); ++i)
        {
            auto* fu = t.getFeatureUnit (i);
            if (inputFeature == nullptr && analogueIn != nullptr && fu->getSourceId() == analogueIn->getId())
                inputFeature = fu;
            // Only the first mixer unit's feature unit is wanted; further mixer units are ignored.
            if (mixerFeature == nullptr && t.getNumMixerUnits() > 0 && fu->getSourceId() == t.getMixerUnit (0)->getId())
                mixerFeature = fu;
        }

        for (int i = 0; i < t.getNumInputTerminals(); ++i)
            if (t.getInputTerminal (i)->getTerminalType() == 0x0201)
                opticalIn = t.getInputTerminal (i);
        for (int i = 0; i < t.getNumOutputTerminals(); ++i)
            if (t.getOutputTerminal (i)->getTerminalType() == 0x0301)
                opticalOut = t.getOutputTerminal (i);

        mixer = t.getMixerUnit (0);
        selector = t.getClockSelector (0);
        internalClock = t.findClockSource (41);

        // Descriptors of our own for the same entities: a mixer of 12 outputs and a clock
        // selector on clocks 41 and 44, so the arithmetic of the examples can be seen.
        if (mixer != nullptr && selector != nullptr)
        {
            // Built on the open device and with the ids of the real mixer and selector, so its
            // requests reach the simulated interface while channel and pin numbers come from these
            // descriptors. Of the models used here only the kiv16 has a clock selector, so
            // wideMixer and pinSelector are null on the others.
            fixture = std::make_unique<UacTopology> (
                *ConfigurationFixture().audioControl().clockSource (41).clockSource (44)
                     .clockSelector ((uint8_t) selector->getId(), { 41, 44 })
                     .inputTerminal (2, 0x0603, 3).mixerUnit ((uint8_t) mixer->getId(), { 2 }, 12).build(),
                kiv.device);
            wideMixer = fixture->getMixerUnit (0);
            pinSelector = fixture->getClockSelector (0);
        }
    }

    // Unit 54 is found under code 1 and the other ids under code 0. Gives null when the model has
    // no such unit, which one row uses on purpose.
    const UacExtensionUnit* xu (int id) const { return topology.findExtensionUnit (id == 54 ? 1 : 0, id); }

    // Borrowed from the opened interface, which must outlive this object.
    UacTopology& topology;
    // Owns the units that wideMixer and pinSelector point to, so those pointers are good only as
    // long as this object.
    std::unique_ptr<UacTopology> fixture;
    UacInputTerminal* analogueIn = nullptr;
    UacInputTerminal* opticalIn = nullptr;
    UacOutputTerminal* opticalOut = nullptr;
    UacFeatureUnit* inputFeature = nullptr;
    UacFeatureUnit* mixerFeature = nullptr;
    UacMixerUnit* mixer = nullptr;
    UacMixerUnit* wideMixer = nullptr;
    UacClockSelector* selector = nullptr;
    UacClockSelector* pinSelector = nullptr;
    UacClockSource* internalClock = nullptr;
};

/** What a row reads back. */
struct Read
{
    // Start values that no row expects from a successful read, so a row can tell a value left
    // alone from one that was written.
    double dB = 99;
    int value = -99;
    // Starts as true because a failed flag read must give false; starting as false would hide a
    // read that writes nothing.
    bool flag = true;
    uint32_t rate = 0;
    // A marker address that is only compared and must never be dereferenced. It differs from null,
    // which is the valid answer for a pin without a clock.
    UacClockSource* source = reinterpret_cast<UacClockSource*> (1);
};

/** One request as the interface saw it. */
struct Wire
{
    // In a preset this matters only when bytes is empty, where it chooses whether writes or reads
    // are made to fail.
    bool isSet;
    int entity;     // an id, or one of the unit roles below
    int request;
    int selector;
    int channel;
    // Empty in an expected request means that length and content are not compared, as for a read
    // that fails.
    Bytes bytes;    // sent, or answered
};

// Roles are negative so that they cannot meet a real entity id, which is a single byte. They let a
// row name a unit whose id differs between models.
enum Role { inputFeatureRole = -1, mixerRole = -2, mixerFeatureRole = -3, selectorRole = -4, opticalInRole = -5, opticalOutRole = -6 };

// The request codes for a control's current value and for a memory block.
constexpr int cur = 1, mem = 3;

// A row first prepares the interface, then runs one operation and checks three things: the
// returned status, the exact requests in the log and the value read back.
struct EncodingRow
{
    const char* name;
    const char* model;
    // Set directly in the simulated interface, not sent through the units, so a faulty write
    // cannot hide a faulty read.
    std::vector<Wire> preset;                              // values the interface holds first; a
                                                           // preset without bytes makes that request fail
    std::function<int (const Units&, Read&)> operation;
    int status;
    // In the order sent. An empty list means that the operation must be refused before any request
    // goes out.
    std::vector<Wire> wire;                                // every request the operation sends
    std::function<void (const Read&)> expect;
};

void PrintTo (const EncodingRow& row, std::ostream* os) { *os << row.name; }

// Follows the role's pointer without a check, so a row may name only roles that its model has: the
// selector and the optical terminals need the kiv16. Any other number is taken as an id and
// returned as it is.
int roleId (const Units& u, int entity)
{
    switch (entity)
    {
        case inputFeatureRole: return u.inputFeature->getId();
        case mixerRole:        return u.mixer->getId();
        case mixerFeatureRole: return u.mixerFeature->getId();
        case selectorRole:     return u.selector->getId();
        case opticalInRole:    return u.opticalIn->getId();
        case opticalOutRole:   return u.opticalOut->getId();
        default:               return entity;
    }
}

// For rows whose requests alone say everything, such as plain writes.
const auto none = [] (const Read&) {};
using MC = UacXUTessmarMonitorController;
// One object of each kind serves all rows, because the unit to talk to is passed in with each
// call.
const MC monitor;
const UacXUTessmarRoutingMatrix routing;
const UacXUTessmarBlendMixer blend;
const UacXUTessmarInputControl inputControl;
const UacXUTessmarOutputControl outputControl;

// Values go out with the low byte first. Decibels are signed 1/256 steps in 16 bits: -3.5 x 256 =
// -896 = 0xFC80, sent as 80 FC, and -200 dB stops at the lowest value, 0x8000. Feature unit
// volumes read back as whole decibels here, so 0xFC80 gives -3 and 0xFF80, which is -0.5, gives 0
// without a minus sign. A route is one byte: -1 becomes FF and 0x107 becomes 07.
const EncodingRow rows[] = {
    // Feature units: channel n goes out as n + 1; dB16.
    { "VolumeMinus3point5dBSends0xFC80", "kiv8", {},
      [] (const Units& u, Read&) { return u.inputFeature->setVolume (0, -3.5); }, statusSuccess,
      { { true, inputFeatureRole, cur, 2, 1, { 0x80, 0xFC } } }, none },
    { "Volume0xFC80ReadsMinus3", "kiv8", { { true, mixerFeatureRole, cur, 2, 2, { 0x80, 0xFC } } },
      [] (const Units& u, Read& r) { return u.mixerFeature->getVolume (1, r.dB); }, statusSuccess,
      { { false, mixerFeatureRole, cur, 2, 2, { 0x80, 0xFC } } },
      [] (const Read& r) { EXPECT_EQ (r.dB, -3.0); } },
    { "Volume0xFF80ReadsZero", "kiv8", { { true, mixerFeatureRole, cur, 2, 1, { 0x80, 0xFF } } },
      [] (const Units& u, Read& r) { return u.mixerFeature->getVolume (0, r.dB); }, statusSuccess,
      { { false, mixerFeatureRole, cur, 2, 1, { 0x80, 0xFF } } },
      [] (const Read& r) { EXPECT_EQ (r.dB, 0.0); EXPECT_FALSE (std::signbit (r.dB)); } },
    { "VolumeMinus200dBSaturates", "kiv8", {},
      [] (const Units& u, Read&) { return u.mixerFeature->setVolume (0, -200.0); }, statusSuccess,
      { { true, mixerFeatureRole, cur, 2, 1, { 0x00, 0x80 } } }, none },
    { "VolumeNotANumberIsRefused", "kiv8", {},
      [] (const Units& u, Read& r) { testsupport::DebugCapture log;
                                     // A NaN fails every comparison, so clamping to a range would
                                     // not catch it and it needs a check of its own before the
                                     // conversion to an integer.
                                     const auto status = u.mixerFeature->setVolume (0, std::numeric_limits<double>::quiet_NaN());
                                     // The line count travels in r.value because the capture ends
                                     // with this function, before the row's checks run. The status
                                     // was taken first, so the count includes what the call
                                     // printed.
                                     r.value = (int) log.lines().size(); return status; },
      statusFailure, {}, [] (const Read& r) { EXPECT_EQ (r.value, 1) << "one diagnostic line"; } },
    { "MuteRoundTrips", "kiv16", {},
      [] (const Units& u, Read& r) { u.mixerFeature->setMute (1, true); return u.mixerFeature->getMute (1, r.flag); }, statusSuccess,
      { { true, mixerFeatureRole, cur, 1, 2, { 1 } }, { false, mixerFeatureRole, cur, 1, 2, { 1 } } },
      [] (const Read& r) { EXPECT_TRUE (r.flag); } },
    { "InputGainBoost", "kiv8", {},
      [] (const Units& u, Read&) { return u.inputFeature->setInputGain (2, 10.0); }, statusSuccess,
      { { true, inputFeatureRole, cur, 11, 3, { 0x00, 0x0A } } }, none },
    { "PhaseInverter", "kiv16", {},
      [] (const Units& u, Read&) { return u.inputFeature->setPhaseInvert (7, true); }, statusSuccess,
      { { true, inputFeatureRole, cur, 13, 8, { 1 } } }, none },

    // Mixer unit: crosspoint i x outputs + o, meters as GET MEM with the offset as wValue.
    { "Crosspoint3And5Of12OutputsIsChannel41", "kiv16", {},
      [] (const Units& u, Read&) { return u.wideMixer->setMixerGain (3, 5, -6.0); }, statusSuccess,
      { { true, mixerRole, cur, 1, 41, { 0x00, 0xFA } } }, none },
    { "CrosspointBeyondChannel255IsRefused", "kiv16", {},
      [] (const Units& u, Read& r) { testsupport::DebugCapture log;
                                     // One past the last channel a byte can hold. Cut to 8 bits,
                                     // 256 would be 0 and change the gain of crosspoint 0 instead.
                                     const auto status = u.wideMixer->setMixerGain (21, 4, 0.0);   // 21 x 12 + 4 = 256
                                     r.value = (int) log.lines().size(); return status; },
      statusFailure, {}, [] (const Read& r) { EXPECT_EQ (r.value, 1) << "one diagnostic line"; } },
    { "FeatureChannel255IsRefusedNotTheMaster", "kiv16", {},
      [] (const Units& u, Read& r) { testsupport::DebugCapture log;
                                     // Channels go out as n + 1, so 255 becomes 256, whose low
                                     // byte is 0, the master. Without the refusal a wrong channel
                                     // number would set the volume of the whole unit.
                                     const auto status = u.mixerFeature->setVolume (255, -6.0);   // wire channel 256
                                     r.value = (int) log.lines().size(); return status; },
      statusFailure, {}, [] (const Read& r) { EXPECT_EQ (r.value, 1) << "one diagnostic line"; } },
    { "FeatureChannelMinus2IsRefused", "kiv16", {},
      [] (const Units& u, Read& r) { return u.mixerFeature->getVolume (-2, r.dB); },
      statusFailure, {}, [] (const Read& r) { EXPECT_EQ (r.dB, 99.0) << "a refused read leaves the value"; } },
    { "RoutingOutput256IsRefusedNotOutput0", "kiv16", {},
      [] (const Units& u, Read&) { return routing.setRoute (u.xu (52), 256, 3); }, statusFailure, {}, none },
    { "InputControlChannel300IsRefused", "kiv8", {},
      [] (const Units& u, Read& r) { return inputControl.getControlValue (u.xu (58), UacXUTessmarInputControl::gainControl, 300, r.value); },
      statusFailure, {}, [] (const Read& r) { EXPECT_EQ (r.value, -99) << "a refused read leaves the value"; } },
    { "OutputClipsAreMemoryBlock3", "kiv8", { { false, mixerRole, mem, 0, 3, { 0, 1, 0, 1 } } },
      [] (const Units& u, Read& r) { uint8_t clips[4]; const auto status = u.mixer->getMemory (UacMixerUnit::outputClips, clips, 4);
                                     // Puts the four bytes together with the lowest first: 0, 1,
                                     // 0, 1 gives 0x01000100, so any byte out of place changes the
                                     // result.
                                     r.value = clips[0] | clips[1] << 8 | clips[2] << 16 | clips[3] << 24; return status; },
      statusSuccess, { { false, mixerRole, mem, 0, 3, { 0, 1, 0, 1 } } },
      [] (const Read& r) { EXPECT_EQ (r.value, 0x01000100); } },
    { "InputLevelsAreMemoryBlock0", "kiv4", { { false, mixerRole, mem, 0, 0, { 0xFF, 0xFF, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 1, 0 } } },
      [] (const Units& u, Read&) { uint8_t levels[12]; return u.mixer->getMemory (UacMixerUnit::inputLevels, levels, 12); },
      statusSuccess, { { false, mixerRole, mem, 0, 0, { 0xFF, 0xFF, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 1, 0 } } }, none },

    // Clocks.
    { "SampleRateIsUnsigned32Bits", "kiv8", {},
      [] (const Units& u, Read& r) { return u.internalClock->getSampleRate (r.rate); }, statusSuccess,
      { { false, 41, cur, 1, 0, { 0x80, 0xBB, 0, 0 } } },
      [] (const Read& r) { EXPECT_EQ (r.rate, 48000u); } },
    { "ClockCorrectionIsAFloat", "kiv8", {},
      [] (const Units& u, Read&) { return u.internalClock->setVendorFloat (1.5f); }, statusSuccess,
      { { true, 41, cur, 0xFF, 0, { 0x00, 0x00, 0xC0, 0x3F } } }, none },
    { "SelectorPin2OfClocks41And44Gives44", "kiv16", { { true, selectorRole, cur, 1, 0, { 2 } } },
      [] (const Units& u, Read& r) { return u.pinSelector->getSelectedClockSource (r.source); }, statusSuccess,
      { { false, selectorRole, cur, 1, 0, { 2 } } },
      [] (const Read& r) { ASSERT_NE (r.source, nullptr); EXPECT_EQ (r.source->getId(), 44); } },
    { "SelectorPin3OfTwoGivesNone", "kiv16", { { true, selectorRole, cur, 1, 0, { 3 } } },
      [] (const Units& u, Read& r) { return u.pinSelector->getSelectedClockSource (r.source); }, statusSuccess,
      { { false, selectorRole, cur, 1, 0, { 3 } } },
      [] (const Read& r) { EXPECT_EQ (r.source, nullptr); } },
    { "SelectorPin0GivesNone", "kiv16", { { true, selectorRole, cur, 1, 0, { 0 } } },
      [] (const Units& u, Read& r) { return u.pinSelector->getSelectedClockSource (r.source); }, statusSuccess,
      { { false, selectorRole, cur, 1, 0, { 0 } } },
      [] (const Read& r) { EXPECT_EQ (r.source, nullptr); } },
    { "AFailedSelectorReadLeavesTheSource", "kiv16", { { false, selectorRole, cur, 1, 0, {} } },
      [] (const Units& u, Read& r) { return u.pinSelector->getSelectedClockSource (r.source); }, statusFailure,
      { { false, selectorRole, cur, 1, 0, {} } },
      [] (const Read& r) { EXPECT_EQ (r.source, reinterpret_cast<UacClockSource*> (1)); } },
    { "ExternalClockValidity", "kiv16", { { true, 44, cur, 2, 0, { 1 } } },
      [] (const Units& u, Read& r) { return u.topology.findClockSource (44)->isClockValid (r.flag); }, statusSuccess,
      { { false, 44, cur, 2, 0, { 1 } } }, [] (const Read& r) { EXPECT_TRUE (r.flag); } },

    // Terminals: optical port formats as ints.
    { "OpticalInputFormat", "kiv16", {},
      [] (const Units& u, Read&) { return u.opticalIn->setControlValue (0, 1, 1); }, statusSuccess,
      { { true, opticalInRole, cur, 0, 1, { 1, 0, 0, 0 } } }, none },
    { "OpticalOutputFormat", "kiv16", {},
      [] (const Units& u, Read&) { return u.opticalOut->setControlValue (1, 0, 1); }, statusSuccess,
      { { true, opticalOutRole, cur, 1, 0, { 1, 0, 0, 0 } } }, none },

    // Routing matrix: one byte per output.
    { "RouteMinus1IsByte0xFF", "kiv16", {},
      [] (const Units& u, Read&) { return routing.setRoute (u.xu (52), 3, -1); }, statusSuccess,
      { { true, 52, cur, 6, 3, { 0xFF } } }, none },
    { "RouteOfUnit51", "kiv8", {},
      [] (const Units& u, Read&) { return routing.setRoute (u.xu (51), 5, 0x107); }, statusSuccess,
      { { true, 51, cur, 6, 5, { 0x07 } } }, none },

    // Monitor controller (unit 54, code 1).
    { "MonoRoundTrips", "kiv8", {},
      [] (const Units& u, Read& r) { monitor.setMono (u.xu (54), true); return monitor.getMono (u.xu (54), r.flag); }, statusSuccess,
      { { true, 54, cur, 0, 0, { 1 } }, { false, 54, cur, 0, 0, { 1 } } }, [] (const Read& r) { EXPECT_TRUE (r.flag); } },
    { "MonoMode", "kiv8", {},
      [] (const Units& u, Read&) { return monitor.setMonoMode (u.xu (54), 2); }, statusSuccess,
      { { true, 54, cur, 1, 0, { 2 } } }, none },
    { "PolarityRoundTrips", "kiv16", {},
      [] (const Units& u, Read& r) { monitor.setPolarity (u.xu (54), true); return monitor.getPolarity (u.xu (54), r.flag); }, statusSuccess,
      { { true, 54, cur, 3, 0, { 1 } }, { false, 54, cur, 3, 0, { 1 } } }, [] (const Read& r) { EXPECT_TRUE (r.flag); } },
    { "CutRoundTrips", "kiv8", {},
      [] (const Units& u, Read& r) { monitor.setCut (u.xu (54), true); monitor.setCut (u.xu (54), false); return monitor.getCut (u.xu (54), r.flag); },
      statusSuccess, { { true, 54, cur, 4, 0, { 1 } }, { true, 54, cur, 4, 0, { 0 } }, { false, 54, cur, 4, 0, { 0 } } },
      [] (const Read& r) { EXPECT_FALSE (r.flag); } },
    { "DimRoundTrips", "kiv8", {},
      [] (const Units& u, Read& r) { monitor.setDim (u.xu (54), true); return monitor.getDim (u.xu (54), r.flag); }, statusSuccess,
      { { true, 54, cur, 5, 0, { 1 } }, { false, 54, cur, 5, 0, { 1 } } }, [] (const Read& r) { EXPECT_TRUE (r.flag); } },
    { "DimMinus15dBSends0xF100", "kiv8", {},
      [] (const Units& u, Read&) { return monitor.setDimAttenuation (u.xu (54), -15.0); }, statusSuccess,
      { { true, 54, cur, 6, 0, { 0x00, 0xF1 } } }, none },
    { "TalkbackRoundTrips", "kiv16", {},
      [] (const Units& u, Read& r) { monitor.setTalkback (u.xu (54), true); return monitor.getTalkback (u.xu (54), r.flag); }, statusSuccess,
      { { true, 54, cur, 7, 0, { 1 } }, { false, 54, cur, 7, 0, { 1 } } }, [] (const Read& r) { EXPECT_TRUE (r.flag); } },
    { "TalkbackInput", "kiv16", {},
      [] (const Units& u, Read&) { return monitor.setTalkbackInput (u.xu (54), 3); }, statusSuccess,
      { { true, 54, cur, 8, 0, { 3 } } }, none },
    { "MonitorOutputRoundTripsRaw", "kiv16", {},
      [] (const Units& u, Read& r) { monitor.setMonitorOutput (u.xu (54), 1); return monitor.getMonitorOutput (u.xu (54), r.value); }, statusSuccess,
      { { true, 54, cur, 12, 0, { 1 } }, { false, 54, cur, 12, 0, { 1 } } }, [] (const Read& r) { EXPECT_EQ (r.value, 1); } },
    { "FunctionKeyIsA16BitWordOnTheKeysChannel", "kiv16", {},
      [] (const Units& u, Read&) { return monitor.setFunctionKey (u.xu (54), 0, 0x0102); }, statusSuccess,
      { { true, 54, cur, 16, 0, { 0x02, 0x01 } } }, none },
    { "LevelReadsDecibels", "kiv8", { { true, 54, cur, 18, 0, { 0x00, 0xEC } } },
      [] (const Units& u, Read& r) { return monitor.getLevel (u.xu (54), r.dB); }, statusSuccess,
      { { false, 54, cur, 18, 0, { 0x00, 0xEC } } }, [] (const Read& r) { EXPECT_EQ (r.dB, -20.0); } },
    { "Source", "kiv16", {},
      [] (const Units& u, Read&) { return monitor.setSource (u.xu (54), 1); }, statusSuccess,
      { { true, 54, cur, 21, 0, { 1 } } }, none },
    { "AltMonitorTrimOnTheOutputsChannel", "kiv16", {},
      [] (const Units& u, Read&) { return monitor.setAltMonitorTrim (u.xu (54), 1, -2.5); }, statusSuccess,
      { { true, 54, cur, 23, 1, { 0x80, 0xFD } } }, none },
    { "StoreStandaloneStateSendsFourZeros", "kiv16", {},
      [] (const Units& u, Read&) { return monitor.storeStandaloneState (u.xu (54)); }, statusSuccess,
      { { true, 54, cur, 24, 0, { 0, 0, 0, 0 } } }, none },
    { "SoftwareMixerModeRoundTrips", "kiv8", {},
      [] (const Units& u, Read& r) { monitor.setSoftwareMixerMode (u.xu (54), true); return monitor.getSoftwareMixerMode (u.xu (54), r.flag); },
      statusSuccess, { { true, 54, cur, 25, 0, { 1 } }, { false, 54, cur, 25, 0, { 1 } } }, [] (const Read& r) { EXPECT_TRUE (r.flag); } },
    { "AFailedFlagReadIsFalseAnd2", "kiv8", { { true, 54, cur, 5, 0, { 1 } }, { false, 54, cur, 5, 0, {} } },
      [] (const Units& u, Read& r) { return monitor.getDim (u.xu (54), r.flag); }, statusFailure,
      { { false, 54, cur, 5, 0, {} } }, [] (const Read& r) { EXPECT_FALSE (r.flag); } },
    { "AFailedDecibelReadLeavesTheValue", "kiv8", { { false, 54, cur, 18, 0, {} } },
      [] (const Units& u, Read& r) { return monitor.getLevel (u.xu (54), r.dB); }, statusFailure,
      { { false, 54, cur, 18, 0, {} } }, [] (const Read& r) { EXPECT_EQ (r.dB, 99.0); } },
    { "AFlagReadFromAMissingUnitIsFalseAnd2", "kiv4", {},
      [] (const Units& u, Read& r) { return monitor.getDim (u.xu (54), r.flag); }, statusFailure, {},
      [] (const Read& r) { EXPECT_FALSE (r.flag); } },

    // Blend mixer (unit 56), input control (58) and output control (59): ints.
    { "BlendRoundTrips", "kiv4", {},
      [] (const Units& u, Read& r) { blend.setBlend (u.xu (56), -2); return blend.getBlend (u.xu (56), r.value); }, statusSuccess,
      { { true, 56, cur, 0, 0, { 0xFE, 0xFF, 0xFF, 0xFF } }, { false, 56, cur, 0, 0, { 0xFE, 0xFF, 0xFF, 0xFF } } },
      [] (const Read& r) { EXPECT_EQ (r.value, -2); } },
    { "MonitorPanRoundTrips", "kiv4", {},
      [] (const Units& u, Read& r) { blend.setMonitorPan (u.xu (56), 64); return blend.getMonitorPan (u.xu (56), r.value); }, statusSuccess,
      { { true, 56, cur, 1, 0, { 64, 0, 0, 0 } }, { false, 56, cur, 1, 0, { 64, 0, 0, 0 } } },
      [] (const Read& r) { EXPECT_EQ (r.value, 64); } },
    { "BlendLevelsAreMemoryBlock0", "kiv4", { { false, 56, mem, 0, 0, { 0x34, 0x12, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0 } } },
      [] (const Units& u, Read& r) { uint16_t levels[6] = {};
                                     // The array has room for the six input channels of the kiv4's
                                     // blend mixer, and the count passed in must not be larger.
                                     // Six 16-bit levels make the 12 bytes expected on the wire.
                                     const auto status = blend.getLevels (u.xu (56), levels, u.xu (56)->getTotalInputChannels());
                                     // Levels are unsigned: 34 12 reads as 0x1234, and FF FF must
                                     // stay 65535 and not turn into -1. The second one goes into
                                     // rate, the unsigned member of the two.
                                     r.value = levels[0]; r.rate = levels[1]; return status; },
      statusSuccess, { { false, 56, mem, 0, 0, { 0x34, 0x12, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0 } } },
      [] (const Read& r) { EXPECT_EQ (r.value, 0x1234); EXPECT_EQ (r.rate, 0xFFFFu); } },
    { "InputGainIsDecibelsTimes256AsInt", "kiv8", {},
      [] (const Units& u, Read& r) { inputControl.setControlValue (u.xu (58), UacXUTessmarInputControl::gainControl, 3, 40 * 256);
                                     // 40 dB is 40 x 256 = 10240 = 0x2800, sent as the four bytes
                                     // 00 28 00 00. Here the caller does the scaling, unlike with
                                     // the feature units, which take decibels.
                                     return inputControl.getControlValue (u.xu (58), UacXUTessmarInputControl::gainControl, 3, r.value); },
      statusSuccess, { { true, 58, cur, 1, 3, { 0x00, 0x28, 0, 0 } }, { false, 58, cur, 1, 3, { 0x00, 0x28, 0, 0 } } },
      [] (const Read& r) { EXPECT_EQ (r.value, 40 * 256); } },
    { "InputPhantomRoundTrips", "kiv4", {},
      [] (const Units& u, Read& r) { inputControl.setControlValue (u.xu (58), UacXUTessmarInputControl::phantomControl, 1, 1);
                                     // Only the status of the read is returned. The write before
                                     // it is covered by the log, where each request must have been
                                     // accepted.
                                     return inputControl.getControlValue (u.xu (58), UacXUTessmarInputControl::phantomControl, 1, r.value); },
      statusSuccess, { { true, 58, cur, 0, 1, { 1, 0, 0, 0 } }, { false, 58, cur, 0, 1, { 1, 0, 0, 0 } } },
      [] (const Read& r) { EXPECT_EQ (r.value, 1); } },
    { "ChannelNameIsTextWithItsZero", "kiv16", {},
      [] (const Units& u, Read&) { return inputControl.setControlData (u.xu (58), UacXUTessmarInputControl::channelNameControl, 7, "Vox", 4); },
      statusSuccess, { { true, 58, cur, 6, 7, { 'V', 'o', 'x', 0 } } }, none },
    { "OutputVolumeRoundTrips", "kiv4", {},
      [] (const Units& u, Read& r) { outputControl.setControlValue (u.xu (59), UacXUTessmarOutputControl::volumeControl, 1, -20 * 256);
                                     // -20 x 256 = -5120, which is 0xFFFFEC00 in 32 bits. The two
                                     // FF bytes at the end carry the sign, and a 16-bit write
                                     // would lose them.
                                     return outputControl.getControlValue (u.xu (59), UacXUTessmarOutputControl::volumeControl, 1, r.value); },
      statusSuccess, { { true, 59, cur, 0, 1, { 0x00, 0xEC, 0xFF, 0xFF } }, { false, 59, cur, 0, 1, { 0x00, 0xEC, 0xFF, 0xFF } } },
      [] (const Read& r) { EXPECT_EQ (r.value, -20 * 256); } },
};

class UnitControlEncodings : public ::testing::TestWithParam<EncodingRow>
{
};
} // namespace

// Puts the presets into the interface, clears the log, runs the row's operation once and then
// compares the log with the expected requests one by one. The values read back are checked last.
TEST_P (UnitControlEncodings, OnTheWire)
{
    const auto& row = GetParam();
    OpenedInterface kiv (row.model);
    // Has to come before the units are looked up, as their constructor uses the topology without a
    // check.
    ASSERT_NE (kiv.topology, nullptr);
    const Units units (kiv);

    // A preset takes one of three ways: without bytes it makes a request fail, with the memory
    // request it fills a memory block, and otherwise it sets a control's current value.
    for (auto& p : row.preset)
    {
        // Presets may name roles too, so the id is looked up for the connected model.
        const auto entity = (uint8_t) roleId (units, p.entity);
        uint32_t status;
        if (p.bytes.empty())
            status = kivsim_fail_requests (kiv.serial.c_str(), p.isSet ? KIVSIM_SET : KIVSIM_GET, entity, p.selector, p.channel, 1);
        else if (p.request == mem)
            status = kivsim_set_memory (kiv.serial.c_str(), entity, (uint8_t) p.channel, p.bytes.data(), (uint32_t) p.bytes.size());
        else
            status = kivsim_set_control (kiv.serial.c_str(), entity, (uint8_t) p.selector, (uint8_t) p.channel, p.bytes.data(), (uint32_t) p.bytes.size());
        // A preset that was not accepted would make the later checks fail for the wrong reason, so
        // the test ends here.
        ASSERT_EQ (status, 0u) << "preset of entity " << (int) entity;
    }
    // From here on the log holds only what the operation sends; anything left in it would shift
    // the comparison by index.
    kiv.clearLog();

    Read read;
    // The operation may send several requests, but this is the one status it returns, usually that
    // of its last call.
    EXPECT_EQ (row.operation (units, read), row.status);

    const auto log = kiv.log();
    // Catches requests that are missing or too many, and protects the indexing below. For a
    // refused operation it is the whole check, with 0 expected.
    ASSERT_EQ (log.size(), row.wire.size());
    for (size_t i = 0; i < log.size(); ++i)
    {
        const auto& expected = row.wire[i];
        SCOPED_TRACE ("request " + std::to_string (i));
        EXPECT_EQ (log[i].isSet, expected.isSet ? 1 : 0);
        // Expected entities go through the same lookup as the presets, so a role stands for the
        // same unit in both.
        EXPECT_EQ (log[i].entity, roleId (units, expected.entity));
        EXPECT_EQ (log[i].request, expected.request);
        EXPECT_EQ (log[i].selector, expected.selector);
        EXPECT_EQ (log[i].channel, expected.channel);
        if (! expected.bytes.empty())
        {
            EXPECT_EQ (log[i].length, expected.bytes.size());
            // A log entry keeps the data in an array of fixed size while its length is the length
            // of the request. Taking the smaller of the two keeps the copy inside the array.
            EXPECT_EQ (Bytes (log[i].data, log[i].data + std::min<size_t> (log[i].length, sizeof (log[i].data))), expected.bytes);
        }
        // One rule for all requests of a row: they all succeed when the row expects success and
        // all fail otherwise. A row with a good write followed by a failing read would not fit and
        // needs the write as a preset.
        EXPECT_EQ (log[i].status == 0, row.status == statusSuccess) << "the interface accepted it, or failed the row's read";
    }

    // Not reached when an assertion above has ended the test, so a wrong number of requests is
    // reported without follow-up failures.
    row.expect (read);
}

// GoogleTest builds the test names from the rows, so each name must be unique and consist of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P (Controls, UnitControlEncodings, ::testing::ValuesIn (rows),
                          [] (const ::testing::TestParamInfo<EncodingRow>& p) { return std::string (p.param.name); });

// The units outlive the open connection: after a close their pointers stay usable, but each call
// must return the not-open status. Reads must also clear the caller's result, so that old bytes
// are not taken for an answer.
TEST (ClassRequests, AGetOnAClosedDeviceGives5AndAZeroedBuffer)
{
    OpenedInterface kiv ("kiv8");
    auto* unit = kiv.topology->findExtensionUnit (0, 58);
    ASSERT_NE (unit, nullptr);
    // Closes only the device and keeps the topology, so the calls below go through units that were
    // found while it was open.
    ASSERT_EQ (kiv.device->close(), statusSuccess);

    // Filled with a value other than zero, so that the clearing can be seen.
    uint8_t buffer[4] = { 0xAA, 0xAA, 0xAA, 0xAA };
    EXPECT_EQ (unit->getControl (UacDescriptor::requestCur, 1, 0, buffer, sizeof (buffer)), statusNotOpen);
    EXPECT_EQ (Bytes (buffer, buffer + 4), Bytes (4, 0));

    // Filled again because the first read has cleared it; without this the second check would pass
    // even if the memory read left the buffer alone.
    std::fill (buffer, buffer + 4, 0xAA);
    EXPECT_EQ (kiv.topology->getMixerUnit (0)->getMemory (UacMixerUnit::inputLevels, buffer, sizeof (buffer)), statusNotOpen);
    EXPECT_EQ (Bytes (buffer, buffer + 4), Bytes (4, 0));

    EXPECT_EQ (unit->setControlValue (1, 0, 5), statusNotOpen);
    // Starts as true, so false can only come from the failed read.
    bool flag = true;
    EXPECT_EQ (kiv.topology->getFeatureUnit (0)->getMute (0, flag), statusNotOpen);
    EXPECT_FALSE (flag);
    // The log was cleared when the interface was opened, so any entry would come from the calls
    // above.
    EXPECT_TRUE (kiv.log().empty()) << "nothing reached the interface";
}
