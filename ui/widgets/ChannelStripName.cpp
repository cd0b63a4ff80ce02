/*
 * Lays an editable name and a type caption over each other and animates between two arrangements.
 * resized works out the rectangles, setTypeLabelShown sends the labels to them, and layoutState
 * remembers which arrangement holds, so that a later resize puts the name back in the right one.
 */
#include "ui/widgets/ChannelStripName.h"

const juce::String ChannelStripName::allowedNameCharacters (
    "1234567890-=_+qwertyuiopQWERTYUIOPasdfghjklASDFGHJKL;:zxcvbnmZXCVBNM,./?!&*() ");

ChannelStripName::ChannelStripName (const juce::String& nameOfComponent, int channelType)
    : juce::Component (nameOfComponent), nameLabel (nameOfComponent + " name", {}), typeLabel (nameOfComponent + " type", captionFor (channelType))
{
    nameLabel.setFont (juce::Font (20.0f, juce::Font::bold).withExtraKerningFactor (0.1f));
    nameLabel.setJustificationType (juce::Justification::centred);
    // A double click starts editing, a single click does not, and losing the focus keeps the typed
    // text.
    nameLabel.setEditable (false, true, false);
    nameLabel.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    nameLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    nameLabel.setInputRestrictions (maximumNameLength, allowedNameCharacters);
    addAndMakeVisible (nameLabel);

    typeLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    typeLabel.setJustificationType (juce::Justification::centred);
    typeLabel.setEditable (false, false, false);
    typeLabel.setColour (juce::Label::textColourId, juce::Colour (0xff555555));
    typeLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    // Transparent and out of the accessibility tree, to match the initial layoutState of 0;
    // setTypeLabelShown changes both together.
    typeLabel.setAlpha (0.0f);
    typeLabel.setAccessible (false);
    // The caption lies over the name's lower part while hidden: clicks go to the name.
    typeLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (typeLabel);
}

ChannelStripName::~ChannelStripName()
{
    animator.cancelAllAnimations (false);
}

juce::String ChannelStripName::captionFor (int channelType)
{
    switch (channelType)
    {
        case analogue: return "ANALOGUE";
        case digital:  return "DIGITAL";
        case daw:      return "DAW";
        case talkback: return "TALKBACK";
        default:       return {};
    }
}

void ChannelStripName::setName (const juce::String& newName)
{
    // The base class's setName is not called, so the component itself keeps the name given to the
    // constructor.
    nameLabel.setText (newName, juce::dontSendNotification);
    setTitle (newName);
}

void ChannelStripName::setTypeLabelShown (bool shouldBeShown)
{
    if (shouldBeShown == isTypeLabelShown())
        return;

    // The animations below aim at rectangles from the last resized, so the component needs its
    // size first; empty rectangles would shrink the labels to nothing.
    layoutState = shouldBeShown ? 1 : 0;

    if (shouldBeShown)
    {
        animator.animateComponent (&nameLabel, nameBounds, 1.0f, nameAnimationMs, false, 0.0, 0.0);
        animator.animateComponent (&typeLabel, captionBounds, 1.0f, captionShowMs, false, 0.0, 0.0);
    }
    else
    {
        animator.animateComponent (&nameLabel, fullBounds, 1.0f, nameAnimationMs, false, 0.0, 0.0);
        animator.animateComponent (&typeLabel, captionBounds, 0.0f, captionHideMs, false, 0.0, 0.0);
    }
    typeLabel.setAccessible (shouldBeShown);
}

void ChannelStripName::resized()
{
    fullBounds = getLocalBounds();
    // At height 50 the name takes 0 to 36 and the caption 26 to 50, an overlap of 10 pixels; from
    // height 60 they no longer overlap.
    nameBounds = fullBounds.withHeight (juce::jmin (getHeight(), 36));
    captionBounds = fullBounds.withTop (fullBounds.getBottom() - juce::jmin (getHeight(), 24));

    nameLabel.setBounds (layoutState == 0 ? fullBounds : nameBounds);
    typeLabel.setBounds (captionBounds);
}
