#pragma once

#include <juce_core/juce_core.h>

class PresetModel;

/** What a row of the preset list reports to the list. */
class presetUiInterface
{
public:
    enum class RenameResult
    {
        renamed,
        nameTaken,  // another preset has the name, or it is empty
        notWritten  // the store could not rename the file
    };

    virtual ~presetUiInterface() = default;

    virtual void rowClicked (PresetModel& row) = 0;
    virtual void loadPresetNamed (const juce::String& name) = 0;
    virtual void deletePresetNamed (const juce::String& name) = 0;
    virtual RenameResult renamePresetNamed (PresetModel& row, const juce::String& newName) = 0;
};
