/*
 * Runs the firmware source chooser: two radio options decide whether Next downloads the given
 * release or takes the path in the editor. The subclass owns the buttons and must hand them over
 * through setButtons before any getter or click handler runs, since these dereference the stored
 * pointers. Next puts its result in chosenPath before it calls the listeners, so they can fetch it
 * with getFirmwareFilePath.
 */
#include "app/update/UpdateSourceBody.h"

#include "app/update/ReleaseFeed.h"
#include "app/update/WaitingBox.h"

namespace
{
juce::File chooseWithSystemDialog (const juce::String& title, const juce::File& start, const juce::String& pattern)
{
    juce::FileChooser chooser (title, start, pattern, true);
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}

// One chooser function serves all bodies in the program; being a local static, it is built on
// first use.
UpdateSourceBody::FileChooserFunction& fileChooser()
{
    static UpdateSourceBody::FileChooserFunction chooser = chooseWithSystemDialog;
    return chooser;
}
} // namespace

UpdateSourceBody::UpdateSourceBody (const juce::String& productName, const juce::String& firmwareComponentName,
                                    const juce::var& latestRelease, int lookNumber)
    : product (productName), component (firmwareComponentName), release (latestRelease), look (lookNumber)
{
    pathEditor.setMultiLine (false);
    addAndMakeVisible (versionLabel);
    addAndMakeVisible (pathEditor);
    setSize (400, 300);
}

UpdateSourceBody::~UpdateSourceBody() = default;

void UpdateSourceBody::setFileChooser (FileChooserFunction chooser)
{
    // An empty function brings back the system dialog, so browseClicked never calls an empty
    // std::function, which would throw.
    fileChooser() = chooser != nullptr ? std::move (chooser) : FileChooserFunction (chooseWithSystemDialog);
}

void UpdateSourceBody::setButtons (juce::Button& web, juce::Button& file, juce::Button& browseButton,
                                   juce::Button& nextButton, juce::Button& cancelButton)
{
    webOption = &web;
    fileOption = &file;
    browse = &browseButton;
    next = &nextButton;
    cancel = &cancelButton;

    webOption->setName ("Web Update Button");
    fileOption->setName ("File Update Button");
    browse->setName ("Browse Button");
    next->setName ("Next Button");
    cancel->setName ("Cancel Button");

    for (auto* option : { webOption, fileOption })
    {
        // A radio group works among children of one parent, so the options exclude each other once
        // both are added below, before either is switched on.
        option->setClickingTogglesState (true);
        option->setRadioGroupId (1);
    }

    for (auto* b : { webOption, fileOption, browse, next, cancel })
        addAndMakeVisible (b);

    browse->onClick = [this] { browseClicked(); };
    next->onClick = [this] { nextClicked(); };
    cancel->onClick = [this] { cancelClicked(); };
    // The setSize call in the base constructor could not reach the subclass's resized(), as the
    // subclass did not exist yet. Called from the subclass's constructor, this one does and places
    // the buttons.
    resized();

    const auto version = ReleaseFeed::versionOf (release);
    versionLabel.setText (version, juce::dontSendNotification);

    // A void release has an empty version, which leaves the file option as the sole choice.
    if (version.isEmpty())
    {
        webOption->setEnabled (false);
        fileOption->setToggleState (true, juce::sendNotification);
    }
    else
    {
        webOption->setToggleState (true, juce::sendNotification);
    }
}

void UpdateSourceBody::addListener (UpdateSourceListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void UpdateSourceBody::removeListener (UpdateSourceListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void UpdateSourceBody::browseClicked()
{
    // Browsing selects the file option even if the dialog is then cancelled; a cancel leaves the
    // editor's text alone.
    if (! fileOption->getToggleState())
        fileOption->setToggleState (true, juce::sendNotification);

    const auto picked = fileChooser() (TRANS ("Please select the firmware file you want to load..."),
                                       juce::File::getSpecialLocation (juce::File::userHomeDirectory), "*.bin");
    if (picked != juce::File())
        pathEditor.setText (picked.getFullPathName(), true);

    browse->setState (juce::Button::buttonNormal);
}

void UpdateSourceBody::nextClicked()
{
    if (webOption->getToggleState())
    {
        // The release read once for this check; the window keeps painting while the image
        // comes, and a download given up leaves the chooser open.
        juce::String downloaded;
        // The job can write to the local by reference because run returns only after the job's
        // thread has ended. A failed download still counts as a completed job: it gives an empty
        // path and the listeners are called.
        if (! WaitingBox::run (TRANS ("Downloading firmware..."), TRANS ("The latest firmware release is being downloaded."), look,
                               [this, &downloaded] { downloaded = downloadRelease (release, {}); }))
            return;

        chosenPath = downloaded;
    }
    else if (fileOption->getToggleState())
    {
        const auto text = pathEditor.getText();
        const auto trimmed = text.trim();
        // The path is tested as absolute before a File is made from it, because juce::File asserts
        // on relative paths in debug builds.
        if (trimmed.isNotEmpty() && juce::File::isAbsolutePath (trimmed) && juce::File (trimmed).existsAsFile())
            chosenPath = text;
    }

    // Walking a copy keeps the indexes valid when a listener removes itself during the call.
    const auto toCall = listeners;
    for (int i = toCall.size(); --i >= 0;)
        toCall.getUnchecked (i)->nextClicked();
}

void UpdateSourceBody::cancelClicked()
{
    const auto toCall = listeners;
    for (int i = toCall.size(); --i >= 0;)
        toCall.getUnchecked (i)->cancelClicked();
}
