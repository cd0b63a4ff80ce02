#pragma once

#include "app/registration/RegistrationBrowser.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A browser that only records where it was sent; tests report loaded pages themselves. */
class FakeRegistrationBrowser : public juce::Component,
                                public RegistrationBrowser
{
public:
    juce::Component& getComponent() override { return *this; }
    void goToAddress (const juce::String& address) override { addresses.add (address); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

    juce::StringArray addresses;
};
