#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The mixer window's master section: for now an empty column in the look's background
    colour, as wide and as tall as the finished section. */
class MasterSectionComponent : public juce::Component
{
public:
    static constexpr int defaultWidth = 220, defaultHeight = 653;

    MasterSectionComponent();

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterSectionComponent)
};
