// Strip containers on real channel models over simulated interfaces: the states the modes
// give, the link button's writes and texts, the slides, single containers, the talkback
// mode without a monitor controller, and deletion in the middle of a slide.

#include "tests/support/MessageLoop.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/panels/ModernChannelStripContainer.h"
#include "ui/panels/MonoChannelComponent.h"
#include "ui/panels/StereoChannelComponent.h"
#include "ui/panels/TalkbackChannelComponent.h"

#include <gtest/gtest.h>

using namespace panelstests;

namespace
{
constexpr int height = 640;

// Holds a strip container together with the count of its callback calls. A negative partner index
// passes a null partner model, which gives a single container. The callback captures this, so an
// instance has to stay where it was built.
struct Container
{
    Container (ConnectedInterface& kiv, int first, int partner, bool linkButtons = true)
        : container (0, kiv.input (first), partner >= 0 ? &kiv.input (partner) : nullptr,
                     kiv.device->getMonitorControllerModel(), *kiv.factory, [this] { ++widthCalls; }, linkButtons, true)
    {
        // The width stays as the container chose it, 200 for a pair and 100 for a single one; the
        // tests check that value, so only the height is imposed here.
        container.setSize (container.getWidth(), height);
    }

    // Declared before the container because members are initialised in this order: a callback made
    // during the container's construction then finds the counter already at zero, and its
    // increment is not lost.
    int widthCalls = 0;
    ModernChannelStripContainer container;
};

// Runs the message loop until the animator is idle, as the slides advance on it. State and modes
// change at once on a click, but final strip positions can be checked after this alone; callers
// assert the result so that a slide that never ends fails the test.
bool slidesFinished (ModernChannelStripContainer& c)
{
    return testsupport::runMessageLoopUntil ([&c] { return ! c.getAnimator().isAnimating(); });
}
} // namespace

TEST (StripContainer, StereoThenMonoWritesTheModesAndSlidesTheStrips)
{
    ConnectedInterface kiv ("kiv8");
    Container pair (kiv, 4, 5);
    auto& c = pair.container;
    EXPECT_EQ (c.getState(), ModernChannelStripContainer::twoMono);
    EXPECT_EQ (c.getWidth(), 200);
    EXPECT_TRUE (c.getLinkButton().isVisible());
    EXPECT_EQ (c.getLinkButton().getButton().getButtonText(), "MONO");
    // The button spans both strips, and its row is asked of the left strip, so the check follows
    // the strip's layout instead of fixing a y position.
    EXPECT_EQ (c.getLinkButton().getBounds(), juce::Rectangle<int> (0, c.getLeftStrip()->getLinkRowY(), 200, 25));
    EXPECT_NE (dynamic_cast<MonoChannelComponent*> (c.getRightStrip()), nullptr);

    // No message loop runs between the click and the checks below, so the modes, the state and the
    // new strip have to be in place when the click returns.
    click (c.getLinkButton().getButton());
    EXPECT_EQ (kiv.input (5).getChannelMode(), InputChannelModel::linkedRight);
    EXPECT_EQ (kiv.input (4).getChannelMode(), InputChannelModel::linkedLeft);
    EXPECT_EQ (c.getState(), ModernChannelStripContainer::stereo);
    EXPECT_NE (dynamic_cast<StereoChannelComponent*> (c.getStereoStrip()), nullptr);
    EXPECT_EQ (c.getLinkButton().getButton().getButtonText(), "STEREO");
    EXPECT_EQ (c.getLinkButton().getButton().getDescription(), c.getLinkButton().getStereoDescription());

    // Taken before the slide ends: these are the mono strips on their way out, and they must
    // outlive the slide for their positions to be read. They come to rest just outside the 200
    // wide container, the left at 0 - 100 = -100 and the right at 200.
    auto* slidingLeft = c.getLeftStrip();
    auto* slidingRight = c.getRightStrip();
    ASSERT_TRUE (slidesFinished (c));
    EXPECT_EQ (slidingLeft->getX(), -100);
    EXPECT_EQ (slidingRight->getX(), 200);
    EXPECT_EQ (c.getStereoStrip()->getBounds(), juce::Rectangle<int> (0, 0, 200, height));

    click (c.getLinkButton().getButton());
    EXPECT_EQ (kiv.input (4).getChannelMode(), InputChannelModel::mono);
    EXPECT_EQ (kiv.input (5).getChannelMode(), InputChannelModel::mono);
    EXPECT_EQ (c.getState(), ModernChannelStripContainer::twoMono);
    EXPECT_EQ (c.getLeftStrip()->getX(), -100) << "new strips slide in from outside";
    EXPECT_EQ (c.getRightStrip()->getX(), 200);
    // The new strips travel inwards from there, the left from -100 to 0 and the right from 200 to
    // 100, so that they meet in the middle.
    ASSERT_TRUE (slidesFinished (c));
    EXPECT_EQ (c.getLeftStrip()->getBounds(), juce::Rectangle<int> (0, 0, 100, height));
    EXPECT_EQ (c.getRightStrip()->getBounds(), juce::Rectangle<int> (100, 0, 100, height));
    EXPECT_EQ (c.getLinkButton().getButton().getButtonText(), "MONO");
    EXPECT_EQ (c.getLinkButton().getButton().getDescription(), c.getLinkButton().getMonoDescription());
}

TEST (StripContainer, PartnerToTalkbackAndBack)
{
    ConnectedInterface kiv ("kiv8");
    Container pair (kiv, 2, 3);
    auto& c = pair.container;

    // The mode is set on the model, not through the button, so this checks that the container
    // follows changes made elsewhere.
    kiv.input (3).setChannelMode (InputChannelModel::talkback);
    EXPECT_EQ (c.getState(), ModernChannelStripContainer::monoAndTalkback);
    EXPECT_NE (dynamic_cast<TalkbackChannelComponent*> (c.getRightStrip()), nullptr);
    EXPECT_FALSE (c.getLinkButton().isVisible());

    kiv.input (3).setChannelMode (InputChannelModel::mono);
    EXPECT_EQ (c.getState(), ModernChannelStripContainer::twoMono);
    EXPECT_NE (dynamic_cast<MonoChannelComponent*> (c.getRightStrip()), nullptr);
    EXPECT_TRUE (c.getLinkButton().isVisible());

    // The partner is mono again by now, so talkback on the first input gives the mirrored state,
    // with the talkback strip on the left.
    kiv.input (2).setChannelMode (InputChannelModel::talkback);
    EXPECT_EQ (c.getState(), ModernChannelStripContainer::talkbackAndMono);
    EXPECT_NE (dynamic_cast<TalkbackChannelComponent*> (c.getLeftStrip()), nullptr);
}

TEST (StripContainer, TheReplayOnRegisteringBuildsNothingTwice)
{
    ConnectedInterface kiv ("kiv8");
    // Linked before the container exists, so that its construction already meets a stereo pair.
    // One stereo strip is then the whole build; a second build for the same mode would raise
    // stripsMade to 2.
    kiv.input (4).setChannelMode (InputChannelModel::linkedLeft);
    ASSERT_EQ (kiv.input (4).getChannelMode(), InputChannelModel::linkedLeft);

    Container pair (kiv, 4, 5);
    EXPECT_EQ (pair.container.getState(), ModernChannelStripContainer::stereo);
    EXPECT_EQ (kiv.factory->stripsMade, 1);
}

TEST (StripContainer, ASingleContainerIs100WideAndCallsBack)
{
    ConnectedInterface kiv ("kiv8");
    Container single (kiv, 6, -1);
    auto& c = single.container;
    EXPECT_EQ (c.getState(), ModernChannelStripContainer::singleMono);
    EXPECT_EQ (c.getWidth(), 100);
    EXPECT_EQ (single.widthCalls, 1);
    EXPECT_FALSE (c.getLinkButton().isVisible());

    kiv.input (6).setChannelMode (InputChannelModel::talkback);
    EXPECT_EQ (c.getState(), ModernChannelStripContainer::singleTalkback);
    EXPECT_EQ (c.getWidth(), 100);
    // The count rises although the width is still 100: the callback also comes with a rebuilt
    // strip, so a call does not mean that the width differs.
    EXPECT_EQ (single.widthCalls, 2);
    EXPECT_FALSE (c.getLinkButton().isVisible());
}

TEST (StripContainer, TheCompactModelHasNoLinkButtonAndItsTalkbackModeGivesAMonoStrip)
{
    ConnectedInterface kiv ("kiv4");
    // The precondition of this test: the container gets a null monitor controller, and a talkback
    // state must then fall back to a mono strip.
    ASSERT_EQ (kiv.device->getMonitorControllerModel(), nullptr);
    Container pair (kiv, 0, 1, false);
    auto& c = pair.container;
    EXPECT_FALSE (c.getLinkButton().isVisible());

    // Calling relink directly changes the layout without going through a channel mode.
    c.relink (ModernChannelStripContainer::monoAndTalkback);
    EXPECT_NE (dynamic_cast<MonoChannelComponent*> (c.getRightStrip()), nullptr);
    EXPECT_FALSE (c.getLinkButton().isVisible());

    // Emptied so that the check below sees the writes of this relink alone; a change of layout by
    // itself must send nothing to the interface.
    kiv.clearLog();
    c.relink (ModernChannelStripContainer::singleTalkback);
    EXPECT_NE (dynamic_cast<MonoChannelComponent*> (c.getLeftStrip()), nullptr);
    EXPECT_TRUE (kiv.writes().empty());

    kiv.input (0).setChannelMode (InputChannelModel::linkedLeft);
    EXPECT_FALSE (c.getLinkButton().isVisible()) << "never shown on the compact model";
}

TEST (StripContainer, ActiveMixReachesEveryStripOnce)
{
    ConnectedInterface kiv ("kiv16");
    Container pair (kiv, 0, 1);
    auto& c = pair.container;
    // Drops whatever building the container wrote. Choosing the active mix changes what the strips
    // show and must not write to the interface.
    kiv.clearLog();
    c.setActiveMix (3);
    EXPECT_EQ (c.getActiveMix(), 3);
    EXPECT_EQ (dynamic_cast<MonoChannelComponent*> (c.getLeftStrip())->getActiveMix(), 3);
    EXPECT_EQ (dynamic_cast<MonoChannelComponent*> (c.getRightStrip())->getActiveMix(), 3);
    EXPECT_TRUE (kiv.writes().empty());
}

// Nothing is asserted after the slide has started: the test passes if the loop can go on running
// once the objects are gone, without a late callback reaching one of them.
TEST (StripContainer, DeletingInTheMiddleOfASlideIsClean)
{
    ConnectedInterface kiv ("kiv8");
    {
        Container pair (kiv, 4, 5);
        click (pair.container.getLinkButton().getButton());
        ASSERT_TRUE (pair.container.getAnimator().isAnimating()) << "the click starts the slide";
        testsupport::runMessageLoopFor (100);   // a step or more of the slide's 600 ms
    }
    // Time for callbacks still queued or timed when the container went, which would otherwise not
    // run within this test.
    testsupport::runMessageLoopFor (100);

    {
        // The same for a strip on its own, without a container: the loop runs for 400 ms while it
        // lives and for another 300 ms after its scope ends.
        auto strip = kiv.factory->createChannelStrip (0, true, kiv.input (0), nullptr);
        strip->setInputControlVisible (false);
        testsupport::runMessageLoopFor (400);
    }
    testsupport::runMessageLoopFor (300);
}

TEST (StripContainer, PreampVisibilityAndTypeLabelsReachEveryStrip)
{
    ConnectedInterface kiv ("kiv8");
    Container pair (kiv, 0, 1);
    auto& c = pair.container;

    c.setInputControlsVisible (false);
    for (auto* strip : { c.getLeftStrip(), c.getRightStrip() })
        EXPECT_FALSE (strip->areInputControlsVisible());

    c.setTypeLabelsShown (true);
    EXPECT_TRUE (dynamic_cast<MonoChannelComponent*> (c.getLeftStrip())->getNameLabel().isTypeLabelShown());

    // Strips built later take the stored flag.
    kiv.input (1).setChannelMode (InputChannelModel::linkedRight);
    kiv.input (0).setChannelMode (InputChannelModel::linkedLeft);
    ASSERT_NE (c.getStereoStrip(), nullptr);
    EXPECT_FALSE (c.getStereoStrip()->areInputControlsVisible());
}

TEST (StripContainer, AccessibleOnlyWhileWhollyInsideTheVisibleArea)
{
    ConnectedInterface kiv ("kiv8");
    Container pair (kiv, 0, 1);
    auto& c = pair.container;
    // The container now covers x from 100 to 300. A visible area 400 wide holds it whole, while
    // one 250 wide cuts off its last 50 pixels, and being partly visible is not enough.
    c.setTopLeftPosition (100, 0);

    c.updateAccessibility ({ 0, 0, 400, height });
    EXPECT_TRUE (c.isAccessible());
    c.updateAccessibility ({ 0, 0, 250, height });
    EXPECT_FALSE (c.isAccessible());
}

TEST (StripContainer, LinkingAnAnaloguePairOfTheRackWritesTheInterfacesLink)
{
    ConnectedInterface kiv ("kiv16");
    Container pair (kiv, 0, 1);
    auto& c = pair.container;
    // Picks the writes with selector 3 to the input unit, in the order they were logged. It reads
    // the log anew at each call, so clearing the log before a click limits the result to that
    // click.
    const auto linkWrites = [&kiv] {
        std::vector<modeltests::Write> result;
        for (auto& w : modeltests::writesTo (kiv, InputControlModel::unitId))
            if (w.selector == 3)
                result.push_back (w);
        return result;
    };

    kiv.clearLog();
    click (c.getLinkButton().getButton());
    ASSERT_EQ (c.getState(), ModernChannelStripContainer::stereo);
    auto written = linkWrites();
    ASSERT_FALSE (written.empty());
    // Linking may take several writes, and none of them may be zero, as zero is what unlinking
    // ends on.
    for (auto& w : written)
        EXPECT_NE (w.value, 0) << w;

    kiv.clearLog();
    click (c.getLinkButton().getButton());
    ASSERT_EQ (c.getState(), ModernChannelStripContainer::twoMono);
    written = linkWrites();
    ASSERT_FALSE (written.empty());
    // Just the last write counts here, since it is the one that leaves the pair unlinked; earlier
    // ones may hold other values.
    EXPECT_EQ (written.back().value, 0);
}
