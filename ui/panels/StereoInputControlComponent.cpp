/*
 * Shows two input panels side by side for consecutive inputs of one model, so firstInput 2 gives 2
 * and 3. The left panel's height sets the pair's, and the right takes a spare pixel.
 */
#include "ui/panels/StereoInputControlComponent.h"

StereoInputControlComponent::StereoInputControlComponent (InputControlModel* model, int firstInput, int instrumentInputs)
    : juce::Component ("StereoInputControlComponent"),
      left (model, firstInput, instrumentInputs),
      right (model, firstInput + 1, instrumentInputs)
{
    addAndMakeVisible (left);
    addAndMakeVisible (right);
    setSize (2 * InputControlComponent::defaultWidth, left.getHeight());
}

void StereoInputControlComponent::resized()
{
    auto area = getLocalBounds();
    left.setBounds (area.removeFromLeft (area.getWidth() / 2));
    right.setBounds (area);
}
