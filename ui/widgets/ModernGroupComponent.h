#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CustomLookAndFeel;

/** A titled group frame, optionally filled, drawn by the look it was made under. It takes
    that look once and must not outlive it. */
class ModernGroupComponent : public juce::GroupComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawModernGroupComponent (bool fill, juce::Graphics& g, int width, int height, const juce::String& text,
                                               const juce::Justification& position, ModernGroupComponent& group) = 0;
    };

    ModernGroupComponent (bool fill, const juce::String& componentName, const juce::String& title);

    bool isFilled() const noexcept { return fill; }

    void paint (juce::Graphics& g) override;

private:
    bool fill;
    CustomLookAndFeel* look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernGroupComponent)
};
