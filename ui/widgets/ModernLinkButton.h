#pragma once

#include "ui/widgets/IlluminatedButton.h"

/** The stereo-link control between two channels: a line across with a button in its middle.
    The owner drives the link state through the inner button and picks the description that
    fits it. */
class ModernLinkButton : public juce::Component
{
public:
    ModernLinkButton (const juce::String& firstChannelName, const juce::String& secondChannelName);

    IlluminatedButton& getButton() noexcept { return button; }

    void applyMonoDescription();
    void applyStereoDescription();

    const juce::String& getMonoDescription() const noexcept { return monoDescription; }
    const juce::String& getStereoDescription() const noexcept { return stereoDescription; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    IlluminatedButton button;
    juce::String monoDescription, stereoDescription;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernLinkButton)
};
