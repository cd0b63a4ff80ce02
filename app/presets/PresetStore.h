#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class PresetDocument;
class ProductDefinition;
class Serializable;
class TessmarInterface;

/** Lists, loads, saves, exports, renames and deletes a product's presets, and reads and
    writes the product's part of the state file. Presets lie in
    <app data>/Tessmar/<family>/presets/ (sub-folders included), the state file is
    <app data>/Tessmar/<family>/state.xml; <app data> is $XDG_CONFIG_HOME when it is an
    absolute path, else the user's application-data folder. The products of the family
    share the folder; a file's "preset" elements are told apart by "product".
    Nothing is cached: every operation reads the folder again. Writes never leave a file
    half written and never replace another product's or an unreadable preset. */
class PresetStore
{
public:
    static constexpr const char* company = "tessmar ltd";
    static constexpr const char* schemaVersion = "0.1.0";
    static constexpr const char* softwareVersion = "4.3.3";

    /** What loadPresetFile found. */
    struct LoadResult
    {
        enum Outcome
        {
            loaded,
            unreadable,     // "not a readable preset file"
            otherModel      // "no preset for this model"
        };

        Outcome outcome = unreadable;
        juce::String message;   // for the debugger output
        juce::String reason;    // for the user: what the preset pages and dialogs say
        bool wasLoaded() const noexcept { return outcome == loaded; }
    };

    /** device and product must outlive the store; content may be null. */
    PresetStore (TessmarInterface& device, Serializable* content, const ProductDefinition& product);

    /** Applies the first preset file, in listing order, whose product element has exactly
        this name; false when there is none. */
    bool loadPreset (const juce::String& name);

    /** Applies the file's product element; nothing is applied unless the file parses and
        holds one. */
    LoadResult loadPresetFile (const juce::File& file);

    /** Saves the current device settings under the name as PresetFileName::storedName gives
        it (refused when that is empty): into the file
        that already holds this product's preset of that name, else <stem>.xml when it is
        free, else the first free <stem>-<n>.xml. */
    bool savePreset (const juce::String& name);

    /** Writes the current device settings into the file; an empty name takes the file's
        name without extension. */
    bool exportPreset (const juce::File& file, const juce::String& name);

    bool presetExists (const juce::String& name) const;

    //==============================================================================
    static juce::File getAppDataDirectory();
    static juce::File getPresetsDirectory (const ProductDefinition& product);
    static juce::File getStateFile (const ProductDefinition& product);

    /** Every preset file: "*.xml" below the presets folder, files only, hidden ones and
        symbolic links to folders passed over, sorted by path. */
    static juce::Array<juce::File> listPresetFiles (const ProductDefinition& product);

    /** The product's "preset" element of the document, or null. */
    static juce::XmlElement* findProductPreset (const PresetDocument& document, const ProductDefinition& product);
    static juce::XmlElement* findProductPreset (juce::XmlElement* root, const ProductDefinition& product);

    /** The names of the product's presets, sorted by character code; duplicates stay. */
    static juce::StringArray getPresetNames (const ProductDefinition& product);
    static bool presetExists (const juce::String& name, const ProductDefinition& product);

    /** Removes every preset of the product with exactly this name: a file of its own is
        deleted, a shared file loses only this product's element. False when a file could
        not be changed. */
    static bool deletePreset (const juce::String& name, const ProductDefinition& product);

    /** Gives the preset the new name (the first 20 characters of its stored form) and moves
        its file to that name (case and spaces kept); never replaces another file. False when
        the old name is missing, the new name is empty or taken, or the file cannot be moved. */
    static bool renamePreset (const juce::String& oldName, const juce::String& newName, const ProductDefinition& product);

    /** A copy of the file's product element in element (outcome loaded), or why there is none. */
    static LoadResult readPresetFile (const juce::File& file, const ProductDefinition& product,
                                      std::unique_ptr<juce::XmlElement>& element);

    static std::unique_ptr<juce::XmlElement> loadDeviceSettings (const juce::File& file, const ProductDefinition& product);
    static std::unique_ptr<juce::XmlElement> loadStateDeviceSettings (const ProductDefinition& product);
    static std::unique_ptr<juce::XmlElement> loadStateGui (const ProductDefinition& product);

    /** Writes the product's element of the state file; a null element keeps the stored one.
        An unreadable state file is first moved aside to "state.xml.unreadable". */
    static bool saveState (std::unique_ptr<juce::XmlElement> device, std::unique_ptr<juce::XmlElement> gui,
                           const ProductDefinition& product);

private:
    /** The product's element's child of that name in the file, copied; null without one. */
    static std::unique_ptr<juce::XmlElement> loadChild (const juce::File& file, const ProductDefinition& product,
                                                        const char* childName);
    static juce::String presetName (const PresetDocument& document, const ProductDefinition& product);

    std::unique_ptr<juce::XmlElement> createDeviceElement() const;
    bool apply (const juce::XmlElement& productElement);

    TessmarInterface& device;
    Serializable* content;
    const ProductDefinition& product;
};
