#pragma once

#include "app/update/UpdateSourceBody.h"

/** The classic body of the firmware source chooser: its picture carries the texts; the
    options, version, path editor and buttons sit at fixed places. */
class UpdateSourceComponent : public UpdateSourceBody
{
public:
    UpdateSourceComponent (const juce::String& productName, const juce::String& firmwareComponentName);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::ToggleButton webOption;
    juce::ToggleButton fileOption;
    juce::TextButton browseButton { TRANS ("Browse") };
    juce::TextButton nextButton { TRANS ("Next") };
    juce::TextButton cancelButton { TRANS ("Cancel") };
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateSourceComponent)
};
