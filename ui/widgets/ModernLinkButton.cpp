/*
 * Lays a button over the middle of a horizontal line and builds two description texts from the
 * channel names. Neither text is applied on construction: the owner calls one of the apply methods
 * whenever it sets the link state.
 */
#include "ui/widgets/ModernLinkButton.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"

namespace
{
juce::Colour lookColour (juce::Component& c, int id, juce::Colour fallback)
{
    return CustomLookAndFeel::colourOr (c, id, fallback);
}
} // namespace

// The colour lookups use *this inside the initialiser list, which works because the
// juce::Component base is complete before the members are built.
ModernLinkButton::ModernLinkButton (const juce::String& first, const juce::String& second)
    : juce::Component ("Modern Link Button"),
      button ("Link Button", lookColour (*this, CustomColourIds::backgroundColourId, juce::Colour (0xff151618)),
              lookColour (*this, CustomColourIds::backgroundColourId, juce::Colour (0xff151618)),
              lookColour (*this, CustomColourIds::secondaryTextColourId, juce::Colour (0xff6d6e70)), 0),
      monoDescription ("Mono Button. " + first + " and " + second
                       + " are in mono mode. Toggle this button to join them in stereo mode."),
      stereoDescription ("Stereo Button. " + first + " and " + second
                         + " are joined in stereo mode. Toggle this button to split them in mono mode.")
{
    // A click leaves the toggle state alone; the owner sets it.
    button.setClickingTogglesState (false);
    addAndMakeVisible (button);
}

void ModernLinkButton::applyMonoDescription()
{
    button.setDescription (monoDescription);
}

void ModernLinkButton::applyStereoDescription()
{
    button.setDescription (stereoDescription);
}

void ModernLinkButton::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float y = (float) getHeight() / 2.0f;
    g.setColour (lookColour (*this, CustomColourIds::outlineColourId, juce::Colour (0xff2f3032)));
    // Leaves a twelfth of the width free at each end: 120 wide gives a line from 10 to 110.
    g.drawLine (w / 12.0f, y, w - w / 12.0f, y);
}

void ModernLinkButton::resized()
{
    // For a width of 120 the button is 34 wide and starts at x = 43.
    const int buttonWidth = juce::roundToInt ((double) getWidth() / 3.5);
    button.setBounds ((getWidth() - buttonWidth) / 2, 0, buttonWidth, getHeight());
}
