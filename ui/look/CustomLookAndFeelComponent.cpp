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
    // A new parent may bring another look without a look-change call.
    customLookAndFeel = CustomLookAndFeel::of (*this);
}
