/*
 * Keeps the list of registered listeners, but no code here calls them.
 */
#include "app/update/Sparkle.h"

Sparkle::Sparkle (const juce::URL&) {}

void Sparkle::addListener (Listener* listener)
{
    listeners.add (listener);
}

void Sparkle::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void Sparkle::installUpdate() {}
