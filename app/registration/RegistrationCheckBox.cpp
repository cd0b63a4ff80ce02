/*
 * Draws a toggle button as a stroked icon: paintButton picks a unit-square path by toggle state
 * and scales it to the button.
 */
#include "app/registration/RegistrationCheckBox.h"

RegistrationCheckBox::RegistrationCheckBox() : juce::Button ({})
{
    setClickingTogglesState (true);
    setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    setColour (juce::TextButton::textColourOnId, juce::Colours::black);
}

juce::Path RegistrationCheckBox::getBoxIcon()
{
    juce::Path box;
    box.addRectangle (0.15f, 0.15f, 0.7f, 0.7f);
    return box;
}

juce::Path RegistrationCheckBox::getTickedIcon()
{
    auto ticked = getBoxIcon();
    // The tick ends at (1, 0), beyond the square's top-right corner at (0.85, 0.15).
    ticked.startNewSubPath (0.3f, 0.5f);
    ticked.lineTo (0.5f, 0.7f);
    ticked.lineTo (1.0f, 0.0f);
    return ticked;
}

void RegistrationCheckBox::paintButton (juce::Graphics& g, bool, bool)
{
    const auto on = getToggleState();
    const auto side = (float) juce::jmin (getWidth(), getHeight());
    auto icon = on ? getTickedIcon() : getBoxIcon();
    // Scales, then centres: at 40 x 20 the side is 20 and the shift (10, 0), so the square spans x
    // 13 to 27.
    icon.applyTransform (juce::AffineTransform::scale (side).translated ((getWidth() - side) / 2.0f, (getHeight() - side) / 2.0f));

    g.setColour (findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.strokePath (icon, juce::PathStrokeType (strokeThickness));
}
