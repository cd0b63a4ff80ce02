#pragma once

#include "app/update/UpdateSourceListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class UpdateSourceBody;

/** Lets the user choose where the firmware image comes from (the latest release from the
    release feed, or a local "*.bin" file) in a modal dialog. Message thread only. */
class UpdateSourceDialogueWindow : public UpdateSourceListener
{
public:
    /** look: 0 the classic body, any other the modern one; release: the firmware's latest
        release as read from the feed for this check (void: only the file option is offered). */
    UpdateSourceDialogueWindow (const juce::String& productName, const juce::String& firmwareComponentName, int look,
                                const juce::var& release);
    ~UpdateSourceDialogueWindow() override;

    /** Shows the chooser and waits; the chosen image's path, or empty (Cancel, Escape, the
        close button, or no usable image). */
    juce::String getFirmwareFile (const juce::String& title, juce::Component* componentToCentreAround);

    UpdateSourceBody& getBody() const noexcept { return *body; }

    void nextClicked() override;
    void cancelClicked() override;

private:
    void endDialog (int result);

    std::unique_ptr<UpdateSourceBody> body;
    juce::String chosenPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateSourceDialogueWindow)
};
