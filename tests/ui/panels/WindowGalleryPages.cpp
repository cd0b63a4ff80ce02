// Gallery pages of the mixer window's modern content on simulated KIV 4, KIV 8 and KIV 16:
// as it opens, on KIV 16 with the digital strips and the preamp strips shown, and on KIV 8
// with the load page open over it; the meters show levels the interface holds.

#include "tests/ui/gallery/Gallery.h"
#include "tests/ui/panels/MixerWindowFixture.h"
#include "app/presets/PresetStore.h"
#include "products/ProductFactories.h"
#include "tests/app/presets/PresetFolder.h"
#include "tests/support/StillMeters.h"
#include "ui/panels/FileManagementComponent.h"

namespace
{
/** The content of a mixer window, taken out of its (hidden) window onto the page. */
struct MixerContentPage : juce::Component
{
    explicit MixerContentPage (const std::string& model)
        : kiv ((panelstests::useOwnSimulationFolder(), model)), factory (*kiv.device, panelstests::modelNamed (model))
    {
        testsupport::ScopedOnDesktop::prepareDisplay();
        descriptor = kiv.definition->getWindowDescriptors().at (panelstests::mixerWindowOf (model));
        window = std::make_unique<ConsoleWindow> (*kiv.device, factory, nullptr, 2, panelstests::mixerWindowOf (model),
                                                  descriptor, nullptr);
        window->setVisible (false);
        content = &dynamic_cast<ModernWindowContent&> (window->getWindowContent());
        window->clearContentComponent();
        addAndMakeVisible (content);
        setSize (content->getWidth(), content->getHeight());
    }

    ~MixerContentPage() override
    {
        removeChildComponent (content);
        window.reset();
    }

    void resized() override { content->setBounds (getLocalBounds()); }

    panelstests::ConnectedInterface kiv;
    panelstests::WindowTestFactory factory;
    WindowDescriptor descriptor;
    std::unique_ptr<ConsoleWindow> window;
    ModernWindowContent* content = nullptr;
};

/** A mixer content with a preset folder of its own holding a few presets. */
struct MixerWithPresetsPage : juce::Component
{
    explicit MixerWithPresetsPage (const std::string& model) : mixer (model)
    {
        ProductFactories::registerAll();
        PresetStore store (*mixer.kiv.device, nullptr, *mixer.kiv.definition);
        for (auto* name : { "Bright", "Late Night", "Tracking", "Warm" })
            store.savePreset (name);
        addAndMakeVisible (mixer);
        setSize (mixer.getWidth(), mixer.getHeight());
    }

    void resized() override { mixer.setBounds (getLocalBounds()); }

    presettests::PresetFolder folder;
    MixerContentPage mixer;
};

/** The master section slides in and the strips fade as the content opens: drawn once they
    have settled. */
constexpr int openingAnimationsMs = 1000;

/** The interface holds its levels while the content opens; its meters rest on them when drawn. */
void showHeldLevels (gallery::Context& context, MixerContentPage& page)
{
    testsupport::holdMixerLevels (page.kiv.serial, page.kiv.mixer());
    context.whenSettled ([&page] { testsupport::settleMeters (page.kiv.mixer(), page); });
}

std::unique_ptr<juce::Component> mixerPage (const std::string& model, gallery::Context& context,
                                            std::function<void (ModernWindowContent&)> prepare = {})
{
    context.settle (openingAnimationsMs);
    auto page = std::make_unique<MixerContentPage> (model);
    showHeldLevels (context, *page);
    if (prepare)
    {
        prepare (*page->content);
        page->setSize (page->content->getNaturalWidth(), page->content->getHeight());
    }
    return page;
}
} // namespace

GALLERY_PAGE ("panels/mixer-kiv4", [] (gallery::Context& context) { return mixerPage ("kiv4", context); })
GALLERY_PAGE ("panels/mixer-kiv8", [] (gallery::Context& context) { return mixerPage ("kiv8", context); })
GALLERY_PAGE ("panels/mixer-kiv16", [] (gallery::Context& context) { return mixerPage ("kiv16", context); })
GALLERY_PAGE ("panels/mixer-kiv16-digital-and-preamps", [] (gallery::Context& context) {
    return mixerPage ("kiv16", context, [] (ModernWindowContent& content) {
        // Preamps first, and the mic strips made again, so that no strip is caught mid-slide.
        content.setGroupVisible (WindowContent::inputControlStrips, true);
        content.setGroupVisible (WindowContent::analogueInputs, false);
        content.setGroupVisible (WindowContent::analogueInputs, true);
        content.setGroupVisible (WindowContent::digitalInputs, true);
        content.setGroupVisible (WindowContent::channelTypeLabels, true);
    });
})
GALLERY_PAGE ("panels/mixer-kiv8-load-preset", [] (gallery::Context& context) {
    context.settle (openingAnimationsMs);
    auto page = std::make_unique<MixerWithPresetsPage> ("kiv8");
    showHeldLevels (context, page->mixer);
    auto& content = *page->mixer.content;
    content.showLoadPresetPage();

    // As once the overlay and the page's parts have faded in, with the second row chosen.
    auto& pages = content.getPresetPages();
    for (int step = 0; step < 100 && pages.getOverlay().isFading(); ++step)
        pages.getOverlay().timerCallback();
    auto& list = pages.getLoadPage()->getListModel();
    if (auto* row = list.getRowComponent (1))
        list.rowClicked (*row);
    pages.getLoadPage()->finishAnimation();
    return page;
})
