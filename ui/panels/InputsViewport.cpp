/*
 * Tells the strip containers directly inside the viewed component which area is now visible, in
 * that component's own coordinates; containers nested deeper are not reached.
 */
#include "ui/panels/InputsViewport.h"

#include "ui/panels/ModernChannelStripContainer.h"

InputsViewport::InputsViewport() : juce::Viewport ("Input Channels Viewport") {}

void InputsViewport::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    if (auto* viewed = getViewedComponent())
        for (auto* child : viewed->getChildren())
            if (auto* container = dynamic_cast<ModernChannelStripContainer*> (child))
                container->updateAccessibility (newVisibleArea);
}
