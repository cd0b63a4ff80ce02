// The classic window content in real mixer windows (look 0) over simulated KIV 8 and KIV 16,
// with a factory that gives classic sections and plain classic strips: the groups it opens
// with, the stored state, the system section's slide and the width limits, the digital strips
// at another rate, the clock-error notices, the default look it borrows and gives back, and
// the classic strip containers' states and link button.

#include "app/dialogs/GenericDialogueWindow.h"
#include "app/presets/PresetStore.h"
#include "app/presets/SavePresetDialogueComponent.h"
#include "models/SystemModel.h"
#include "modules/utility/FlexItemAnimator.h"
#include "products/CommandIds.h"
#include "products/ProductFactories.h"
#include "tests/app/presets/PresetFolder.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HostileNumbers.h"
#include "tests/ui/panels/ClassicTestFactory.h"
#include "tests/ui/panels/MixerWindowFixture.h"
#include "ui/panels/ChannelStripContainer.h"
#include "ui/panels/ClassicWindowContent.h"
#include "ui/panels/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace panelstests;
using testsupport::runMessageLoopFor;
using testsupport::runMessageLoopUntil;

namespace
{
/** A mixer window in the classic look, opened as the window manager opens one. */
using ClassicMixerWindow = BasicMixerWindow<ClassicWindowContent, ClassicTestFactory, 0>;

// Counts calls, not real changes: setting a group to the value it already has adds one too.
struct CountingListener : WindowContentListener
{
    void groupVisibilityChanged() override { ++changes; }
    int changes = 0;
};

// The parameter is the model name handed to the window fixture, so each TEST_P on this suite runs
// once for each name listed in the instantiation.
struct EachModel : testing::TestWithParam<const char*> {};

constexpr int masterWidth = ClassicTestFactory::masterWidth;
constexpr int systemWidth = ClassicTestFactory::systemWidth;
// The content is taller than its sections by the room kept for a horizontal scroll bar, so 600
// plus the allowance.
constexpr int contentHeight = ClassicTestFactory::sectionHeight + ClassicWindowContent::scrollBarAllowance;
} // namespace

TEST_P (EachModel, OpensWithoutStripsInItsOwnLook)
{
    ClassicMixerWindow kiv (GetParam());
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();

    EXPECT_EQ (content.getName(), "Classic Window Content");
    // While the window is open, the content's own look is the global default; another test below
    // checks that it is given back.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &content.getClassicLook());
    EXPECT_TRUE (content.isSetUp());
    EXPECT_TRUE (content.getStrips().empty()) << "none of the layouts has talkback-group inputs";
    for (int group : { 0, 1, 2, 3 })
        EXPECT_FALSE (content.isGroupVisible (group)) << group;

    EXPECT_EQ (content.getContentHeight(), contentHeight);
    EXPECT_EQ (content.getHeight(), contentHeight);
    // With no strips and the system section shut, only the master section is left, so minimum and
    // actual width are both 300.
    EXPECT_EQ (content.getMinimumWidth(), masterWidth);
    EXPECT_EQ (content.getWidth(), masterWidth);
    EXPECT_EQ (content.getSystemSection().getWidth(), 0) << "the system section starts shut";
    EXPECT_EQ (content.getMasterSection().getBounds(), juce::Rectangle<int> (0, 0, masterWidth, ClassicTestFactory::sectionHeight));
    EXPECT_EQ (content.getViewport().getName(), "Input Channels Viewport");
    // The master section comes back as a plain component. The cast crosses over to its command
    // target base, which lies at another address than the component base.
    EXPECT_EQ (content.getNextCommandTarget(), dynamic_cast<juce::ApplicationCommandTarget*> (&content.getMasterSection()));
}

// The lambda uses the model name as the suffix of the test name, as in
// ClassicContent/EachModel.OpensWithoutStripsInItsOwnLook/kiv8.
INSTANTIATE_TEST_SUITE_P (ClassicContent, EachModel, testing::Values ("kiv8", "kiv16"),
                          [] (const auto& info) { return std::string (info.param); });

TEST (ClassicContent, RestoringAnEmptyStateShowsMicAndDawStripsAt1400)
{
    ClassicMixerWindow kiv ("kiv16");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();

    // The element has no attributes, so everything checked next comes from the defaults: groups 0
    // and 2 on, 1 and 3 off, and a width of 1400.
    kiv.window->restoreState (juce::XmlElement ("state"));
    ASSERT_TRUE (kiv.settled());
    EXPECT_TRUE (content.isGroupVisible (0));
    EXPECT_FALSE (content.isGroupVisible (1));
    EXPECT_TRUE (content.isGroupVisible (2));
    EXPECT_FALSE (content.isGroupVisible (3));
    EXPECT_GT (kiv.containers (0), 0);
    EXPECT_EQ (kiv.containers (1), 0);
    EXPECT_GT (kiv.containers (2), 0);
    // Needed for the next check to mean anything: if the strips were narrower than 1400, the width
    // would be held down by them and not by the default.
    ASSERT_GT (content.getNaturalWidth(), 1400) << "KIV 16's strips are wider than 1400";
    EXPECT_EQ (content.getWidth(), juce::jmin (1400, kiv.userArea().getWidth())) << "1400, on a display that has room";
    EXPECT_EQ (content.getHeight(), contentHeight) << "the height is fixed";

    // The strips lie side by side at strip height, each pair 200 wide.
    int x = 0;
    // Each pair must start where the one before ended, so x runs 0, 200, 400 and ends as the total
    // width of the strips, which the natural width check below uses.
    for (auto& [key, c] : content.getStrips())
    {
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (x, 0, 200, ClassicTestFactory::sectionHeight));
        EXPECT_EQ (c->getState(), ChannelStripContainer::twoMono);
        x += c->getWidth();
    }
    // The system section is still shut and adds nothing here.
    EXPECT_EQ (content.getNaturalWidth(), x + masterWidth);

    juce::XmlElement saved ("state");
    // The state is saved straight after this call, before the slide has run, so system-visible
    // must come from the group's flag and not from the section's present width.
    content.setGroupVisible (3, true);
    content.saveState (saved);
    // The whole text is compared, so the names, the order of the attributes and the 1 and 0 form
    // are all fixed. Groups 0 to 3 map to analogue, digital, daw and system.
    EXPECT_EQ (saved.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<state analogue-inputs-visible=\"1\" digital-inputs-visible=\"0\" daw-inputs-visible=\"1\" system-visible=\"1\"/>");
}

TEST (ClassicContent, StoredWidthsThatWouldWrapOrOverflowSaturateOrCountAsMissing)
{
    ClassicMixerWindow kiv ("kiv16");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    const char* names[] = { "window-width" };

    // Restores a state whose window-width is the given text, waits until the layout is at rest and
    // answers the bounds that came out.
    const auto restoredFrom = [&] (const char* text) {
        juce::XmlElement state ("state");
        testsupport::setAll (state, names, text);
        kiv.window->restoreState (state);
        EXPECT_TRUE (kiv.settled());
        return content.getBounds();
    };

    // Each entry pairs a difficult text with the one it must be read as. Both restores go through
    // the same window and may run in either order, so the result must not depend on the width left
    // by the restore before.
    for (auto& number : testsupport::hostileIntegers)
        EXPECT_EQ (restoredFrom (number.text), restoredFrom (number.readsAs)) << number.text;
}

TEST_P (EachModel, TheWindowsHeightIsTheContentsWithMenuBarAndFrame)
{
    ClassicMixerWindow kiv (GetParam());
    ASSERT_TRUE (kiv.shown());
    auto& w = *kiv.window;
    auto& constrainer = w.getWindowConstrainer();
    // The constrainer's limits include the native frame, while the window's own getHeight() does
    // not. That is why the frame is part of this sum but is left out of the last check on the
    // height.
    const int fixed = contentHeight + w.getMenuBarHeight() + WindowPlacement::frameOf (w).getTopAndBottom();
    EXPECT_EQ (constrainer.getMinimumHeight(), fixed);
    EXPECT_EQ (constrainer.getMaximumHeight(), fixed);
    EXPECT_EQ (w.getHeight(), contentHeight + w.getMenuBarHeight());

    // A drag of the border to another height keeps it.
    const auto before = w.getBounds();
    // One height above and one below the fixed height, so that the maximum and the minimum limit
    // are each put to the test.
    for (int height : { before.getHeight() + 150, before.getHeight() - 100 })
    {
        w.setBoundsConstrained (before.withHeight (height));
        EXPECT_EQ (w.getHeight(), before.getHeight()) << height;
    }
}

TEST (ClassicContent, TheSystemSectionSlidesOpenAndMovesTheMinimumWidth)
{
    ClassicMixerWindow kiv ("kiv8");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    CountingListener heard;
    // The listener is declared after the window and so dies before it, which is why it has to be
    // removed at the end of the test.
    content.addListener (&heard);

    // The return value tells whether the content has such a group, not whether anything changed:
    // the repeated call further down answers true as well.
    EXPECT_TRUE (content.setGroupVisible (3, true));
    EXPECT_EQ (heard.changes, 1);
    // The minimum jumps from 300 to 550 at once, though the section has only begun to slide. The
    // window must have been told by then too, or it would still allow a width with no room for the
    // open section.
    EXPECT_EQ (content.getMinimumWidth(), masterWidth + systemWidth);
    EXPECT_EQ (kiv.window->getLastMinimumWidth(), masterWidth + systemWidth);
    EXPECT_GE (content.getMaximumWidth(), masterWidth + systemWidth);
    // The system section is item 2 of the flex box, and it must still be moving at this point.
    EXPECT_TRUE (utility::FlexItemAnimator::getInstance()->isAnimating (content.getFlexBox(), 2));
    ASSERT_TRUE (kiv.settled());
    EXPECT_EQ (content.getWidth(), masterWidth + systemWidth);
    EXPECT_EQ (content.getSystemSection().getBounds(),
               juce::Rectangle<int> (masterWidth, 0, systemWidth, ClassicTestFactory::sectionHeight));

    // The stored value again: nothing slides, the listeners are still told.
    EXPECT_TRUE (content.setGroupVisible (3, true));
    EXPECT_EQ (heard.changes, 2);
    EXPECT_FALSE (utility::FlexItemAnimator::getInstance()->isAnimating());

    EXPECT_TRUE (content.setGroupVisible (3, false));
    EXPECT_EQ (heard.changes, 3);
    // Closing works the same way round: the limit drops back to 300 at once, and the section
    // reaches width 0 only when the slide is over.
    EXPECT_EQ (content.getMinimumWidth(), masterWidth);
    EXPECT_EQ (kiv.window->getLastMinimumWidth(), masterWidth);
    ASSERT_TRUE (kiv.settled());
    EXPECT_EQ (content.getSystemSection().getWidth(), 0);

    // Groups the classic content does not have.
    for (int group : { 4, 5, -1 })
    {
        EXPECT_FALSE (content.setGroupVisible (group, true)) << group;
        EXPECT_FALSE (content.isGroupVisible (group)) << group;
    }
    EXPECT_EQ (heard.changes, 3);
    content.removeListener (&heard);
}

TEST (ClassicContent, ARateChangeRebuildsTheDigitalStrips)
{
    ClassicMixerWindow kiv ("kiv16");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    auto* system = kiv.kiv.device->getSystemModel();
    ASSERT_NE (system, nullptr);
    // In ADAT mode an optical port carries fewer channels at 96 kHz than at 48 kHz, so the number
    // of digital strips depends on the rate.
    for (int port = 0; port < kiv.kiv.definition->getNumOpticalInputs(); ++port)
        system->setOpticalInputMode (port, SystemModel::adat);

    content.setGroupVisible (1, true);
    // The count before the change of rate is what the 96 kHz count is compared with.
    const int at48 = kiv.containers (1);
    ASSERT_GT (at48, 0);

    kiv.kiv.device->perform (juce::ApplicationCommandTarget::InvocationInfo (CommandIds::sampleRate96k));
    // Waits for both the rate and the smaller strip count, since the model may report the new rate
    // before the strips have been rebuilt.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return system->getSampleRate() == 96000 && kiv.containers (1) < at48; }));
    EXPECT_GT (kiv.containers (1), 0);
    EXPECT_TRUE (content.isGroupVisible (1));

    // Hidden, the digital group stays without strips through a change of rate.
    content.setGroupVisible (1, false);
    kiv.kiv.device->perform (juce::ApplicationCommandTarget::InvocationInfo (CommandIds::sampleRate48k));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return system->getSampleRate() == 48000; }));
    // That no strips appear cannot be waited for, so the message loop gets another 100 ms in which
    // a rebuild would show itself.
    runMessageLoopFor (100);
    EXPECT_EQ (kiv.containers (1), 0);
}

TEST (ClassicContent, ClockErrorsFollowEitherPortUnlessTheClockIsInternal)
{
    ClassicMixerWindow kiv ("kiv16");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    auto* system = kiv.kiv.device->getSystemModel();
    ASSERT_NE (system, nullptr);
    // The steps below use both ports, one as the preferred clock and the other as the second one.
    ASSERT_EQ (kiv.kiv.definition->getNumOpticalInputs(), 2);
    auto* clockBox = content.getClockSourceBox();
    auto* rateBox = content.getSampleRateBox();
    EXPECT_EQ (clockBox->getTitle(), "Error // Clock Source Invalid");
    EXPECT_EQ (rateBox->getTitle(), "Error // Mismatched Sample Rates");

    const auto& serial = kiv.kiv.serial;
    const auto port0 = (uint8_t) SystemModel::opticalClock1, port1 = (uint8_t) SystemModel::opticalClock2;

    // With the internal clock nothing shows.
    ASSERT_EQ (system->getPreferredClockSource(), SystemModel::internalClock);
    // With false as the last argument the port loses its clock; the wait on noClock makes sure
    // that the model has noticed.
    testsupport::SimulatedInterfaces::setClock (serial, port1, 48000, false);
    runMessageLoopUntil ([&] { return system->getClockSourceState (1, 1) == SystemModel::noClock; });
    // Gives a notice time to open after the model knows of the loss. Without this the null check
    // could pass merely because it came too early.
    runMessageLoopFor (200);
    EXPECT_EQ (clockBox->getLaunchedWindow(), nullptr);
    // The clock has to be back before the source changes, or the loss left over from this step
    // would raise the notice and not the one made on purpose below.
    testsupport::SimulatedInterfaces::setClock (serial, port1, 48000, true);
    runMessageLoopUntil ([&] { return system->getClockSourceState (1, 1) != SystemModel::noClock; });

    // With optical 1 preferred, port 1 counts as well as port 0.
    system->setClockSource (SystemModel::opticalClock1);
    ASSERT_EQ (system->getPreferredClockSource(), SystemModel::opticalClock1);
    // Port 1 fails although port 0 is the preferred clock. Only the clock source notice may open;
    // the rate notice must stay shut.
    testsupport::SimulatedInterfaces::setClock (serial, port1, 48000, false);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return clockBox->getLaunchedWindow() != nullptr; }));
    EXPECT_EQ (rateBox->getLaunchedWindow(), nullptr);
    ASSERT_NE (clockBox->getBody(), nullptr);
    EXPECT_EQ (clockBox->getBody()->getWidth(), 400) << "the classic body";

    // Nobody closes the notice here: it has to go by itself once the clock is back.
    testsupport::SimulatedInterfaces::setClock (serial, port1, 48000, true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return clockBox->getLaunchedWindow() == nullptr; }));

    // This port has a valid clock, but at 44100 where the steps before used 48000. So the rate
    // notice opens and the clock source notice does not.
    testsupport::SimulatedInterfaces::setClock (serial, port0, 44100, true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return rateBox->getLaunchedWindow() != nullptr; }));
    EXPECT_EQ (clockBox->getLaunchedWindow(), nullptr);

    // Closing the window with a notice on screen takes the notice away.
    juce::Component::SafePointer<juce::DialogWindow> notice (rateBox->getLaunchedWindow());
    kiv.window.reset();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return notice == nullptr; }));
}

TEST (ClassicContent, GivesThePreviousDefaultLookBackWhenItGoes)
{
    ClassicMixerWindow kiv ("kiv8");
    // The fixture's own look, which was the default before the classic content put its look in
    // place.
    auto* before = kiv.look.get();
    ASSERT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &kiv.content().getClassicLook());
    // Opens the analogue group so that the look is also given back when strips exist as the window
    // goes.
    kiv.content().setGroupVisible (0, true);

    kiv.window.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), before);

    // A later window in the modern look draws with the look in force, not the framework's own.
    juce::Component later;
    // A component without a parent or a look of its own falls back on the default, so this shows
    // what later windows would draw with.
    EXPECT_EQ (&later.getLookAndFeel(), before);
}

TEST (ClassicContent, AProductWithoutClassicSectionsGetsEmptyOnes)
{
    // The capture has to exist before the window, because both messages are written while the
    // window is being built.
    testsupport::DebugCapture debug;
    ClassicMixerWindow kiv ("kiv8", {}, {}, false);
    auto& content = kiv.content();
    // The factory answers null for both sections, yet the getters return references, so the
    // content must hold empty components of width 0 in their place.
    EXPECT_EQ (content.getMasterSection().getWidth(), 0);
    EXPECT_EQ (content.getSystemSection().getWidth(), 0);
    EXPECT_TRUE (debug.contains ("ClassicWindowContent: the product has no classic master section"));
    EXPECT_TRUE (debug.contains ("ClassicWindowContent: the product has no classic system section"));
    // Without a master section to take commands, the chain goes straight on to the device.
    EXPECT_EQ (content.getNextCommandTarget(), kiv.kiv.device.get());

    // Still usable: strips come and go, the system group slides an empty section.
    kiv.window->restoreState (juce::XmlElement ("state"));
    EXPECT_GT (kiv.containers (0), 0);
    EXPECT_TRUE (content.setGroupVisible (3, true));
    EXPECT_TRUE (kiv.settled());
}

//==============================================================================
namespace
{
// Holds one strip container with all it refers to. The interface and the factory are declared
// first so that they outlive the container.
struct Container
{
    explicit Container (const std::string& model = "kiv8", bool single = false)
        : kiv (model), factory (*kiv.device, modelNamed (model))
    {
        // A null partner makes a single-channel container; otherwise inputs 0 and 1 form the pair.
        auto* partner = single ? nullptr : &kiv.input (1);
        container = std::make_unique<ChannelStripContainer> (kiv.input (0), partner, kiv.mixer().getMonitorControllerModel(),
                                                             factory, [this] { ++widthChanges; });
    }

    // The width callback writes to widthChanges, which is declared last and would therefore be
    // destroyed before the container. Resetting here takes the container down while all members
    // are still alive.
    ~Container() { container.reset(); }

    // Lists the left, right and stereo strips in that order, with "-" for an empty place: two mono
    // strips give "mono 0,mono 1,-".
    juce::String names() const
    {
        juce::StringArray shown;
        for (auto* strip : { container->getLeftStrip(), container->getRightStrip(), container->getStereoStrip() })
            shown.add (strip != nullptr ? strip->getName() : "-");
        return shown.joinIntoString (",");
    }

    ConnectedInterface kiv;
    ClassicTestFactory factory;
    std::unique_ptr<ChannelStripContainer> container;
    int widthChanges = 0;
};
} // namespace

TEST (ClassicContainer, StateFromTheModesAtConstruction)
{
    // Each row gives the modes of both channels and whether the partner is left out, then the
    // state, the width, the link button and the strips expected. Modes 0 and 3 bring up mono and
    // talkback strips; 1 and 2 are the two halves of a linked pair.
    struct Case
    {
        int firstMode, partnerMode;
        bool single;
        int state, width;
        bool linkShown, linkOn;
        const char* strips;
    } cases[] = {
        { 0, 0, false, ChannelStripContainer::twoMono, 200, true, false, "mono 0,mono 1,-" },
        { 1, 2, false, ChannelStripContainer::stereo, 200, true, true, "-,-,stereo 0" },
        { 3, 0, false, ChannelStripContainer::talkbackAndMono, 200, false, false, "talkback 0,mono 1,-" },
        { 0, 3, false, ChannelStripContainer::monoAndTalkback, 200, false, false, "mono 0,talkback 1,-" },
        { 3, 0, true, ChannelStripContainer::singleTalkback, 100, false, false, "talkback 0,-,-" },
        { 0, 0, true, ChannelStripContainer::noStrip, 0, false, false, "-,-,-" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        ConnectedInterface kiv ("kiv8");
        ClassicTestFactory factory (*kiv.device, TestStripFactory::kiv8);
        // For the linked row only the first channel is set, and the partner has to follow by
        // itself. The other rows set each channel on its own.
        if (c.firstMode == 1)
            kiv.input (0).setChannelMode (1);
        else
        {
            kiv.input (1).setChannelMode (c.partnerMode);
            kiv.input (0).setChannelMode (c.firstMode);
        }

        // Built only after the modes are set, so the state must be worked out by the constructor
        // and not by a later change message. The width callback is empty, so the container has to
        // manage without one.
        ChannelStripContainer container (kiv.input (0), c.single ? nullptr : &kiv.input (1),
                                         kiv.mixer().getMonitorControllerModel(), factory, {});
        EXPECT_EQ (container.getState(), c.state);
        EXPECT_EQ (container.getWidth(), c.width);
        // The height is the same in every row, even where there is no strip and the width is 0.
        EXPECT_EQ (container.getHeight(), ChannelStripContainer::stripHeight);
        EXPECT_EQ (container.getLinkButton().isVisible(), c.linkShown);
        EXPECT_EQ (container.getLinkButton().getToggleState(), c.linkOn);
        juce::StringArray shown;
        for (auto* strip : { container.getLeftStrip(), container.getRightStrip(), container.getStereoStrip() })
            shown.add (strip != nullptr ? strip->getName() : "-");
        EXPECT_EQ (shown.joinIntoString (","), c.strips);
    }
}

TEST (ClassicContainer, TheLinkButtonLinksAndSplitsThePair)
{
    Container c;
    auto& link = c.container->getLinkButton();
    // The button spans x 83 to 118, so it sits over the seam at 100 between the two mono strips.
    EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (83, 217, 35, 35));

    // No message loop runs between the click and the checks, so modes, state and strips must have
    // changed before click() returns.
    click (link);
    EXPECT_EQ (c.kiv.input (0).getChannelMode(), InputChannelModel::linkedLeft);
    EXPECT_EQ (c.kiv.input (1).getChannelMode(), InputChannelModel::linkedRight);
    EXPECT_EQ (c.container->getState(), ChannelStripContainer::stereo);
    EXPECT_TRUE (link.getToggleState());
    ASSERT_NE (c.container->getStereoStrip(), nullptr);
    EXPECT_EQ (c.container->getStereoStrip()->getBounds(), juce::Rectangle<int> (0, 0, 200, ChannelStripContainer::stripHeight));
    EXPECT_TRUE (c.container->getAnimator().isAnimating (c.container->getLeftStrip())) << "the mono strips slide out";
    // The destinations lie just outside the 200 wide container: the left strip of 100 ends at -100
    // and the right one starts at 200. The old strips must stay reachable until they are out.
    EXPECT_EQ (c.container->getAnimator().getComponentDestination (c.container->getLeftStrip()).getX(), -100);
    EXPECT_EQ (c.container->getAnimator().getComponentDestination (c.container->getRightStrip()).getX(), 200);

    // This click comes while the mono strips are still sliding out, so splitting must also work in
    // the middle of an animation.
    click (link);
    EXPECT_EQ (c.kiv.input (0).getChannelMode(), InputChannelModel::mono);
    EXPECT_EQ (c.kiv.input (1).getChannelMode(), InputChannelModel::mono);
    EXPECT_EQ (c.container->getState(), ChannelStripContainer::twoMono);
    EXPECT_FALSE (link.getToggleState());
    EXPECT_EQ (c.container->getLeftStrip()->getX(), -100) << "new mono strips slide in from outside";
    EXPECT_EQ (c.container->getAnimator().getComponentDestination (c.container->getLeftStrip()).getX(), 0);
    EXPECT_EQ (c.container->getAnimator().getComponentDestination (c.container->getRightStrip()).getX(), 100);
    EXPECT_EQ (c.widthChanges, 0) << "a pair keeps its width";
}

TEST (ClassicContainer, TalkbackModesSwapTheStrips)
{
    Container c;
    // Here the mode changes in the model and not through the button, and on the partner channel,
    // so the container has to follow both channels.
    c.kiv.input (1).setChannelMode (InputChannelModel::talkback);
    EXPECT_EQ (c.container->getState(), ChannelStripContainer::monoAndTalkback);
    EXPECT_EQ (c.names(), "mono 0,talkback 1,-");
    EXPECT_FALSE (c.container->getLinkButton().isVisible());

    c.kiv.input (1).setChannelMode (InputChannelModel::mono);
    EXPECT_EQ (c.container->getState(), ChannelStripContainer::twoMono) << "the partner was the talkback channel";
    EXPECT_TRUE (c.container->getLinkButton().isVisible());

    // A single channel gets a strip only while it is the talkback channel.
    Container single ("kiv8", true);
    EXPECT_EQ (single.container->getWidth(), 0);
    single.kiv.input (0).setChannelMode (InputChannelModel::talkback);
    EXPECT_EQ (single.container->getState(), ChannelStripContainer::singleTalkback);
    EXPECT_EQ (single.container->getWidth(), 100);
    // The width goes from 0 to 100, and the owner is told once. Going back to mono takes it to 0
    // again and makes the count 2.
    EXPECT_EQ (single.widthChanges, 1);
    single.kiv.input (0).setChannelMode (InputChannelModel::mono);
    EXPECT_EQ (single.container->getState(), ChannelStripContainer::noStrip);
    EXPECT_EQ (single.container->getWidth(), 0);
    // The strip is gone at once, with no slide to wait for.
    EXPECT_EQ (single.container->getLeftStrip(), nullptr);
    EXPECT_EQ (single.widthChanges, 2);
}

TEST (ClassicContainer, AFactoryWithoutClassicStripsShowsNone)
{
    ConnectedInterface kiv ("kiv8");
    TestStripFactory factory (*kiv.device, TestStripFactory::kiv8); // answers null for classic strips
    ChannelStripContainer container (kiv.input (0), &kiv.input (1), kiv.mixer().getMonitorControllerModel(), factory, {});
    // The state has to follow the channel modes even when the factory gives no strip to show for
    // them.
    click (container.getLinkButton());
    EXPECT_EQ (container.getState(), ChannelStripContainer::stereo);
    click (container.getLinkButton());
    EXPECT_EQ (container.getState(), ChannelStripContainer::twoMono);
    EXPECT_EQ (container.getLeftStrip(), nullptr);
}

TEST (ClassicContent, RunsTheClassicPresetDialogsOverItself)
{
    presettests::PresetFolder folder;
    ClassicMixerWindow kiv ("kiv8");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();

    for (auto bodyName : { "Load Preset Dialogue Component", "Save Preset Dialogue Component" })
    {
        SCOPED_TRACE (bodyName);
        juce::String seen;
        // Posted before the page is shown, because the show call does not return until the dialog
        // ends. The message then runs inside the modal loop, notes the content's name and ends the
        // dialog, which lets the test go on.
        juce::MessageManager::callAsync ([&seen] {
            auto* window = dynamic_cast<juce::DialogWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
            ASSERT_NE (window, nullptr);
            ASSERT_NE (window->getContentComponent(), nullptr);
            seen = window->getContentComponent()->getName();
            window->exitModalState (0);
        });

        if (juce::String (bodyName).startsWith ("Load"))
            content.showLoadPresetPage();
        else
            content.showSavePresetPage();
        EXPECT_EQ (seen, bodyName);
    }
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

namespace
{
/** Once a modal window whose content has the name comes to the top, acts on it once. */
class WhenOnTop : private juce::Timer
{
public:
    // Starts polling every 5 ms at once, so it must be created before the blocking call that opens
    // the dialog.
    WhenOnTop (juce::String name, std::function<void (juce::DialogWindow&)> actionToRun)
        : contentName (std::move (name)), action (std::move (actionToRun))
    {
        startTimer (5);
    }

    bool done = false;

private:
    void timerCallback() override
    {
        auto* window = dynamic_cast<juce::DialogWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        if (window == nullptr || window->getContentComponent() == nullptr || window->getContentComponent()->getName() != contentName)
            return;
        // The timer stops and done is set before the action runs, because the action may destroy
        // windows or start more message handling, and must not be entered twice.
        stopTimer();
        done = true;
        action (*window);
    }

    juce::String contentName;
    std::function<void (juce::DialogWindow&)> action;
};

/** Ends any modal run that one window has held for ten seconds, so that a box that never
    came cannot hold the test. */
class ModalGuard : private juce::Timer
{
public:
    ModalGuard() { startTimer (100); }
    bool fired = false;

private:
    void timerCallback() override
    {
        auto* top = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        // Another window on top, or none, starts the ten seconds afresh. The safe pointer turns
        // null when its window is deleted, so a new window at the same address is not taken for
        // the old one.
        if (top != watched.getComponent())
        {
            watched = top;
            since = juce::Time::getMillisecondCounter();
            return;
        }

        // The unsigned difference stays right when the millisecond counter wraps: from 4294967290
        // to 10 it gives 16.
        if (top != nullptr && juce::Time::getMillisecondCounter() - since > 10000)
        {
            fired = true;
            top->exitModalState (-9);
        }
    }

    juce::Component::SafePointer<juce::Component> watched;
    juce::uint32 since = 0;
};

// Looks at direct children only and passes over a child that has the name but is not a button. It
// returns a reference, so finding nothing has to throw.
juce::Button& buttonNamed (juce::Component& root, const juce::String& name)
{
    for (auto* c : root.getChildren())
        if (c->getName() == name)
            if (auto* b = dynamic_cast<juce::Button*> (c))
                return *b;
    throw std::runtime_error (("no " + name).toStdString());
}
} // namespace

TEST (ClassicContent, ClosingTheWindowUnderAPresetDialogClosesTheDialogAndWritesNothing)
{
    presettests::PresetFolder folder;
    ProductFactories::registerAll();
    // Stays alive for both dialog runs; its fired flag is checked at the very end.
    ModalGuard guard;
    ClassicMixerWindow kiv ("kiv8");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();

    // The manage dialog simply closes.
    WhenOnTop closeUnderManage ("Load Preset Dialogue Component", [&] (juce::DialogWindow&) { kiv.window.reset(); });
    content.showLoadPresetPage();
    EXPECT_TRUE (closeUnderManage.done);
    EXPECT_EQ (kiv.window, nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // The save dialog, gone while its replace question is up, replaces nothing when OK comes.
    ClassicMixerWindow again ("kiv8");
    ASSERT_TRUE (again.shown());
    const auto& product = *again.kiv.definition;
    // Puts a preset named "Live" in place first, so that saving under this name later brings up
    // the replace question.
    ASSERT_TRUE (PresetStore (*again.kiv.device, nullptr, product).savePreset ("Live"));
    const auto before = PresetStore::listPresetFiles (product)[0].loadFileAsString();
    // Changes the mix after the save. If the file were replaced after all, its text would differ
    // from before; without this step a wrong replacement could go unnoticed.
    again.kiv.input (1).setNodeGain (0, -33.0);

    WhenOnTop typeAndSave ("Save Preset Dialogue Component", [] (juce::DialogWindow& window) {
        auto* body = dynamic_cast<SavePresetDialogueComponent*> (window.getContentComponent());
        body->getNameEditor().setText ("Live", false);
        // triggerClick() only posts the click, so this action returns before the save and its
        // replace question begin.
        body->getSaveButton().triggerClick();
    });
    // The order matters: the body is fetched, the mixer window goes, and only then is OK clicked,
    // so the answer reaches a save whose window no longer exists.
    WhenOnTop closeThenOk ("Warning // Preset file already exists", [&] (juce::DialogWindow& box) {
        auto* body = box.getContentComponent();
        again.window.reset();
        buttonNamed (*body, "Ok Button").triggerClick();
    });
    // Both watchers are already waiting by now, as this call returns only after the dialogs are
    // over.
    again.content().showSavePresetPage();
    EXPECT_TRUE (typeAndSave.done);
    EXPECT_TRUE (closeThenOk.done);
    // Modal windows may be taken away a little later by message, so the loop runs until none is
    // left.
    runMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (PresetStore::listPresetFiles (product)[0].loadFileAsString(), before);
    EXPECT_FALSE (guard.fired);
}
