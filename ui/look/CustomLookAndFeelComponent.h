#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CustomLookAndFeel;

/** A component that keeps a pointer to its current look when that look is a
    CustomLookAndFeel (null otherwise), refreshed on every look change and reparenting. */
class CustomLookAndFeelComponent : public juce::Component
{
public:
    explicit CustomLookAndFeelComponent (const juce::String& name = {});

    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

protected:
    CustomLookAndFeel* customLookAndFeel = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeelComponent)
};
