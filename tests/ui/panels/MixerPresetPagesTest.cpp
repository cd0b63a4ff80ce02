// The preset pages over the modern content of a real KIV 8 mixer window on the display:
// a double click on a row (through the window, with the display's pointer) loads the preset
// and the pages close while the window stays; a name saved becomes a preset file; Escape
// closes either page; the window closes cleanly with a page open.

#include "models/InputControlModel.h"
#include "models/MixerModel.h"
#include "products/ProductFactories.h"
#include "tests/app/presets/PresetFolder.h"
#include "tests/ui/panels/MixerWindowFixture.h"
#include "tests/support/ScreenPointer.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/widgets/MeterTimer.h"
#include "ui/panels/FileManagementComponent.h"
#include "ui/panels/PresetMessageBox.h"
#include "ui/panels/PresetModel.h"

#include <gtest/gtest.h>

using namespace panelstests;
using testsupport::runMessageLoopUntil;

namespace
{
constexpr int inputUnit = InputControlModel::unitId;

/** A KIV 8 mixer window shown on the display, with its own preset folder; a request to
    close the window is counted. */
struct MixerPresets : testing::Test
{
    MixerPresets()
    {
        ProductFactories::registerAll();
    }

    void SetUp() override { ASSERT_TRUE (kiv.shown()); }

    ModernWindowContent& content() { return kiv.content(); }
    FileManagementComponent& pages() { return content().getPresetPages(); }

    /** Writes the gain and reads it back, as the poll would. */
    void setGain (int input, int db)
    {
        auto& inputs = *kiv.kiv.device->getInputControlModel();
        inputs.setParameter (InputControlModel::preampGain, input, db * 256);
        inputs.poll();
    }

    InputChannelModel& firstInput() { return *kiv.kiv.device->getMixerModel()->getInputChannel (0); }

    void savePreset (const juce::String& name)
    {
        PresetStore store (*kiv.kiv.device, nullptr, *kiv.kiv.definition);
        ASSERT_TRUE (store.savePreset (name));
    }

    /** Waits until the open page and the overlay have finished fading in. */
    bool pageSettled (PresetPageBase& page)
    {
        return runMessageLoopUntil ([&] { return ! page.isAnimating() && ! pages().getOverlay().isFading() && page.isShowing(); });
    }

    /** Waits until the pages have gone and the content shows again. */
    bool pagesClosed()
    {
        return runMessageLoopUntil ([this] { return ! pages().isVisible() && ! pages().getOverlay().isFading(); });
    }

    /** The middle of a component, in the window's coordinates. */
    juce::Point<int> centreOf (juce::Component& c) const
    {
        return kiv.window->getLocalPoint (&c, c.getLocalBounds().getCentre());
    }

    void expectWindowStays()
    {
        EXPECT_EQ (closeRequests, 0) << "the mixer window must stay open";
        EXPECT_TRUE (kiv.window->isShowing());
        EXPECT_TRUE (content().isShowing());
        EXPECT_EQ (pages().getPageKind(), FileManagementComponent::noPage);
        EXPECT_EQ (pages().getLoadPage(), nullptr);
        EXPECT_EQ (pages().getSavePage(), nullptr);
    }

    presettests::PresetFolder folder;
    juce::StringArray announced;
    AccessibilityAnnouncer::ScopedSink sink { [this] (const juce::String& text, auto) { announced.add (text); } };
    std::vector<PresetMessageBox::Request> boxes;
    PresetMessageBox::ScopedRunner runner { [this] (const PresetMessageBox::Request& r)
                                            {
                                                boxes.push_back (r);
                                                return 1;
                                            } };
    int closeRequests = 0;
    MixerWindow kiv { "kiv8", {}, [this] { ++closeRequests; } };
};
} // namespace

TEST_F (MixerPresets, TheLoadPageCoversTheWholeContent)
{
    content().showLoadPresetPage();
    auto* page = pages().getLoadPage();
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (pageSettled (*page));

    EXPECT_EQ (pages().getParentComponent(), &content());
    EXPECT_EQ (pages().getBounds(), content().getLocalBounds());
    EXPECT_EQ (page->getBounds(), pages().getLocalBounds().withTrimmedTop (FileManagementComponent::topBand));
    EXPECT_TRUE (pages().getOverlay().isOverlayShown());
    EXPECT_TRUE (announced.contains (FileManagementComponent::loadOpeningText()));

    // The content changes size with the pages open: they follow it.
    content().setSize (content().getWidth() - 40, content().getHeight());
    EXPECT_EQ (pages().getBounds(), content().getLocalBounds());
    EXPECT_EQ (page->getBounds(), pages().getLocalBounds().withTrimmedTop (FileManagementComponent::topBand));
}

TEST_F (MixerPresets, ADoubleClickOnARowLoadsItAndThePagesCloseWhileTheWindowStays)
{
    setGain (0, 30);
    firstInput().setMute (true);
    savePreset ("Bright");
    setGain (0, 12);
    firstInput().setMute (false);
    savePreset ("Warm");
    setGain (0, 0);

    content().showLoadPresetPage();
    auto* page = pages().getLoadPage();
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (pageSettled (*page));
    auto* bright = page->getListModel().getRowComponent (0);
    ASSERT_NE (bright, nullptr);
    ASSERT_EQ (bright->getLabel().getText(), "Bright");
    kiv.kiv.clearLog();

    {
        // Two clicks at one spot of the window, as the display delivers them.
        testsupport::ScreenPointer pointer (*kiv.window);
        const auto at = centreOf (*bright);
        pointer.clickAt (at);
        pointer.clickAt (at);
    }

    const auto written = modeltests::writes (kiv.kiv);
    EXPECT_NE (std::find (written.begin(), written.end(), modeltests::Write { inputUnit, 1, 0, 30 * 256 }), written.end())
        << "the preset's gain was not written";
    EXPECT_TRUE (firstInput().isMuted());

    ASSERT_TRUE (pagesClosed());
    expectWindowStays();
    EXPECT_EQ (pages().getLastPresetName(), "Bright");
    EXPECT_EQ (kiv.window->getName(), "Bright - KIV");
    EXPECT_TRUE (announced.contains (FileManagementComponent::loadClosingText()));
    EXPECT_TRUE (boxes.empty());

    // The strips are as they were.
    EXPECT_TRUE (content().isGroupVisible (0));
    EXPECT_GT (kiv.containers (0), 0);
}

TEST_F (MixerPresets, ANameSavedBecomesAPresetFile)
{
    setGain (1, 18);
    content().showSavePresetPage();
    auto* page = pages().getSavePage();
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (pageSettled (*page));
    EXPECT_EQ (pages().getBounds(), content().getLocalBounds());

    page->getNameEditor().setText ("Gig Night");
    page->getNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pagesClosed());
    expectWindowStays();
    EXPECT_TRUE (folder.presets().getChildFile ("gignight.xml").existsAsFile());
    EXPECT_EQ (PresetStore::getPresetNames (*kiv.kiv.definition), juce::StringArray ("Gig Night"));
    EXPECT_EQ (kiv.window->getName(), "Gig Night - KIV");

    // The file holds the interface's state: loading it elsewhere gives the gain back.
    setGain (1, 0);
    kiv.kiv.clearLog();
    PresetStore store (*kiv.kiv.device, nullptr, *kiv.kiv.definition);
    ASSERT_TRUE (store.loadPreset ("Gig Night"));
    const auto written = modeltests::writes (kiv.kiv);
    EXPECT_NE (std::find (written.begin(), written.end(), modeltests::Write { inputUnit, 1, 1, 18 * 256 }), written.end());

    // The next save page offers the name just saved.
    content().showSavePresetPage();
    ASSERT_NE (pages().getSavePage(), nullptr);
    EXPECT_EQ (pages().getSavePage()->getNameEditor().getText(), "Gig Night");
}

TEST_F (MixerPresets, EscapeClosesEitherPageAndTheWindowStays)
{
    savePreset ("Bright");

    const struct { bool load; const juce::String& closing; } cases[] = {
        { true, FileManagementComponent::loadClosingText() },
        { false, FileManagementComponent::saveClosingText() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.load ? "load page" : "save page");
        announced.clear();
        if (c.load)
            content().showLoadPresetPage();
        else
            content().showSavePresetPage();

        PresetPageBase* page = c.load ? static_cast<PresetPageBase*> (pages().getLoadPage())
                                      : static_cast<PresetPageBase*> (pages().getSavePage());
        ASSERT_NE (page, nullptr);
        ASSERT_TRUE (pageSettled (*page));
        kiv.kiv.clearLog();

        // The key goes up from the part the page puts the focus on, as the window passes it
        // on (the display's focus itself is shared with the tests running beside this one).
        juce::Component* target = c.load ? static_cast<juce::Component*> (page)
                                         : static_cast<juce::Component*> (&pages().getSavePage()->getNameEditor());
        bool used = false;
        for (auto* on = target; on != nullptr && ! used; on = on->getParentComponent())
            used = on->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (used);

        ASSERT_TRUE (pagesClosed());
        expectWindowStays();
        EXPECT_TRUE (announced.contains (c.closing));
        EXPECT_TRUE (modeltests::writes (kiv.kiv).empty()) << "closing writes nothing";
    }
    EXPECT_EQ (PresetStore::getPresetNames (*kiv.kiv.definition), juce::StringArray ("Bright"));
}

TEST_F (MixerPresets, ClosingTheWindowWithAPageOpenIsClean)
{
    savePreset ("Bright");
    content().showLoadPresetPage();
    auto* page = pages().getLoadPage();
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (pageSettled (*page));
    ASSERT_TRUE (pages().getOverlay().holdsMeterPause());
    const int pausesBefore = MeterTimer::getInstance()->getNumPauses();

    kiv.window.reset(); // the content, its pages and their store go with it
    testsupport::runMessageLoopFor (100);
    EXPECT_EQ (closeRequests, 0);
    EXPECT_EQ (MeterTimer::getInstance()->getNumPauses(), pausesBefore - 1) << "the meters must run again";
}
