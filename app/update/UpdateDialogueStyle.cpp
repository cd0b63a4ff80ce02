/*
 * Gives the firmware dialogues their fonts, colours and pictures through static functions that
 * keep no state of their own. Label styling fits in a constructor, while the background functions
 * need a Graphics and belong in paint.
 */
#include "app/update/UpdateDialogueStyle.h"

#include "UpdateDialogueAssets.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"

void UpdateDialogueStyle::styleHeading (juce::Label& heading)
{
    heading.setFont (juce::Font (14.0f).withExtraKerningFactor (0.1f));
    heading.setJustificationType (juce::Justification::centred);
    heading.setEditable (false, false, false);
}

void UpdateDialogueStyle::styleLabel (juce::Label& label)
{
    label.setFont (juce::Font (12.0f).withExtraKerningFactor (0.1f));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
}

void UpdateDialogueStyle::paintModernBackground (juce::Component& body, juce::Graphics& g, juce::Rectangle<int> divider)
{
    // The colour is looked up through the body, so the look in force there decides it. The divider
    // follows because the fill would cover it.
    g.fillAll (CustomLookAndFeel::colourOr (body, CustomColourIds::backgroundColourId, juce::Colour (0xff2b2b2e)));
    g.setColour (juce::Colour (0xff4a4a50));
    g.fillRect (divider);
}

void UpdateDialogueStyle::paintClassicBackground (juce::Graphics& g, const juce::Image& picture)
{
    g.fillAll (juce::Colour (0xff5b5b5b));
    // Stretched to 400 x 300 whatever the picture's own size; the fill shows through its
    // transparent parts.
    g.drawImage (picture, juce::Rectangle<float> (0.0f, 0.0f, 400.0f, 300.0f));
}

juce::Image UpdateDialogueStyle::firmwareUpdatePicture()
{
    // The image cache lets repeated calls share one decoded picture while it stays cached.
    return juce::ImageCache::getFromMemory (UpdateDialogueAssets::firmware_update_png, (int) UpdateDialogueAssets::firmware_update_pngSize);
}

juce::Image UpdateDialogueStyle::updateSourcePicture()
{
    return juce::ImageCache::getFromMemory (UpdateDialogueAssets::update_source_png, (int) UpdateDialogueAssets::update_source_pngSize);
}
