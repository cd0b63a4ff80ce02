// Gallery pages of the classic preset dialogs' bodies for KIV 8: the manage dialog listing a
// few presets with one selected, and the save dialog with its placeholder and with a name.

#include "app/presets/LoadPresetDialogueComponent.h"
#include "app/presets/SavePresetDialogueComponent.h"
#include "app/presets/PresetStore.h"
#include "products/Kiv8ProductDefinition.h"
#include "tests/ui/gallery/Gallery.h"

namespace
{
/** A folder of its own with three KIV 8 presets, for the gallery's process. */
void usePresetFolderWithThreePresets()
{
    static const juce::File root = [] {
        auto folder = juce::File::createTempFile ("kiv-gallery-presets");
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
        const auto presets = PresetStore::getPresetsDirectory (Kiv8ProductDefinition::instance());
        presets.createDirectory();
        for (auto name : { "Drum Room", "Live Set", "Podcast" })
            presets.getChildFile (juce::String (name).removeCharacters (" ").toLowerCase() + ".xml")
                .replaceWithText (juce::String ("<preset company=\"tessmar ltd\" product=\"kiv 8\" schema-version=\"0.1.0\" name=\"")
                                  + name + "\"><device/></preset>");
        return folder;
    }();
    juce::ignoreUnused (root);
}
} // namespace

GALLERY_PAGE ("presets/classic-manage", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    usePresetFolderWithThreePresets();
    auto body = std::make_unique<LoadPresetDialogueComponent> (Kiv8ProductDefinition::instance());
    body->getPresetList().updateContent();
    body->getPresetList().selectRow (1);
    return body;
})

GALLERY_PAGE ("presets/classic-save", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    return std::make_unique<SavePresetDialogueComponent>();
})

GALLERY_PAGE ("presets/classic-save-named", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto body = std::make_unique<SavePresetDialogueComponent>();
    body->getNameEditor().setText ("Evening Show", false);
    return body;
})
