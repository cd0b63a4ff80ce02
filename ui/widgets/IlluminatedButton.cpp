/*
 * Reads the background and text colours from two ramps at one shared position, illumination, from
 * 0 (off) to 1 (on). Two clocks move that position: the button's own timer eases it in small steps
 * towards a target set by toggle state and pointer, while the shared flash clock sets it straight
 * to 0 or 1. The ramps are cached, so a change of colour or look must rebuild them before the next
 * paint. paintButton then draws the look's background or an icon.
 */
#include "ui/widgets/IlluminatedButton.h"

#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/PainterProperties.h"
#include "ui/widgets/UiUpdateTimer.h"

namespace
{
juce::ColourGradient rampBetween (juce::Colour from, juce::Colour to)
{
    // A ramp along x from 0 to 1, read with getColourAtPosition.
    return juce::ColourGradient (from, 0.0f, 0.0f, to, 1.0f, 0.0f, false);
}

/** Used only when neither the button nor its look has the colour. */
juce::Colour fallbackColour (int colourId)
{
    switch (colourId)
    {
        case IlluminatedButton::offColourId:  return juce::Colour (0xff2f3032);
        case IlluminatedButton::onColourId:   return juce::Colour (0xff1bc388);
        // Both text colour ids land here, so without other colours the text stays white along the
        // whole ramp.
        default:                              return juce::Colours::white;
    }
}
} // namespace

IlluminatedButton::IlluminatedButton (const juce::String& name, juce::Colour offColour, juce::Colour onColour,
                                      juce::Colour textColour, int edges)
    : ModifierKeyButton (name)
{
    setColour (offColourId, offColour);
    setColour (onColourId, onColour);
    // Only the on text colour is given; the off text colour comes from colourFor's lookup.
    setColour (textOnColourId, textColour);
    initialise (edges);
}

IlluminatedButton::IlluminatedButton (const juce::String& name, juce::Colour textColour, juce::Colour colour,
                                      int edges)
    : ModifierKeyButton (name)
{
    setColour (offColourId, colour);
    setColour (onColourId, colour);
    setColour (textOffColourId, textColour);
    setColour (textOnColourId, textColour);
    // Must run before the ramp below is set: it builds a flat ramp from the two equal colours,
    // which would otherwise overwrite the brighter one.
    initialise (edges);
    // Until the colours or the look change, the on colour is a brighter shade of the colour.
    buttonRamp = rampBetween (colour, colour.brighter (0.4f));
}

IlluminatedButton::IlluminatedButton (const juce::String& name, juce::Colour offColour, int edges)
    : ModifierKeyButton (name)
{
    setColour (offColourId, offColour);
    initialise (edges);
}

IlluminatedButton::IlluminatedButton (const juce::String& name, int edges) : ModifierKeyButton (name)
{
    initialise (edges);
}

IlluminatedButton::~IlluminatedButton()
{
    stopTimer();
}

void IlluminatedButton::initialise (int edges)
{
    setConnectedEdges (edges);
    // A click flips the toggle state by itself; buttonStateChanged picks up the change and starts
    // the fade.
    setClickingTogglesState (true);
    look = CustomLookAndFeel::of (*this);
    getProperties().set (PainterProperties::style, 0);
    rebuildRamps();
}

juce::Colour IlluminatedButton::colourFor (int colourId) const
{
    return CustomLookAndFeel::colourOr (*this, colourId, fallbackColour (colourId));
}

void IlluminatedButton::rebuildRamps()
{
    buttonRamp = rampBetween (colourFor (offColourId), colourFor (onColourId));
    textRamp = rampBetween (colourFor (textOffColourId), colourFor (textOnColourId));
}

void IlluminatedButton::colourChanged()
{
    rebuildRamps();
    repaint();
}

void IlluminatedButton::lookAndFeelChanged()
{
    ModifierKeyButton::lookAndFeelChanged();
    // Remembering the new look keeps parentHierarchyChanged from repeating this work. It is null
    // under a look of another kind, which paintButton checks for.
    look = CustomLookAndFeel::of (*this);
    rebuildRamps();
    repaint();
}

void IlluminatedButton::parentHierarchyChanged()
{
    ModifierKeyButton::parentHierarchyChanged();

    // A new parent may bring another look without a look change.
    if (CustomLookAndFeel::of (*this) != look)
        lookAndFeelChanged();
}

void IlluminatedButton::setIconPath (const juce::Path& path, bool shouldDrawAsIcon)
{
    // An empty path is valid: in icon mode the button's text is drawn in its place.
    iconPath = path;
    drawAsIcon = shouldDrawAsIcon;
    repaint();
}

void IlluminatedButton::setToggledIconPath (const juce::Path& path)
{
    // Used only while the button is on; if it is empty, iconPath serves both states.
    toggledIconPath = path;
    repaint();
}

void IlluminatedButton::setDrawAsIcon (bool shouldDrawAsIcon)
{
    drawAsIcon = shouldDrawAsIcon;
}

void IlluminatedButton::setIconStrokeThickness (float thickness)
{
    // At zero or below the icon is filled instead of outlined.
    iconStrokeThickness = thickness;
    repaint();
}

void IlluminatedButton::setFrameColour (juce::Colour colour)
{
    setColour (0x2001000, colour);
    setColour (0x2001001, colour);
}

void IlluminatedButton::setFlashMode (int mode)
{
    if (mode == flashMode)
        return;

    flashMode = mode;

    if (flashMode != noFlash)
    {
        // Only visible buttons blink; visibilityChanged registers a button when it shows.
        if (isVisible())
            UiUpdateTimer::getInstance()->registerObject (this);
        return;
    }

    // Leaving the clock must not create one, so a missing clock simply means there is nothing to
    // undo.
    if (auto* clock = UiUpdateTimer::getInstanceWithoutCreating())
        clock->unregisterObject (this);

    // The last flash may have left the button in the wrong phase, so it jumps to its steady colour
    // without a fade.
    illumination = getToggleState() ? 1.0f : 0.0f;
    repaint();
}

void IlluminatedButton::flash (bool phase)
{
    flashPhase = phase;

    const bool on = getToggleState();
    // Under the pointer, or in a toggle state that the mode doesn't blink, illumination is left to
    // the fade timer and only the phase is remembered.
    if (isMouseOver (false) || ! ((flashMode == flashWhileOn && on) || (flashMode == flashWhileOff && ! on)))
        return;

    illumination = phase ? 1.0f : 0.0f;
    repaint();
}

void IlluminatedButton::visibilityChanged()
{
    ModifierKeyButton::visibilityChanged();

    if (flashMode == noFlash)
        return;

    // This also catches a mode that was set while the button was hidden, when setFlashMode skips
    // the registration.
    if (isVisible())
        UiUpdateTimer::getInstance()->registerObject (this);
    else if (auto* clock = UiUpdateTimer::getInstanceWithoutCreating())
        clock->unregisterObject (this);
}

void IlluminatedButton::mouseEnter (const juce::MouseEvent& e)
{
    ModifierKeyButton::mouseEnter (e);
    // Allows the half-lit hover target again after a click had switched it off.
    hoverMode = true;
    startTimerHz (fadeRateHz);
}

void IlluminatedButton::buttonStateChanged()
{
    // Hover and press changes arrive here too; comparing with the last toggle state lets only real
    // toggles restart the fade.
    if (getToggleState() != lastToggleState)
    {
        lastToggleState = getToggleState();
        // With hover mode off the fade runs to fully on or off although the pointer is still over
        // the button, so the click's result shows at once.
        hoverMode = false;
        startTimerHz (fadeRateHz);
    }

    ModifierKeyButton::buttonStateChanged();
}

void IlluminatedButton::timerCallback()
{
    const bool over = isMouseOver (false);
    const bool on = getToggleState();
    const float steady = on ? 1.0f : 0.0f;
    // An off button under the pointer goes 0, 0.125, 0.25, 0.375, 0.5 in four ticks, about 133 ms.
    // Clicking it on makes the target 1, four more ticks away.
    const float target = (hoverMode && over) ? 0.5f : steady;

    if (illumination < target)
        illumination = juce::jmin (target, illumination + fadeStep);
    else if (illumination > target)
        illumination = juce::jmax (target, illumination - fadeStep);
    else if (! over)
        stopTimer(); // while the pointer stays, keep running so that leaving is noticed

    repaint();
}

void IlluminatedButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool on = getToggleState();

    // Without icon mode the look paints background and text, and an icon, if set, is still drawn
    // on top further down.
    if (! drawAsIcon)
    {
        getLookAndFeel().drawButtonBackground (g, *this, getCurrentButtonColour(), highlighted, down);
        if (look != nullptr)
            look->drawIlluminatedButtonText (g, *this, getCurrentTextColour(), highlighted);
    }
    else if (iconPath.isEmpty())
    {
        const auto colour = colourFor (textOffColourId);
        g.setColour (highlighted ? colour.brighter (0.3f) : colour);
        g.setFont ((float) getHeight() * (highlighted ? 0.8f : 0.6f));
        g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
    }

    // A toggled icon works even without a normal one; the button then has an icon only while on.
    const bool useToggled = on && ! toggledIconPath.isEmpty();
    if (iconPath.isEmpty() && ! useToggled)
        return;

    // Icons use unit coordinates, so they are scaled by the shorter side and centred. At 60 by 40
    // the side is 40 and the x offset 10, which puts the point (0.5, 0.5) at (30, 20).
    const float side = juce::jmin (bounds.getWidth(), bounds.getHeight());
    auto path = useToggled ? toggledIconPath : iconPath;
    path.applyTransform (juce::AffineTransform::scale (side).translated ((bounds.getWidth() - side) / 2.0f,
                                                                          (bounds.getHeight() - side) / 2.0f));

    auto colour = colourFor ((! highlighted && ! on) ? textOffColourId : textOnColourId);
    // The icon doesn't use the ramps, so its blink comes from here: illumination 1 leaves the
    // colour as it is, 0 darkens it by 2.0, to a third of its brightness.
    if (on && flashMode == flashWhileOn)
        colour = colour.darker (2.0f * (1.0f - illumination));
    g.setColour (colour);

    if (iconStrokeThickness > 0.0f)
        g.strokePath (path, juce::PathStrokeType (iconStrokeThickness));
    else
        g.fillPath (path);
}
