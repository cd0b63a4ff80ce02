#include "ui/look/CustomLookAndFeelComponent.h"

#include "ui/look/CustomLookAndFeel.h"

CustomLookAndFeelComponent::CustomLookAndFeelComponent (const juce::String& name)
    : juce::Component (name)
{
    customLookAndFeel = CustomLookAndFeel::of (*this);
}

void CustomLookAndFeelComponent::lookAndFeelChanged()
{
    customLookAndFeel = CustomLookAndFeel::of (*this);
}

void CustomLookAndFeelComponent::parentHierarchyChanged()
{
    // A new parent may bring another look, and the framework sends no look change then:
    // treat it as one, so subclasses refresh what they took from the look.
    if (CustomLookAndFeel::of (*this) != customLookAndFeel)
        lookAndFeelChanged();
}
