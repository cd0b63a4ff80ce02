/*
 * Holds a fixed horizontal gradient ending in black at alpha 0x70 (112 of 255) and has the look
 * paint it, if there is one.
 */
#include "ui/widgets/ViewPortFadeOverlay.h"

#include "ui/look/CustomLookAndFeel.h"

ViewPortFadeOverlay::ViewPortFadeOverlay()
    : CustomLookAndFeelComponent ("ViewPortFadeOverlay"),
      fade (juce::Colours::transparentBlack, 0.0f, 0.0f, juce::Colour (0x70000000), 25.0f, 0.0f, false)
{
    setInterceptsMouseClicks (false, false);
}

void ViewPortFadeOverlay::paint (juce::Graphics& g)
{
    if (customLookAndFeel != nullptr)
        customLookAndFeel->drawViewPortFadeOverlay (g, fade);
}
