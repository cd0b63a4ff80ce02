/*
 * Draws the connector of two linked strips and animates it when the state changes. setToggleState
 * stores the state, sets progress back to 0 and starts the timer; timerCallback then advances
 * progress and repaints, and paint turns progress into a clip width or a mix of colours. A click
 * on the inner button only calls onClick, so the connector changes when the owner answers with
 * setToggleState.
 */
#include "ui/widgets/AnimatedLinkButton.h"

#include "WidgetAssets.h"

namespace
{
const juce::Colour unlinkedColour (0xff3e3e3e);
}

AnimatedLinkButton::AnimatedLinkButton (const juce::String& name, juce::Colour colour)
    : button (name + " button", colour, 0)
{
    button.setButtonText ({});
    button.setClickingTogglesState (false);
    button.setIconPath (makeLinkGlyph(), false);
    button.setIconStrokeThickness (0.0f);
    button.onClick = [this]
    {
        if (onClick)
            onClick();
    };
    addAndMakeVisible (button);
}

AnimatedLinkButton::~AnimatedLinkButton()
{
    stopTimer();
}

juce::Path AnimatedLinkButton::makeLinkGlyph()
{
    juce::Path glyph;
    if (auto drawable = juce::Drawable::createFromImageData (WidgetAssets::link_glyph_svg, WidgetAssets::link_glyph_svgSize))
        glyph = drawable->getOutlineAsPath();

    if (! glyph.isEmpty())
        glyph.applyTransform (glyph.getTransformToScaleToFit ({ 0.25f, 0.25f, 0.5f, 0.5f }, true));
    return glyph;
}

void AnimatedLinkButton::setToggleState (bool shouldBeLinked, juce::NotificationType notification)
{
    if (shouldBeLinked == linked)
        return;

    // Set before the inner button is told, so code that reacts to its notification already reads
    // the new state.
    linked = shouldBeLinked;
    button.setToggleState (linked, notification);
    progress = 0.0;
    startTimerHz (animationRateHz);
}

void AnimatedLinkButton::timerCallback()
{
    progress += progressStep;
    // The run ends on the first step past 1.0, about a third of a second after the start, so paint
    // has to cope with a progress slightly above 1.
    if (progress > 1.0)
        stopTimer();
    repaint();
}

juce::Path AnimatedLinkButton::makeConnector() const
{
    const float w = (float) getWidth();
    const float d = (float) getHeight() / 2.0f;
    const float r = 0.45f * d;

    juce::Path connector;
    connector.startNewSubPath (w, 0.0f);
    // With r at 0.45 of d, each corner comes close to a quarter circle of radius d.
    connector.cubicTo (w, d - r, w - r, d, w - d, d);
    connector.lineTo (d, d);
    connector.cubicTo (r, d, 0.0f, d - r, 0.0f, 0.0f);
    return connector;
}

void AnimatedLinkButton::paint (juce::Graphics& g)
{
    const auto connector = makeConnector();
    const juce::PathStrokeType stroke (1.0f);

    if (linked)
    {
        g.setColour (unlinkedColour);
        g.strokePath (connector, stroke);

        const int w = getWidth();
        // At width 100 and progress 1/3, t is 33 and white covers the middle 34 pixels. Once
        // progress reaches 1, t is zero or less and the whole width is white.
        const int t = (int) ((1.0 - progress) * w / 2.0);
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (t, 0, w - 2 * t, getHeight());
        g.setColour (juce::Colours::white);
        g.strokePath (connector, stroke);
        return;
    }

    // Grey is reached at progress 0.4, so the fade is over by the fourth step.
    g.setColour (juce::Colours::white.interpolatedWith (unlinkedColour, (float) juce::jmin (1.0, 2.5 * progress)));
    g.strokePath (connector, stroke);
}

void AnimatedLinkButton::resized()
{
    const int side = (int) (0.7 * getHeight());
    button.setBounds ((getWidth() - side) / 2, (getHeight() - side) / 2, side, side);
}
