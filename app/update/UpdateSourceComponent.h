#pragma once

#include "app/update/UpdateSourceBody.h"
#include "ui/widgets/BrowseButton.h"
#include "ui/widgets/CancelButton.h"
#include "ui/widgets/NextButton.h"
#include "ui/widgets/RadioButton.h"

/** The classic body of the firmware source chooser: its picture carries the texts; the
    options, version, path editor and buttons sit at fixed places. */
class UpdateSourceComponent : public UpdateSourceBody
{
public:
    /** release: as read from the feed; void offers the file option only. */
    UpdateSourceComponent (const juce::String& productName, const juce::String& firmwareComponentName,
                           const juce::var& release = {});

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    RadioButton webOption;
    RadioButton fileOption;
    BrowseButton browseButton;
    NextButton nextButton;
    CancelButton cancelButton;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateSourceComponent)
};
