// The system model against simulated interfaces: optical formats, the sample rate, clock
// states and the choice of the clock source.

#include "models/SystemModel.h"

#include "device/ClockManager.h"
#include "device/UacStatus.h"
#include "products/ProductDefinition.h"
#include "tests/models/ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace modeltests;

namespace
{
constexpr int opticalInputTerminal = 3, opticalOutputTerminal = 61;

struct Recorder : SystemModel::Listener
{
    void systemIndexedChanged (int kind, int port) override { heard.push_back ({ kind, port, "indexed" }); }
    void systemChanged (int kind) override { heard.push_back ({ kind, -1, {} }); }
    HeardList heard;
};

Heard indexed (int kind, int port) { return { kind, port, "indexed" }; }
Heard plain (int kind) { return { kind, -1, {} }; }

struct System
{
    explicit System (const std::string& name) : device (name), model (nullptr, *device.topology, *device.definition)
    {
        device.clearLog();
    }

    ModelInterface device;
    SystemModel model;
};
} // namespace

TEST (SystemModel, EveryOpticalPortStartsAsSpdifWrittenToItsTerminal)
{
    ModelInterface device ("kiv16");
    SystemModel model (nullptr, *device.topology, *device.definition);

    std::vector<Write> formats;
    for (auto& w : writes (device))
        if (w.entity == opticalInputTerminal || w.entity == opticalOutputTerminal)
            formats.push_back (w);

    EXPECT_EQ (formats, (std::vector<Write> { { opticalOutputTerminal, 1, 0, 1 }, { opticalOutputTerminal, 1, 1, 1 },
                                              { opticalInputTerminal, 0, 0, 1 }, { opticalInputTerminal, 0, 1, 1 } }));
    for (int port : { 0, 1 })
    {
        EXPECT_EQ (model.getOpticalInputMode (port), 1);
        EXPECT_EQ (model.getOpticalOutputMode (port), 1);
    }
    EXPECT_EQ (model.getOpticalInputMode (2), 0);
    EXPECT_EQ (model.getSampleRate(), 44100) << "until the first poll of the driver";
    EXPECT_EQ (model.getPreferredClockSource(), SystemModel::internalClock);
    EXPECT_EQ (model.getCurrentClockSource(), SystemModel::internalClock);

    ModelInterface kiv8 ("kiv8");
    SystemModel withoutOptical (nullptr, *kiv8.topology, *kiv8.definition);
    for (auto& w : writes (kiv8))
        EXPECT_EQ (w.entity, 51) << "only the routing is written on a model without optical ports";
}

TEST (SystemModel, OpticalFormatsAreStoredAndToldAndOnlyAdatAndSpdifAreWritten)
{
    System s ("kiv16");
    Recorder r;
    s.model.addListener (&r);
    r.heard.clear();

    s.model.setOpticalInputMode (0, 2);
    EXPECT_TRUE (s.device.log().empty()) << "format 2 is not written";
    EXPECT_EQ (s.model.getOpticalInputMode (0), 2);

    s.model.setOpticalInputMode (1, SystemModel::adat);
    s.model.setOpticalOutputMode (0, SystemModel::adat);
    s.model.setOpticalOutputMode (2, SystemModel::adat); // no such port
    s.model.setOpticalInputMode (-1, SystemModel::adat);

    EXPECT_EQ (writes (s.device), (std::vector<Write> { { opticalInputTerminal, 0, 1, 0 }, { opticalOutputTerminal, 1, 0, 0 } }));
    EXPECT_EQ (r.heard, (HeardList { indexed (2, 0), indexed (2, 1), indexed (3, 0) }));
    EXPECT_EQ (s.model.getOpticalOutputMode (0), SystemModel::adat);

    System kiv8 ("kiv8");
    kiv8.model.setOpticalInputMode (0, SystemModel::adat);
    EXPECT_TRUE (kiv8.device.log().empty());
    EXPECT_EQ (kiv8.model.getOpticalInputMode (0), 0) << "the model has no optical ports";
    s.model.removeListener (&r);
}

TEST (SystemModel, AddingAListenerReplaysFormatsClockStatesPreferenceAndRate)
{
    System s ("kiv16");
    Recorder r;
    s.model.addListener (&r);
    s.model.addListener (&r);
    s.model.addListener (nullptr);

    EXPECT_EQ (r.heard, (HeardList { indexed (2, 0), indexed (2, 1), indexed (3, 0), indexed (3, 1),
                                     plain (0), plain (1), plain (4), plain (5), plain (6) }));
    s.model.removeListener (&r);
}

TEST (SystemModel, TheSampleRateIsTheDriversRoundedTo100Hz)
{
    const struct { uint32_t driver; int stored; } cases[] = { { 44098, 44100 }, { 47950, 48000 }, { 88149, 88100 }, { 44150, 44200 } };
    for (auto& c : cases)
        EXPECT_EQ (SystemModel::roundSampleRate (c.driver), c.stored) << c.driver;

    System s ("kiv8");
    Recorder r;
    s.model.addListener (&r);
    r.heard.clear();

    s.model.timerCallback();
    s.model.timerCallback();
    EXPECT_EQ (s.model.getSampleRate(), 48000);
    EXPECT_EQ (r.heard, (HeardList { plain (SystemModel::sampleRate) }));

    ASSERT_EQ (UacLib::ClockManager::getInstance().setSampleRate (*s.device.topology, 96000), UacLib::statusSuccess);
    s.model.timerCallback();
    EXPECT_EQ (s.model.getSampleRate(), 96000);
    EXPECT_EQ (r.heard.size(), 2u);
    s.model.removeListener (&r);
}

TEST (SystemModel, ClockStatesAnswerOnlyForKind1AndTheProductsPorts)
{
    System s ("kiv16");
    const struct { int kind, port, state; } cases[] = {
        { 0, 0, 1 }, { 2, 1, 1 }, { 1, 2, 1 }, { 1, 5, 1 }, { 1, -1, 1 }, { 1, 0, 2 }, { 1, 1, 2 },
    };
    for (auto& c : cases)
        EXPECT_EQ (s.model.getClockSourceState (c.kind, c.port), c.state) << c.kind << ", " << c.port;

    System kiv8 ("kiv8");
    EXPECT_EQ (kiv8.model.getClockSourceState (1, 0), 1) << "no optical inputs";
}

TEST (SystemModel, TheOpticalInputsCarryChannelsByFormatAndRate)
{
    System s ("kiv16");
    s.model.timerCallback(); // 48000

    const auto active = [&] (int from, int to)
    {
        std::vector<int> channels;
        for (int c = from; c < to; ++c)
            if (s.model.isOpticalChannelActive (c))
                channels.push_back (c);
        return channels;
    };
    const auto range = [] (std::initializer_list<std::pair<int, int>> spans)
    {
        std::vector<int> channels;
        for (auto& [first, last] : spans)
            for (int c = first; c <= last; ++c)
                channels.push_back (c);
        return channels;
    };

    EXPECT_EQ (active (-2, 20), range ({ { 0, 1 }, { 8, 9 } })) << "both S/PDIF";

    s.model.setOpticalInputMode (0, SystemModel::adat);
    s.model.setOpticalInputMode (1, SystemModel::adat);
    EXPECT_EQ (active (-2, 20), range ({ { 0, 15 } }));

    s.model.setOpticalInputMode (1, SystemModel::spdif);
    EXPECT_EQ (active (-2, 20), range ({ { 0, 9 } }));

    s.model.setOpticalInputMode (1, SystemModel::adat);
    ASSERT_EQ (UacLib::ClockManager::getInstance().setSampleRate (*s.device.topology, 96000), UacLib::statusSuccess);
    s.model.timerCallback();
    EXPECT_EQ (active (-2, 20), range ({ { 0, 7 } }));

    EXPECT_TRUE (s.model.isDigitalChannelAvailable (0, 12));
    EXPECT_FALSE (s.model.isDigitalChannelAvailable (1, 12));
    EXPECT_TRUE (s.model.isDigitalChannelAvailable (1, 7));
}
