// The output-control model against the simulated KIV 4: its first read, its poll that runs
// only while it has listeners, and its writes.

#include "models/OutputControlModel.h"

#include "device/UacStatus.h"
#include "tests/models/ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace modeltests;

namespace
{
// Every address and write in these tests starts with this id, followed by the parameter (0 for
// volume, 1 for on), the channel and, for a write, the value.
constexpr int unit = OutputControlModel::unitId;

// Keeps each notification in order of arrival, so comparing the whole list checks order, values
// and the absence of repeats in one step.
struct Recorder : OutputControlModel::Listener
{
    void outputControlChanged (OutputControlModel*, int parameter, int channel, const juce::var& value) override
    {
        heard.push_back ({ parameter, channel, value });
    }

    HeardList heard;
};
} // namespace

TEST (OutputControlModel, TheConstructorReadsEveryOutputWithoutATimer)
{
    ModelInterface device ("kiv4");
    OutputControlModel model (*device.topology);

    EXPECT_EQ (model.getNumOutputs(), 2);
    // The constructor goes output by output and reads both parameters of one before moving to the
    // next. The replay below follows the same order.
    EXPECT_EQ (reads (device), (std::vector<Address> { { unit, 0, 0 }, { unit, 1, 0 }, { unit, 0, 1 }, { unit, 1, 1 } }));
    EXPECT_EQ (model.getParameter (OutputControlModel::on, 0), 1) << "the simulated outputs start on";
    EXPECT_EQ (model.getParameter (OutputControlModel::on, 1), 1);
    EXPECT_FALSE (model.isPolling());
}

TEST (OutputControlModel, TheLastListenerStopsThePollAndAddingOneReplaysAndRestartsIt)
{
    ModelInterface device ("kiv4");
    OutputControlModel model (*device.topology);
    Recorder a, b;

    model.addListener (&a);
    EXPECT_TRUE (model.isPolling());
    // Each entry is parameter, channel, value: volume 0 and on 1 for output 0, then the same for
    // output 1.
    const HeardList replay { { 0, 0, 0 }, { 1, 0, 1 }, { 0, 1, 0 }, { 1, 1, 1 } };
    EXPECT_EQ (a.heard, replay);

    // Adding the same listener twice must leave it registered once. The single removal below then
    // has to be enough, or the poll would still run after b has gone.
    model.addListener (&a);
    model.addListener (&b);
    EXPECT_EQ (a.heard, replay) << "a listener already present hears no second replay";
    EXPECT_EQ (b.heard, replay);

    model.removeListener (&a);
    EXPECT_TRUE (model.isPolling());
    model.removeListener (&b);
    EXPECT_FALSE (model.isPolling());

    // A change made while nobody listens is replayed as cached and told at the next poll.
    model.setParameter (OutputControlModel::volume, 1, -20 * 256);
    a.heard.clear();
    model.addListener (&a);
    EXPECT_TRUE (model.isPolling());
    EXPECT_EQ (a.heard, replay);
    // The test calls the timer callback itself, so a poll happens exactly here and needs no
    // message loop or waiting.
    model.timerCallback();
    EXPECT_EQ (a.heard.back(), (Heard { 0, 1, -20 * 256 }));
    // The recorder is declared after the model and is destroyed first, so it is taken off while
    // both still exist.
    model.removeListener (&a);
}

TEST (OutputControlModel, APollTellsOnlyWhatChanged)
{
    ModelInterface device ("kiv4");
    OutputControlModel model (*device.topology);
    Recorder r;
    model.addListener (&r);
    r.heard.clear();
    device.clearLog();

    EXPECT_EQ (model.setParameter (OutputControlModel::volume, 0, -6 * 256), UacLib::statusSuccess);
    EXPECT_EQ (model.setParameter (OutputControlModel::on, 1, 0), UacLib::statusSuccess);
    EXPECT_EQ (writes (device), (std::vector<Write> { { unit, 0, 0, -6 * 256 }, { unit, 1, 1, 0 } }));
    // A write goes straight to the interface but leaves the cache alone; the new value is taken
    // over, and listeners told, when the next poll reads it back.
    EXPECT_EQ (model.getParameter (OutputControlModel::volume, 0), 0) << "the cache follows at the poll";
    EXPECT_TRUE (r.heard.empty());

    model.timerCallback();
    // The second poll finds nothing new. If it told the changes again, the list below would hold
    // four entries instead of two.
    model.timerCallback();
    EXPECT_EQ (r.heard, (HeardList { { 0, 0, -6 * 256 }, { 1, 1, 0 } }));
    EXPECT_EQ (model.getParameter (OutputControlModel::volume, 0), -6 * 256);
    model.removeListener (&r);
}

TEST (OutputControlModel, AddressesOutsideTheUnitAreNeverSent)
{
    ModelInterface device ("kiv4");
    OutputControlModel model (*device.topology);
    // The constructor's own reads are dropped from the log, so that the final check covers just
    // the refused calls.
    device.clearLog();

    // The KIV 4 has outputs 0 and 1 and parameters 0 and 1. The cases step just outside each range
    // on both sides, and 258 is a channel too large for one byte.
    const struct { int parameter, channel; } cases[] = { { 0, 2 }, { 1, -1 }, { 2, 0 }, { -1, 0 }, { 0, 258 } };
    for (auto& c : cases)
        EXPECT_EQ (model.setParameter (c.parameter, c.channel, 1), UacLib::statusFailure);

    EXPECT_TRUE (device.log().empty());
}

TEST (OutputControlModel, AnInterfaceWithoutTheUnitGivesAModelWithoutOutputs)
{
    ModelInterface device ("kiv8"); // no output-control unit
    OutputControlModel model (*device.topology);
    Recorder r;
    model.addListener (&r);
    model.timerCallback();

    EXPECT_EQ (model.getNumOutputs(), 0);
    EXPECT_EQ (model.setParameter (0, 0, 0), UacLib::statusFailure);
    EXPECT_TRUE (r.heard.empty());
    // The log was not cleared in this test, so this also covers the constructor and the poll: with
    // no outputs, neither sends anything.
    EXPECT_TRUE (device.log().empty());
    model.removeListener (&r);
}

TEST (OutputControlModel, EveryOutputCanBeSetAndChangedOnTheInterface)
{
    ModelInterface device ("kiv4");
    FrontPanel panel (device);
    OutputControlModel model (*device.topology);
    Recorder r;
    model.addListener (&r);

    for (int channel = 0; channel < model.getNumOutputs(); ++channel)
    {
        for (int parameter : { OutputControlModel::volume, OutputControlModel::on })
        {
            SCOPED_TRACE (testing::Message() << "parameter " << parameter << ", channel " << channel);
            // The values are picked to differ from what is set at that moment, or the poll would
            // have no change to tell. For "on" the output goes from 1 to 0 by the model and back
            // to 1 by the panel.
            const int fromModel = parameter == OutputControlModel::volume ? -10 * 256 : 0;
            const int fromPanel = parameter == OutputControlModel::volume ? -35 * 256 : 1;

            r.heard.clear();
            model.setParameter (parameter, channel, fromModel);
            model.timerCallback();
            model.timerCallback();
            // The panel changes the interface behind the model's back, so the model can learn of
            // it just by polling.
            panel.setInt (unit, parameter, channel, fromPanel);
            model.timerCallback();
            model.timerCallback();

            EXPECT_EQ (r.heard, (HeardList { { parameter, channel, fromModel }, { parameter, channel, fromPanel } }));
        }
    }

    // A failed read keeps the cached value.
    panel.setInt (unit, OutputControlModel::volume, 1, -1 * 256);
    // The interface now holds -256 but cannot be read. The cache must keep -35 * 256, which the
    // loop's last volume change left on output 1, and the listener must hear nothing.
    panel.failReads (unit, OutputControlModel::volume, 1);
    r.heard.clear();
    model.timerCallback();
    EXPECT_TRUE (r.heard.empty());
    EXPECT_EQ (model.getParameter (OutputControlModel::volume, 1), -35 * 256);
    model.removeListener (&r);
}
