#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class ProductDefinition;

/** One preset or state file as parsed: the file, whether it is written as a multi-product
    document (root "presets"), and its root element (none when the file is missing or not
    readable). */
class PresetDocument
{
public:
    static constexpr juce::int64 maxFileSize = 4 * 1024 * 1024;

    /** Reads and parses the file; see readXml. */
    PresetDocument (const juce::File& file, bool multiProduct);

    /** The file's root element, or null when it is missing, not a regular file (a FIFO is
        never opened), larger than 4 MiB, or is not XML that platform::GuardedXml accepts
        (no DOCTYPE, strict UTF-8, ...). */
    static std::unique_ptr<juce::XmlElement> readXml (const juce::File& file);

    /** The same for text already in memory. */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    const juce::File& getFile() const noexcept { return file; }
    bool isMultiProduct() const noexcept { return multiProduct; }
    juce::XmlElement* getRoot() const noexcept { return root.get(); }

    /** The file exists but gave no root element. */
    bool isUnreadable() const noexcept { return root == nullptr && file.existsAsFile(); }

    /** Sets the product's element as a save does: the root made or wrapped as needed, the
        element emptied (or added), its envelope attributes set and the device and gui
        elements appended when given. With keepStored, a null one keeps the element the
        document held (the state file never loses a product's part to a missing one). */
    void setProductElement (const ProductDefinition& product, std::unique_ptr<juce::XmlElement> device,
                            std::unique_ptr<juce::XmlElement> gui, const juce::String& name, bool keepStored = false);

    /** Writes the whole document in the default XML text format over its file, so that
        the file is never left half written. False on any failure; the old file stays. */
    bool write() const;

    /** The text write puts in the file. */
    juce::String toText() const;

private:
    juce::File file;
    bool multiProduct;
    std::unique_ptr<juce::XmlElement> root;
};
