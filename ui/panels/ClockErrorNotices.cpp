/*
 * Builds the two clock-error boxes once, at construction, and afterwards only shows or dismisses
 * them. showForState turns a port's clock state into one box or none, and takes the other box down
 * before it launches the one that applies. Launching does not wait for an answer, so a later state
 * can replace or clear a notice the user has not closed.
 */
#include "ui/panels/ClockErrorNotices.h"

#include "models/SystemModel.h"

namespace
{
std::unique_ptr<GenericDialogueWindow> makeNotice (const juce::String& title, const juce::String& message, int look)
{
    auto box = std::make_unique<GenericDialogueWindow> (title, message, look, 0);
    box->setCancelButtonVisible (false);
    return box;
}
} // namespace

ClockErrorNotices::ClockErrorNotices (const juce::String& productName, int look)
    : clockSourceBox (makeNotice ("Error // Clock Source Invalid",
                                  "No valid digital input present.\n\nIf a device is connected you may need to change "
                                      + productName + "'s digital input format.",
                                  look)),
      sampleRateBox (makeNotice ("Error // Mismatched Sample Rates",
                                 "The sample rate of the device connect to the digital input does not match your DAW system.\n\n"
                                 "You will need to change either your DAW settings or the device connected to the digital input.",
                                 look))
{
}

ClockErrorNotices::~ClockErrorNotices()
{
    dismissAll();
}

void ClockErrorNotices::showForState (int clockState, juce::Component* parent)
{
    if (clockState == SystemModel::noClock)
    {
        sampleRateBox->dismiss();
        clockSourceBox->launchAsync (parent);
    }
    else if (clockState == SystemModel::otherRate)
    {
        clockSourceBox->dismiss();
        sampleRateBox->launchAsync (parent);
    }
    else
    {
        // Any state but noClock and otherRate ends here, so a port that recovers also clears the
        // notice it raised earlier.
        dismissAll();
    }
}

void ClockErrorNotices::dismissAll()
{
    clockSourceBox->dismiss();
    sampleRateBox->dismiss();
}
