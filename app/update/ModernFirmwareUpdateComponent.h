#pragma once

#include "app/update/FirmwareUpdateBody.h"

/** The modern body of the firmware update dialogue: heading "UPDATE FIRMWARE", a divider,
    the progress bar, CANCEL at the left and UPDATE / OK at the right, on the look's
    background colour. */
class ModernFirmwareUpdateComponent : public FirmwareUpdateBody
{
public:
    ModernFirmwareUpdateComponent();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label heading { "Heading Label", "UPDATE FIRMWARE" };
    juce::TextButton cancelButton { "CANCEL" };
    juce::TextButton updateButton { "UPDATE" };
    juce::TextButton okButton { "OK" };
    juce::Rectangle<int> divider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernFirmwareUpdateComponent)
};
