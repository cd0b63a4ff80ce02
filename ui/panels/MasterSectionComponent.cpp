#include "ui/panels/MasterSectionComponent.h"

#include "ui/look/CustomColourIds.h"

MasterSectionComponent::MasterSectionComponent()
{
    setName ("Master Section");
    setSize (defaultWidth, defaultHeight);
}

void MasterSectionComponent::paint (juce::Graphics& g)
{
    if (isColourSpecified (CustomColourIds::backgroundColourId) || getLookAndFeel().isColourSpecified (CustomColourIds::backgroundColourId))
        g.fillAll (findColour (CustomColourIds::backgroundColourId));
}
