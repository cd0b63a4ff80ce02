// The modern window content in real mixer windows over simulated KIV 4, KIV 8 and KIV 16:
// the groups it opens with and the window width that follows them, the stored state, the
// preamp command through the key mappings, the clock-error notices, the digital strips at
// another sample rate with their announcements, and a clean close with listener children.

#include "app/dialogs/GenericDialogueWindow.h"
#include "models/SystemModel.h"
#include "products/CommandIds.h"
#include "app/dialogs/GenericDialogueWindow.h"
#include "tests/support/HostileNumbers.h"
#include "tests/ui/panels/MixerWindowFixture.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/look/CustomColourIds.h"
#include "ui/panels/ModernChannelStripContainer.h"
#include "ui/panels/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace panelstests;
using testsupport::runMessageLoopFor;
using testsupport::runMessageLoopUntil;

namespace
{
// The parameter is the model name the fixture is built from. Each TEST_P of this suite runs once
// per name, also those defined after the instantiation, because gtest expands the suites when it
// starts up.
struct EachModel : testing::TestWithParam<const char*> {};

/** Every strip of every container. */
std::vector<ModernChannelStripComponent*> stripsOf (const ModernWindowContent& content)
{
    std::vector<ModernChannelStripComponent*> result;
    // A container may lack any of its three strips, so null ones are skipped. The pointers are
    // borrowed from the containers, which come and go with their group: gather them anew after a
    // change of visibility.
    for (auto& [key, c] : content.getStrips())
        for (auto* strip : { c->getLeftStrip(), c->getRightStrip(), c->getStereoStrip() })
            if (strip != nullptr)
                result.push_back (strip);
    return result;
}

/** Records what the content announces. */
struct Announcements
{
    std::vector<juce::String> texts;
    // Declared after the vector it fills, so it is destroyed first. The lambda holds this, so the
    // object has to stay where it was made.
    AccessibilityAnnouncer::ScopedSink sink { [this] (const juce::String& text, auto) { texts.push_back (text); } };

    int count (const juce::String& text) const { return (int) std::count (texts.begin(), texts.end(), text); }
};
} // namespace

TEST_P (EachModel, OpensWithMicAndDawStripsAtTheWidestWidthThatFits)
{
    MixerWindow kiv (GetParam());
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();

    EXPECT_EQ (content.getName(), "Modern Window Content");
    EXPECT_TRUE (content.isSetUp());
    EXPECT_TRUE (content.isGroupVisible (0));
    EXPECT_FALSE (content.isGroupVisible (1));
    EXPECT_TRUE (content.isGroupVisible (2));
    EXPECT_FALSE (content.isGroupVisible (4));
    EXPECT_FALSE (content.isGroupVisible (5));
    EXPECT_GT (kiv.containers (0), 0);
    EXPECT_EQ (kiv.containers (1), 0);
    EXPECT_GT (kiv.containers (2), 0);

    EXPECT_EQ (content.getHeight(), ModernWindowContent::defaultHeight);
    // The natural width is capped two pixels short of the user area's right edge. If that edge is
    // at 1280, a natural width of 1500 gives 1278, while 900 stays 900.
    EXPECT_EQ (content.getWidth(), juce::jmin (content.getNaturalWidth(), kiv.userArea().getRight() - 2));
    EXPECT_EQ (kiv.window->getLastMaximumWidth(), content.getMaximumWidth());
    // Not every content has monitor controls; without them their column counts as zero wide.
    const int monitorWidth = content.getMonitorControls() != nullptr ? content.getMonitorControls()->getWidth() : 0;
    // The minimum leaves no room for strips at all: only the fixed columns on the right have to
    // stay in view.
    EXPECT_EQ (content.getMinimumWidth(), content.getMasterSection().getWidth() + monitorWidth);

    // The strips lie side by side in key order, the fade at the right edge of the strip area.
    int x = 0;
    // Each container has to start where the one before it ended, so a gap, an overlap or a wrong
    // order fails here. The height leaves out the scroll bar's thickness even when no bar is
    // showing.
    for (auto& [key, c] : content.getStrips())
    {
        EXPECT_EQ (c->getX(), x);
        EXPECT_EQ (c->getHeight(), content.getHeight() - content.getViewport().getScrollBarThickness());
        x += c->getWidth();
    }
    // After the loop x is the summed width of the strips, so the rest of the natural width belongs
    // to the columns that don't scroll. With a natural width of 1000 and 800 of strips, 200 is
    // fixed; in a window 900 wide the strip area ends at 700, and the fade ends there too.
    const int fixed = content.getNaturalWidth() - x;
    EXPECT_EQ (content.getFadeOverlay().getBounds(),
               juce::Rectangle<int> (content.getWidth() - fixed - ModernWindowContent::fadeWidth, 0, ModernWindowContent::fadeWidth,
                                     content.getHeight()));
    // The master section stands directly left of the monitor controls, or at the right edge where
    // there are none.
    EXPECT_EQ (content.getMasterSection().getRight(), content.getWidth() - monitorWidth);
}

// The last argument names the runs after the model, as in
// ModernContent/EachModel.ClosesCleanlyWithListenerChildren/kiv4. gtest takes letters, digits and
// underscores in such names, so a new model name must keep to them.
INSTANTIATE_TEST_SUITE_P (ModernContent, EachModel, testing::Values ("kiv4", "kiv8", "kiv16"),
                          [] (const auto& info) { return std::string (info.param); });

TEST (ModernContent, HidingDawShrinksTheWindowUnlessTheUserChoseTheWidth)
{
    MixerWindow kiv ("kiv8");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    const int natural = content.getNaturalWidth();
    ASSERT_EQ (content.getWidth(), natural) << "the KIV 8's strips fit the display";

    // Measured while the group is still laid out, to predict the width after hiding it: a natural
    // width of 1000 with 240 of DAW strips has to end at 760.
    int dawWidth = 0;
    for (auto& [key, c] : content.getStrips())
        dawWidth += key.first == 2 ? c->getWidth() : 0;

    EXPECT_TRUE (content.setGroupVisible (2, false));
    // The width follows an animation: its first step narrows it, and while it runs (a loaded
    // machine may let all of it pass before the check) the width is on its way.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return content.getWidth() < natural; }));
    // Once the animation has ended the width equals its target, and the strict comparison below
    // would fail; it holds only on the way.
    if (kiv.window->getAnimator().isAnimating())
    {
        EXPECT_GT (content.getWidth(), natural - dawWidth);
    }
    ASSERT_TRUE (kiv.settled());
    EXPECT_EQ (content.getWidth(), natural - dawWidth);
    EXPECT_EQ (content.getNaturalWidth(), natural - dawWidth);

    // The user widens the window; showing the DAW strips again changes only the limits.
    kiv.window->setSize (natural - dawWidth + 40, kiv.window->getHeight());
    // Read back rather than computed, so the comparison below holds for whatever width the window
    // took from setSize.
    const int chosen = kiv.window->getWidth();
    EXPECT_TRUE (content.setGroupVisible (2, true));
    ASSERT_TRUE (kiv.settled());
    EXPECT_EQ (kiv.window->getWidth(), chosen);
    // The limit grows back to the full natural width although the window doesn't, so the user can
    // still widen it that far.
    EXPECT_EQ (kiv.window->getLastMaximumWidth(), natural);
}

TEST (ModernContent, CtrlFiveShowsThePreampStrips)
{
    MixerWindow kiv ("kiv8");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    // The manager starts its search for a command's target here, so the content is asked first and
    // the test doesn't depend on keyboard focus.
    kiv.commands.setFirstCommandTarget (&content);

    juce::ApplicationCommandInfo info (CommandIds::showMicPreControls);
    // One call does two things: it finds the target and has that target fill in info. The
    // expectations that follow therefore check what the content itself reports.
    ASSERT_EQ (kiv.commands.getTargetForCommand (CommandIds::showMicPreControls, info), &content);
    EXPECT_EQ (info.shortName, "Show Mic Pre Controls");
    EXPECT_EQ (info.description, "Show microphone preamp controls.");
    EXPECT_EQ (info.categoryName, "General");
    EXPECT_FALSE ((info.flags & juce::ApplicationCommandInfo::isTicked) != 0);

    // commandModifier is Ctrl on Windows and Linux and Cmd on macOS. A text character of 0 matches
    // a mapping whatever text character that one holds.
    const juce::KeyPress ctrl5 ('5', juce::ModifierKeys::commandModifier, 0);
    EXPECT_TRUE (kiv.commands.getKeyMappings()->containsMapping (CommandIds::showMicPreControls, ctrl5));
    // The mapping set invokes the command synchronously, so the group can be checked on the next
    // line without running the message loop.
    EXPECT_TRUE (kiv.commands.getKeyMappings()->keyPressed (ctrl5, kiv.window.get()));
    EXPECT_TRUE (content.isGroupVisible (5));

    // info is a snapshot from before the key press; the tick shows only after the target has
    // filled it in again.
    kiv.commands.getTargetForCommand (CommandIds::showMicPreControls, info);
    EXPECT_TRUE ((info.flags & juce::ApplicationCommandInfo::isTicked) != 0);
    // All strips have to report visible input controls, but not all need own such a component.
    // Counting those that do also keeps the loop from passing on an empty list.
    int withPreamps = 0;
    for (auto* strip : stripsOf (content))
    {
        EXPECT_TRUE (strip->areInputControlsVisible());
        withPreamps += strip->getInputControlComponent() != nullptr ? 1 : 0;
    }
    EXPECT_GT (withPreamps, 0);

    // Saved and shown again after a second press.
    juce::XmlElement state ("state");
    content.saveState (state);
    EXPECT_TRUE (state.getBoolAttribute ("input-controls-visible"));
    kiv.commands.getKeyMappings()->keyPressed (ctrl5, kiv.window.get());
    EXPECT_FALSE (content.isGroupVisible (5));
    // The manager keeps a plain pointer, and in the fixture it outlives the window, so the target
    // is cleared before the content is destroyed.
    kiv.commands.setFirstCommandTarget (nullptr);
}

TEST (ModernContent, CtrlFiveWithoutAnInputControlUnitOnlyTicks)
{
    MixerWindow kiv ("kiv8", testsupport::units ({ 58 }));
    // Pins the premise: with this removal the device offers no input control model. If it did, the
    // expectations below would describe the wrong case.
    ASSERT_EQ (kiv.kiv.device->getInputControlModel(), nullptr);
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    kiv.commands.setFirstCommandTarget (&content);

    // Passing false runs the command before the call returns, so its effect can be checked at
    // once.
    EXPECT_TRUE (kiv.commands.invokeDirectly (CommandIds::showMicPreControls, false));
    EXPECT_TRUE (content.isGroupVisible (5));
    juce::ApplicationCommandInfo info (CommandIds::showMicPreControls);
    kiv.commands.getTargetForCommand (CommandIds::showMicPreControls, info);
    EXPECT_TRUE ((info.flags & juce::ApplicationCommandInfo::isTicked) != 0);
    // The group's flag and the tick follow the command, while the strips depend on the model: here
    // the first two change and the strips stay as they were.
    for (auto* strip : stripsOf (content))
        EXPECT_FALSE (strip->areInputControlsVisible());
    kiv.commands.setFirstCommandTarget (nullptr);
}

TEST (ModernContent, GroupsItDoesNotHaveAreRefused)
{
    MixerWindow kiv ("kiv16");
    auto& content = kiv.content();
    // On the KIV 16 the factory's monitor controls are a panel that counts the changes it is told
    // of.
    auto* listener = dynamic_cast<GroupListenerPanel*> (content.getMonitorControls());
    ASSERT_NE (listener, nullptr);
    // Opening the window may already have told the panel something, so the counts are compared
    // with this starting value rather than with zero.
    const int told = listener->changes;

    // 3 is the gap between the valid groups 2 and 4, -1 and 6 lie just outside the range, and 99
    // lies far beyond it.
    for (int group : { 3, -1, 6, 99 })
    {
        EXPECT_FALSE (content.setGroupVisible (group, true)) << group;
        EXPECT_FALSE (content.isGroupVisible (group)) << group;
    }
    EXPECT_EQ (listener->changes, told);

    // Groups 0 to 2 tell the listeners, changed or not; 4 and 5 do not.
    EXPECT_TRUE (content.setGroupVisible (0, true));
    // Group 0 is visible from the start, so this call changes nothing and the listener is told all
    // the same.
    EXPECT_EQ (listener->changes, told + 1);
    EXPECT_TRUE (content.setGroupVisible (4, true));
    EXPECT_EQ (listener->changes, told + 1);
}

TEST (ModernContent, SavesItsGroupsAsFlags)
{
    struct Case
    {
        bool mic, optical, daw, preamps;
    };

    MixerWindow kiv ("kiv16");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();

    // The four cases run one after another on the same window, so each also has to undo what the
    // one before it left.
    for (auto c : { Case { true, false, true, false }, Case { false, true, false, true }, Case { true, true, true, true },
                    Case { false, false, false, false } })
    {
        content.setGroupVisible (0, c.mic);
        content.setGroupVisible (1, c.optical);
        content.setGroupVisible (2, c.daw);
        content.setGroupVisible (5, c.preamps);

        const auto state = kiv.window->saveState();
        // Same order as the attribute names below. The second case, for example, expects 0, 1, 0,
        // 1.
        const juce::StringArray expected { c.mic ? "1" : "0", c.optical ? "1" : "0", c.daw ? "1" : "0", c.preamps ? "1" : "0" };
        juce::StringArray actual;
        for (auto* name : { "analogue-inputs-visible", "digital-inputs-visible", "daw-inputs-visible", "input-controls-visible" })
            actual.add (state->getStringAttribute (name));
        EXPECT_EQ (actual, expected);
        // XmlElement keeps attributes in the order they were set. The positions show that the
        // content writes its four flags first and the window's own placement follows from index 4.
        EXPECT_EQ (state->getAttributeName (0), "analogue-inputs-visible");
        EXPECT_EQ (state->getAttributeName (3), "input-controls-visible");
        EXPECT_EQ (state->getAttributeName (4), "window-pos-x");
    }
}

TEST (ModernContent, RestoresDefaultsFromAnEmptyState)
{
    MixerWindow kiv ("kiv8");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    // All three groups are moved away from their defaults first; otherwise a restore that did
    // nothing would pass.
    content.setGroupVisible (1, true);
    content.setGroupVisible (2, false);
    content.setGroupVisible (5, true);

    kiv.window->restoreState (juce::XmlElement ("state"));
    EXPECT_TRUE (content.isGroupVisible (0));
    EXPECT_FALSE (content.isGroupVisible (1));
    EXPECT_TRUE (content.isGroupVisible (2));
    EXPECT_FALSE (content.isGroupVisible (5));
    EXPECT_EQ (content.getHeight(), ModernWindowContent::defaultHeight);
    // A missing width counts as 1400, then is held within the content's limits: limits of 200 and
    // 1100 give 1100, limits of 200 and 1800 give 1400.
    EXPECT_EQ (content.getWidth(), juce::jlimit (content.getMinimumWidth(), content.getMaximumWidth(), 1400));
}

TEST (ModernContent, StoredSizesThatWouldWrapOrOverflowSaturateOrCountAsMissing)
{
    MixerWindow kiv ("kiv8");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    const char* names[] = { "window-width", "window-height" };

    // Restores a state holding only the two sizes and returns the bounds the content ends up with.
    const auto restoredFrom = [&] (const char* text) {
        juce::XmlElement state ("state");
        testsupport::setAll (state, names, text);
        kiv.window->restoreState (state);
        return content.getBounds();
    };

    // Compares two restores instead of fixed numbers, because the resulting bounds depend on
    // limits that vary with the display and the strips.
    for (auto& number : testsupport::hostileIntegers)
        EXPECT_EQ (restoredFrom (number.text), restoredFrom (number.readsAs)) << number.text;
}

TEST (ModernContent, ActiveMixReachesEveryContainer)
{
    MixerWindow kiv ("kiv16");
    auto& content = kiv.content();
    content.setActiveMix (2);
    EXPECT_EQ (content.getActiveMix(), 2);
    for (auto& [key, c] : content.getStrips())
        EXPECT_EQ (c->getActiveMix(), 2);

    // The digital group starts hidden, so its containers are made only now, after the mix was
    // chosen. They have to take it over when they are created.
    content.setGroupVisible (1, true);
    for (auto& [key, c] : content.getStrips())
        EXPECT_EQ (c->getActiveMix(), 2) << "group " << key.first << " index " << key.second;
}

// Three models, three ends of the chain: the KIV 16 passes commands to its monitor controls, the
// KIV 8 to the monitor section inside the master section, and the KIV 4, having neither as a
// target, straight to the device.
TEST (ModernContent, CommandsPassToTheMonitorControlsTheMonitorSectionOrTheDevice)
{
    MixerWindow kiv16 ("kiv16");
    EXPECT_EQ (kiv16.content().getNextCommandTarget(), dynamic_cast<juce::ApplicationCommandTarget*> (kiv16.content().getMonitorControls()));

    MixerWindow kiv8 ("kiv8");
    // A cast to a reference throws if the factory made another type, so the test stops here
    // instead of reading a wrong object.
    auto& master = dynamic_cast<TestMasterSection&> (kiv8.content().getMasterSection());
    EXPECT_EQ (kiv8.content().getNextCommandTarget(), &master.monitorSection);

    MixerWindow kiv4 ("kiv4");
    EXPECT_EQ (kiv4.content().getNextCommandTarget(), kiv4.kiv.device.get());
}

//==============================================================================

TEST (ModernContent, ClockErrorsFollowOnlyThePreferredClocksPort)
{
    MixerWindow kiv ("kiv16");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    auto* system = kiv.kiv.device->getSystemModel();
    ASSERT_NE (system, nullptr);
    system->setClockSource (SystemModel::opticalClock1);
    ASSERT_EQ (system->getPreferredClockSource(), SystemModel::opticalClock1);

    auto* clockBox = content.getClockSourceBox();
    auto* rateBox = content.getSampleRateBox();
    EXPECT_EQ (clockBox->getTitle(), "Error // Clock Source Invalid");
    EXPECT_EQ (rateBox->getTitle(), "Error // Mismatched Sample Rates");

    const auto& serial = kiv.kiv.serial;
    // The simulator addresses a clock by its source's enumerator value, whereas
    // getClockSourceState below counts the optical ports from 0.
    const auto port0 = (uint8_t) SystemModel::opticalClock1, port1 = (uint8_t) SystemModel::opticalClock2;

    // Both optical clocks locked first: a notice follows a change of a port's state.
    testsupport::SimulatedInterfaces::setClock (serial, port0, 48000, true);
    testsupport::SimulatedInterfaces::setClock (serial, port1, 48000, true);
    // The simulated reports arrive through the message loop, so both locks have to be seen before
    // the errors start.
    ASSERT_TRUE (runMessageLoopUntil ([&] {
        return system->getClockSourceState (1, 0) == SystemModel::locked && system->getClockSourceState (1, 1) == SystemModel::locked;
    }));
    EXPECT_EQ (clockBox->getLaunchedWindow(), nullptr);

    // Port 1 is not the preferred clock's.
    testsupport::SimulatedInterfaces::setClock (serial, port1, 48000, false);
    runMessageLoopUntil ([&] { return system->getClockSourceState (1, 1) == SystemModel::noClock; });
    // That no notice appears can't be waited for as a condition; the extra time gives a wrong one
    // the chance to show up.
    runMessageLoopFor (200);
    EXPECT_EQ (clockBox->getLaunchedWindow(), nullptr);
    EXPECT_EQ (rateBox->getLaunchedWindow(), nullptr);

    // The same loss on the preferred clock's port does raise the clock notice, and only that one.
    testsupport::SimulatedInterfaces::setClock (serial, port0, 48000, false);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return clockBox->getLaunchedWindow() != nullptr; }));
    EXPECT_EQ (rateBox->getLaunchedWindow(), nullptr);

    testsupport::SimulatedInterfaces::setClock (serial, port0, 48000, true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return clockBox->getLaunchedWindow() == nullptr; }));

    // The port stays locked but now reports 44100 instead of 48000, which is a rate mismatch and
    // not a missing clock.
    testsupport::SimulatedInterfaces::setClock (serial, port0, 44100, true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return rateBox->getLaunchedWindow() != nullptr; }));
    EXPECT_EQ (clockBox->getLaunchedWindow(), nullptr);

    // Closing the window with a notice on screen takes the notice away.
    juce::Component::SafePointer<juce::DialogWindow> notice (rateBox->getLaunchedWindow());
    kiv.window.reset();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return notice == nullptr; }));
}

TEST (ModernContent, ClockSourceNoticeNamesTheProduct)
{
    MixerWindow kiv ("kiv8");
    auto* body = kiv.content().getClockSourceBox();
    // Launched directly, without a clock error, since only the text matters here.
    body->launchAsync (nullptr);
    ASSERT_NE (body->getBody(), nullptr);
    juce::String text;
    // The label is found by its component name. If none matches, text stays empty and the
    // comparison below fails.
    for (auto* child : body->getBody()->getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child); l != nullptr && l->getName() == "Body Label")
            text = l->getText();
    EXPECT_EQ (text, "No valid digital input present.\n\nIf a device is connected you may need to change "
                         + kiv.kiv.definition->getName() + "'s digital input format.");
    body->dismiss();
}

//==============================================================================
TEST (ModernContent, HigherRateOnAdatHidesDigitalStripsAndAnnouncesIt)
{
    MixerWindow kiv ("kiv16");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    auto* system = kiv.kiv.device->getSystemModel();
    // ADAT is what makes the rate matter: a port carries eight channels at 48 kHz but only four at
    // 96 kHz, so the higher rate leaves fewer digital strips, though not none.
    for (int port = 0; port < kiv.kiv.definition->getNumOpticalInputs(); ++port)
        system->setOpticalInputMode (port, SystemModel::adat);

    content.setGroupVisible (1, true);
    ASSERT_TRUE (kiv.settled());
    const int at48 = kiv.containers (1);
    ASSERT_GT (at48, 0);

    // Created only after the group is shown and settled, so it hears just what the rate change
    // causes.
    Announcements heard;
    // JUCE creates the handler when it is first asked for, so this check also makes sure that it
    // exists before the announcements.
    ASSERT_NE (content.getAccessibilityHandler(), nullptr);
    kiv.kiv.device->perform (juce::ApplicationCommandTarget::InvocationInfo (CommandIds::sampleRate96k));
    // Waits for the rate and the announcement together, because the model may report the new rate
    // before the strips are rebuilt.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return system->getSampleRate() == 96000 && heard.count ("Optical channels are visible") > 0; }));
    EXPECT_LT (kiv.containers (1), at48);
    EXPECT_GT (kiv.containers (1), 0);
    EXPECT_GE (heard.count ("Optical channels are hidden"), 1);
    // Compares the first occurrence of each text: the strips have to be announced as hidden before
    // they are announced as visible again.
    EXPECT_EQ (std::find (heard.texts.begin(), heard.texts.end(), "Optical channels are hidden")
                   < std::find (heard.texts.begin(), heard.texts.end(), "Optical channels are visible"),
               true);

    // With the digital group hidden both announcements say "hidden".
    content.setGroupVisible (1, false);
    // Cleared after the group was hidden, so the two announcements counted below both belong to
    // the rate change.
    heard.texts.clear();
    kiv.kiv.device->perform (juce::ApplicationCommandTarget::InvocationInfo (CommandIds::sampleRate48k));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return system->getSampleRate() == 48000 && heard.count ("Optical channels are hidden") >= 2; }));
    EXPECT_EQ (heard.count ("Optical channels are visible"), 0);
    EXPECT_EQ (kiv.containers (1), 0);
}

TEST_P (EachModel, ClosesCleanlyWithListenerChildren)
{
    MixerWindow kiv (GetParam());
    ASSERT_TRUE (kiv.shown());
    // Converted to std::string because comparing the const char* parameters with == would compare
    // addresses, not text.
    const int expected = std::string (GetParam()) == "kiv4" ? 0 : std::string (GetParam()) == "kiv8" ? 1 : 2;
    EXPECT_EQ (kiv.content().getListenerCount(), expected);
    // Adds the digital containers before closing, so the teardown covers strips made after opening
    // too.
    kiv.content().setGroupVisible (1, true);
    kiv.window.reset(); // ASan reports any listener that leaves a list already gone
    SUCCEED();
}

TEST (ModernContent, PaintsItsBackgroundAndThePlaceholderMasterSection)
{
    MixerWindow kiv ("kiv8");
    ASSERT_TRUE (kiv.shown());
    auto& content = kiv.content();
    // At scale 1 a pixel of the image has the same coordinates as a point of the content, which
    // the positions below rely on.
    const auto image = content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f);

    // The strips fit, so no scroll bar covers the band below them: the content's own colour.
    ASSERT_EQ (content.getViewport().getHorizontalScrollBar().isVisible(), false);
    // Three pixels above the bottom edge lies in the band that the strips leave free for the
    // scroll bar.
    EXPECT_EQ (image.getPixelAt (10, content.getHeight() - 3), juce::Colour::fromRGB (22, 23, 24));

    // The master section is an empty column in the look's background colour.
    const auto& master = content.getMasterSection();
    EXPECT_EQ (master.getWidth(), MasterSectionComponent::defaultWidth);
    EXPECT_EQ (master.getHeight(), content.getHeight());
    // getRight and getBottom lie just past the last pixel, so stepping back by 5 lands inside the
    // column, near its corner.
    EXPECT_EQ (image.getPixelAt (master.getRight() - 5, master.getBottom() - 5),
               kiv.look->findColour (CustomColourIds::backgroundColourId));
}
