/*
 * Hands each resize to the owner's layout callback, and leaves the children alone while none is
 * set.
 */
#include "ui/panels/ResizableComponentGroup.h"

ResizableComponentGroup::ResizableComponentGroup() : juce::Component ("ResizableGroupComponent")
{
}

void ResizableComponentGroup::resized()
{
    if (layout)
        layout (*this);
}
