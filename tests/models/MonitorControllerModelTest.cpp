// The monitor controller's controls on the simulated KIV 8 and KIV 16: what each setter
// writes and notifies, what the poll reads back from the front panel, the replay, and the
// edge cases of mono mode, clamps, cue-mix sources, function keys and headphone cut.

#include "tests/models/MonitorControllerFixture.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/MessageLoop.h"

using namespace monitortests;
using modeltests::Address;
using modeltests::Heard;
using modeltests::HeardList;
using modeltests::Write;

namespace
{
using MC = MonitorControllerModel;

// Encodes a level as the interface stores it: a signed 16-bit count of 256ths of a decibel, low
// byte first. For -3.5 the word is -896, or 0xFC80, so the bytes are 0x80, 0xFC.
std::vector<uint8_t> dB16Bytes (double decibels)
{
    // The cast drops anything finer than 1/256 dB. The level must lie from -128 to just under 128,
    // since a product outside the int16_t range has no defined conversion from double.
    const auto word = (int16_t) (decibels * 256);
    // The word becomes unsigned before the shift so that a negative level shifts as a plain bit
    // pattern, with no sign bits drawn in from the left.
    return { (uint8_t) word, (uint8_t) ((uint16_t) word >> 8) };
}

/** The monitored output: the first of outputs 0 to 5 of kind 1, else 0. */
int monitoredOutputOf (const std::string& model)
{
    // Outputs count from 0 but feature-unit channels from 1, so callers add one: channel 3 on the
    // KIV 8, channel 1 on the KIV 16.
    return model == "kiv8" ? 2 : 0;
}

class BothModels : public ::testing::TestWithParam<std::string>
{
};

// The lambda makes the model name the suffix of each test's name, so a failure shows at once which
// interface it happened on.
INSTANTIATE_TEST_SUITE_P (Monitor, BothModels, ::testing::Values ("kiv8", "kiv16"),
                          [] (const auto& p) { return p.param; });

//==============================================================================
TEST_P (BothModels, TheMixersPollReadsTheMonitorControllerAfterTheMeters)
{
    MonitorFixture f (GetParam());
    f.mixer.mixer->poll();

    const auto log = f.mixer.kiv.log();
    std::vector<Address> monitorReads;
    // The first monitor read starts past the end of the log so that std::min can lower it to the
    // earliest match. If nothing matched it would stay there and the order check would still pass;
    // the comparison of the whole address list catches that case.
    size_t lastMeterRead = 0, firstMonitorRead = log.size();

    for (size_t i = 0; i < log.size(); ++i)
    {
        if (log[i].request == 3)
            lastMeterRead = i;
        else if (! log[i].isSet && (log[i].entity == unit || log[i].entity == monitoredFeatureUnit))
        {
            firstMonitorRead = std::min (firstMonitorRead, i);
            monitorReads.push_back ({ log[i].entity, log[i].selector, log[i].channel });
        }
    }

    EXPECT_LT (lastMeterRead, firstMonitorRead);

    const int channel = monitoredOutputOf (GetParam()) + 1;
    // The order counts as well as the set: dim is read before cut, the unit's own controls before
    // the feature unit, and the volume before the mute. Notifications from a poll come in this
    // same order.
    const std::vector<Address> expected { { unit, 5, 0 }, { unit, 4, 0 }, { unit, 7, 0 }, { unit, 3, 0 }, { unit, 0, 0 },
                                          { unit, 12, 0 }, { unit, 18, 0 },
                                          { monitoredFeatureUnit, 2, channel }, { monitoredFeatureUnit, 1, channel } };
    EXPECT_EQ (monitorReads, expected);
}

// Changes ten controls behind the model's back, then uses polls to carry them into the cache and
// on to the listener. Covers a first poll that finds changes, a second that finds none, and one
// whose reads fail.
TEST_P (BothModels, FrontPanelChangesReachListenersOnce)
{
    MonitorFixture f (GetParam());
    const int channel = monitoredOutputOf (GetParam()) + 1;
    MonitorEvents events;
    f.monitor().addListener (&events);
    // Adding a listener replays the current state to it, so the list is emptied to leave only what
    // the poll tells.
    events.heard.clear();

    f.frontPanel (unit, 4, 0, { 1 });                         // cut
    f.frontPanel (unit, 5, 0, { 1 });                         // dim
    f.frontPanel (unit, 0, 0, { 1 });                         // mono
    f.frontPanel (unit, 7, 0, { 1 });                         // talkback
    f.frontPanel (unit, 3, 0, { 1 });                         // polarity
    f.frontPanel (unit, 12, 0, { 1 });                        // alternative speakers
    f.frontPanel (unit, 18, 0, dB16Bytes (-20));              // level
    // Written as -896, this comes back as -3.0 and not -3.5 or -4.0: the model drops the fraction
    // towards zero. The -20 set on selector 18 is whole and survives unchanged.
    f.frontPanel (monitoredFeatureUnit, 2, channel, dB16Bytes (-3.5)); // the monitor knob
    f.frontPanel (monitoredFeatureUnit, 1, channel, { 1 });   // headphone mute
    f.frontPanel (monitoredFeatureUnit, 1, channel + 2, { 1 }); // another pair: never read

    f.mixer.mixer->poll();

    // Follows the order in which the poll reads, not the order of the changes above: cut was
    // changed first but dim is heard first. The change to the other pair adds no entry.
    const HeardList expected { { MC::dim, -1, true }, { MC::cut, -1, true }, { MC::talkback, -1, true },
                               { MC::polarity, -1, true }, { MC::mono, -1, true }, { MC::monitorOutput, -1, 1 },
                               { MC::level, -1, -20.0 }, { MC::monitoredVolume, -1, -3.0 },
                               { MC::headphoneCut, -1, true } };
    EXPECT_EQ (events.heard, expected);

    auto& m = f.monitor();
    EXPECT_TRUE (m.isCut());
    EXPECT_TRUE (m.isDimmed());
    EXPECT_TRUE (m.isMono());
    EXPECT_TRUE (m.isTalkbackOn());
    EXPECT_TRUE (m.isPolarityInverted());
    EXPECT_EQ (m.getMonitorOutput(), 1);
    EXPECT_EQ (m.getLevel(), -20.0);
    EXPECT_EQ (m.getMonitoredVolume(), -3.0) << "fractions of a decibel are lost on reading";
    EXPECT_TRUE (m.isHeadphoneCut());

    events.heard.clear();
    f.mixer.mixer->poll();
    EXPECT_TRUE (events.heard.empty()) << "nothing changed";

    // A failed read keeps the cached value until a read succeeds.
    f.frontPanel (unit, 4, 0, { 0 });
    f.frontPanel (monitoredFeatureUnit, 2, channel, dB16Bytes (-40));
    // Each failure is used up by the next read of that control, so the first poll below misses
    // both new values and the second one gets them.
    modeltests::FrontPanel (f.mixer.kiv).failReads (unit, 4, 0);
    modeltests::FrontPanel (f.mixer.kiv).failReads (monitoredFeatureUnit, 2, channel);
    f.mixer.mixer->poll();
    EXPECT_TRUE (events.heard.empty());
    EXPECT_TRUE (m.isCut());

    f.mixer.mixer->poll();
    // The change is still news on this poll because the failed one left the old values in the
    // cache: cut goes from true to false and the volume from -3 to -40.
    EXPECT_EQ (events.heard, (HeardList { { MC::cut, -1, false }, { MC::monitoredVolume, -1, -40.0 } }));
    // The listener is declared after the fixture and so destroyed before it; removing it here
    // keeps the model from holding a pointer to a dead object.
    f.monitor().removeListener (&events);
}

//==============================================================================
struct FlagControl
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ between the controls.
    const char* name;
    int selector;
    int parameter;
    // Pointers to the setter and getter let one test body drive all five switches; a new on/off
    // control needs only another row in the table.
    void (MC::*set) (bool);
    bool (MC::*get)() const;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo (const FlagControl& c, std::ostream* os) { *os << c.name; }

class FlagControls : public ::testing::TestWithParam<std::tuple<std::string, FlagControl>>
{
};

// Checks one switch from end to end: the SET on the wire, the notification, the getter, the byte
// the interface then holds, and a poll that must find nothing to correct.
TEST_P (FlagControls, TheSetterWritesStoresAndNotifiesAndThePollAgrees)
{
    const auto& [model, c] = GetParam();
    MonitorFixture f (model);
    auto& m = f.monitor();
    MonitorEvents events;
    m.addListener (&events);
    events.heard.clear();

    // The repeated true shows that these setters don't skip a value they already hold, unlike mono
    // mode, headphone cut and function keys. The last step shows that the switch also goes off.
    for (const bool on : { true, true, false })
    {
        f.clearLog();
        events.heard.clear();
        (m.*c.set) (on);

        EXPECT_EQ (f.unitWrites(), (std::vector<Write> { { unit, c.selector, 0, on ? 1 : 0 } })) << "always written";
        EXPECT_EQ (events.heard, (HeardList { { c.parameter, -1, on } })) << "always notified";
        EXPECT_EQ ((m.*c.get)(), on);
        EXPECT_EQ (testsupport::SimulatedInterfaces::control (f.mixer.kiv.serial, unit, (uint8_t) c.selector, 0, 1),
                   std::vector<uint8_t> { (uint8_t) on });

        events.heard.clear();
        // A poll notifies only where the interface differs from the cache, so silence here means
        // the two agree after the write.
        f.mixer.mixer->poll();
        EXPECT_TRUE (events.heard.empty()) << "the interface holds what the model stored";
    }

    m.removeListener (&events);
}

// Combine pairs two models with five switches, ten tests in all, named for example "kiv8_cut".
INSTANTIATE_TEST_SUITE_P (
    Monitor, FlagControls,
    ::testing::Combine (::testing::Values ("kiv8", "kiv16"),
                        ::testing::Values (FlagControl { "cut", 4, MC::cut, &MC::setCut, &MC::isCut },
                                           FlagControl { "dim", 5, MC::dim, &MC::setDim, &MC::isDimmed },
                                           FlagControl { "mono", 0, MC::mono, &MC::setMono, &MC::isMono },
                                           FlagControl { "polarity", 3, MC::polarity, &MC::setPolarity, &MC::isPolarityInverted },
                                           FlagControl { "talkback", 7, MC::talkback, &MC::setTalkback, &MC::isTalkbackOn })),
    [] (const auto& p) { return std::get<0> (p.param) + "_" + std::get<1> (p.param).name; });

TEST_P (BothModels, AlternativeSpeakersAreWrittenAsTheMonitorOutput)
{
    MonitorFixture f (GetParam());
    MonitorEvents events;
    f.monitor().addListener (&events);
    events.heard.clear();

    f.monitor().setMonitorOutput (1);
    EXPECT_EQ (f.unitWrites(), (std::vector<Write> { { unit, 12, 0, 1 } }));
    EXPECT_EQ (events.heard, (HeardList { { MC::monitorOutput, -1, 1 } }));

    // Values that are neither output are skipped: a byte of 256 would be 0, of -1 0xFF.
    for (int output : { -1, 2, 256 })
    {
        // Clearing both records for each value keeps the write and the notification of the valid
        // call above from being mistaken for the effect of a rejected one.
        f.clearLog();
        events.heard.clear();
        f.monitor().setMonitorOutput (output);
        EXPECT_TRUE (f.unitWrites().empty()) << output;
        EXPECT_TRUE (events.heard.empty()) << output;
        EXPECT_EQ (f.monitor().getMonitorOutput(), 1);
    }

    events.heard.clear();
    f.mixer.mixer->poll();
    EXPECT_TRUE (events.heard.empty());
    f.monitor().removeListener (&events);
}

//==============================================================================
struct ReplayCase
{
    // Names the interface and gives everything a listener must hear when it is added before any
    // poll, in order.
    std::string model;
    HeardList expected;
};

void PrintTo (const ReplayCase& c, std::ostream* os) { *os << c.model; }

class Replay : public ::testing::TestWithParam<ReplayCase>
{
};

// Pins the exact replay for each model, then shows that a poll replaces the starting values and
// that a listener added later is given the polled ones.
TEST_P (Replay, BeforeTheFirstPollGivesTheStartingStateAndNeverTheTalkbackInput)
{
    const auto& c = GetParam();
    MonitorFixture f (c.model);
    const int channel = monitoredOutputOf (c.model) + 1;

    // The interface's own values are not known until the first poll.
    f.frontPanel (monitoredFeatureUnit, 2, channel, dB16Bytes (-6));
    f.frontPanel (monitoredFeatureUnit, 1, channel, { 1 });
    // Gives the talkback input a value of its own, so that a replay which included it would show
    // up as an extra entry in the exact comparison below.
    f.monitor().setTalkbackInput (2);

    MonitorEvents events;
    f.monitor().addListener (&events);
    EXPECT_EQ (events.heard, c.expected);

    events.heard.clear();
    f.monitor().addListener (&events);
    EXPECT_TRUE (events.heard.empty()) << "a listener is added once";

    f.mixer.mixer->poll();
    // One entry for each changed value also shows that the second addListener did not register the
    // listener twice.
    EXPECT_EQ (events.heard, (HeardList { { MC::monitoredVolume, -1, -6.0 }, { MC::headphoneCut, -1, true } }));

    MonitorEvents later;
    f.monitor().addListener (&later);
    // The replay ends with the monitored volume and the headphone cut, so the volume is second
    // from last: index 12 of 14 entries on the KIV 8, 16 of 18 on the KIV 16.
    EXPECT_EQ (later.heard.at (c.expected.size() - 2), (Heard { MC::monitoredVolume, -1, -6.0 }));
    EXPECT_EQ (later.heard.back(), (Heard { MC::headphoneCut, -1, true }));

    f.monitor().removeListener (&later);
    f.monitor().removeListener (&events);
}

// The eight entries both models begin with. Position matters, as the replay is compared as a list;
// a new replayed parameter has to be entered here or in the rows below at the place where it is
// sent.
const HeardList replayHead { { MC::level, -1, 0.0 }, { MC::cut, -1, false }, { MC::dim, -1, false }, { MC::mono, -1, false },
                             { MC::polarity, -1, false }, { MC::talkback, -1, false }, { MC::monitorOutput, -1, 0 },
                             { MC::dimAttenuation, -1, -15.0 } };

HeardList concat (std::initializer_list<HeardList> parts)
{
    HeardList all;
    for (auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

// The models differ only in the middle: the KIV 8 replays one cue mix and no function key, the KIV
// 16 four cue mixes and its single key, which starts as mono.
INSTANTIATE_TEST_SUITE_P (
    Monitor, Replay,
    ::testing::Values (
        ReplayCase { "kiv8", concat ({ replayHead,
                                       { { MC::monitorSource, 0, false },
                                         { MC::anySoloActive, -1, false }, { MC::altMonitorTrim, -1, 0.0 }, { MC::monoMode, -1, 0 },
                                         { MC::monitoredVolume, -1, 0.0 }, { MC::headphoneCut, -1, false } } }) },
        ReplayCase { "kiv16", concat ({ replayHead,
                                        { { MC::monitorSource, 0, false }, { MC::monitorSource, 1, false },
                                          { MC::monitorSource, 2, false }, { MC::monitorSource, 3, false },
                                          { MC::anySoloActive, -1, false }, { MC::altMonitorTrim, -1, 0.0 }, { MC::monoMode, -1, 0 },
                                          { MC::functionKey, 0, MC::monoFunction },
                                          { MC::monitoredVolume, -1, 0.0 }, { MC::headphoneCut, -1, false } } }) }),
    [] (const auto& p) { return p.param.model; });

TEST (MonitorController, TheReplayTellsWhetherAnInputIsSoloed)
{
    MonitorFixture f ("kiv16");
    // The solo is set before the listener is added, so the only way for it to be heard is through
    // the replay. The second argument, false, leaves the cue source alone.
    f.mixer.input (3).setSolo (true, false);

    MonitorEvents events;
    f.monitor().addListener (&events);
    // Looks for the entry anywhere in the replay, so this test doesn't depend on the order that
    // the Replay tests pin.
    EXPECT_NE (std::find (events.heard.begin(), events.heard.end(), Heard { MC::anySoloActive, -1, true }), events.heard.end());
    f.monitor().removeListener (&events);
}

//==============================================================================
TEST_P (BothModels, MonoModeIsWrittenOnlyWhenValidNewAndAcceptedAndAlwaysNotified)
{
    MonitorFixture f (GetParam());
    auto& m = f.monitor();
    MonitorEvents events;
    m.addListener (&events);

    struct Step
    {
        int mode;
        bool writeFails;
        // True when a SET reaches the log, even one the interface refuses; whether it took effect
        // shows in the stored mode.
        bool written;
        int stored;
    };

    // The steps share one model, so each starts from the mode the last one left. After the refused
    // write of 1 the stored mode is still 2, which is why the same request is written again in the
    // last step; had the model stored 1, it would have been skipped as not new.
    const Step steps[] = {
        { 0, false, true, 0 },  // the interface's mode is unknown: even the starting value is written
        { 0, false, false, 0 },
        { 2, false, true, 2 },
        { 3, false, false, 2 },
        { -1, false, false, 2 },
        { 1, true, true, 2 },   // a refused write changes nothing
        { 1, false, true, 1 }
    };

    for (const auto& s : steps)
    {
        f.clearLog();
        events.heard.clear();
        // Only the next SET of this control fails, so the refusal does not spill over into the
        // following step.
        if (s.writeFails)
            testsupport::SimulatedInterfaces::failRequests (f.mixer.kiv.serial, KIVSIM_SET, unit, 1, 0, 1);

        m.setMonoMode (s.mode);

        const auto expectedWrites = s.written ? std::vector<Write> { { unit, 1, 0, s.mode } } : std::vector<Write>();
        EXPECT_EQ (f.unitWrites(), expectedWrites) << "mode " << s.mode;
        // Listeners hear the mode in force, not the one asked for: asking for 3 while 2 is stored
        // notifies 2.
        EXPECT_EQ (events.heard, (HeardList { { MC::monoMode, -1, s.stored } })) << "mode " << s.mode;
        EXPECT_EQ (m.getMonoMode(), s.stored);
    }

    m.removeListener (&events);
}

struct ClampCase
{
    const char* name;
    void (MC::*set) (double);
    double (MC::*get)() const;
    // The level passed to the setter and the one expected in the getter, in the notification and,
    // times 256, on the wire.
    double value, stored;
    int selector, channel, parameter;
};

void PrintTo (const ClampCase& c, std::ostream* os) { *os << c.name << " " << c.value; }

class Clamps : public ::testing::TestWithParam<ClampCase>
{
};

// Follows one level through its setter and checks that the clamped value, not the one passed in,
// is what gets stored, notified and written.
TEST_P (Clamps, StoresWritesAndNotifiesTheClampedValue)
{
    const auto& c = GetParam();
    MonitorFixture f ("kiv16");
    MonitorEvents events;
    f.monitor().addListener (&events);
    events.heard.clear();

    (f.monitor().*c.set) (c.value);

    EXPECT_EQ ((f.monitor().*c.get)(), c.stored);
    EXPECT_EQ (events.heard, (HeardList { { c.parameter, -1, c.stored } }));
    const auto writes = f.unitWrites();
    // An ASSERT, not an EXPECT, because the lines below index the first write and must not run
    // when there is none.
    ASSERT_EQ (writes.size(), 1u);
    EXPECT_EQ (writes[0].selector, c.selector);
    EXPECT_EQ (writes[0].channel, c.channel);
    // Both sides are cut to a signed 16-bit word so that a negative level compares equal even if
    // the log holds it as an unsigned one. For -3.5 both give -896.
    EXPECT_EQ ((int16_t) writes[0].value, (int16_t) (c.stored * 256)) << "dB x 256";
    f.monitor().removeListener (&events);
}

// Dim attenuation is held to -128 to 0 and the trim to -12 to 12. The lower dim limit is also the
// lowest level the word can carry: -128 x 256 is -32768. Values inside the ranges, fractions
// included, pass unchanged.
INSTANTIATE_TEST_SUITE_P (
    Monitor, Clamps,
    ::testing::Values (ClampCase { "dim", &MC::setDimAttenuation, &MC::getDimAttenuation, 5.0, 0.0, 6, 0, MC::dimAttenuation },
                       ClampCase { "dim", &MC::setDimAttenuation, &MC::getDimAttenuation, -15.0, -15.0, 6, 0, MC::dimAttenuation },
                       ClampCase { "dim", &MC::setDimAttenuation, &MC::getDimAttenuation, -3.5, -3.5, 6, 0, MC::dimAttenuation },
                       ClampCase { "dim", &MC::setDimAttenuation, &MC::getDimAttenuation, -200.0, -128.0, 6, 0, MC::dimAttenuation },
                       ClampCase { "trim", &MC::setAltMonitorTrim, &MC::getAltMonitorTrim, -20.0, -12.0, 23, 1, MC::altMonitorTrim },
                       ClampCase { "trim", &MC::setAltMonitorTrim, &MC::getAltMonitorTrim, 20.0, 12.0, 23, 1, MC::altMonitorTrim },
                       ClampCase { "trim", &MC::setAltMonitorTrim, &MC::getAltMonitorTrim, 2.5, 2.5, 23, 1, MC::altMonitorTrim }),
    [] (const auto& p)
    {
        const auto& c = p.param;
        // The names repeat between rows, so the index is added to keep the test names unique, as
        // GoogleTest requires: "dim_0", "trim_4".
        return std::string (c.name) + "_" + std::to_string (p.index);
    });

TEST (MonitorController, ARefusedLevelWriteKeepsAndNotifiesTheInterfacesValue)
{
    const ClampCase cases[] { { "dim", &MC::setDimAttenuation, &MC::getDimAttenuation, -40.0, -15.0, 6, 0, MC::dimAttenuation },
                              { "trim", &MC::setAltMonitorTrim, &MC::getAltMonitorTrim, 5.0, 0.0, 23, 1, MC::altMonitorTrim } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new interface for each case, so that neither its writes nor its injected failure can
        // reach the next one.
        MonitorFixture f ("kiv16");
        MonitorEvents events;
        f.monitor().addListener (&events);
        events.heard.clear();
        // The starting value has to be the one expected at the end, -15 for dim and 0 for trim;
        // otherwise "unchanged" would prove nothing.
        ASSERT_EQ ((f.monitor().*c.get)(), c.stored);
        f.clearLog();

        testsupport::SimulatedInterfaces::failRequests (f.mixer.kiv.serial, KIVSIM_SET, unit, c.selector, c.channel, 1);
        (f.monitor().*c.set) (c.value);

        EXPECT_EQ (f.unitWrites().size(), 1u) << "written, and refused";
        EXPECT_EQ ((f.monitor().*c.get)(), c.stored);
        // A refused write is still notified, with the old value: asking for a dim of -40 tells
        // listeners -15.
        EXPECT_EQ (events.heard, (HeardList { { c.parameter, -1, c.stored } }));
        f.monitor().removeListener (&events);
    }
}

//==============================================================================
TEST (MonitorController, OneCueMixAtATimeFeedsTheMonitors)
{
    MonitorFixture f ("kiv16");
    auto& m = f.monitor();
    ASSERT_EQ (m.getNumMonitorSources(), 4);
    MonitorEvents events;
    m.addListener (&events);

    struct Step
    {
        int cue;
        bool on;
        // The unit takes the cue mix as its index plus one, and 0 for none: cue 2 is written as 3.
        std::vector<int64_t> written; // selector 21, in order
        HeardList heard;
    };

    // The steps build on each other. Going from cue 0 to cue 2 first releases the old one, writing
    // 0 and notifying false, and then writes 3, so two sources are never reported on together.
    // Indices outside 0 to 3 are neither written nor notified.
    const Step steps[] = {
        { 0, true, { 1 }, { { MC::monitorSource, 0, true } } },
        { 2, true, { 0, 3 }, { { MC::monitorSource, 0, false }, { MC::monitorSource, 2, true } } },
        { 2, false, { 0 }, { { MC::monitorSource, 2, false } } },
        { 3, true, { 4 }, { { MC::monitorSource, 3, true } } },
        { 4, true, {}, {} },   // the KIV 16 has four cue mixes
        { -1, true, {}, {} }
    };

    for (const auto& s : steps)
    {
        f.clearLog();
        events.heard.clear();
        m.setMonitorSource (s.cue, s.on, false);

        // Keeps only the values on selector 21, so that other writes to the unit don't disturb the
        // comparison.
        std::vector<int64_t> written;
        for (auto& w : f.unitWrites())
            if (w.selector == 21)
                written.push_back (w.value);
        EXPECT_EQ (written, s.written) << "cue " << s.cue;
        EXPECT_EQ (events.heard, s.heard) << "cue " << s.cue;
    }

    // The two rejected steps came last, so cue 3 being on also shows that a bad index does not
    // release the current source.
    EXPECT_TRUE (m.isMonitorSource (3));
    EXPECT_FALSE (m.isMonitorSource (0));
    m.removeListener (&events);
}

TEST (MonitorController, AnExclusiveCueSourceClearsEverySolo)
{
    MonitorFixture f ("kiv16");
    auto& m = f.monitor();
    f.mixer.input (3).setSolo (true, false);
    f.mixer.input (12).setSolo (true, false);
    // A cue source is on beforehand, so the exclusive call has both kinds of source to clear: the
    // two soloed inputs and cue 1.
    m.setMonitorSource (1, true, false);

    m.setMonitorSource (2, true, true);

    EXPECT_FALSE (f.mixer.input (3).isSoloed());
    EXPECT_FALSE (f.mixer.input (12).isSoloed());
    EXPECT_FALSE (f.mixer.mixer->isAnySoloActive());
    EXPECT_FALSE (m.isMonitorSource (1));
    EXPECT_TRUE (m.isMonitorSource (2));
    // Only the last write is compared, because releasing cue 1 writes to the unit first. The 3
    // stands for cue 2.
    EXPECT_EQ (f.unitWrites().back(), (Write { unit, 21, 0, 3 }));
}

TEST_P (BothModels, AnExclusiveInputSoloClearsTheCueSource)
{
    MonitorFixture f (GetParam());
    auto& m = f.monitor();
    m.setMonitorSource (0, true, false);
    MonitorEvents events;
    m.addListener (&events);
    events.heard.clear();

    // The true makes the solo exclusive. The call goes to the mixer, yet it must reach the monitor
    // controller: the counterpart of the test above, where the cue source clears the solos.
    f.mixer.input (1).setSolo (true, true);

    EXPECT_FALSE (m.isMonitorSource (0));
    // Only the first notification is fixed; the solo itself may cause others after it. The at()
    // throws if nothing was heard instead of reading past the end.
    EXPECT_EQ (events.heard.at (0), (Heard { MC::monitorSource, 0, false }));
    EXPECT_EQ (f.unitWrites().back(), (Write { unit, 21, 0, 0 }));
    m.removeListener (&events);
}

TEST (MonitorController, TheKiv8HasOneCueMix)
{
    MonitorFixture f ("kiv8");
    // Index 1 is the first beyond the single cue mix and is dropped without a write; the same call
    // with index 0 goes through as 1.
    f.monitor().setMonitorSource (1, true, false);
    EXPECT_TRUE (f.unitWrites().empty());

    f.monitor().setMonitorSource (0, true, false);
    EXPECT_EQ (f.unitWrites(), (std::vector<Write> { { unit, 21, 0, 1 } }));
}

//==============================================================================
TEST (MonitorController, TheRacksFunctionKeyStartsAsMonoOnTheInterface)
{
    MonitorFixture f ("kiv16");
    EXPECT_EQ (f.monitor().getNumFunctionKeys(), 1);
    EXPECT_EQ (f.monitor().getFunctionKeyName (0), "mono");
    // Read from the simulated interface and not from the model. The function is a 16-bit word with
    // the low byte first: 0, 0 is mono, and 5, 0 further down is dim.
    EXPECT_EQ (testsupport::SimulatedInterfaces::control (f.mixer.kiv.serial, unit, 16, 0, 2), (std::vector<uint8_t> { 0, 0 }));

    f.monitor().setFunctionKeyByName (0, "dim");
    EXPECT_EQ (testsupport::SimulatedInterfaces::control (f.mixer.kiv.serial, unit, 16, 0, 2), (std::vector<uint8_t> { 5, 0 }));
}

TEST (MonitorController, AFunctionSitsOnOneKeyAtMost)
{
    // Declared before the fixture, which is given its address, so that it is destroyed after it.
    // Three keys, all starting without a function, leave room to move one function about.
    const KeyedRackProduct product (3, MC::noFunction, false);
    MonitorFixture f ("kiv16", &product);
    auto& m = f.monitor();
    MonitorEvents events;
    m.addListener (&events);

    struct Step
    {
        int key;
        juce::String function; // by name
        std::vector<Write> written;
        HeardList heard;
    };

    const int64_t none = 0xFFFF; // -1 as the 16-bit word on the wire
    // The steps build on each other. In the second, dim sits on key 1 and is asked for on key 0,
    // so key 1 is emptied before key 0 is set. Repeating a function on its key, naming a key past
    // the last, or clearing an empty key does nothing, while an unknown name clears the key.
    const Step steps[] = {
        { 1, "dim", { { unit, 16, 1, MC::dimFunction } }, { { MC::functionKey, 1, MC::dimFunction } } },
        { 0, "dim", { { unit, 16, 1, none }, { unit, 16, 0, MC::dimFunction } },
          { { MC::functionKey, 1, -1 }, { MC::functionKey, 0, MC::dimFunction } } },
        { 0, "dim", {}, {} },
        { 3, "dim", {}, {} },
        { 2, "talkback", { { unit, 16, 2, MC::talkbackFunction } }, { { MC::functionKey, 2, MC::talkbackFunction } } },
        { 2, "no such function", { { unit, 16, 2, none } }, { { MC::functionKey, 2, -1 } } },
        { 1, "no_function", {}, {} },  // keys without a function keep theirs
        { 1, "headphone_src", { { unit, 16, 1, MC::headphoneSourceFunction } }, { { MC::functionKey, 1, MC::headphoneSourceFunction } } }
    };

    for (const auto& s : steps)
    {
        f.clearLog();
        events.heard.clear();
        m.setFunctionKeyByName (s.key, s.function);
        EXPECT_EQ (f.unitWrites(), s.written) << s.key << " " << s.function;
        EXPECT_EQ (events.heard, s.heard) << s.key << " " << s.function;
    }

    EXPECT_EQ (m.getFunctionKeyName (0), "dim");
    EXPECT_EQ (m.getFunctionKeyName (1), "headphone_src");
    EXPECT_EQ (m.getFunctionKeyName (2), "no_function");
    EXPECT_EQ (m.getFunctionKeyName (3), "mono") << "out of range";
    // A key out of range reads as function 0, which is why its name comes out as "mono" and not
    // "no_function".
    EXPECT_EQ (m.getFunctionKey (3), 0);

    // Setting by number does not check that the function exists: 99 is stored as it is, and only
    // the lookup of its name falls back to "no_function".
    m.setFunctionKey (2, 99);
    EXPECT_EQ (m.getFunctionKey (2), 99);
    EXPECT_EQ (m.getFunctionKeyName (2), "no_function");
    m.removeListener (&events);
}

TEST (MonitorController, KeysWithoutAFunctionAreWrittenAtTheStart)
{
    const KeyedRackProduct product (2, MC::noFunction, false);
    MonitorFixture f ("kiv16", &product);
    // The bytes 7, 0 put a function on key 0 of the interface without telling the model. The log
    // is then emptied so that it holds only what the second model's construction writes.
    f.frontPanel (unit, 16, 0, { 7, 0 });
    f.clearLog();

    // A second model on the same unit, as after a reconnection: the key held talkback.
    MonitorControllerModel again (*f.mixer.mixer, *f.mixer.kiv.topology, product);

    // Construction pushes the product's default to both keys and overrides what the interface
    // held: key 0 goes from 7 to 0xFFFF, the word for no function.
    EXPECT_EQ (f.unitWrites(), (std::vector<Write> { { unit, 16, 0, 0xFFFF }, { unit, 16, 1, 0xFFFF } }));
    EXPECT_EQ (testsupport::SimulatedInterfaces::control (f.mixer.kiv.serial, unit, 16, 0, 2),
               (std::vector<uint8_t> { 0xFF, 0xFF }));
}

//==============================================================================
TEST_P (BothModels, HeadphoneCutMutesBothChannelsOfThePair)
{
    MonitorFixture f (GetParam());
    auto& m = f.monitor();
    const int first = monitoredOutputOf (GetParam()) + 1; // feature-unit channel of the monitored output
    MonitorEvents events;
    m.addListener (&events);

    struct Step
    {
        // Counts pairs from the monitored output: pair 0 is channels first and first + 1, pair 1
        // the two after them.
        int pair;
        bool on;
        std::vector<Write> written;
        HeardList heard;
        bool cutAfter;
    };

    // Counts the whole pairs from the monitored output to the last channel. With first = 3 and,
    // say, 8 channels, six are left and make three pairs, so 2 would be the last valid index.
    const int pairs = (f.mixer.kiv.topology->findEntity (monitoredFeatureUnit)->getNumChannels() - first + 1) / 2;
    // Pair -1 would be channels 1 and 2 on the KIV 8, and -1 and 0 on the KIV 16, hence the lower
    // bound. The first "off" is written although the cut already reads false, because the
    // interface's mute is not yet known; the same call again is skipped.
    const Step steps[] = {
        { -1, true, {}, {}, false }, // would mute the main outputs or the master channel: skipped
        { 0, false, { { monitoredFeatureUnit, 1, first, 0 }, { monitoredFeatureUnit, 1, first + 1, 0 } },
          { { MC::headphoneCut, -1, false } }, false }, // unknown until read or written: written
        { 0, false, {}, {}, false },
        { 0, true, { { monitoredFeatureUnit, 1, first, 1 }, { monitoredFeatureUnit, 1, first + 1, 1 } },
          { { MC::headphoneCut, -1, true } }, true },
        { 1, false, { { monitoredFeatureUnit, 1, first + 2, 0 }, { monitoredFeatureUnit, 1, first + 3, 0 } },
          { { MC::headphoneCut, -1, false } }, false },
        { pairs, true, {}, {}, false },              // beyond the monitored outputs: skipped
        { -2, true, {}, {}, false },
        { pairs - 1, true, { { monitoredFeatureUnit, 1, first + 2 * (pairs - 1), 1 }, { monitoredFeatureUnit, 1, first + 2 * (pairs - 1) + 1, 1 } },
          { { MC::headphoneCut, -1, true } }, true },
    };

    for (const auto& s : steps)
    {
        f.clearLog();
        events.heard.clear();
        m.setHeadphoneCut (s.pair, s.on);
        EXPECT_EQ (modeltests::writesTo (f.mixer.kiv, monitoredFeatureUnit), s.written) << s.pair << " " << s.on;
        EXPECT_EQ (events.heard, s.heard) << s.pair << " " << s.on;
        // The getter takes no pair: it gives the state of the last call that was carried out,
        // whichever pair that was for.
        EXPECT_EQ (m.isHeadphoneCut(), s.cutAfter);
    }

    m.removeListener (&events);
}

TEST (MonitorController, AHeadphoneCutTheInterfaceRefusesIsReported)
{
    MonitorFixture f ("kiv8");
    testsupport::DebugCapture debug;

    // Fails the mute SET on any channel and every time, so both channels of the pair are refused.
    kivsim_fail_requests (f.mixer.kiv.serial.c_str(), KIVSIM_SET, monitoredFeatureUnit, 1, KIVSIM_ANY, KIVSIM_EVERY);
    f.monitor().setHeadphoneCut (0, true);

    // Unlike mono mode and the levels, a refused headphone cut is stored all the same; the debug
    // output is where the refusal shows.
    EXPECT_TRUE (f.monitor().isHeadphoneCut());
    int reported = 0;
    for (auto& line : debug.lines())
        reported += line == "Could not set mute" ? 1 : 0;
    // One message for each of the pair's two channels: the second is still tried after the first
    // has failed.
    EXPECT_EQ (reported, 2);
}

TEST (MonitorController, AHeadphoneCutReadFromTheInterfaceIsNotWrittenAgain)
{
    MonitorFixture f ("kiv16");
    f.frontPanel (monitoredFeatureUnit, 1, 1, { 1 });
    // The poll makes the mute known to the model. Without it the state would count as unknown and
    // the call below would be written even though it changes nothing.
    f.mixer.mixer->poll();
    f.clearLog();

    f.monitor().setHeadphoneCut (0, true);
    EXPECT_TRUE (modeltests::writesTo (f.mixer.kiv, monitoredFeatureUnit).empty());
}

//==============================================================================
TEST (MonitorController, SoftwareMixerModeIsLeftAloneOnTheThreeModels)
{
    MonitorFixture f ("kiv16");
    std::vector<int> commands;
    f.monitor().setCommandInvoker ([&] (int id) { commands.push_back (id); });

    f.monitor().setSoftwareMixerMode (true);
    f.monitor().setSoftwareMixerMode (false);
    // Commands are invoked asynchronously, so the loop has to run before the list is checked;
    // otherwise it would be empty even if a command had been posted.
    testsupport::runMessageLoopFor (50);

    EXPECT_TRUE (f.unitWrites().empty());
    EXPECT_TRUE (commands.empty());
}

TEST (MonitorController, SwitchingModesClosesOrRestoresAndIgnoresTheRestoresEcho)
{
    // The last argument makes this product support software-mixer mode, which the plain KIV 16 in
    // the test above does not.
    const KeyedRackProduct product (1, MC::monoFunction, true);
    MonitorFixture f ("kiv16", &product);
    f.frontPanel (unit, 25, 0, { 1 });

    // The mode is read in the constructor, and the fixture's own model was built before the front
    // panel changed it; a second model is needed to start out standalone.
    MonitorControllerModel m (*f.mixer.mixer, *f.mixer.kiv.topology, product);
    ASSERT_TRUE (m.isStandalone()) << "read at construction";
    std::vector<int> commands;
    m.setCommandInvoker ([&] (int id) { commands.push_back (id); });

    struct Step
    {
        bool standalone, doNotInvoke;
        std::vector<Write> written;
        std::vector<int> commands;
        bool stored;
    };

    // Leaving standalone writes 0 and asks for a restore, and the next request to enter it is
    // swallowed once as that restore's echo. Asked again it is written and sends the close
    // command; a further repeat does nothing. With doNotInvoke the mode is written but no command
    // follows.
    const Step steps[] = {
        { false, false, { { unit, 25, 0, 0 } }, { MC::restoreStateCommand }, false },
        { true, false, {}, {}, false },  // the echo of restoring the state
        { true, false, { { unit, 25, 0, 1 } }, { MC::closeCommand }, true },
        { true, false, {}, {}, true },
        { false, true, { { unit, 25, 0, 0 } }, {}, false }
    };

    for (const auto& s : steps)
    {
        f.clearLog();
        commands.clear();
        m.setSoftwareMixerMode (s.standalone, s.doNotInvoke);
        EXPECT_EQ (f.unitWrites(), s.written) << s.standalone;
        // Checked before the message loop runs: a command already in the list here would have been
        // called from inside the setter.
        EXPECT_TRUE (commands.empty()) << "invoked asynchronously";

        testsupport::runMessageLoopFor (30);
        EXPECT_EQ (commands, s.commands) << s.standalone;
        EXPECT_EQ (m.isStandalone(), s.stored);
    }
}
} // namespace
