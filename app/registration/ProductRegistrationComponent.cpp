#include "app/registration/ProductRegistrationComponent.h"

ProductRegistrationComponent::ProductRegistrationComponent (bool& flag, std::unique_ptr<RegistrationBrowser> b)
    : dontShowAgain (flag), browser (std::move (b))
{
    setName ("ProductRegistrationComponent");

    checkBox.setToggleState (dontShowAgain, juce::dontSendNotification);
    checkBox.onClick = [this] { dontShowAgain = checkBox.getToggleState(); };
    addAndMakeVisible (checkBox);

    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (juce::Font ("Open Sans", 16.0f, juce::Font::plain));
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible (label);

    // A finished registration counts as "don't show again"; the box is left as it is.
    browser->onRegistrationFinished = [this] { dontShowAgain = true; };
    addAndMakeVisible (browser->getComponent());
}

ProductRegistrationComponent::~ProductRegistrationComponent()
{
    browser->onRegistrationFinished = nullptr;
}

void ProductRegistrationComponent::resized()
{
    auto area = getLocalBounds();
    const auto strip = area.removeFromBottom (juce::jmin (getHeight(), stripHeight));
    browser->getComponent().setBounds (area);

    const int blockX = (getWidth() - blockWidth) / 2;
    const juce::Rectangle<int> labelBounds (blockX + 30, strip.getY() + (strip.getHeight() - 30) / 2, 220, 30);
    label.setBounds (labelBounds);
    checkBox.setBounds (blockX + 5, labelBounds.getY() + 5, 20, 20);
}
