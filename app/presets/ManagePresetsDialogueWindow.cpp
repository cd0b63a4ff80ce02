/*
 * Runs the modal manage-presets dialog. runModal builds the body, registers this object as its
 * listener and blocks until the window has closed. Meanwhile the body's callbacks load through the
 * store and then end the modal run. The body stays owned here after the window has gone.
 */
#include "app/presets/ManagePresetsDialogueWindow.h"

#include "app/presets/PresetDialogueWindow.h"

ManagePresetsDialogueWindow::ManagePresetsDialogueWindow (TessmarInterface& device, Serializable* content,
                                                          const ProductDefinition& product)
    : definition (product),
      store (std::make_unique<PresetStore> (device, content, product))
{
}

ManagePresetsDialogueWindow::~ManagePresetsDialogueWindow()
{
    // The window must let go of the body before the body is deleted below.
    if (body != nullptr)
        PresetDialogueWindow::takeAway (*body, 0);
    body.reset();
    store.reset();
}

int ManagePresetsDialogueWindow::runModal (juce::Component* componentToCentreAround)
{
    body = std::make_unique<LoadPresetDialogueComponent> (definition);
    body->addListener (this);
    return PresetDialogueWindow::runModal (*body, componentToCentreAround);
}

void ManagePresetsDialogueWindow::abandon()
{
    // Set before closing, so that a load callback still arriving while the modal run unwinds
    // returns early.
    abandoned = true;
    if (body != nullptr)
        PresetDialogueWindow::takeAway (*body, 0);
}

void ManagePresetsDialogueWindow::closeRequested()
{
    if (body != nullptr)
        PresetDialogueWindow::close (*body, 0);
}

void ManagePresetsDialogueWindow::loadFileRequested (const juce::File& file)
{
    if (abandoned)
        return;

    // A file that loads nothing is said so, and the dialog stays for another choice.
    const auto result = store->loadPresetFile (file);
    if (! result.wasLoaded())
    {
        PresetDialogueWindow::warn ("Warning // Preset not loaded", result.reason, false, body.get());
        return;
    }
    // Reached after a successful load; a refused file returned above with the window still open.
    closeRequested();
}

void ManagePresetsDialogueWindow::loadPresetRequested (const juce::String& name)
{
    if (abandoned)
        return;
    store->loadPreset (name);
    closeRequested();
}
