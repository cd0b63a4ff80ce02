/*
 * Drives loop-back indicators through real commands on simulated interfaces. A command goes from
 * the command manager to the interface object, which changes the loop-back routing pair; the pair
 * writes to the simulated device and tells its registered indicators, and these update their
 * active state and call back. Registering an indicator also makes the pair tell its listeners, so
 * a test that counts calls has to clear them before it sends the command. The remaining tests
 * cover source names, the picture, announcements and a look without the needed painters.
 */
#include "models/SystemModel.h"
#include "models/TessmarInterface.h"
#include "products/CommandIds.h"
#include "tests/models/ModelTestSupport.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/ScreenPointer.h"
#include "tests/ui/widgets/KitTestLook.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/widgets/LoopBackIndicator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Look = testsupport::ScopedDefaultLook<kittests::KitTestLook>;

namespace
{
/** A simulated interface connected as the window manager connects one: its device object
    with the loop-back commands in a real command manager. */
struct ConnectedInterface : modeltests::ModelInterface
{
    // A fatal gtest assertion cannot be used in a constructor, so a missing model is reported as a
    // failure and interface stays null. Tests can check for that before they go on.
    explicit ConnectedInterface (const std::string& model) : ModelInterface (model)
    {
        if (topology == nullptr || definition == nullptr)
        {
            ADD_FAILURE() << "no simulated " << model;
            return;
        }
        interface = std::make_unique<TessmarInterface> (*topology, *definition, &commands);
        commands.setFirstCommandTarget (interface.get());
        // Drops the traffic of connecting, so that the log starts with what the test causes.
        clearLog();
    }

    // The manager keeps a plain pointer to its target, so the target is cleared before the
    // interface is destroyed.
    ~ConnectedInterface() override
    {
        commands.setFirstCommandTarget (nullptr);
        interface.reset();
    }

    // Declared before interface, which is given its address, so that it is constructed first and
    // destroyed last.
    juce::ApplicationCommandManager commands;
    std::unique_ptr<TessmarInterface> interface;
};

struct Channel
{
    int type, index;
};

// The order matters, since the flags of a CommandCase are matched by position. Type 0 entries
// answer to the direct commands, type 1 to the main mix and type 3 to the cues.
const std::vector<Channel> channels = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 6 }, { 0, 7 }, { 1, 0 }, { 3, 0 }, { 3, 1 } };

struct CommandCase
{
    const char* model;
    juce::CommandID command;
    // Needs as many entries as channels, because the test indexes both with the same i and does
    // not check the size.
    std::vector<bool> active; // per entry of channels
};
} // namespace

TEST (LoopBackIndicator, FollowsTheLoopBackCommandsOfSimulatedInterfaces)
{
    const std::vector<CommandCase> cases = {
        // a direct source {0, n} marks channel n and channel n + 1 (the pair's second channel)
        { "kiv8", CommandIds::loopBackDirect1, { true, true, false, false, false, false, false, false, false } },
        { "kiv8", CommandIds::loopBackDirect3, { false, false, true, true, false, false, false, false, false } },
        { "kiv8", CommandIds::loopBackMainMix, { false, false, false, false, false, false, true, false, false } },
        { "kiv16", CommandIds::loopBackDirect7, { false, false, false, false, true, true, false, false, false } },
        { "kiv16", CommandIds::loopBackCueA, { false, false, false, false, false, false, false, true, false } },
        { "kiv16", CommandIds::loopBackCueB, { false, false, false, false, false, false, false, false, true } },
        { "kiv16", CommandIds::loopBackMainMix, { false, false, false, false, false, false, true, false, false } },
    };

    // Installed before the indicators are made and destroyed after them.
    Look look;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.model << " " << std::hex << c.command);
        // A new interface for each case, so no routing carries over from the one before.
        ConnectedInterface kiv (c.model);
        ASSERT_NE (kiv.interface, nullptr);
        auto* pair = kiv.interface->getLoopBackRoutingModel();
        ASSERT_NE (pair, nullptr);

        std::vector<std::unique_ptr<LoopBackIndicator>> indicators;
        // Sized up front: each callback writes to its own slot i through a reference to the outer
        // vector.
        std::vector<std::vector<bool>> heard (channels.size());
        for (size_t i = 0; i < channels.size(); ++i)
        {
            // The constructor takes the index before the type, the reverse of the order in
            // Channel.
            indicators.push_back (std::make_unique<LoopBackIndicator> (*pair, channels[i].index, channels[i].type, "Ch"));
            indicators.back()->setOnActiveChanged ([&heard, i] (bool a) { heard[i].push_back (a); });
        }
        kiv.clearLog();
        for (auto& h : heard)
            h.clear(); // each new listener made the pair tell every listener

        // The false asks for a synchronous call, so the results can be checked straight away.
        ASSERT_TRUE (kiv.commands.invokeDirectly (c.command, false));

        EXPECT_FALSE (modeltests::writesTo (kiv, pair->getUnitId()).empty()) << "the routing was written to the interface";
        for (size_t i = 0; i < channels.size(); ++i)
        {
            SCOPED_TRACE (testing::Message() << "channel {" << channels[i].type << ", " << channels[i].index << "}");
            EXPECT_EQ (indicators[i]->isActive(), c.active[i]);
            // Each indicator calls back exactly once, even one that stays inactive: after
            // loopBackDirect1, channel {0, 2} hears a single false. The callback therefore reports
            // every routing notice and not just changes.
            ASSERT_EQ (heard[i].size(), 1u);
            EXPECT_EQ (heard[i][0], c.active[i]);
        }
    }
}

TEST (LoopBackIndicator, NamesSourcesAndAFreshIndicatorReadsTheCurrentRouting)
{
    Look look;
    ConnectedInterface kiv ("kiv8");
    auto* pair = kiv.interface->getLoopBackRoutingModel();
    ASSERT_NE (pair, nullptr);
    // Sent before any indicator exists, so the active state below can only come from the routing
    // already in place.
    ASSERT_TRUE (kiv.commands.invokeDirectly (CommandIds::loopBackDirect3, false));

    LoopBackIndicator direct (*pair, 3, 0, "Input 4");
    EXPECT_EQ (direct.getName(), "LB Indicator component");
    EXPECT_TRUE (direct.isActive()) << "registering tells the routing at once";
    // Channel 3 is the second of its pair, so it also answers to the pair's source, 3 - 1 = 2.
    EXPECT_EQ (direct.getAlternativeSource(), (QoroTypes::RoutingSource { 0, 2 }));

    LoopBackIndicator mix (*pair, 2, 3, "Cue C");
    // For type 3 the index stays 2 and the type becomes -1.
    EXPECT_EQ (mix.getAlternativeSource(), (QoroTypes::RoutingSource { -1, 2 }));
    EXPECT_FALSE (mix.isActive());

    // A change on another routing pair is not this indicator's business.
    auto* other = kiv.interface->getSystemModel()->getRoutingModelForOutput (0);
    // The lookup may give null or the loop-back pair itself, and neither would test a foreign
    // pair.
    if (other != nullptr && other != pair)
    {
        direct.routingChanged (other);
        EXPECT_TRUE (direct.isActive());
    }
}

TEST (LoopBackIndicator, DrawsTheLookPictureWhileActiveAndAnnouncesItsChannel)
{
    Look look;
    ConnectedInterface kiv ("kiv16");
    auto* pair = kiv.interface->getLoopBackRoutingModel();
    ASSERT_NE (pair, nullptr);
    // Starts with a routing that does not include input {0, 0}, so the indicator begins inactive.
    ASSERT_TRUE (kiv.commands.invokeDirectly (CommandIds::loopBackMainMix, false));

    std::vector<juce::String> said;
    const AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, AccessibilityAnnouncer::Priority p)
    {
        EXPECT_EQ (p, AccessibilityAnnouncer::Priority::medium);
        said.push_back (text);
    });

    LoopBackIndicator indicator (*pair, 0, 0, "Input 1");
    // The picture is there while the indicator is inactive; the active state only decides whether
    // it is drawn.
    EXPECT_TRUE (indicator.hasDrawable());
    indicator.setSize (20, 20);
    EXPECT_EQ (kittests::pixelAt (indicator, 10, 10).getAlpha(), 0) << "inactive: nothing drawn";

    juce::Component window;
    window.setSize (40, 40);
    window.addAndMakeVisible (indicator);
    // The announcer refuses a component outside a desktop window. With the indicator in one, the
    // silence below is due to its inactive state alone.
    testsupport::ScreenPointer screen (window);

    indicator.announceSource();
    EXPECT_TRUE (said.empty()) << "only an active indicator announces";

    ASSERT_TRUE (kiv.commands.invokeDirectly (CommandIds::loopBackDirect1, false));
    EXPECT_TRUE (indicator.isActive());
    EXPECT_EQ (kittests::pixelAt (indicator, 10, 10), juce::Colour (kittests::KitTestLook::stripButtonColour));
    indicator.announceSource();
    EXPECT_EQ (said, std::vector<juce::String> { "New loopback source is Input 1" });

    juce::Rectangle<int> area (0, 0, 100, 300);
    // The area is passed by reference and cut down in place, here from a height of 300 to 20.
    EXPECT_TRUE (indicator.getPainterButtonArea (area, true));
    EXPECT_EQ (area, juce::Rectangle<int> (0, 0, 100, 20)) << "the sketch look's mono strip button";
    window.removeChildComponent (&indicator);
}

TEST (LoopBackIndicator, WithoutTheLooksPaintersThereIsNoPictureAndNoArea)
{
    ConnectedInterface kiv ("kiv8");
    auto* pair = kiv.interface->getLoopBackRoutingModel();
    ASSERT_NE (pair, nullptr);
    juce::LookAndFeel_V4 plain;
    // Set before the indicator is built, so that it meets a look without the painters from the
    // start.
    juce::LookAndFeel::setDefaultLookAndFeel (&plain);
    {
        LoopBackIndicator indicator (*pair, 0, 0, "Input 1");
        EXPECT_FALSE (indicator.hasDrawable());
        juce::Rectangle<int> area (0, 0, 10, 10);
        EXPECT_FALSE (indicator.getPainterButtonArea (area, false));
        // When the call returns false, the caller's rectangle is left as it was.
        EXPECT_EQ (area, juce::Rectangle<int> (0, 0, 10, 10));
    }
    // Runs after the indicator is gone and before plain is destroyed, so the default never points
    // to a dead look.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // Gone indicators are no longer told: the pair changes without them.
    ASSERT_TRUE (kiv.commands.invokeDirectly (CommandIds::loopBackMainMix, false));
}
