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
    if (logo == nullptr)
        return;

    // The monitor section fills the panel behind it.
    const auto panel = CustomLookAndFeel::colourOr (*this, CustomColourIds::monitorSectionColourId, juce::Colour (0xff262626));
    const auto wanted = panel.getPerceivedBrightness() > 0.5f
                            ? CustomLookAndFeel::colourOr (*this, CustomColourIds::backgroundColourId, juce::Colours::black)
                            : juce::Colours::white;
    if (wanted == logoColour)
        return;

    logo->replaceColour (logoColour, wanted);
    logoColour = wanted;
    repaint();
}
