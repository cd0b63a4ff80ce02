/*
 * Runs the save dialog modally and turns the body's button events into preset writes. runModal
 * builds the body and registers this object as its listener; a save or export request then makes a
 * PresetStore for that one write and closes the dialog with 1 only when the write succeeded.
 * Message boxes run while a request is still on the stack, so the abandoned flag has to be looked
 * at again after them.
 */
#include "app/presets/SavePresetDialogue.h"

#include "app/presets/PresetDialogueWindow.h"
#include "app/presets/PresetStore.h"

namespace
{
constexpr const char* notSavedTitle = "Warning // Preset not saved";
constexpr const char* notSavedMessage = "The preset could not be written.";
} // namespace

SavePresetDialogue::SavePresetDialogue (TessmarInterface& deviceToSave, Serializable* windowContent,
                                        const ProductDefinition& product)
    : device (deviceToSave), content (windowContent), definition (product)
{
}

SavePresetDialogue::~SavePresetDialogue()
{
    // The body is null until runModal has been called.
    if (body != nullptr)
        PresetDialogueWindow::takeAway (*body, 1);
}

int SavePresetDialogue::runModal (juce::Component* componentToCentreAround)
{
    body = std::make_unique<SavePresetDialogueComponent>();
    body->addListener (this);
    return PresetDialogueWindow::runModal (*body, componentToCentreAround);
}

bool SavePresetDialogue::warn (const juce::String& title, const juce::String& message, bool withCancel)
{
    // The flag is read after the box returns, so an OK given to a dialog abandoned meanwhile
    // counts as a refusal.
    return PresetDialogueWindow::warn (title, message, withCancel, body.get()) && ! abandoned;
}

void SavePresetDialogue::abandon()
{
    abandoned = true;
    if (body != nullptr)
        PresetDialogueWindow::takeAway (*body, 0);
}

void SavePresetDialogue::closeWith (int result)
{
    if (body != nullptr)
        PresetDialogueWindow::close (*body, result);
}

void SavePresetDialogue::exportRequested()
{
    if (body == nullptr || abandoned)
        return;

    PresetStore store (device, content, definition);
    // With no name given, a file called Pad.xml yields a preset named Pad.
    if (! store.exportPreset (body->getChosenFile(), {}))
    {
        warn (notSavedTitle, notSavedMessage, false);
        return;
    }

    closeWith (1);
}

void SavePresetDialogue::saveRequested()
{
    if (body == nullptr || abandoned)
        return;

    const auto name = body->getPresetName();
    // The editor returns its placeholder while empty, so a typed "Name" can't be told from no
    // entry and is refused too.
    if (name.isEmpty() || name == "Name")
    {
        warn ("Warning // Invalid name", "Please specify a preset name", false);
        return;
    }

    // Asked before the store is made: the device may be gone when the answer comes.
    if (PresetStore::presetExists (name, definition)
        && ! warn ("Warning // Preset file already exists", "Preset already exists.\nDo you want to replace?", true))
        return;

    PresetStore store (device, content, definition);
    if (! store.savePreset (name))
    {
        warn (notSavedTitle, notSavedMessage, false);
        return;
    }

    closeWith (1);
}

void SavePresetDialogue::closeRequested()
{
    closeWith (0);
}
