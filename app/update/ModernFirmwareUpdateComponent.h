#pragma once

#include "app/update/FirmwareUpdateBody.h"
#include "ui/widgets/IlluminatedButton.h"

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
    IlluminatedButton cancelButton { "CANCEL", 0 };
    IlluminatedButton updateButton { "UPDATE", 0 };
    IlluminatedButton okButton { "OK", 0 };
    juce::Rectangle<int> divider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernFirmwareUpdateComponent)
};
