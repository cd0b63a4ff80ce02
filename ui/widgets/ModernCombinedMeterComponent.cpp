/*
 * Stacks three parts: a clip bar on top, a level meter in the middle and a number at the bottom.
 * Levels come in through setLevel, which feeds the meter and a running maximum; the timer writes
 * that maximum into the label and starts a new measuring window. The clip flag is set and cleared
 * by setClipState and cleared by plain clicks, and paint only hands it to the look. Clicks arrive
 * by two routes, the transparent button over the bar and mouseDown for the rest of the surface,
 * and both end in clipClicked.
 */
#include "ui/widgets/ModernCombinedMeterComponent.h"

#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/FittedText.h"

// Forwards from this overload because it carries the modifier keys; the framework's plain onClick
// callback has no arguments, so Alt could not be told apart there.
void ModernCombinedMeterComponent::ClipButton::clicked (const juce::ModifierKeys& modifiers)
{
    if (onClickWithModifiers)
        onClickWithModifiers (modifiers);
}

ModernCombinedMeterComponent::ModernCombinedMeterComponent (std::function<void()> clipResetFunction, bool showLabel)
    : CustomLookAndFeelComponent ("Modern Combined Meter Component"),
      clipReset (std::move (clipResetFunction))
{
    clipButton.setClickingTogglesState (false); // a click clears the indicator; Alt+click must leave it
    // Fully transparent, but still clickable: the visible bar is drawn by this component's paint
    // in the same rectangle.
    clipButton.setAlpha (0.0f);
    clipButton.onClickWithModifiers = [this] (const juce::ModifierKeys& mods) { clipClicked (mods); };

    // Presses anywhere on the meter reach this component.
    meter.setInterceptsMouseClicks (false, false);
    levelLabel.setInterceptsMouseClicks (false, false);

    levelLabel.setFont (juce::Font (labelFontHeight));
    levelLabel.setBorderSize ({ 1, 0, 1, 0 });
    levelLabel.setJustificationType (juce::Justification::centred);
    levelLabel.setEditable (false, false, false);
    levelLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    updateLabelColour();

    addAndMakeVisible (meter);
    // Added hidden, so that showLabel alone decides whether the number appears. The layout keeps
    // its strip free either way.
    addChildComponent (levelLabel);
    if (showLabel)
    {
        levelLabel.setVisible (true);
        levelLabel.setAccessible (false);
    }
    addAndMakeVisible (clipButton);

    setOpaque (true);
    startTimer (labelIntervalMs);
}

ModernCombinedMeterComponent::~ModernCombinedMeterComponent()
{
    stopTimer();
}

void ModernCombinedMeterComponent::setLevel (float levelDb)
{
    meter.setLevel (levelDb);
    if (levelDb > maximumLevel)
        maximumLevel = levelDb;
}

// Acts only on a change of the flag, so a stream of 2s repaints and announces once. After a click
// has cleared the indicator, the next 2 lights and announces it again.
void ModernCombinedMeterComponent::setClipState (int state)
{
    if (state == 2 && ! clipping)
    {
        clipping = true;
        repaint (clipArea);
        AccessibilityAnnouncer::announce (*this, channelName + " is clipping");
        clipButton.setToggleState (true, juce::dontSendNotification);
        clipButton.setDescription (channelName + " clipping indicator on");
    }
    else if (state == 0 && clipping)
    {
        clipping = false;
        repaint (clipArea);
    }
}

// With Alt held only the owner's function runs and the indicator stays lit. The function is empty
// by default, and calling an empty std::function would throw, hence the test.
void ModernCombinedMeterComponent::clipClicked (const juce::ModifierKeys& mods)
{
    if (mods.isAltDown())
    {
        if (clipReset)
            clipReset();
        return;
    }

    clipButton.setDescription (channelName + " clipping indicator off");
    clipButton.setToggleState (false, juce::dontSendNotification);
    clipping = false;
    repaint (clipArea);
}

void ModernCombinedMeterComponent::mouseDown (const juce::MouseEvent& e)
{
    clipClicked (e.mods);
}

// The clip announcement starts with this name, so set it before the first clip state arrives.
void ModernCombinedMeterComponent::setChannelName (const juce::String& name)
{
    channelName = name;
    clipButton.setName (name);
    clipButton.setDescription (name + " clipping indicator off");
}

void ModernCombinedMeterComponent::setSeeThrough (bool shouldBeSeeThrough)
{
    if (shouldBeSeeThrough == seeThrough)
        return;

    seeThrough = shouldBeSeeThrough;
    setOpaque (! seeThrough);
    // The meter covers most of the surface and is opaque by itself, so it has to change together
    // with this component for the background to show.
    meter.setOpaque (! seeThrough);
    repaint();
}

void ModernCombinedMeterComponent::paint (juce::Graphics& g)
{
    if (customLookAndFeel != nullptr)
        customLookAndFeel->drawCombinedMeterClipIndicator (g, *this, clipArea, clipping);
}

// For 40 x 200 pixels, the strip is 25 high and the 9 pixel bar sits in it at y = 8, inset 4 at
// each side. The meter gets 200 - 25 - 28 = 147 pixels from y = 25, and the label the full width
// from y = 172.
void ModernCombinedMeterComponent::resized()
{
    auto inner = getLocalBounds().reduced (sideInset, 0);
    auto strip = inner.removeFromTop (juce::jmin (getHeight(), clipStripHeight));
    clipArea = strip.withSizeKeepingCentre (strip.getWidth(), clipBarHeight);
    clipButton.setBounds (clipArea);

    inner.removeFromBottom (juce::jmin (inner.getHeight(), labelHeight));
    meter.setBounds (inner);
    levelLabel.setBounds (getLocalBounds().removeFromBottom (juce::jmin (getHeight(), labelHeight)));
    // Must follow the label's setBounds, because the room for the text is measured from the
    // label's bounds.
    fitLabelFont();
}

void ModernCombinedMeterComponent::fitLabelFont()
{
    // The label is taller than two lines: a number wider than the meter would wrap ("-1" over
    // "28"), so the font shrinks until the widest number, "-128", fits on one line.
    const auto room = (float) levelLabel.getBorderSize().subtractedFrom (levelLabel.getLocalBounds()).getWidth();
    const auto font = FittedText::fontToFit (juce::Font (labelFontHeight), "-128", room, 1.0f);
    levelLabel.setFont (font);
}

void ModernCombinedMeterComponent::lookAndFeelChanged()
{
    CustomLookAndFeelComponent::lookAndFeelChanged();
    updateLabelColour();
    fitLabelFont();
}

void ModernCombinedMeterComponent::updateLabelColour()
{
    // A colour set on the label itself hides the look's own, so it has to be looked up again after
    // each look change.
    levelLabel.setColour (juce::Label::textColourId,
                          CustomLookAndFeel::colourOr (*this, CustomColourIds::secondaryTextColourId, juce::Colour (0xff6d6e70)));
}

void ModernCombinedMeterComponent::timerCallback()
{
    if (maximumLevel != lastShown)
    {
        // The cast drops the fraction toward zero: -7.5 is shown as -7.
        levelLabel.setText (juce::String ((int) maximumLevel), juce::dontSendNotification);
        lastShown = maximumLevel;
    }
    // Starts the next window. If no level arrives before the next tick, the label goes to -128.
    maximumLevel = -128.0;
}
