#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A plain group of children whose layout its owner supplies. */
class ResizableComponentGroup : public juce::Component
{
public:
    ResizableComponentGroup();

    /** Called from resized with the group itself. */
    std::function<void (ResizableComponentGroup&)> layout;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableComponentGroup)
};
