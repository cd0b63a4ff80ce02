#include "ui/panels/kivMonitorControls.h"

#include "products/ProductResources.h"

kivMonitorControls::kivMonitorControls (MonitorControllerModel* monitorController) : monitor (monitorController)
{
    logo = createFamilyLogo();
    if (logo != nullptr)
        addAndMakeVisible (*logo);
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
