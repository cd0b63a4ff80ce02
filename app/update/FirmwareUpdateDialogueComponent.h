#pragma once

#include "app/update/FirmwareUpdateBody.h"
#include "ui/widgets/CancelButton.h"
#include "ui/widgets/OkButton.h"
#include "ui/widgets/UpdateButton.h"

/** The classic body of the firmware update dialogue: its picture carries the texts; the
    progress bar, Cancel, Update and OK sit at fixed places. */
class FirmwareUpdateDialogueComponent : public FirmwareUpdateBody
{
public:
    FirmwareUpdateDialogueComponent();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    CancelButton cancelButton;
    UpdateButton updateButton;
    OkButton okButton;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateDialogueComponent)
};
