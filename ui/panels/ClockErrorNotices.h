#pragma once

#include "app/dialogs/GenericDialogueWindow.h"

#include <memory>

/** The mixer contents' two clock-error notices, "Error // Clock Source Invalid" and
    "Error // Mismatched Sample Rates", in the message box of the content's look. At most one
    shows; a notice still on screen is dismissed when they go. */
class ClockErrorNotices
{
public:
    /** look as the message box takes it: 0 the classic body, any other the modern one. */
    ClockErrorNotices (const juce::String& productName, int look);
    ~ClockErrorNotices();

    /** Shows the notice for a port's clock state (SystemModel::noClock or otherRate) over
        parent; any other state dismisses both. */
    void showForState (int clockState, juce::Component* parent);
    void dismissAll();

    GenericDialogueWindow* getClockSourceBox() const noexcept { return clockSourceBox.get(); }
    GenericDialogueWindow* getSampleRateBox() const noexcept { return sampleRateBox.get(); }

private:
    std::unique_ptr<GenericDialogueWindow> clockSourceBox, sampleRateBox;

    JUCE_DECLARE_NON_COPYABLE (ClockErrorNotices)
};
