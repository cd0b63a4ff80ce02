// Gallery pages of the rack model's system page on a simulated KIV 16: the page with each
// routing tab shown (analogue outputs, both digital blocks, talkback with an internal source
// and with the external source and its device chooser).

#include "tests/support/ScopedOnDesktop.h"
#include "tests/ui/gallery/Gallery.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/panels/SystemComponent.h"

namespace
{
/** A system page over its own simulated KIV 16, both optical outputs at ADAT. */
struct SystemPagePage : juce::Component
{
    explicit SystemPagePage (int tab, bool externalTalkback = false) : kiv ((panelstests::useOwnSimulationFolder(), "kiv16"))
    {
        testsupport::ScopedOnDesktop::prepareDisplay();
        auto& system = *kiv.device->getSystemModel();
        system.timerCallback();
        system.setOpticalOutputMode (0, SystemModel::adat);
        system.setOpticalOutputMode (1, SystemModel::adat);
        page = std::make_unique<SystemComponent> (*kiv.device);
        page->getRoutingTabs()->setCurrentTabIndex (juce::jmin (tab, page->getRoutingTabs()->getNumTabs() - 1), false);
        if (externalTalkback)
            page->getTalkbackSetup().buttonClicked (&page->getTalkbackSetup().getExternalButton());
        addAndMakeVisible (*page);
        setSize (page->getWidth(), page->getHeight());
    }

    void resized() override { page->setBounds (getLocalBounds()); }

    panelstests::ConnectedInterface kiv;
    std::unique_ptr<SystemComponent> page;
};

std::unique_ptr<juce::Component> systemPage (gallery::Context& context, int tab, bool externalTalkback = false)
{
    // The routing buttons and the clock buttons fade to their state as the page opens.
    context.settle (600);
    return std::make_unique<SystemPagePage> (tab, externalTalkback);
}
} // namespace

GALLERY_PAGE ("panels/system-kiv16-analogue-routing", [] (gallery::Context& context) { return systemPage (context, 0); })
GALLERY_PAGE ("panels/system-kiv16-digital-routing-1-8", [] (gallery::Context& context) { return systemPage (context, 1); })
GALLERY_PAGE ("panels/system-kiv16-digital-routing-9-16", [] (gallery::Context& context) { return systemPage (context, 2); })
GALLERY_PAGE ("panels/system-kiv16-talkback", [] (gallery::Context& context) { return systemPage (context, 3); })
GALLERY_PAGE ("panels/system-kiv16-talkback-external", [] (gallery::Context& context) { return systemPage (context, 3, true); })
