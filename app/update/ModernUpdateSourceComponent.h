#pragma once

#include "app/update/UpdateSourceBody.h"
#include "ui/widgets/BrowseButton.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/ModernToggleButton.h"

/** The modern body of the firmware source chooser: heading, the web row (option, label,
    latest version), the file row (option, label, path editor, Browse), CANCEL and NEXT,
    on the look's background colour. */
class ModernUpdateSourceComponent : public UpdateSourceBody
{
public:
    /** release: as read from the feed; void offers the file option only. */
    ModernUpdateSourceComponent (const juce::String& productName, const juce::String& firmwareComponentName,
                                 const juce::var& release = {});

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label heading { "Heading Label", "UPDATE FIRMWARE" };
    // The options take the look's button colour, as the buttons beside them do.
    ModernToggleButton webOption { findColour (juce::TextButton::buttonColourId), juce::String() };
    juce::Label webLabel { "Web Update Label", TRANS ("Latest release from the Tessmar website") };
    ModernToggleButton fileOption { findColour (juce::TextButton::buttonColourId), juce::String() };
    juce::Label fileLabel { "File Update Label", TRANS ("From file:") };
    BrowseButton browseButton;
    IlluminatedButton nextButton { "NEXT", 0 };
    IlluminatedButton cancelButton { "CANCEL", 0 };
    juce::Rectangle<int> divider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernUpdateSourceComponent)
};
