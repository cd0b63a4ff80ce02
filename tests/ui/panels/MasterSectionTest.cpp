// The master section and its mix-master strips on real models over simulated KIV 4, KIV 8
// and KIV 16: the strips it builds, which one is active, what the strips write to the
// interface and what they show of it, and the KIV 8's artist-mix rebuild.

#include "models/MixerOutputChannelModel.h"
#include "models/MonitorControllerModel.h"
#include "models/OutputControlModel.h"
#include "products/Kiv4ProductDefinition.h"
#include "tests/models/TestProduct.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/PixelFacts.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "tests/ui/panels/SectionTestSupport.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/panels/KivMixMasterComponent.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/MonitorSectionComponent.h"

#include <gtest/gtest.h>

using panelstests::ConnectedInterface;
using panelstests::RecordingContent;
using panelstests::settle;

namespace
{
// The first argument of every bytesWritten check in the solo test.
constexpr int monitorUnit = 54;

// One simulated interface with a master section built over its models. A test uses this in place
// of a mixer window, so it has to give the section bounds itself when it looks at positions or
// pixels.
struct Section
{
    // A null product is passed on as it is. The section is settled before the log is cleared, so
    // whatever building and settling it write is left out of the writes a test counts.
    explicit Section (const std::string& model, const ProductDefinition* product = nullptr) : kiv (model, product)
    {
        section = kiv.factory->createMasterSection (content);
        settle (*section);
        kiv.clearLog();
    }

    // The section was created with a reference to content and shows the models of kiv, so it goes
    // before both. The reverse order of the members gives the same result; the reset keeps it so
    // if they are reordered.
    ~Section() { section.reset(); }

    // The cast is dereferenced unchecked, so i must be the index of an existing strip.
    MixMasterComponent& strip (int i) const { return *dynamic_cast<MixMasterComponent*> (section->getStrip (i)); }
    // Takes an output channel's index, not a strip's. Each strip of the KIV 16 used here covers a
    // pair: strip 0 has outputs 0 (left) and 1 (right), strip 1 has outputs 2 and 3.
    MixerOutputChannelModel& output (int i) const { return *kiv.mixer().getOutputChannel (i); }

    ConnectedInterface kiv;
    RecordingContent content;
    std::unique_ptr<MasterSectionComponent> section;
};

/** Types the text into the label's editor as a user would and commits it. */
void typeName (juce::Label& label, const juce::String& text, bool clearFirst = true)
{
    // The label makes its editor here and drops it when editing ends, so the editor is fetched
    // anew for each name. A failed ASSERT leaves only this helper; the calling test goes on.
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Empties the old name without a change message. With clearFirst false the typed characters
    // join the text already there.
    if (clearFirst)
        editor->setText ({}, false);
    // Inserting at the caret passes through the editor's input filter, as key presses do, and
    // setText does not. One character at a time lets the filter judge each alone, so a rejected
    // one does not affect its neighbours.
    for (auto c : text)
        editor->insertTextAtCaret (juce::String::charToString (c));
    // False means the editor's contents are kept, so this commits the name; true would throw it
    // away.
    label.hideEditor (false);
}
} // namespace

// Checks the first layout from top to bottom: one expanded strip of 253 pixels and four collapsed
// ones of 100 fill the section's 653 exactly.
TEST (MasterSection, TheRacksStripsStartAtTheTopWithTheMainMixExpanded)
{
    Section s ("kiv16");
    auto& section = *s.section;

    EXPECT_EQ (section.getName(), "MasterSectionComponent");
    EXPECT_EQ (section.getBounds().getWidth(), 220);
    EXPECT_EQ (section.getHeight(), 653);
    // Holds if the indicator is hidden or has no parent; either way nothing of it is seen.
    EXPECT_FALSE (section.getColourIndicator().isVisible() && section.getColourIndicator().getParentComponent() != nullptr)
        << "the rack's section has no colour indicator";
    ASSERT_EQ (section.getNumStrips(), 5);

    section.setBounds (0, 0, 220, 653);
    settle (section);

    const char* names[] = { "MASTER MIX", "CUE A", "CUE B", "CUE C", "CUE D" };
    // Runs down the stack by each strip's real height, giving tops of 0, 253, 353, 453 and 553. A
    // gap or an overlap between two strips therefore fails at the strip below it.
    int y = 0;
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (names[i]);
        auto& strip = s.strip (i);
        EXPECT_EQ (strip.getName(), "MixMasterComponent " + juce::String (i));
        EXPECT_EQ (strip.getMixName(), names[i]);
        EXPECT_EQ (strip.isExpanded(), i == 0);
        EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (1, y, 218, i == 0 ? 253 : 100));
        EXPECT_EQ (strip.getTypeLabel().getText(), i == 0 ? "MIX MASTER" : "CUE MASTER");
        EXPECT_EQ (strip.getSoloButton() != nullptr, i > 0) << "the main mix has no solo";
        EXPECT_EQ (strip.getFader() != nullptr, i > 0) << "without an output-control unit only the cues have faders";
        y += strip.getHeight();
    }

    // The expanded strip's children at their places, the collapsed ones a name bar.
    auto& main = s.strip (0);
    EXPECT_EQ (main.getNameLabel().getBounds(), juce::Rectangle<int> (10, 10, 198, 34));
    // Cue A is collapsed to 100 pixels here, yet its fader reaches down to 82 + 110 = 192. The
    // fader keeps its expanded place and is not laid out again for the smaller height.
    EXPECT_EQ (s.strip (1).getFader()->getBounds(), juce::Rectangle<int> (36, 82, 110, 110));
    EXPECT_TRUE (main.getLeftMeter().isVisible());
    // Ends at 232 + 21 = 253, the foot of the expanded strip.
    EXPECT_EQ (main.getHistoryMeter().getBounds(), juce::Rectangle<int> (0, 232, 218, 21));
    EXPECT_FALSE (main.getLevelBar().isVisible());
    auto& cue = s.strip (1);
    EXPECT_FALSE (cue.getLeftMeter().isVisible());
    // The level bar takes the last two rows of the collapsed strip, 98 + 2 = 100.
    EXPECT_EQ (cue.getLevelBar().getBounds(), juce::Rectangle<int> (0, 98, 218, 2));
    EXPECT_EQ (cue.getSoloButton()->getBounds(), juce::Rectangle<int> (174, 32, 34, 34));
    // The name ends at 10 + 164 = 174, just where the solo button starts, so the two never share
    // pixels.
    EXPECT_EQ (cue.getNameLabel().getBounds(), juce::Rectangle<int> (10, 10, 164, 78));
    // The title position runs from 0 for a collapsed strip to 1 for an expanded one.
    EXPECT_EQ (cue.getTitlePosition(), 0.0);
    EXPECT_EQ (main.getTitlePosition(), 1.0);
}

TEST (MasterSection, ACueSoloSetsItsMonitorSourceAndTheDeviceLightsIt)
{
    Section s ("kiv16");
    auto& monitor = *s.kiv.device->getMonitorControllerModel();

    // Three numberings meet here. The model counts cues from 0, the strips are one higher because
    // the main mix is strip 0, and the byte written is also one higher because 0 stands for no
    // source. Cue C is source 2, strip 3 and byte 3.
    for (int cueIndex = 0; cueIndex < 4; ++cueIndex)
    {
        SCOPED_TRACE (cueIndex);
        auto& solo = *s.strip (cueIndex + 1).getSoloButton();
        EXPECT_EQ (solo.getButtonText(), "S");
        s.kiv.clearLog();
        panelstests::click (solo);
        EXPECT_TRUE (monitor.isMonitorSource (cueIndex));
        EXPECT_EQ (s.kiv.bytesWritten (monitorUnit, 21, 0), (std::vector<uint8_t> { (uint8_t) (cueIndex + 1) }));
        panelstests::click (solo);
        EXPECT_FALSE (monitor.isMonitorSource (cueIndex));
        // The log is not cleared between the two clicks, so this check needs bytesWritten to give
        // the newest value: 0 after the release, not the cue's number from the first click.
        EXPECT_EQ (s.kiv.bytesWritten (monitorUnit, 21, 0), (std::vector<uint8_t> { 0 }));
    }

    // Set elsewhere (a preset, the system page): the strip's solo follows without a write.
    s.kiv.clearLog();
    monitor.setMonitorSource (2, true, false);
    EXPECT_TRUE (s.strip (3).getSoloButton()->getToggleState());
    EXPECT_FALSE (s.strip (2).getSoloButton()->getToggleState());
    // Source 2 is not switched off by any call here. Choosing source 0 has to release it in the
    // model, and both strips have to hear of it.
    monitor.setMonitorSource (0, true, false);
    EXPECT_FALSE (s.strip (3).getSoloButton()->getToggleState()) << "one monitor source at a time";
    EXPECT_TRUE (s.strip (1).getSoloButton()->getToggleState());
}

TEST (MasterSection, AClickedCollapsedStripBecomesTheActiveMix)
{
    Section s ("kiv16");
    // Declared after s, so it is destroyed while the section still exists. A JUCE parent lets go
    // of its children without deleting them, and the section stays owned by s.
    juce::Component window;
    window.setBounds (0, 0, 220, 653);
    window.addAndMakeVisible (*s.section);
    s.section->setBounds (0, 0, 220, 653);
    testsupport::ScopedOnDesktop onDesktop (window);

    std::vector<std::pair<juce::String, AccessibilityAnnouncer::Priority>> said;
    // The sink writes into said by reference, so said is declared first and outlives it.
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, AccessibilityAnnouncer::Priority p) {
        said.emplace_back (text, p);
    });

    auto& cueB = s.strip (2);
    // The event is made for the name label but handed to the strip: a press on the name has to
    // activate the mix just as one on the strip's background does.
    cueB.mouseDown (panelstests::mouseEvent (cueB.getNameLabel(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    // The active mix, the expanded flags and the announcement change within the click. Heights and
    // positions are looked at only after settling.
    EXPECT_EQ (s.section->getActiveMix(), 2);
    EXPECT_TRUE (cueB.isExpanded());
    EXPECT_FALSE (s.strip (0).isExpanded());
    ASSERT_FALSE (said.empty());
    EXPECT_EQ (said.back().first, "CUE B is the active cue mix");
    EXPECT_EQ (said.back().second, AccessibilityAnnouncer::Priority::low);

    settle (*s.section);
    EXPECT_EQ (cueB.getHeight(), 253);
    EXPECT_EQ (s.strip (0).getHeight(), 100);
    // Two collapsed strips now lie above cue B, 2 * 100 = 200. Exactly one strip is still
    // expanded, so the total height stays 653.
    EXPECT_EQ (cueB.getY(), 200);
    EXPECT_TRUE (cueB.getLeftMeter().isVisible());
    EXPECT_FALSE (s.strip (0).getLeftMeter().isVisible());
    // Each mix's colour id is the channel base plus its strip index, here 2.
    EXPECT_EQ (cueB.getNameLabel().findColour (juce::Label::textColourId),
               CustomLookAndFeel::colourOr (cueB, CustomColourIds::channelColourBaseId + 2, juce::Colours::white))
        << "the title ends in the mix's colour";

    // The active strip ignores clicks; its activate button only works collapsed.
    said.clear();
    cueB.mouseDown (panelstests::mouseEvent (cueB, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    cueB.getActivateButton().triggerClick();
    // triggerClick only posts a message, so the loop has to run before the absence of an
    // announcement means anything.
    testsupport::runMessageLoopFor (20);
    EXPECT_TRUE (said.empty());
    EXPECT_EQ (s.section->getActiveMix(), 2);

    s.strip (4).getActivateButton().triggerClick();
    // Waits for the posted click. The check after it repeats the condition so that a timeout is
    // reported with the mix that was active instead.
    testsupport::runMessageLoopUntil ([&] { return s.section->getActiveMix() == 4; });
    EXPECT_EQ (s.section->getActiveMix(), 4);
    EXPECT_FALSE (cueB.isExpanded());

    // Soloing announces itself at high priority.
    said.clear();
    panelstests::click (*s.strip (1).getSoloButton());
    ASSERT_FALSE (said.empty());
    EXPECT_EQ (said.back().first, "CUE A soloed");
    EXPECT_EQ (said.back().second, AccessibilityAnnouncer::Priority::high);
    panelstests::click (*s.strip (1).getSoloButton());
    EXPECT_EQ (said.back().first, "CUE A un soloed");
}

TEST (MasterSection, ACueFaderWritesBothOutputGainsWithoutAnOutputControlUnit)
{
    Section s ("kiv16");
    ASSERT_EQ (s.kiv.device->getOutputControlModel(), nullptr);
    auto& fader = *s.strip (1).getFader();

    // The synchronous notification runs the fader's listeners before setValue returns, so both
    // outputs can be read on the next lines.
    fader.setValue (-20.0, juce::sendNotificationSync);
    EXPECT_EQ (s.output (2).getGain(), -20.0);
    EXPECT_EQ (s.output (3).getGain(), -20.0);
    EXPECT_EQ (s.kiv.writes().size(), 2u) << "one volume write per output";

    // A gain set elsewhere moves the fader without writing.
    s.kiv.clearLog();
    // Only the left output of the pair changes. The fader follows it to -6.5, but the right one
    // staying at -20 shows that the fader does not send its new position back to the pair.
    s.output (2).setGain (-6.5);
    EXPECT_EQ (fader.getValue(), -6.5);
    EXPECT_EQ (s.output (3).getGain(), -20.0);
    EXPECT_EQ (s.kiv.writes().size(), 1u) << "only the model's own write";
}

TEST (MasterSection, TheNameTakesSixteenAllowedCharactersAndEmptyRestoresTheDefault)
{
    Section s ("kiv16");
    testsupport::ScopedOnDesktop onDesktop (*s.section); // the editor takes the keyboard focus
    auto& cue = s.strip (1);
    auto& label = cue.getNameLabel();

    // Twenty characters are typed. "DRUMMER " takes eight of the sixteen places, so the digits
    // stop at 8 and the last four characters are dropped.
    typeName (label, "DRUMMER 123456789XYZ");
    EXPECT_EQ (s.output (2).getName(), "DRUMMER 12345678") << "16 characters at most";
    EXPECT_EQ (cue.getMixName(), "DRUMMER 12345678");
    // The tooltips and the meter names are built from the mix name, so a rename has to refresh
    // each of them.
    EXPECT_EQ (cue.getSoloButton()->getTooltip(), "DRUMMER 12345678 solo button");
    EXPECT_EQ (cue.getFader()->getTooltip(), "DRUMMER 12345678 master slider");
    EXPECT_EQ (cue.getLeftMeter().getName(), "DRUMMER 12345678 left");

    // The five signs in the middle are refused one by one while the 2 after them still gets in,
    // giving "Keys2".
    typeName (label, "Keys#<>|~2");
    EXPECT_EQ (s.output (2).getName(), "Keys2") << "characters outside the set cannot be typed";

    // An empty name is not stored: the default goes to the model as well as to the label.
    typeName (label, "");
    EXPECT_EQ (s.output (2).getName(), "CUE A");
    EXPECT_EQ (label.getText(), "CUE A");
}

TEST (MasterSection, WithAnOutputControlUnitTheFaderWritesWholeDecibels)
{
    // The KIV 4's interface with a main mix in place of its loop-back mix.
    auto rows = Kiv4ProductDefinition::instance().getChannelLayoutDefinition().getEntries();
    // The group decides whether the strip gets a fader. The product's own loop-back mix has none,
    // so every output row is moved to the main mix.
    for (auto& row : rows)
        if (row.type == ChannelLayoutEntry::mixerOutput)
            row.group = ChannelLayoutEntry::mainMix;
    // The section's interface is given a pointer to this product, so it is declared before s and
    // outlives it.
    const testsupport::TestProduct product (rows, false, false);

    Section s ("kiv4", &product);
    ASSERT_EQ (s.section->getNumStrips(), 1);
    auto& main = s.strip (0);
    auto* outputControl = s.kiv.device->getOutputControlModel();
    ASSERT_NE (outputControl, nullptr);
    ASSERT_NE (main.getFader(), nullptr);
    EXPECT_EQ (main.getSoloButton(), nullptr);

    main.getFader()->setValue (-10.5, juce::sendNotificationSync);
    // The interface counts 256 steps to the decibel. The half decibel is dropped before writing,
    // so -10.5 goes out as -10 * 256 = -2560.
    EXPECT_EQ (s.kiv.writes(), (std::vector<modeltests::Write> { { 59, 0, 0, -10 * 256 } }));
    EXPECT_EQ (main.getFader()->getValue(), -10.0) << "shows what the interface took";

    // Turned on the interface itself: shown, not written back.
    s.kiv.clearLog();
    // -10.5 * 256 = -2688. Whole decibels bind only what the fader writes; a half decibel coming
    // from the interface is shown as it is.
    modeltests::FrontPanel (s.kiv).setInt (59, 0, 0, (int) (-10.5 * 256));
    // Runs the model's timer tick by hand, so the test does not depend on when the real one is
    // due.
    outputControl->timerCallback();
    testsupport::runMessageLoopFor (20);
    EXPECT_EQ (main.getFader()->getValue(), -10.5);
    EXPECT_TRUE (s.kiv.writes().empty());
}

// The counterpart of the test before it: the product's own output rows, left unchanged, give a
// strip without a fader.
TEST (MasterSection, TheKiv4sLoopBackMixHasNoFader)
{
    Section s ("kiv4");
    ASSERT_EQ (s.section->getNumStrips(), 1);
    EXPECT_EQ (s.strip (0).getFader(), nullptr);
    EXPECT_EQ (s.strip (0).getSoloButton(), nullptr);
    EXPECT_EQ (s.strip (0).getTypeLabel().getText(), "MIX MASTER");
    EXPECT_EQ (s.section->getColourIndicator().getParentComponent(), s.section.get());
}

TEST (MasterSection, TheKiv8sDormantArtistMixCannotBeActivatedUntilTheMixerTurnsItOn)
{
    // Set before the section is built, so its components find this look from the start.
    testsupport::ScopedDefaultLook<KivLookAndFeel> look;
    Section s ("kiv8");
    auto& section = *s.section;
    auto& mixer = s.kiv.mixer();
    ASSERT_FALSE (mixer.isArtistMixEnabled());
    ASSERT_EQ (section.getNumStrips(), 2);
    section.setBounds (0, 0, 220, 653);
    settle (section);

    // The indicator's painter height (10) and a pixel below it; the monitor section at the foot.
    EXPECT_EQ (section.getColourIndicator().getBounds(), juce::Rectangle<int> (1, 0, 218, 80));
    EXPECT_EQ (section.getStrip (0)->getY(), 11);
    ASSERT_NE (section.getCustomComponent(), nullptr);
    EXPECT_EQ (section.getCustomComponent()->getName(), "CustomComponent");
    // 473 + 180 = 653: the monitor section ends at the section's foot, whatever the strips above
    // it take up.
    EXPECT_EQ (section.getCustomComponent()->getBounds(), juce::Rectangle<int> (1, 473, 218, 180));
    EXPECT_NE (dynamic_cast<MonitorSectionComponent*> (section.getCustomComponent()), nullptr);

    auto* artist = dynamic_cast<KivMixMasterComponent*> (section.getStrip (1));
    ASSERT_NE (artist, nullptr);
    EXPECT_TRUE (artist->isDormant());
    // A dormant strip is lower than a collapsed live one, 80 pixels against 100.
    EXPECT_EQ (artist->getHeight(), 80);
    EXPECT_EQ (artist->getTypeLabel().getText(), "MASTER MIX");
    EXPECT_EQ (artist->getFader(), nullptr) << "the KIV 8 has no output-control unit";
    EXPECT_TRUE (artist->getHistoryMeter().isVisible()) << "the history in place of the level bar";
    EXPECT_FALSE (artist->getLevelBar().isVisible());

    // Both ways of activating a strip are tried, since each has to respect the dormant state by
    // itself.
    artist->mouseDown (panelstests::mouseEvent (*artist, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    artist->getActivateButton().triggerClick();
    testsupport::runMessageLoopFor (20);
    EXPECT_EQ (section.getActiveMix(), 0);
    EXPECT_FALSE (artist->isExpanded());

    // Turning the artist mix on tells both strips; one rebuild follows.
    const int made = s.kiv.factory->mixMastersMade;
    mixer.setArtistMixEnabled (true);
    // The rebuild is put off, not run inside the model's notification. The strips being told of
    // the change are the very ones it replaces, and several requests can fold into one.
    EXPECT_TRUE (section.isRebuildPending());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! section.isRebuildPending(); }));
    // Leaves time for a second rebuild to show itself. The KIV 8 has two strips, so one rebuild
    // makes 2 and a repeated one would make 4.
    testsupport::runMessageLoopFor (300);
    EXPECT_EQ (s.kiv.factory->mixMastersMade, made + 2) << "one set of new strips";
    ASSERT_EQ (section.getNumStrips(), 2);
    settle (section);

    // The rebuild replaced the strips, so artist must not be used from here on; the new strip is
    // fetched from the section.
    auto* live = dynamic_cast<KivMixMasterComponent*> (section.getStrip (1));
    ASSERT_NE (live, nullptr);
    EXPECT_FALSE (live->isDormant());
    EXPECT_EQ (live->getTypeLabel().getText(), "ARTIST MIX");
    live->mouseDown (panelstests::mouseEvent (*live, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ (section.getActiveMix(), 1);
    settle (section);
    EXPECT_EQ (live->getHeight(), 253);
    EXPECT_TRUE (live->getTypeLabel().isVisible());
}

// No value is checked after the reset. The test fails by a callback reaching the destroyed section
// or its strips.
TEST (MasterSection, ARebuildAskedForJustBeforeTheSectionGoesNeverRuns)
{
    Section s ("kiv8");
    s.kiv.mixer().setArtistMixEnabled (true);
    ASSERT_TRUE (s.section->isRebuildPending());
    s.section.reset();
    // Runs the loop well past the pending request, so a timer or message left behind would fire
    // here.
    testsupport::runMessageLoopFor (400);
    // Changes the model once more, which would reach any strip still registered as its listener.
    s.kiv.mixer().setArtistMixEnabled (false);
}

TEST (MasterSection, GoesCleanlyWhileItsStripsAnimate)
{
    for (auto model : { "kiv8", "kiv16", "kiv4" })
    {
        SCOPED_TRACE (model);
        ConnectedInterface kiv (model);
        RecordingContent content;
        auto section = kiv.factory->createMasterSection (content);
        // Asks for the last strip, to set a change of size going. The KIV 4 has a single strip, so
        // there the last is also the first.
        section->setActiveMix (section->getNumStrips() - 1);
        // Short on purpose: long enough for the animation to start, not for the section to settle.
        // The same wait after the reset gives leftover callbacks their chance.
        testsupport::runMessageLoopFor (60);
        section.reset();
        testsupport::runMessageLoopFor (60);
    }
}

TEST (MasterSection, MetersTakeTheOutputsLevelsAndClipStates)
{
    Section s ("kiv16");
    auto& main = s.strip (0);

    // The right output is the louder and is set first, so a level bar that just took the latest
    // value would show -12 instead of -6.
    s.output (1).setMeterLevel (-6.0);
    s.output (0).setMeterLevel (-12.0);
    s.output (0).setClipState (MixerOutputChannelModel::clipped);
    EXPECT_TRUE (main.getLeftMeter().isClipping());
    EXPECT_FALSE (main.getRightMeter().isClipping());

    // The shown levels move on a meter's tick, called here by hand to make the values exact. The
    // clip state above is seen without one.
    main.getLeftMeter().getMeter().meterTimerTick();
    main.getRightMeter().getMeter().meterTimerTick();
    main.getLevelBar().meterTimerTick();
    EXPECT_EQ (main.getLeftMeter().getMeter().getShownLevel(), -12.0f);
    EXPECT_EQ (main.getRightMeter().getMeter().getShownLevel(), -6.0f);
    EXPECT_EQ (main.getLevelBar().getShownLevel(), -6.0f) << "the louder side";
}

TEST (MasterSection, PaintsTheActiveStripDarkAndTheCollapsedOnesInThePanelColour)
{
    testsupport::ScopedDefaultLook<KivLookAndFeel> look;
    Section s ("kiv16");
    s.section->setBounds (0, 0, 220, 653);
    settle (*s.section);

    // At scale 1 a picture pixel is a section pixel, so the positions below can be taken from the
    // layout.
    const auto picture = s.section->createComponentSnapshot (s.section->getLocalBounds(), true, 1.0f);
    // A colour the look does not define comes back as magenta and fails the comparison instead of
    // passing unnoticed.
    const auto colour = [&] (int id) { return CustomLookAndFeel::colourOr (*s.section, id, juce::Colours::magenta); };

    // The strips span x = 1 to 218, so columns 0 and 219 show the section's own background.
    EXPECT_EQ (picture.getPixelAt (0, 300), colour (CustomColourIds::masterSectionColourId));
    EXPECT_EQ (picture.getPixelAt (219, 300), colour (CustomColourIds::masterSectionColourId));
    // x = 7 lies left of the name label and y = 120 within the expanded strip's 253 rows; the next
    // check looks six rows into the first cue.
    EXPECT_EQ (picture.getPixelAt (7, 120), colour (CustomColourIds::darkBackgroundColourId)) << "the expanded main mix";
    EXPECT_EQ (picture.getPixelAt (7, 253 + 6), colour (CustomColourIds::panelBackgroundColourId)) << "a collapsed cue";
}

TEST (MasterSection, EveryOpaquePartPaintsAllItsPixels)
{
    testsupport::ScopedDefaultLook<KivLookAndFeel> look;
    for (const char* model : { "kiv16", "kiv8" })
        for (int active : { 0, 2 })
        {
            Section s (model);
            s.section->setBounds (0, 0, 220, 653);
            // On the KIV 16 this is a collapsed cue. The KIV 8 has only strips 0 and 1, so there 2
            // is past the end and setActiveMix has to cope with it.
            s.section->setActiveMix (active);
            settle (*s.section);

            // An opaque component is painted without what lies behind it: whatever it leaves
            // shows stale pixels in a live window.
            std::function<void (juce::Component&)> check = [&] (juce::Component& c)
            {
                if (c.isOpaque() && c.isVisible() && ! c.getBounds().isEmpty())
                    EXPECT_EQ (testsupport::unpaintedPixels (c), 0)
                        << model << " active " << active << ": " << c.getName() << " " << c.getBounds().toString();
                // Children are visited even when their parent is skipped, so an opaque part inside
                // a transparent one is still checked.
                for (auto* child : c.getChildren())
                    check (*child);
            };
            check (*s.section);
        }

    // Collapsed and expanded again, the main mix shows its level history once more.
    Section s ("kiv16");
    s.section->setBounds (0, 0, 220, 653);
    s.section->setActiveMix (2);
    settle (*s.section);
    EXPECT_FALSE (s.strip (0).getHistoryMeter().isVisible());
    EXPECT_TRUE (s.strip (0).getLevelBar().isVisible());
    s.section->setActiveMix (0);
    settle (*s.section);
    EXPECT_TRUE (s.strip (0).getHistoryMeter().isVisible());
    // Full alpha, not just visibility, shows that the fade back in has finished.
    EXPECT_EQ (s.strip (0).getHistoryMeter().getAlpha(), 1.0f);
}

TEST (MasterSection, AMeterTickRepaintsOnlyTheMeters)
{
    Section s ("kiv16");
    s.section->setBounds (0, 0, 220, 653);
    settle (*s.section);
    auto& main = s.strip (0);
    // Attached after settling, so the repaints of the first layout are not counted.
    auto& counter = testsupport::RepaintCounter::attach (main, true);

    s.output (0).setMeterLevel (-10.0);
    s.output (1).setMeterLevel (-20.0);
    main.getLeftMeter().getMeter().meterTimerTick();
    main.getRightMeter().getMeter().meterTimerTick();

    EXPECT_EQ (counter.wholeRepaints, 0);
    // Without this the loop below would pass when nothing was repainted at all.
    ASSERT_FALSE (counter.areas.empty());
    // The smallest rectangle around both meters, so a repaint in a gap between them would be
    // accepted too.
    const auto meters = main.getLeftMeter().getBounds().getUnion (main.getRightMeter().getBounds());
    for (auto& area : counter.areas)
        EXPECT_TRUE (meters.contains (area)) << area.toString();
}

TEST (MasterSection, TheLoopBackPairsStripShowsItsMarker)
{
    Section s ("kiv16");
    s.section->setBounds (0, 0, 220, 653);
    settle (*s.section);
    auto& cueB = s.strip (2);
    ASSERT_NE (cueB.getLoopBackIndicator(), nullptr);
    EXPECT_EQ (cueB.getLoopBackIndicator()->getSource(), (QoroTypes::RoutingSource { 3, 1 }));
    EXPECT_EQ (s.strip (0).getLoopBackIndicator()->getSource(), (QoroTypes::RoutingSource { 1, 0 }));
    // Taken before the marker appears, as the reference for the width it takes away and later
    // gives back.
    const int nameWidth = cueB.getNameLabel().getWidth();

    s.kiv.device->setLoopBackSource ({ 3, 1 });
    // The flag changes with the source at once, while the marker's alpha and the name's width are
    // read after settling.
    EXPECT_TRUE (cueB.isLoopBackShown());
    EXPECT_FALSE (s.strip (1).isLoopBackShown());
    settle (*s.section);
    EXPECT_EQ (cueB.getNameLabel().getWidth(), nameWidth - 35) << "the name makes room for the marker";
    EXPECT_EQ (cueB.getLoopBackIndicator()->getAlpha(), 1.0f);
    // Centred in the strip's right-hand 126 pixels, 22 square.
    EXPECT_EQ (cueB.getLoopBackIndicator()->getBounds(), juce::Rectangle<int> (144, 39, 22, 22));

    // Moving the source to the main mix has to undo cue B's marker and narrower name as well as
    // light the marker in strip 0.
    s.kiv.device->setLoopBackSource ({ 1, 0 });
    settle (*s.section);
    EXPECT_FALSE (cueB.isLoopBackShown());
    EXPECT_EQ (cueB.getLoopBackIndicator()->getAlpha(), 0.0f);
    EXPECT_EQ (cueB.getNameLabel().getWidth(), nameWidth);
    EXPECT_TRUE (s.strip (0).isLoopBackShown());
    EXPECT_EQ (s.strip (0).getLoopBackIndicator()->getBounds(), juce::Rectangle<int> (173, 10, 30, 30)) << "expanded";
}
