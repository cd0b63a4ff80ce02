#pragma once

#include "app/update/FirmwarePathEditor.h"
#include "app/update/UpdateSourceInterface.h"
#include "app/update/UpdateSourceListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What both bodies of the firmware source chooser share (400 x 300): the web option with
    the latest version of the release read from the feed, the file option with its path
    editor and Browse, Next and Cancel, and what they do. The subclass makes the option
    buttons and the four buttons and lays them out. */
class UpdateSourceBody : public juce::Component,
                         public UpdateSourceInterface
{
public:
    ~UpdateSourceBody() override;

    /** A listener already present is ignored; they are called from the last added. */
    void addListener (UpdateSourceListener* listener);
    void removeListener (UpdateSourceListener* listener);

    juce::String getFirmwareFilePath() override { return chosenPath; }

    /** Shows a file chooser (title, start folder, pattern) and returns the file picked, or
        a default File when cancelled. Tests replace it; the default is the system's dialog. */
    using FileChooserFunction = std::function<juce::File (const juce::String&, const juce::File&, const juce::String&)>;
    static void setFileChooser (FileChooserFunction chooser);

    juce::Button& getWebOption() const noexcept { return *webOption; }
    juce::Button& getFileOption() const noexcept { return *fileOption; }
    juce::Button& getBrowseButton() const noexcept { return *browse; }
    juce::Button& getNextButton() const noexcept { return *next; }
    juce::Button& getCancelButton() const noexcept { return *cancel; }
    juce::TextEditor& getPathEditor() noexcept { return pathEditor; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }

protected:
    /** release: the firmware's latest release as read from the feed (void when the feed
        was not read or names none); look: 0 classic, 1 modern, for the boxes it shows. */
    UpdateSourceBody (const juce::String& productName, const juce::String& firmwareComponentName,
                      const juce::var& release, int look);

    /** The subclass's buttons; shows the release's version and selects an option. Called
        once from the subclass's constructor. */
    void setButtons (juce::Button& web, juce::Button& file, juce::Button& browseButton,
                     juce::Button& nextButton, juce::Button& cancelButton);

    void browseClicked();
    void nextClicked();
    void cancelClicked();

    juce::Label versionLabel { "Web Version Number Label", TRANS ("v1.1.1") };
    FirmwarePathEditor pathEditor { "new text editor" };

private:
    const juce::String product, component;
    const juce::var release;
    const int look;
    juce::String chosenPath;
    juce::Array<UpdateSourceListener*> listeners;
    juce::Button* webOption = nullptr;
    juce::Button* fileOption = nullptr;
    juce::Button* browse = nullptr;
    juce::Button* next = nullptr;
    juce::Button* cancel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateSourceBody)
};
