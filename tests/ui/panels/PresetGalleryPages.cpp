// Gallery pages of the preset pages (over a simulated KIV 8 mixer content) and of the KIV 4
// control panel in each knob mode and showing levels, each with its interface and preset folder
// of its own.

#include "tests/ui/gallery/Gallery.h"
#include "tests/ui/panels/PresetPageTestSupport.h"

#include <cstdlib>

namespace
{
void useOwnSimulationFolder()
{
    if (std::getenv ("KIV_SIM_DIR") != nullptr)
        return;
    const auto folder = juce::File::createTempFile ("kiv-sim-gallery");
    folder.createDirectory();
    ::setenv ("KIV_SIM_DIR", folder.getFullPathName().toRawUTF8(), 1);
}

/** A page that owns its interface and preset folder, and shows one component over them. */
struct InterfacePage : juce::Component
{
    explicit InterfacePage (const std::string& model) : kiv ((useOwnSimulationFolder(), model)) {}

    ~InterfacePage() override { shown.reset(); }

    void show (std::unique_ptr<juce::Component> c)
    {
        shown = std::move (c);
        addAndMakeVisible (*shown);
        setSize (shown->getWidth(), shown->getHeight());
    }

    void savePreset (const juce::String& name)
    {
        PresetStore store (*kiv.device, nullptr, *kiv.definition);
        store.savePreset (name);
    }

    presettests::PresetFolder folder;
    producttests::ConnectedProduct kiv;
    std::unique_ptr<juce::Component> shown;
};

/** Ends the overlay's fade and the page's part fades, as if their time had passed. */
void settle (FileManagementComponent& pages)
{
    auto& overlay = pages.getOverlay();
    for (int i = 0; i < 40 && overlay.isFading(); ++i)
        overlay.timerCallback();
    if (auto* load = pages.getLoadPage())
        load->finishAnimation();
    if (auto* save = pages.getSavePage())
        save->finishAnimation();
}

/** The KIV 4 panel in a knob mode, or with a preset page over it. */
std::unique_ptr<juce::Component> panelPage (int mode, int presetPageKind)
{
    auto page = std::make_unique<InterfacePage> ("kiv4");
    for (auto* name : { "Bright", "Late Night", "Warm" })
        page->savePreset (name);

    auto& kiv = *page->kiv.device;
    kiv.getInputControlModel()->setParameter (InputControlModel::phantomPower, 0, 1);
    kiv.getInputControlModel()->setParameter (InputControlModel::preampGain, 0, 30 * 256);
    kiv.getInputControlModel()->setParameter (InputControlModel::stereoLink, 0, 1);
    kiv.getInputControlModel()->setParameter (InputControlModel::mute, 1, 1);
    if (auto* oc = kiv.getOutputControlModel())
        oc->setParameter (OutputControlModel::volume, 0, -18 * 256);
    if (auto* bm = kiv.getBlendMixerModel())
    {
        bm->setBlend (80);
        bm->setMonitorPan (35);
    }
    page->kiv.settle();

    auto panel = std::make_unique<KivSystemComponent> (kiv);
    auto& p = *panel;
    page->show (std::move (panel));
    if (auto* oc = kiv.getOutputControlModel())
        oc->timerCallback();

    if (mode == KivSystemComponent::blendMode)
        p.getDawMixButton().onClickWithModifiers ({});
    else if (mode == KivSystemComponent::monitorPanMode)
        p.getDawMixButton().onClickWithModifiers (juce::ModifierKeys (juce::ModifierKeys::altModifier));

    if (presetPageKind == FileManagementComponent::loadPage)
    {
        p.showLoadPresetPage();
        auto& list = p.getPresetPages().getLoadPage()->getListModel();
        if (auto* row = list.getRowComponent (1))
            list.rowClicked (*row);
    }
    else if (presetPageKind == FileManagementComponent::savePage)
    {
        p.showSavePresetPage();
    }
    settle (p.getPresetPages());
    if (p.areIconsShown())
        for (auto* icon : { &p.getMicIcon(), &p.getScreenIcon() })
            icon->setAlpha (1.0f); // as at the end of their fade
    return page;
}
/** The KIV 4 panel as it mostly shows: every knob past its value display, its meter showing
    held levels (inputs about -12 and -30 dB, the blend's louder channel about -6 dB). */
std::unique_ptr<juce::Component> levelsPage()
{
    auto page = panelPage (KivSystemComponent::outputVolumeMode, 0);
    auto& interfacePage = static_cast<InterfacePage&> (*page);
    const auto& serial = interfacePage.kiv.serial;
    testsupport::SimulatedInterfaces::setLevels (serial, 20, 0, { 16423, 2072, 0, 0, 0, 0 });
    testsupport::SimulatedInterfaces::setLevels (serial, 56, 0, { 32768, 6554, 0, 0, 0, 0 });
    interfacePage.kiv.settle();

    auto& panel = dynamic_cast<KivSystemComponent&> (*interfacePage.shown);
    for (auto* knob : { &panel.getBigKnob(), &panel.getGainSlider (0), &panel.getGainSlider (1) })
    {
        knob->timerCallback();
        knob->meterStep();
    }
    return page;
}
/** The panel's buttons fade to their state as it opens: drawn once they have. */
std::unique_ptr<juce::Component> withButtonFades (gallery::Context& context, std::unique_ptr<juce::Component> page)
{
    context.settle (600);
    return page;
}
} // namespace

GALLERY_PAGE ("panels/kiv4-panel-levels", [] (gallery::Context& context) { return withButtonFades (context, levelsPage()); })
GALLERY_PAGE ("panels/kiv4-panel-volume", [] (gallery::Context& context) { return withButtonFades (context, panelPage (KivSystemComponent::outputVolumeMode, 0)); })
GALLERY_PAGE ("panels/kiv4-panel-blend", [] (gallery::Context& context) { return withButtonFades (context, panelPage (KivSystemComponent::blendMode, 0)); })
GALLERY_PAGE ("panels/kiv4-panel-monitor-pan", [] (gallery::Context& context) { return withButtonFades (context, panelPage (KivSystemComponent::monitorPanMode, 0)); })
GALLERY_PAGE ("panels/preset-load-page", [] (gallery::Context& context) { return withButtonFades (context, panelPage (0, FileManagementComponent::loadPage)); })
GALLERY_PAGE ("panels/preset-save-page", [] (gallery::Context& context) { return withButtonFades (context, panelPage (0, FileManagementComponent::savePage)); })
