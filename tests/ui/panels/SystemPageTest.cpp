// The rack model's system page on a simulated KIV 16: the output routing rows with their
// confirmation, the routing tabs by format and rate, the clock, mono, function-key and trim
// controls, and the talkback setup; writes checked in the simulator's request log.

#include "app/dialogs/ModernGenericDialogueComponent.h"
#include "device/ClockManager.h"
#include "device/UacStatus.h"
#include "device/UacXUTessmarMonitorController.h"
#include "models/MonitorControllerModel.h"
#include "models/SystemModel.h"
#include "products/KivRackProductDefinition.h"
#include "products/ProductDefinitionBase.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/PixelFacts.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "tests/ui/panels/SectionTestSupport.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/panels/OutputRoutingComponent.h"
#include "ui/panels/SystemComponent.h"

#include <gtest/gtest.h>

using namespace panelstests;
using modeltests::Write;

namespace
{
// The entity and selector by which the tests pick requests out of the simulator's log. Function
// keys, trims and the talkback input are all expected at the same entity, so a filter has to
// compare the selector as well.
constexpr int monitorUnit = 54, talkbackInputSelector = 8;

/** Replaces the routing confirmation for a test: counts the questions and gives the answer,
    first running what the test wants to happen while the box would be up. */
struct ScopedAnswer
{
    explicit ScopedAnswer (bool okToGive, std::function<void()> whileUp = {}) : ok (okToGive), duringBox (std::move (whileUp))
    {
        // The installed function holds this object's address, so the object must stay where it was
        // made and outlive every click that may ask. The confirmation is set for the class, not
        // for one row, so it answers for rows on whichever tab.
        MonoRoutingComponent::setConfirmation ([this]
                                               {
                                                   ++asked;
                                                   // Runs after the question is counted and before the
                                                   // answer is returned, so by the time the caller gets
                                                   // its answer the row that asked may already be
                                                   // destroyed.
                                                   if (duringBox)
                                                       duringBox();
                                                   return ok;
                                               });
    }

    // Sets an empty function rather than the one found at construction. Two of these therefore
    // must not overlap: the end of the inner one would take the outer one's answer away too.
    ~ScopedAnswer() { MonoRoutingComponent::setConfirmation ({}); }

    bool ok;
    std::function<void()> duringBox;
    int asked = 0;
};

/** The rack model with only one optical input port. */
class OnePortRack : public ProductDefinitionBase
{
public:
    // Both helpers are static because they run before the base class is constructed, when no
    // member of this object may be used yet.
    OnePortRack() : ProductDefinitionBase (constants(), parts()) {}

    // Returns no factory. That is enough here because the system page is built from the device
    // alone and the test using this product places no channel strips.
    std::unique_ptr<ProductFactory> createFactory (TessmarInterface&) const override { return {}; }

private:
    static Constants constants()
    {
        return { "KIV 16", 10, 1, SupportPage::supportSite, true, false, false, 8, 1, 2, true, 22, true, true };
    }

    static const Parts& parts()
    {
        const auto& rack = KivRackProductDefinition::instance();
        static const std::vector<Command> noCommands;
        // Channel layout, routing, function keys and windows are the real rack's own, so what
        // differs on the page comes from the constants. The object is static because it is
        // returned by reference, and its command list is static with it.
        static const Parts rackParts { rack.getChannelLayoutDefinition(), rack.getRoutingDefinition(),
                                       rack.getFunctionKeysDefinition(), rack.getWindowDescriptors(), noCommands };
        return rackParts;
    }
};

/** A KIV 16 (or the given rack product) with its system page on the display; what the test
    wants set up first runs before the page is made. */
struct SystemPage
{
    explicit SystemPage (const ProductDefinition* product = nullptr, const std::function<void (SystemPage&)>& beforeOpening = {})
        : kiv ("kiv16", product)
    {
        testsupport::ScopedOnDesktop::prepareDisplay();
        system().timerCallback(); // the driver's rate
        // The page does not exist yet at this point, so the callback may use kiv, system() and
        // monitor(), but not tab(), analogueRow() or withAdatOutputs(), which go through the page
        // pointer.
        if (beforeOpening)
            beforeOpening (*this);
        // Drops the requests made by connecting and by beforeOpening, so that what is recorded
        // next comes from the page itself.
        kiv.clearLog();
        page = std::make_unique<SystemComponent> (*kiv.device);
        writesWhileMade = kiv.writes();
        onDesktop = std::make_unique<testsupport::ScopedOnDesktop> (*page);
        testsupport::runMessageLoopFor (50); // the function key's first selection
        // The log was not cleared after the constructor, so this list contains the writes of
        // writesWhileMade as well as those sent while the message loop ran. Comparing the two
        // tells a direct write from an asynchronous one.
        writesOnOpening = kiv.writes();
        kiv.clearLog();
    }

    ~SystemPage()
    {
        // Taken down from the outside in: first the desktop holder that refers to the page, then
        // the page that refers to the device's models, and last, as members, the interface and the
        // look.
        onDesktop.reset();
        page.reset();
    }

    SystemModel& system() const { return *kiv.device->getSystemModel(); }
    MonitorControllerModel& monitor() const { return *kiv.mixer().getMonitorControllerModel(); }

    void setRate (int rate) const
    {
        // The rate is changed at the driver, past the model, so the model has to be polled by hand
        // to notice it. Its listeners then react before this returns, with no need to run the
        // message loop. A failed ASSERT leaves just this function, not the test.
        ASSERT_EQ (UacLib::ClockManager::getInstance().setSampleRate (*kiv.topology, (uint32_t) rate), UacLib::statusSuccess);
        system().timerCallback();
    }

    /** Both optical outputs in ADAT format at the rate: every digital tab there is. */
    void withAdatOutputs (int rate) const
    {
        // The rate has to be 44.1 or 48 kHz. There, two ADAT outputs give two digital tabs, which
        // with analogue and talkback makes the four expected below; at 96 kHz one digital tab
        // remains and the count would be three.
        setRate (rate);
        system().setOpticalOutputMode (0, SystemModel::adat);
        system().setOpticalOutputMode (1, SystemModel::adat);
        ASSERT_EQ (page->getRoutingTabs()->getNumTabs(), 4);
    }

    OutputRoutingComponent& tab (int index) const
    {
        // Index 0 is the analogue tab and the digital tabs follow. The reference is valid until
        // the tabs are next rebuilt, which a change of rate band can cause, so fetch it again
        // after such a change.
        auto* routing = dynamic_cast<OutputRoutingComponent*> (page->getRoutingTabs()->getTabContentComponent (index));
        EXPECT_NE (routing, nullptr) << "tab " << index;
        return *routing;
    }

    /** The row of the analogue tab whose first output is the given one. */
    StereoRoutingComponent& analogueRow (int leftOutput) const
    {
        // Searches by output number rather than by row position, so the tests do not depend on
        // where the headphone rows stand in the tab.
        auto& analogue = tab (0);
        for (int i = 0; i < analogue.getNumRows(); ++i)
            if (analogue.getRow (i).getModel().getLeftOutput() == leftOutput)
                return analogue.getRow (i);
        // The function must return some row, so it records the failure and hands back the first
        // one; checks that follow such a failure are about the wrong output.
        ADD_FAILURE() << "no row for output " << leftOutput;
        return analogue.getRow (0);
    }

    /** The tabs' digital indices, tab by tab. */
    std::vector<std::vector<int>> digitalTabs() const
    {
        std::vector<std::vector<int>> result;
        auto* tabs = page->getRoutingTabs();
        // Leaves out the first tab, analogue, and the last, talkback. With four tabs t takes 1 and
        // 2; with three it takes 1 alone.
        for (int t = 1; t + 1 < tabs->getNumTabs(); ++t)
        {
            std::vector<int> positions;
            auto& routing = tab (t);
            for (int r = 0; r < routing.getNumRows(); ++r)
                positions.push_back (routing.getRow (r).getModel().getLeftOutput());
            result.push_back (positions);
        }
        return result;
    }

    /** The writes to the function keys among the writes given. */
    static std::vector<Write> keyWrites (const std::vector<Write>& writes)
    {
        // Works on a list passed in rather than on the live log, because the lists saved while
        // opening must still be searchable after the log has been cleared.
        std::vector<Write> result;
        for (auto& w : writes)
            if (w.entity == monitorUnit && w.selector == UacLib::UacXUTessmarMonitorController::functionKeyControl)
                result.push_back (w);
        return result;
    }

    std::vector<Write> talkbackWrites() const
    {
        // Reads the live log, so the result covers what was sent since the last clearLog(); clear
        // it just before the action to be checked.
        std::vector<Write> result;
        for (auto& w : kiv.writes())
            if (w.entity == monitorUnit && w.selector == talkbackInputSelector)
                result.push_back (w);
        return result;
    }

    // Declared first so that the look is in place before any component is made and is destroyed
    // after all of them. Moving it down would let the page outlive its look.
    testsupport::ScopedDefaultLook<KivLookAndFeel> look;
    ConnectedInterface kiv;
    std::unique_ptr<SystemComponent> page;
    std::vector<Write> writesWhileMade, writesOnOpening; // in the constructor; up to the first selection's end
    std::unique_ptr<testsupport::ScopedOnDesktop> onDesktop;
};

/** The button of the row for the source entry named. */
ModernToggleButton& sourceButton (MonoRoutingComponent& row, const juce::String& name)
{
    // The comparison is exact and the captions carry line breaks, so the name is "CUE\nC", not
    // "CUE C". Entry and button share one index, and hidden buttons are found too.
    for (int i = 0; i < row.getNumSourceButtons(); ++i)
        if (row.getEntry (i).name == name)
            return *row.getSourceButton (i);
    ADD_FAILURE() << "no source " << name;
    return *row.getSourceButton (0);
}

// Each source is a type and an index within it. For direct sources the type alone decides: { 0, 6
// } lights DAW THRU just as { 0, 0 } does.
const QoroTypes::RoutingSource mainMix { 1, 0 }, cueB { 3, 1 }, cueC { 3, 2 }, direct { 0, 0 };
} // namespace

//==============================================================================
TEST (OutputRouting, ModeSwitchAndSourceChoicesFollowTheirRules)
{
    // The answer is what the confirmation returns if it is asked. A case that expects no question
    // gives false on purpose: if the row asked after all, the switch would be cancelled and the
    // mode check would fail too.
    struct Case
    {
        const char* name;
        QoroTypes::RoutingSource start;
        bool answer;
        int expectedQuestions;
        bool stereoAfter;
        QoroTypes::RoutingSource left, right;
    };
    // Main mix does not survive the change to mono and becomes the direct signal, hence the
    // question. Cue B can feed single outputs, so it stays on both and nothing is asked. { 3, 9 }
    // has a cue's type but no entry in the list, and is treated like main mix.
    const Case cases[] {
        { "mainMixToMonoCancelled", mainMix, false, 1, true, mainMix, mainMix },
        { "mainMixToMonoConfirmed", mainMix, true, 1, false, direct, direct },
        { "cueBToMonoWithoutAQuestion", cueB, false, 0, false, cueB, cueB },
        { "invalidSourceToMonoAsks", { 3, 9 }, true, 1, false, direct, direct },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SystemPage kiv;
        auto& row = kiv.analogueRow (0);
        auto& model = row.getModel();
        model.setSource (c.start.type, c.start.index);
        // Setting one source for the pair makes it stereo. Both outputs then report the same
        // source, so equal sources do not tell stereo from mono; isStereo() has to be asked.
        ASSERT_TRUE (model.isStereo());
        kiv.kiv.clearLog();

        ScopedAnswer answer (c.answer);
        ASSERT_NE (row.getModeSwitch(), nullptr);
        click (*row.getModeSwitch());

        EXPECT_EQ (answer.asked, c.expectedQuestions);
        EXPECT_EQ (model.isStereo(), c.stereoAfter);
        EXPECT_EQ (model.getSource(), c.left);
        EXPECT_EQ (model.getRightSource(), c.right);
        EXPECT_EQ (row.getMode(), c.stereoAfter ? StereoRoutingComponent::stereoMode : StereoRoutingComponent::monoMode);
        EXPECT_EQ (row.getModeSwitch()->getButtonText(), c.stereoAfter ? "STEREO" : "MONO");
        // Just the cancelled case is both still stereo and asked about. The other three switch to
        // mono and must reach a routing unit, the cue B case included although its sources stay
        // the same.
        if (c.stereoAfter && c.expectedQuestions > 0)
            EXPECT_TRUE (kiv.kiv.writes().empty()) << "Cancel writes nothing";
        else
            EXPECT_FALSE (modeltests::writesTo (kiv.kiv, SystemModel::firstRoutingUnit).empty());
    }
}

TEST (OutputRouting, InMonoTheSecondRowChangesOnlyTheRightOutput)
{
    SystemPage kiv;
    auto& row = kiv.analogueRow (2);
    auto& model = row.getModel();
    // Giving left and right separately puts the pair in mono even though both get cue B, unlike
    // setSource(), which sets the pair as stereo.
    model.setSources (cueB.type, cueB.index, cueB.type, cueB.index);
    ASSERT_FALSE (model.isStereo());

    ScopedAnswer answer (true);
    // In mono, row 0 stands for the left output and row 1 for the right, so this click may change
    // the right source alone.
    click (sourceButton (row.getRow (1), "CUE\nC"));
    EXPECT_EQ (answer.asked, 0);
    EXPECT_EQ (model.getSource(), cueB);
    EXPECT_EQ (model.getRightSource(), cueC);
    EXPECT_TRUE (sourceButton (row.getRow (1), "CUE\nC").getToggleState());
    EXPECT_TRUE (sourceButton (row.getRow (0), "CUE\nB").getToggleState());
    EXPECT_FALSE (sourceButton (row.getRow (0), "CUE\nC").getToggleState());

    // The direct signal is asked for in a row as on the switch.
    click (sourceButton (row.getRow (0), "DAW\nTHRU"));
    EXPECT_EQ (answer.asked, 1);
    EXPECT_EQ (model.getSource(), direct);
    EXPECT_EQ (model.getRightSource(), cueC);
}

TEST (OutputRouting, RowsAreNumberedHeadphonesHaveAnIconAndNoDirectButton)
{
    SystemPage kiv;
    auto& analogue = kiv.tab (0);
    // The headphone rows share this tab with the line outputs, so there must be more than the four
    // pairs 1 + 2 to 7 + 8.
    ASSERT_GT (analogue.getNumRows(), 4);
    EXPECT_EQ (analogue.getRow (0).getRow (0).getRowName(), "1 + 2");

    int headphones = 0;
    for (int i = 0; i < analogue.getNumRows(); ++i)
    {
        auto& row = analogue.getRow (i);
        if (! row.getModel().isOutputKind1())
            continue;
        ++headphones;
        EXPECT_EQ (row.getModeSwitch(), nullptr);
        EXPECT_NE (row.getIcon(), nullptr);
        EXPECT_TRUE (row.getRow (0).getRowName().isEmpty());
        EXPECT_FALSE (row.getRow (0).getNameButton().isVisible());
        // The button is made and then hidden, so it keeps its index among the sources. It must be
        // out of the accessibility tree as well, or a screen reader could still offer the direct
        // signal for headphones.
        EXPECT_FALSE (sourceButton (row.getRow (0), "DAW\nTHRU").isVisible());
        EXPECT_FALSE (sourceButton (row.getRow (0), "DAW\nTHRU").isAccessible());
    }
    EXPECT_EQ (headphones, 2);

    // The first digital pair continues after the eight analogue outputs.
    EXPECT_EQ (kiv.tab (1).getRow (0).getRow (0).getRowName(), "9 + 10");

    // A source outside the list lights nothing; any direct source lights DAW THRU.
    auto& first = kiv.analogueRow (0);
    // Type 3 is the cues' type, but no button has index 9, so this checks that the index counts
    // for cues and that no neighbouring button lights instead.
    first.getModel().setSource (3, 9);
    for (int i = 0; i < first.getRow (0).getNumSourceButtons(); ++i)
        EXPECT_FALSE (first.getRow (0).getSourceButton (i)->getToggleState()) << i;
    first.getModel().setSource (0, 6);
    EXPECT_TRUE (sourceButton (first.getRow (0), "DAW\nTHRU").getToggleState());
}

TEST (OutputRouting, ARebuildWhileTheBoxIsUpLeavesTheAnswerHarmless)
{
    SystemPage kiv;
    // Starts in the lower rate band so that the change to 88.2 kHz inside the box crosses into
    // another one; a change within the band would leave the tabs and the row alone.
    kiv.setRate (48000);
    kiv.page->getRoutingTabs()->setCurrentTabIndex (1);
    auto& row = kiv.tab (1).getRow (0);
    auto& model = row.getModel();
    model.setSource (mainMix.type, mainMix.index);
    const int builds = kiv.page->getRoutingTabBuilds();

    // The rate change rebuilds the tabs before the answer is returned, so the row that asked is
    // destroyed in the middle of its own click. After the click the reference row must not be
    // used; the model outlives the row and can still be read.
    ScopedAnswer answer (true, [&kiv] { kiv.setRate (88200); });
    click (*row.getModeSwitch());

    EXPECT_EQ (answer.asked, 1);
    EXPECT_EQ (kiv.page->getRoutingTabBuilds(), builds + 1) << "rebuilt while the box was up";
    // The answer was OK, so a row that went on after its deletion would have made the pair mono
    // here.
    EXPECT_TRUE (model.isStereo()) << "the answer of a row that is gone is dropped";
    EXPECT_EQ (kiv.page->getRoutingTabs()->getCurrentTabIndex(), 1);
}

TEST (OutputRouting, TheRealBoxOffersCancelAndItsCancelWritesNothing)
{
    SystemPage kiv;
    auto& row = kiv.analogueRow (0);
    auto& model = row.getModel();
    model.setSource (mainMix.type, mainMix.index);
    kiv.kiv.clearLog();

    // Waits for the box, notes what it offers, then presses its Cancel; without one shown it
    // closes the box as Escape does, so the run always ends.
    struct Seen
    {
        bool box = false, modernWithIcon = false, okShown = false, cancelShown = false;
        juce::String title, message;
    } seen;

    // A timer runs whether the click waits inside a modal loop or returns at once with the box
    // still to come. It is started before the click for that reason.
    struct Answer : juce::Timer
    {
        explicit Answer (Seen& s) : seen (s) { startTimer (5); }

        void timerCallback() override
        {
            // Index 0 is the modal component in front. Until it is a dialog that is showing, the
            // timer simply tries again at its next tick, 5 ms later.
            auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
            if (dialog == nullptr || ! dialog->isShowing())
                return;

            // Stopped before anything is pressed, so messages handled while the box closes cannot
            // bring a second answer.
            stopTimer();
            seen.box = true;
            seen.title = dialog->getName();
            auto* body = dynamic_cast<ModernGenericDialogueComponent*> (dialog->getContentComponent());
            if (body == nullptr)
                return dialog->exitModalState (0);

            seen.modernWithIcon = body->getIcon() != nullptr;
            seen.message = body->getMessageLabel().getText();
            seen.okShown = body->getOkButton().isShowing();
            seen.cancelShown = body->getCancelButton().isShowing();
            if (seen.cancelShown)
                click (body->getCancelButton());
            else
                dialog->exitModalState (0); // as Escape does
        }

        Seen& seen;
    } answer (seen);

    click (sourceButton (row.getRow (0), "DAW\nTHRU"));
    // The box may still be up, or in the middle of closing, when the click returns; the results
    // are complete once no modal component is left.
    testsupport::runMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });

    EXPECT_TRUE (seen.box);
    EXPECT_EQ (seen.title, "This could be loud!");
    EXPECT_EQ (seen.message, MonoRoutingComponent::confirmationMessage());
    EXPECT_TRUE (seen.modernWithIcon);
    EXPECT_TRUE (seen.okShown);
    EXPECT_TRUE (seen.cancelShown);
    EXPECT_TRUE (kiv.kiv.writes().empty()) << "Cancel writes nothing";
    EXPECT_EQ (model.getSource(), mainMix);
    // The clicked button must not stay lit after Cancel: the row has to show the model's source
    // again, not the last click.
    EXPECT_TRUE (sourceButton (row.getRow (0), "MAIN\nMIX").getToggleState());
    EXPECT_FALSE (sourceButton (row.getRow (0), "DAW\nTHRU").getToggleState());
}

TEST (OutputRouting, EveryPairNameStaysInsideItsPill)
{
    SystemPage kiv;
    kiv.withAdatOutputs (48000);

    // The name's pill in its 50 by 20 button spans (5.5, 1.5) to (45.5, 19.5); the text keeps
    // a pixel and a half from its outline.
    juce::Path inside;
    // The pill's edges moved in by 1.5 on each side: left 5.5 + 1.5 = 7, top 1.5 + 1.5 = 3, right
    // 45.5 - 1.5 = 44, bottom 19.5 - 1.5 = 18. That gives 37 by 15, and the radius of 7.5 is half
    // the height, so the ends stay round.
    inside.addRoundedRectangle (7.0f, 3.0f, 37.0f, 15.0f, 7.5f);

    int named = 0;
    for (int t = 0; t < 3; ++t)
    {
        auto& routing = kiv.tab (t);
        for (int r = 0; r < routing.getNumRows(); ++r)
        {
            auto& name = routing.getRow (r).getRow (0).getNameButton();
            // Headphone rows have no name, so they are neither measured nor counted.
            if (name.getButtonText().isEmpty())
                continue;
            ++named;
            ASSERT_EQ (name.getBounds().getWidth(), 50);
            ASSERT_EQ (name.getBounds().getHeight(), 20);

            // Painted over the pill's own colour, only the text stands out.
            const auto pill = name.findColour (CustomColourIds::buttonFrameOffColourId);
            const auto picture = testsupport::paintedOver (name, pill);
            const auto isInk = [pill] (juce::Colour c) { return testsupport::differsFrom (c, pill, 8); };
            // Checked first because a button that painted no text at all would also have no ink
            // outside the pill and would pass the next check.
            EXPECT_FALSE (testsupport::inkBounds (picture, picture.getBounds(), isInk).isEmpty()) << name.getButtonText();
            EXPECT_EQ (testsupport::inkOutside (picture, inside, isInk), 0) << name.getButtonText();
        }
    }
    // Four analogue pairs and eight digital ones. The count guards against the loop passing
    // because it skipped rows that should have names.
    EXPECT_EQ (named, 12) << "1 + 2 to 23 + 24";
}

//==============================================================================
TEST (SystemPage, DigitalTabsFollowFormatsAndRate)
{
    SystemPage kiv;
    kiv.setRate (48000);
    auto& system = kiv.system();
    system.setOpticalOutputMode (0, SystemModel::adat);
    system.setOpticalOutputMode (1, SystemModel::adat);
    // Each number is the left channel of a pair, counted from 0 over both ports. Two ADAT outputs
    // carry eight channels each, so the pairs start at 0 to 14 and fill two tabs of four rows.
    EXPECT_EQ (kiv.page->digitalIndices(), (std::vector<int> { 0, 2, 4, 6, 8, 10, 12, 14 }));
    ASSERT_EQ (kiv.digitalTabs().size(), 2u);
    EXPECT_EQ (kiv.page->getRoutingTabs()->getTabNames()[1], "DIGITAL\nOUTPUTS 1-8");
    EXPECT_EQ (kiv.page->getRoutingTabs()->getTabNames()[2], "DIGITAL\nOUTPUTS 9-16");
    EXPECT_EQ (kiv.page->getRoutingTabs()->getTabNames().strings.getLast(), "TALKBACK");
    EXPECT_EQ (kiv.tab (1).getNumRows(), 4);
    EXPECT_EQ (kiv.tab (2).getNumRows(), 4);

    system.setOpticalOutputMode (1, SystemModel::spdif);
    // S/PDIF carries one pair, so the second port keeps just the pair at 8. That pair still gets a
    // tab of its own, with a single row.
    EXPECT_EQ (kiv.page->digitalIndices(), (std::vector<int> { 0, 2, 4, 6, 8 }));
    ASSERT_EQ (kiv.digitalTabs().size(), 2u);
    EXPECT_EQ (kiv.tab (2).getNumRows(), 1);

    system.setOpticalOutputMode (1, SystemModel::adat);
    kiv.setRate (96000);
    // At double rate an ADAT port carries four channels instead of eight, so both ports together
    // give 2 x 4 = 8 channels, four pairs, which fit one tab.
    EXPECT_EQ (kiv.page->digitalIndices(), (std::vector<int> { 0, 2, 4, 6 }));
    EXPECT_EQ (kiv.digitalTabs().size(), 1u);
}

TEST (SystemPage, OnlyABandChangeRebuildsTheTabsAndTheSelectedTabStays)
{
    SystemPage kiv;
    kiv.withAdatOutputs (44100);
    kiv.page->getRoutingTabs()->setCurrentTabIndex (2);
    const int builds = kiv.page->getRoutingTabBuilds();

    kiv.setRate (48000);
    EXPECT_EQ (kiv.page->getRoutingTabBuilds(), builds) << "same band";

    kiv.setRate (88200);
    EXPECT_EQ (kiv.page->getRoutingTabBuilds(), builds + 1);
    EXPECT_EQ (kiv.page->getSampleRateBand(), 2);
    // What is kept is the index, not the content: index 2 was the second digital tab at 44.1 kHz
    // and is talkback once the digital outputs fit one tab.
    EXPECT_EQ (kiv.page->getRoutingTabs()->getCurrentTabIndex(), 2) << "the talkback tab, third at 88.2 kHz";
    EXPECT_EQ (kiv.page->getRoutingTabs()->getNumTabs(), 3);
}

TEST (SystemPage, ClockButtonsWriteTheirIdsAndLedsShowTheClockStates)
{
    SystemPage kiv;
    ASSERT_EQ (kiv.page->getNumClockButtons(), 3);
    EXPECT_EQ (kiv.page->getClockButton (0).getButtonText(), "INTERN");
    EXPECT_EQ (kiv.page->getClockButton (2).getButtonText(), "DIG 2");

    // Internal comes last, so the sequence ends on it after both digital clocks and includes a
    // change back from a digital clock.
    for (int i : { 1, 2, 0 })
    {
        click (kiv.page->getClockButton (i));
        const int expected[] { SystemModel::internalClock, SystemModel::opticalClock1, SystemModel::opticalClock2 };
        EXPECT_EQ (kiv.system().getPreferredClockSource(), expected[i]);
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (kiv.page->getClockButton (b).getToggleState(), b == i) << i << " " << b;
    }

    for (int port = 0; port < 2; ++port)
    {
        const int state = kiv.system().getClockSourceState (1, port);
        // A lamp is hidden, not dark, when its port has no clock. The test takes whatever state
        // the simulator reports and checks that the lamp agrees with it.
        EXPECT_EQ (kiv.page->getClockLed (port).isVisible(), state != SystemModel::noClock) << port;
        if (state != SystemModel::noClock)
            EXPECT_EQ (kiv.page->getClockLed (port).getState(), state);
    }

    const std::map<int, juce::Colour> colours { { 0, juce::Colour (0xFFFA005A) }, { 1, juce::Colours::orange }, { 2, juce::Colour (0xFF1BC388) } };
    for (auto [state, colour] : colours)
    {
        kiv.page->getClockLed (0).setState (state);
        EXPECT_EQ (kiv.page->getClockLed (0).getColourFor (state), colour);
    }
}

TEST (SystemPage, MonoButtonsAndTrimsWriteTheMonitorController)
{
    SystemPage kiv;
    auto& monitor = kiv.monitor();

    // The buttons do not follow the order of the model's values: the first button writes 1, the
    // second 0 and the third 2.
    const int modes[] { 1, 0, 2 };
    for (int i = 0; i < 3; ++i)
    {
        click (kiv.page->getMonoButton (i));
        EXPECT_EQ (monitor.getMonoMode(), modes[i]);
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (kiv.page->getMonoButton (b).getToggleState(), b == i);
    }

    ASSERT_NE (kiv.page->getDimSlider(), nullptr);
    // Sent synchronously so that the write has happened before the next line reads the model; an
    // asynchronous notification would need the message loop.
    kiv.page->getDimSlider()->setValue (-40.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (monitor.getDimAttenuation(), -40.0);

    // Alt released over the slider restores the default, moved or not.
    kiv.kiv.clearLog();
    kiv.page->componentMouseUp (mouseEvent (*kiv.page->getDimSlider(), juce::ModifierKeys::altModifier));
    EXPECT_DOUBLE_EQ (monitor.getDimAttenuation(), -15.0);
    // The level travels as a signed 16-bit number in steps of 1/256 dB, low byte first: -15 x 256
    // = -3840, which is 0xF100, sent as 00 F1.
    EXPECT_EQ (kiv.kiv.bytesWritten (monitorUnit, UacLib::UacXUTessmarMonitorController::dimAttenuationControl, 0),
               (std::vector<uint8_t> { 0x00, 0xF1 }));

    // Unmoved: released again with Alt, it writes the default again.
    kiv.kiv.clearLog();
    kiv.page->componentMouseUp (mouseEvent (*kiv.page->getDimSlider(), juce::ModifierKeys::altModifier));
    EXPECT_FALSE (kiv.kiv.writes().empty());
    if (auto* alt = kiv.page->getAltSlider())
    {
        alt->setValue (3.0, juce::sendNotificationSync);
        kiv.page->componentMouseUp (mouseEvent (*alt, juce::ModifierKeys::altModifier));
        EXPECT_DOUBLE_EQ (monitor.getAltMonitorTrim(), 0.0);
    }
}

TEST (SystemPage, TheFunctionKeyListOffersItsFunctionsAndWritesTheChosenOneToKeyZero)
{
    using MC = MonitorControllerModel;
    struct Item
    {
        int id;
        const char* text;
        int function;
    };
    const std::vector<Item> allItems { { 1, "ScrollControl", MC::noFunction }, { 2, "Mono", MC::monoFunction },
                                       { 3, "Mono + Polarity", MC::polarityFunction }, { 4, "Dim", MC::dimFunction },
                                       { 5, "Talkback", MC::talkbackFunction }, { 6, "ALT", MC::monitorOutputFunction } };
    // Relies on ALT being the last entry of the list above. The other ids keep their numbers, so
    // leaving it out shifts nothing.
    const std::vector<Item> withoutAlt (allItems.begin(), allItems.end() - 1);

    const KeyedRack withAltSpeakers (1, true), withoutAltSpeakers (1, false);
    const struct
    {
        const char* name;
        const ProductDefinition* product;
        std::vector<Item> items; // none: no list
    } cases[] {
        { "KIV 16, whose key offers no choice", nullptr, {} },
        { "with alternative speakers", &withAltSpeakers, allItems },
        { "without alternative speakers", &withoutAltSpeakers, withoutAlt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SystemPage kiv (c.product);
        auto* keys = kiv.page->getFunctionKeyList();
        if (c.items.empty())
        {
            EXPECT_EQ (keys, nullptr);
            continue;
        }
        ASSERT_NE (keys, nullptr);
        EXPECT_TRUE (keys->isShowing());

        // ScrollControl, a separator, then the functions.
        ASSERT_EQ (keys->getNumItems(), (int) c.items.size());
        for (int i = 0; i < keys->getNumItems(); ++i)
        {
            EXPECT_EQ (keys->getItemId (i), c.items[(size_t) i].id) << i;
            EXPECT_EQ (keys->getItemText (i), c.items[(size_t) i].text) << i;
        }
        juce::PopupMenu::MenuItemIterator entries (*keys->getRootMenu());
        ASSERT_TRUE (entries.next() && entries.next());
        EXPECT_TRUE (entries.getItem().isSeparator);

        // The key held no function: ScrollControl.
        EXPECT_EQ (keys->getSelectedId(), 1);
        EXPECT_TRUE (SystemPage::keyWrites (kiv.writesOnOpening).empty());

        // The arrow keys go down the list and back up; each choice is written to key 0.
        auto choose = [&] (int index, const juce::KeyPress& key)
        {
            const auto& item = c.items[(size_t) index];
            SCOPED_TRACE (item.text);
            kiv.kiv.clearLog();
            EXPECT_TRUE (keys->keyPressed (key));
            // The list reports its selection asynchronously, so the key press alone has not
            // written anything yet and the message loop must run until the write appears.
            testsupport::runMessageLoopUntil ([&] { return ! kiv.kiv.writes().empty(); });
            EXPECT_EQ (keys->getSelectedId(), item.id);
            EXPECT_EQ (kiv.monitor().getFunctionKey (0), item.function);
            // Comparing the whole log also proves that nothing else was written. The value goes
            // out as 16 bits, hence the mask: noFunction is logged as 0xffff.
            EXPECT_EQ (kiv.kiv.writes(), (std::vector<Write> { { monitorUnit, UacLib::UacXUTessmarMonitorController::functionKeyControl, 0,
                                                                 item.function & 0xffff } }));
        };
        // Opens at index 0, so with six items the down key visits 1 to 5 and the up key 4 to 0.
        // Clearing a key through ScrollControl is thus tested by the last step up.
        for (int i = 1; i < (int) c.items.size(); ++i)
            choose (i, juce::KeyPress (juce::KeyPress::downKey));
        for (int i = (int) c.items.size() - 2; i >= 0; --i)
            choose (i, juce::KeyPress (juce::KeyPress::upKey));
    }
}

TEST (SystemPage, OpeningWithAFunctionOutsideTheListSelectsScrollControlAndClearsTheKey)
{
    using MC = MonitorControllerModel;
    const KeyedRack product (1);
    const struct
    {
        const char* name;
        int held;
        int selectedId;
        int functionAfter;
    } cases[] {
        { "headphone source", MC::headphoneSourceFunction, 1, MC::noFunction },
        { "source", MC::sourceFunction, 1, MC::noFunction },
        { "cut", MC::cutFunction, 1, MC::noFunction },
        { "talkback, in the list", MC::talkbackFunction, 5, MC::talkbackFunction },
        { "monitor output, in the list", MC::monitorOutputFunction, 6, MC::monitorOutputFunction },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The function has to be in the key before the page opens, as the page reads it then. This
        // write is cleared from the log before the page is made, so it does not show among the
        // opening writes.
        SystemPage kiv (&product, [&c] (SystemPage& p) { p.monitor().setFunctionKey (0, c.held); });
        auto* keys = kiv.page->getFunctionKeyList();
        ASSERT_NE (keys, nullptr);
        EXPECT_EQ (keys->getSelectedId(), c.selectedId);
        EXPECT_EQ (kiv.monitor().getFunctionKey (0), c.functionAfter);

        // The selection writes after the page is made, from its asynchronous notification; a
        // function the list has is the key's already and is not written again.
        EXPECT_TRUE (SystemPage::keyWrites (kiv.writesWhileMade).empty());
        if (c.functionAfter == c.held)
            EXPECT_TRUE (SystemPage::keyWrites (kiv.writesOnOpening).empty());
        else
            EXPECT_EQ (SystemPage::keyWrites (kiv.writesOnOpening), (std::vector<Write> { { monitorUnit, UacLib::UacXUTessmarMonitorController::functionKeyControl, 0,
                                                                    0xffff } }));
    }
}

TEST (SystemPage, ATrimTheInterfaceRefusesLeavesTheKnobAtTheInterfacesValue)
{
    using MC = MonitorControllerModel;
    struct Case
    {
        const char* name;
        // A function rather than a pointer, because each case opens a new page and its slider does
        // not exist when the table is made.
        std::function<juce::Slider*(SystemComponent&)> slider;
        double (MC::*stored)() const;
        int selector, channel;
        double moved, accepted;
    };
    const Case cases[] {
        { "dim", [] (SystemComponent& p) { return p.getDimSlider(); }, &MC::getDimAttenuation, UacLib::UacXUTessmarMonitorController::dimAttenuationControl, 0,
          -40.0, -30.0 },
        { "alt", [] (SystemComponent& p) { return p.getAltSlider(); }, &MC::getAltMonitorTrim, UacLib::UacXUTessmarMonitorController::altMonitorTrimControl, 1,
          6.0, -3.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SystemPage kiv;
        auto* slider = c.slider (*kiv.page);
        ASSERT_NE (slider, nullptr);
        const double before = (kiv.monitor().*c.stored)();
        // Knob and model must agree before the refusal, or the comparison with the old value
        // afterwards would prove nothing.
        ASSERT_DOUBLE_EQ (slider->getValue(), before);

        // Refuses one matching SET request and then lets them through, so the second move below
        // needs no reset. The channel must match too: dim is addressed at 0 and alt at 1.
        testsupport::SimulatedInterfaces::failRequests (kiv.kiv.serial, KIVSIM_SET, monitorUnit, c.selector, c.channel, 1);
        slider->setValue (c.moved, juce::sendNotificationSync);
        EXPECT_DOUBLE_EQ ((kiv.monitor().*c.stored)(), before);
        EXPECT_DOUBLE_EQ (slider->getValue(), before) << "the knob shows what the interface holds";

        // Accepted again, a move is kept.
        slider->setValue (c.accepted, juce::sendNotificationSync);
        // The accepted value differs from the refused one, so the refused value turning up late
        // could not pass for success.
        EXPECT_DOUBLE_EQ ((kiv.monitor().*c.stored)(), c.accepted);
        EXPECT_DOUBLE_EQ (slider->getValue(), c.accepted);
    }
}

//==============================================================================
TEST (TalkbackSetup, ChoicesWriteTheTalkbackInputAndReportsWriteNothing)
{
    SystemPage kiv;
    auto& talkback = kiv.page->getTalkbackSetup();
    auto& list = talkback.getInputList();

    // The model uses -1 for no talkback input. It is set explicitly so the test does not depend on
    // what the simulator held, and the log is cleared afterwards.
    kiv.monitor().setTalkbackInput (-1);
    kiv.kiv.clearLog();
    EXPECT_EQ (list.getSelectedId(), TalkbackSetupComponent::noneId);
    EXPECT_FALSE (talkback.getAudioSettingsGroup().isVisible());
    EXPECT_FALSE (talkback.isExternal());

    // Pick "Mic 3".
    int mic3 = 0;
    for (int i = 0; i < list.getNumItems(); ++i)
        if (list.getItemText (i) == "Mic 3")
            mic3 = list.getItemId (i);
    // Still 0 if no entry had that text. The id is looked up because it depends on which inputs
    // the list offers at the moment.
    ASSERT_GT (mic3, 1);
    list.setSelectedId (mic3, juce::sendNotificationSync);
    EXPECT_EQ (kiv.talkbackWrites(), (std::vector<Write> { { monitorUnit, talkbackInputSelector, 0, 26 } }));

    kiv.kiv.clearLog();
    click (talkback.getExternalButton());
    EXPECT_TRUE (talkback.isExternal());
    EXPECT_EQ (kiv.monitor().getTalkbackInput(), talkback.getExternalChannel());
    EXPECT_TRUE (talkback.getAudioSettingsGroup().isVisible());
    EXPECT_FALSE (list.isVisible());
    ASSERT_EQ (kiv.talkbackWrites().size(), 1u);
    EXPECT_EQ (kiv.talkbackWrites()[0].value, 9);

    kiv.kiv.clearLog();
    click (talkback.getInternalButton());
    EXPECT_FALSE (talkback.isExternal());
    EXPECT_EQ (kiv.monitor().getTalkbackInput(), -1);
    // No input, -1 in the model, is written as the byte 0xFF.
    EXPECT_EQ (kiv.talkbackWrites(), (std::vector<Write> { { monitorUnit, talkbackInputSelector, 0, 0xFF } }));
}

TEST (TalkbackSetup, APlaybackInputSetElsewhereShowsExternalWithoutAWrite)
{
    SystemPage kiv;
    auto& talkback = kiv.page->getTalkbackSetup();
    ASSERT_FALSE (talkback.isExternal());

    // A playback channel other than the panel's own external channel, as a preset sets it.
    int playback = -1;
    for (int i = 0; i < kiv.kiv.mixer().getNumInputChannels(); ++i)
        if (kiv.kiv.input (i).getGroup() == ChannelLayoutEntry::playbackInput && playback < 0)
            playback = i;
    ASSERT_GE (playback, 0);
    kiv.monitor().setTalkbackInput (playback);
    kiv.kiv.clearLog();
    // Lets notifications of the change arrive first. As the log was cleared before this, a write
    // caused by them would be caught along with one from updateFromModel().
    testsupport::runMessageLoopFor (20);

    talkback.updateFromModel();
    EXPECT_TRUE (talkback.isExternal());
    EXPECT_TRUE (talkback.getExternalButton().getToggleState());
    EXPECT_EQ (kiv.monitor().getTalkbackInput(), playback) << "the user's choice stays";
    EXPECT_TRUE (kiv.talkbackWrites().empty());
}

TEST (TalkbackSetup, LinkingAPairDropsItsRightInputAndAnOpticalFormatChangeFallsBackToNone)
{
    SystemPage kiv;
    auto& talkback = kiv.page->getTalkbackSetup();
    auto& list = talkback.getInputList();
    auto texts = [&list]
    {
        juce::StringArray result;
        // Read afresh at each call, because linking channels and changing formats both refill the
        // list.
        for (int i = 0; i < list.getNumItems(); ++i)
            result.add (list.getItemText (i));
        return result;
    };
    ASSERT_TRUE (texts().contains ("Mic 2"));

    // Both halves have to be set for the pair to count as linked. The list then offers the pair
    // under its left channel as one entry.
    kiv.kiv.input (0).setChannelMode (InputChannelModel::linkedLeft);
    kiv.kiv.input (1).setChannelMode (InputChannelModel::linkedRight);
    EXPECT_TRUE (texts().contains ("Mic 1+2"));
    EXPECT_FALSE (texts().contains ("Mic 2"));

    // A digital input that optical port 1 carries only at ADAT, then that port goes to S/PDIF.
    kiv.system().setOpticalInputMode (0, SystemModel::adat);
    int digital = -1;
    // List ids from 2 up index the id list, which gives the mixer channel of each entry; the lower
    // ones are not inputs and are passed over.
    for (size_t id = 2; id < talkback.getIdList().size(); ++id)
        if (kiv.kiv.input (talkback.getIdList()[id]).getGroup() == ChannelLayoutEntry::digitalInput
            && kiv.kiv.input (talkback.getIdList()[id]).getIndexInGroup() >= 2
            && kiv.kiv.input (talkback.getIdList()[id]).getIndexInGroup() < 8)
            digital = talkback.getIdList()[id];
    ASSERT_GE (digital, 0);
    kiv.monitor().setTalkbackInput (digital);
    kiv.kiv.clearLog();

    kiv.system().setOpticalInputMode (0, SystemModel::spdif);
    EXPECT_EQ (list.getSelectedId(), TalkbackSetupComponent::noneId);
    // The number of writes is left open, none included; what matters is that each one sets no
    // input and not some other channel.
    for (auto& w : kiv.talkbackWrites())
        EXPECT_EQ (w.value, 0xFF) << "only the monitor controller's own revalidation";
}

TEST (SystemPage, WithOneOpticalInputTheSecondDigitalClockChangesNoButton)
{
    // Declared before the page because the interface is given a pointer to it, so it has to be
    // destroyed later.
    const OnePortRack product;
    SystemPage kiv (&product);
    ASSERT_EQ (kiv.page->getNumClockButtons(), 2);
    EXPECT_EQ (kiv.page->getNumInputFormatButtons(), 2);

    click (kiv.page->getClockButton (1));
    ASSERT_TRUE (kiv.page->getClockButton (1).getToggleState());

    // This clock has no button on a product with one optical input. The page must neither light a
    // wrong button nor turn all of them off, so the last choice stays shown.
    kiv.system().setClockSource (SystemModel::opticalClock2);
    EXPECT_TRUE (kiv.page->getClockButton (1).getToggleState());
    EXPECT_FALSE (kiv.page->getClockButton (0).getToggleState());
    EXPECT_EQ (kiv.page->getPreferredClockIndex(), 1);
}

TEST (SystemPage, ALitClockLedShowsItsStateColour)
{
    SystemPage kiv;
    auto& led = kiv.page->getClockLed (0);
    // A lamp is hidden while its port has no clock, so it is shown by hand to make the test
    // independent of the simulator's clock state.
    led.setVisible (true);
    led.setState (SystemModel::locked);
    const auto picture = led.createComponentSnapshot (led.getLocalBounds());
    // The middle of the lamp is away from its smoothed edge, where the colour blends with the
    // background. The tolerance of 3 per channel below allows for rounding and slight shading.
    const auto centre = picture.getPixelAt (picture.getWidth() / 2, picture.getHeight() / 2);
    const juce::Colour green (0xFF1BC388);
    EXPECT_NEAR (centre.getRed(), green.getRed(), 3);
    EXPECT_NEAR (centre.getGreen(), green.getGreen(), 3);
    EXPECT_NEAR (centre.getBlue(), green.getBlue(), 3);
}
