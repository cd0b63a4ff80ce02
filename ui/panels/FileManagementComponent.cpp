/*
 * Shows a preset loading or saving page in front of a covered component and carries out the user's
 * choice through the preset store. The show methods build a fresh page, listen to it and then
 * raise the overlay, whose visibility callback moves focus and accessibility between the page and
 * the covered component. The back button, Escape, the load page's done callback and a successful
 * save all end in closePages. Message boxes, the completion callback and closing the window may
 * each outlast this object, so code after them either checks a SafePointer or touches no member.
 */
#include "ui/panels/FileManagementComponent.h"

#include "models/TessmarInterface.h"
#include "products/ProductDefinition.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/panels/PresetMessageBox.h"

namespace
{
const juce::String openingLoad ("Leaving the mixer window. Showing mixer loading window. Press the escape key to return to the mixer window");
const juce::String openingSave ("Leaving the mixer window. Showing mixer saving window. Press the escape key to return to the mixer window");
const juce::String closingLoad ("Leaving mixer loading window. Showing mixer window");
const juce::String closingSave ("Leaving mixer saving window. Showing mixer window");
} // namespace

const juce::String& FileManagementComponent::loadOpeningText() { return openingLoad; }
const juce::String& FileManagementComponent::saveOpeningText() { return openingSave; }
const juce::String& FileManagementComponent::loadClosingText() { return closingLoad; }
const juce::String& FileManagementComponent::saveClosingText() { return closingSave; }

FileManagementComponent::FileManagementComponent (TessmarInterface& deviceObject, Serializable* content,
                                                  juce::Component* coveredComponent,
                                                  std::function<void (const juce::String&)> completed)
    : device (deviceObject),
      product (deviceObject.getProductDefinition()),
      store (deviceObject, content, product),
      covered (coveredComponent),
      overlay (coveredComponent, juce::Colour (overlayColour)),
      onCompleted (std::move (completed))
{
    setName ("FileManagementComponent");
    setWantsKeyboardFocus (false);
    overlay.setOnVisibilityChanged ([this] (bool shown) { overlayVisibilityChanged (shown); });
    overlay.setOnBackButton ([this] { closePages(); });
    // Added hidden; the show methods make it visible.
    addChildComponent (overlay);
}

FileManagementComponent::~FileManagementComponent()
{
    // Deleted here, while every other member is still alive, whatever order the class declares
    // them in.
    loadPresetPage.reset();
    savePresetPage.reset();
}

void FileManagementComponent::showLoadPresetPage()
{
    pageKind = loadPage;
    // Both pages go first, so at most one exists at a time; getOpenPage and the focus choice in
    // overlayVisibilityChanged rely on that. Showing the same page again starts it afresh.
    savePresetPage.reset();
    loadPresetPage.reset();
    setVisible (true);
    // Announced once this is visible: hidden, it has no accessibility handler.
    AccessibilityAnnouncer::announce (*this, openingLoad);

    loadPresetPage = std::make_unique<LoadPresetComponent> (product);
    loadPresetPage->setDoneCallback ([this] { closePages(); });
    loadPresetPage->addListener (this);
    loadPresetPage->setBounds (pageArea);
    addAndMakeVisible (*loadPresetPage);

    // The page has to exist by now, because the overlay's visibility callback looks it up to give
    // it the focus.
    overlay.setVisible (true);
    overlay.setOverlayVisible (true);
    overlay.setAccessible (true);
}

void FileManagementComponent::showSavePresetPage()
{
    pageKind = savePage;
    loadPresetPage.reset();
    savePresetPage.reset();
    setVisible (true);
    AccessibilityAnnouncer::announce (*this, openingSave);

    // lastPresetName is the preset last loaded or saved through this object, so the page starts
    // from that name.
    savePresetPage = std::make_unique<SavePresetComponent> (product, lastPresetName);
    savePresetPage->addListener (this);
    savePresetPage->setBounds (pageArea);
    addAndMakeVisible (*savePresetPage);

    overlay.setVisible (true);
    overlay.setOverlayVisible (true);
    overlay.setAccessible (true);
}

juce::Component* FileManagementComponent::getOpenPage() const
{
    if (loadPresetPage != nullptr)
        return loadPresetPage.get();
    // Null when neither page is open.
    return savePresetPage.get();
}

void FileManagementComponent::overlayVisibilityChanged (bool shown)
{
    if (shown)
    {
        // Hidden from assistive technology while a page is up, so a screen reader does not wander
        // into the controls behind it.
        if (covered != nullptr)
            covered->setAccessible (false);
        if (auto* page = getOpenPage())
        {
            page->setVisible (true);
            // When saving, the name editor gets the focus so that the user can type at once.
            if (savePresetPage != nullptr)
                savePresetPage->getNameEditor().grabKeyboardFocus();
            else
                page->grabKeyboardFocus();
        }
        return;
    }

    // closePages only tells the overlay to hide; this component disappears here, when the overlay
    // reports that it has, and the covered one becomes accessible again.
    overlay.setVisible (false);
    setVisible (false);
    if (covered != nullptr)
        covered->setAccessible (true);
}

void FileManagementComponent::closePages()
{
    const auto closedKind = pageKind;
    savePresetPage.reset();
    loadPresetPage.reset();

    // Announced before the overlay is hidden, while this component is still showing and has a
    // handler. Closing when no page was open says nothing.
    if (isShowing() && getAccessibilityHandler() != nullptr && closedKind != noPage)
        AccessibilityAnnouncer::announce (*this, closedKind == loadPage ? closingLoad : closingSave);

    pageKind = noPage;
    overlay.setOverlayVisible (false);
    overlay.setAccessible (false);

    // Only a window whose content this is: a panel that shows the pages over itself stays.
    if (auto* window = dynamic_cast<juce::DocumentWindow*> (getTopLevelComponent()))
        if (window->getContentComponent() == this)
            window->closeButtonPressed(); // may delete this
}

void FileManagementComponent::presetChosen (const juce::String& name)
{
    // A preset whose file has gone loads nothing, and nothing tells otherwise.
    if (! store.loadPreset (name))
        return;
    // Stored before the callback, since no member is touched once it has run.
    lastPresetName = name;
    if (onCompleted != nullptr)
        onCompleted (name);
}

void FileManagementComponent::presetFileChosen (const juce::File& file)
{
    const auto result = store.loadPresetFile (file);
    if (result.wasLoaded())
    {
        lastPresetName = file.getFileNameWithoutExtension();
        return;
    }

    tell ("Preset not loaded", result.reason);
}

void FileManagementComponent::exportFileChosen (const juce::File& file)
{
    if (! store.exportPreset (file, {}))
        notWritten();
}

void FileManagementComponent::presetNameEntered (const juce::String& name)
{
    // The question below runs until it is answered, and this object may be deleted meanwhile; self
    // then becomes null and no member may be used.
    juce::Component::SafePointer<FileManagementComponent> self (this);

    if (store.presetExists (name))
    {
        const auto replace = PresetMessageBox::run ("Preset already exists", "Click OK to replace", true, this);
        // The pointer is tested before anything else. On a refusal the page stays open, so another
        // name can be entered.
        if (self == nullptr || ! replace)
            return;
    }

    if (! store.savePreset (name))
    {
        notWritten();
        return;
    }

    lastPresetName = name;
    if (onCompleted != nullptr)
        onCompleted (name);
    // The callback may have deleted this object; only a survivor closes its pages.
    if (self != nullptr)
        closePages();
}

bool FileManagementComponent::tell (const juce::String& title, const juce::String& message)
{
    juce::Component::SafePointer<FileManagementComponent> self (this);
    PresetMessageBox::run (title, message, false, this);
    // False means this object went while the box was up. The callers here do nothing more
    // afterwards, so they need not look at the result.
    return self != nullptr;
}

void FileManagementComponent::notWritten()
{
    tell ("Preset not saved", "The preset could not be written.");
}

bool FileManagementComponent::keyPressed (const juce::KeyPress& key)
{
    // This component takes no focus itself; keys arrive from the focused page, which passes on
    // those it does not use. Returning false sends other keys further up.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    closePages();
    return true;
}

void FileManagementComponent::resized()
{
    overlay.setBounds (getLocalBounds());
    // The trim is limited to the height: in a component shorter than topBand the page area shrinks
    // to zero height at the bottom edge and does not start below it.
    pageArea = getLocalBounds().withTrimmedTop (juce::jmin (topBand, getHeight()));
    if (auto* page = getOpenPage())
        page->setBounds (pageArea);
}
