/*
 * Hands the fill flag, size and title to the stored look in place of the framework's own group
 * painting, and draws nothing when that look is null.
 */
#include "ui/widgets/ModernGroupComponent.h"

#include "ui/look/CustomLookAndFeel.h"

ModernGroupComponent::ModernGroupComponent (bool shouldFill, const juce::String& nameOfComponent, const juce::String& title)
    : juce::GroupComponent (nameOfComponent, title), fill (shouldFill), look (CustomLookAndFeel::of (*this))
{
}

void ModernGroupComponent::paint (juce::Graphics& g)
{
    if (look != nullptr)
        look->drawModernGroupComponent (fill, g, getWidth(), getHeight(), getText(), juce::Justification (juce::Justification::left), *this);
}
