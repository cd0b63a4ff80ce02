#pragma once

#include "app/update/UpdateSourceBody.h"

/** The modern body of the firmware source chooser: heading, the web row (option, label,
    latest version), the file row (option, label, path editor, Browse), CANCEL and NEXT,
    on the look's background colour. */
class ModernUpdateSourceComponent : public UpdateSourceBody
{
public:
    ModernUpdateSourceComponent (const juce::String& productName, const juce::String& firmwareComponentName);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label heading { "Heading Label", "UPDATE FIRMWARE" };
    juce::ToggleButton webOption;
    juce::Label webLabel { "Web Update Label", TRANS ("Latest release from the Tessmar website") };
    juce::ToggleButton fileOption;
    juce::Label fileLabel { "File Update Label", TRANS ("From file:") };
    juce::TextButton browseButton { "Browse" };
    juce::TextButton nextButton { "NEXT" };
    juce::TextButton cancelButton { "CANCEL" };
    juce::Rectangle<int> divider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernUpdateSourceComponent)
};
