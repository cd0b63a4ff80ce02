/*
 * Supplies the shared, non-painting part of the looks: finding a component's custom look, filling
 * in colours still unset, and reading colours with a fallback.
 */
#include "ui/look/CustomLookAndFeel.h"

#include "ui/look/FontCaches.h"

CustomLookAndFeel::~CustomLookAndFeel()
{
    // Derived looks are already destroyed when this runs, so only the base part may be used
    // through the reference.
    FontCaches::lookDestroyed (*this);
}

void CustomLookAndFeel::setColourIfUnset (int colourId, juce::Colour colour)
{
    if (! isColourSpecified (colourId))
        setColour (colourId, colour);
}

CustomLookAndFeel* CustomLookAndFeel::of (juce::Component& component)
{
    return dynamic_cast<CustomLookAndFeel*> (&component.getLookAndFeel());
}

juce::Colour CustomLookAndFeel::colourOr (const juce::Component& component, int colourId, juce::Colour fallback)
{
    // The component's own colour wins, then its parents', then its look's.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (c->isColourSpecified (colourId))
            return c->findColour (colourId);

    auto& look = component.getLookAndFeel();
    return look.isColourSpecified (colourId) ? look.findColour (colourId) : fallback;
}
