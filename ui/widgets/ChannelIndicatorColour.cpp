/*
 * Shows a channel colour taken from the look and moves to another at once or in steps.
 * setColourIndex finds the target and either stores it through setCurrent or starts the timer,
 * whose callback walks along ramp. setCurrent rebuilds the glow together with the colour, so the
 * two that paint hands to the look match.
 */
#include "ui/widgets/ChannelIndicatorColour.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"

ChannelIndicatorColour::ChannelIndicatorColour (const juce::String& nameOfComponent, int index)
    : CustomLookAndFeelComponent (nameOfComponent), colourIndex (index)
{
    setInterceptsMouseClicks (false, false);
    target = colourOf (index);
    setCurrent (target);
}

ChannelIndicatorColour::~ChannelIndicatorColour()
{
    stopTimer();
}

juce::Colour ChannelIndicatorColour::colourOf (int index) const
{
    return CustomLookAndFeel::colourOr (*this, CustomColourIds::channelColourBaseId + index, juce::Colours::white);
}

void ChannelIndicatorColour::setCurrent (juce::Colour colour)
{
    current = colour;
    glow = juce::ColourGradient (current.withAlpha (0.25f), 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f, glowHeight, false);
}

void ChannelIndicatorColour::setColourIndex (int index, bool animate)
{
    colourIndex = index;
    target = colourOf (index);
    // Starts from the colour on show, so a change in the middle of a fade goes on without a jump.
    ramp = juce::ColourGradient (current, 0.0f, 0.0f, target, 1.0f, 0.0f, false);

    if (animate)
    {
        progress = 0.0;
        startTimer (fadeIntervalMs);
        return;
    }

    // A fade still running would otherwise go on stepping over the colour set here.
    stopTimer();
    progress = 1.0;
    setCurrent (target);
    repaint();
}

void ChannelIndicatorColour::timerCallback()
{
    progress += fadeStep;
    // Sums of 0.2 can miss 1.0 by a rounding error; the tolerance keeps the fifth step the last.
    // That step takes target itself, which may have changed with the look since ramp was built.
    const bool done = progress >= 1.0 - 1.0e-9;
    setCurrent (done ? target : ramp.getColourAtPosition (progress));
    repaint();

    if (done)
        stopTimer();
}

int ChannelIndicatorColour::getIndicatorHeight() const
{
    return customLookAndFeel != nullptr ? customLookAndFeel->getChannelIndicatorHeight() : 0;
}

void ChannelIndicatorColour::paint (juce::Graphics& g)
{
    if (customLookAndFeel != nullptr)
        customLookAndFeel->drawChannelIndicatorColour (g, *this, glow, current, getWidth());
}

void ChannelIndicatorColour::lookAndFeelChanged()
{
    CustomLookAndFeelComponent::lookAndFeelChanged();

    // The new look's colour for the same index, unless a fade is under way.
    target = colourOf (colourIndex);
    if (! isTimerRunning())
        setCurrent (target);
    repaint();
}
