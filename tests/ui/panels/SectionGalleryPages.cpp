// Gallery pages of the master section, its mix-master strips and the monitor sections, on
// the models of simulated KIV 16, KIV 8 and KIV 4: the active strip expanded, the others
// collapsed, with the meters at rest on levels the interface holds.

#include "tests/support/StillMeters.h"
#include "tests/ui/gallery/Gallery.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "tests/ui/panels/SectionTestSupport.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/MixMasterComponent.h"
#include "ui/widgets/IlluminatedButton.h"

namespace
{
/** A page with an interface, the content the sections talk to, and the board. */
struct SectionPage : juce::Component
{
    SectionPage (const std::string& model, int width, int height)
        : kiv ((panelstests::useOwnSimulationFolder(), model)), board (width, height)
    {
        addAndMakeVisible (board);
        setSize (width, height);
    }

    ~SectionPage() override { board.setVisible (false); }

    /** Levels held on every output, a clip on the first; the meters at rest on them. */
    void showHeldLevels()
    {
        testsupport::HeldLevels levels;
        levels.output = [] (int o) { return -4.0 - 3.0 * o; };
        levels.clippedOutputs = { 0 };
        testsupport::holdMixerLevels (kiv.serial, kiv.mixer(), levels);
        testsupport::settleMeters (kiv.mixer(), *this);
    }

    MasterSectionComponent& addSection (juce::Rectangle<int> bounds)
    {
        auto& section = board.add (kiv.factory->createMasterSection (content), bounds);
        panelstests::settle (section);
        return section;
    }

    void finish()
    {
        for (auto* section : sections())
            panelstests::settle (*section);
        finishButtonFades (board);
        showHeldLevels();
    }

    std::vector<MasterSectionComponent*> sections()
    {
        std::vector<MasterSectionComponent*> result;
        for (auto* child : board.getChildren())
            if (auto* section = dynamic_cast<MasterSectionComponent*> (child))
                result.push_back (section);
        return result;
    }

    static void finishButtonFades (juce::Component& root)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* button = dynamic_cast<IlluminatedButton*> (child))
                for (int step = 0; step < 10; ++step)
                    button->timerCallback();
            finishButtonFades (*child);
        }
    }

    panelstests::ConnectedInterface kiv;
    panelstests::RecordingContent content;
    gallery::Board board;
};
} // namespace

GALLERY_PAGE ("panels/sections-kiv16", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto page = std::make_unique<SectionPage> ("kiv16", 880, 673);
    auto& kiv = page->kiv;
    page->content.groups[1] = false;
    kiv.mixer().getMonitorControllerModel()->setDim (true);
    kiv.mixer().getMonitorControllerModel()->setMonitorSource (1, true, false);

    page->addSection ({ 10, 10, 220, 653 });
    page->board.add (kiv.factory->createMonitorControls (page->content), { 230, 10, 200, 640 });

    // The same section with a cue mix active.
    auto& second = page->addSection ({ 450, 10, 220, 653 });
    second.setActiveMix (2);
    page->finish();
    return page;
})

GALLERY_PAGE ("panels/sections-kiv8", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto page = std::make_unique<SectionPage> ("kiv8", 240, 673);
    page->addSection ({ 10, 10, 220, 653 });
    page->finish();
    return page;
})

GALLERY_PAGE ("panels/sections-kiv8-artist-mix", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto page = std::make_unique<SectionPage> ("kiv8", 480, 673);
    page->kiv.mixer().setArtistMixEnabled (true);
    page->addSection ({ 10, 10, 220, 653 });
    auto& second = page->addSection ({ 250, 10, 220, 653 });
    second.setActiveMix (1);
    page->finish();
    return page;
})

GALLERY_PAGE ("panels/sections-kiv4", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto page = std::make_unique<SectionPage> ("kiv4", 240, 673);
    page->addSection ({ 10, 10, 220, 653 });
    page->finish();
    return page;
})
