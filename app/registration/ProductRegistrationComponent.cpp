/*
 * Lays out the browser above a check box strip and lets both of them write one flag that belongs
 * to the owner. The flag is held by reference, so it must outlive this component. The browser must
 * not be null: the constructor, the destructor and the layout use it unchecked.
 */
#include "app/registration/ProductRegistrationComponent.h"

ProductRegistrationComponent::ProductRegistrationComponent (bool& flag, std::unique_ptr<RegistrationBrowser> b)
    : dontShowAgain (flag), browser (std::move (b))
{
    setName ("ProductRegistrationComponent");

    checkBox.setColour (IlluminatedButton::textOffColourId, juce::Colours::black);
    checkBox.setColour (IlluminatedButton::textOnColourId, juce::Colours::black);
    checkBox.setIconPath (getBoxIcon(), true);
    checkBox.setToggledIconPath (getTickedIcon());
    checkBox.setIconStrokeThickness (iconStrokeThickness);
    checkBox.setToggleState (dontShowAgain, juce::dontSendNotification);
    checkBox.onClick = [this] { dontShowAgain = checkBox.getToggleState(); };
    addAndMakeVisible (checkBox);

    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (juce::Font ("OpenSans Regular", 16.0f, juce::Font::plain));
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible (label);

    // A finished registration counts as "don't show again"; the box is left as it is.
    browser->onRegistrationFinished = [this] { dontShowAgain = true; };
    addAndMakeVisible (browser->getComponent());
}

ProductRegistrationComponent::~ProductRegistrationComponent()
{
    // The handler captures this component, so it is cleared before the members go.
    browser->onRegistrationFinished = nullptr;
}

juce::Path ProductRegistrationComponent::getBoxIcon()
{
    juce::Path box;
    box.addRectangle (0.15f, 0.15f, 0.7f, 0.7f);
    return box;
}

juce::Path ProductRegistrationComponent::getTickedIcon()
{
    auto ticked = getBoxIcon();
    ticked.startNewSubPath (0.3f, 0.5f);
    ticked.lineTo (0.5f, 0.7f);
    ticked.lineTo (1.0f, 0.0f);
    return ticked;
}

void ProductRegistrationComponent::resized()
{
    // At 1000 x 880 the strip starts at y 840 and blockX is 375, so the label sits at (405, 845)
    // and the box at (380, 850). At a height of 40 or less the strip takes everything and the
    // browser gets no height.
    auto area = getLocalBounds();
    const auto strip = area.removeFromBottom (juce::jmin (getHeight(), stripHeight));
    browser->getComponent().setBounds (area);

    const int blockX = (getWidth() - blockWidth) / 2;
    const juce::Rectangle<int> labelBounds (blockX + 30, strip.getY() + (strip.getHeight() - 30) / 2, 220, 30);
    label.setBounds (labelBounds);
    checkBox.setBounds (blockX + 5, labelBounds.getY() + 5, 20, 20);
}
