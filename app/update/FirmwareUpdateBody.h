#pragma once

#include "app/update/FirmwareUpdateComponentListener.h"
#include "app/update/FirmwareUpdateInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What both bodies of the firmware update dialogue share: the 400 x 300 size, the
    progress bar "Progress Bar" bound to the body's own progress (no percentage), the
    cancel, update and OK buttons (OK hidden at start, in the update button's place) and
    the listeners, called from the last added to the first. */
class FirmwareUpdateBody : public juce::Component,
                           public FirmwareUpdateInterface
{
public:
    ~FirmwareUpdateBody() override;

    /** A listener already present is ignored. */
    void addListener (FirmwareUpdateComponentListener* listener);
    void removeListener (FirmwareUpdateComponentListener* listener);

    void setPrimaryButtonEnabled (bool enabled) override;
    void setSecondaryButtonEnabled (bool enabled) override;
    void showFailed() override;
    void showInitialising() override;
    void setProgress (double progress) override;
    void showComplete() override;

    double getProgress() const noexcept { return progress; }
    /** The text the bar shows instead of its progress; empty while it shows progress. */
    const juce::String& getBarText() const noexcept { return barText; }

    juce::Button& getCancelButton() const noexcept { return *cancel; }
    juce::Button& getUpdateButton() const noexcept { return *update; }
    juce::Button& getOkButton() const noexcept { return *ok; }

protected:
    FirmwareUpdateBody();

    /** The subclass's buttons, named and wired here; called once from its constructor. */
    void setButtons (juce::Button& cancelButton, juce::Button& updateButton, juce::Button& okButton);

    void notifyClose();
    void notifyUpdate();

    double progress = 0.0;
    juce::ProgressBar progressBar { progress };

private:
    void showEnd (const juce::String& text);
    void setBarText (const juce::String& text);

    juce::Array<FirmwareUpdateComponentListener*> listeners;
    juce::Button* cancel = nullptr;
    juce::Button* update = nullptr;
    juce::Button* ok = nullptr;
    juce::String barText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateBody)
};
