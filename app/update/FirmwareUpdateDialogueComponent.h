#pragma once

#include "app/update/FirmwareUpdateBody.h"

/** The classic body of the firmware update dialogue: its picture carries the texts; the
    progress bar, Cancel, Update and OK sit at fixed places. */
class FirmwareUpdateDialogueComponent : public FirmwareUpdateBody
{
public:
    FirmwareUpdateDialogueComponent();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::TextButton cancelButton { TRANS ("Cancel") };
    juce::TextButton updateButton { TRANS ("Update") };
    juce::TextButton okButton { TRANS ("OK") };
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateDialogueComponent)
};
