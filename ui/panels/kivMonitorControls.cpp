/*
 * Shows the product family's logo near the panel's bottom edge and keeps it in contrast with the
 * panel. The logo is loaded once, at construction, and may be null, in which case layout and
 * colouring do nothing. Its colour is worked out again whenever the look or the parent changes,
 * starting from the remembered current colour.
 */
#include "ui/panels/kivMonitorControls.h"

#include "products/ProductResources.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"

kivMonitorControls::kivMonitorControls (MonitorControllerModel* monitorController) : monitor (monitorController)
{
    logo = createFamilyLogo();
    if (logo != nullptr)
        addAndMakeVisible (*logo);
    colourLogo();
}

kivMonitorControls::~kivMonitorControls() = default;

std::unique_ptr<juce::Drawable> kivMonitorControls::createFamilyLogo()
{
    const auto& resource = ProductResources::find (ProductResources::getFamilyResources(), ProductResources::familyLogo);
    if (resource.isEmpty())
        return {};
    return juce::Drawable::createFromImageData (resource.data, resource.size);
}

void kivMonitorControls::resized()
{
    if (logo == nullptr)
        return;

    // A panel of 300 by 200 gives a box 200 wide from y 105 to 190. The caps keep a small panel
    // from producing negative sizes, and an empty box is skipped because nothing can be scaled
    // into it.
    auto area = getLocalBounds();
    area.setX (area.getX() + 50);
    area.setWidth (juce::jmax (0, getWidth() - 100));
    area.removeFromBottom (juce::jmin (10, area.getHeight()));
    const auto box = area.removeFromBottom (juce::jmin (85, area.getHeight()));
    if (! box.isEmpty())
        logo->setTransformToFit (box.toFloat(), juce::RectanglePlacement::centred);
}

void kivMonitorControls::lookAndFeelChanged()
{
    colourLogo();
}

void kivMonitorControls::parentHierarchyChanged()
{
    colourLogo();
}

void kivMonitorControls::colourLogo()
{
    if (logo != nullptr)
        colourFamilyLogo (*this, *logo, logoColour, juce::Colour (0xff262626));
}

void kivMonitorControls::colourFamilyLogo (juce::Component& panel, juce::Drawable& logo, juce::Colour& shown, juce::Colour fallbackPanel)
{
    // A bright panel gets the background colour, a dark one white.
    const auto panelColour = CustomLookAndFeel::colourOr (panel, CustomColourIds::monitorSectionColourId, fallbackPanel);
    const auto wanted = panelColour.getPerceivedBrightness() > 0.5f
                            ? CustomLookAndFeel::colourOr (panel, CustomColourIds::backgroundColourId, juce::Colours::black)
                            : juce::Colours::white;
    if (wanted == shown)
        return;

    // Only exact matches are replaced, so shown must hold the colour now in the drawing and is
    // updated right after; otherwise the next change would find nothing to replace.
    logo.replaceColour (shown, wanted);
    shown = wanted;
    panel.repaint();
}
