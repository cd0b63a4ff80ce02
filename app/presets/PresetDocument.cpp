/*
 * Holds one parsed preset or state file and changes it in memory until write puts the whole text
 * back. Reading goes through the regular-file reader and the guarded parser, and a failure of
 * either leaves a null root. setProductElement accepts that null root and builds a new document,
 * while write refuses it.
 */
#include "app/presets/PresetDocument.h"

#include "app/presets/PresetStore.h"
#include "app/presets/SafeFileWriter.h"
#include "platform/GuardedXml.h"
#include "platform/RegularFileReader.h"
#include "products/ProductDefinition.h"

PresetDocument::PresetDocument (const juce::File& f, bool multi)
    : file (f), multiProduct (multi), root (readXml (f))
{
}

std::unique_ptr<juce::XmlElement> PresetDocument::readXml (const juce::File& file)
{
    // Only a regular file is opened: a FIFO of that name would block for ever.
    std::string bytes;
    if (platform::RegularFileReader::read (file.getFullPathName().toStdString(), (size_t) maxFileSize, bytes)
        != platform::RegularFileReader::Status::ok)
        return nullptr;

    return platform::GuardedXml::parse (bytes.data(), bytes.size());
}

std::unique_ptr<juce::XmlElement> PresetDocument::parseText (const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    // sizeInBytes counts the terminating null, which is not part of the XML: "ab" gives 3, so 2
    // bytes are parsed.
    return platform::GuardedXml::parse (utf8.getAddress(), utf8.sizeInBytes() - 1);
}

void PresetDocument::setProductElement (const ProductDefinition& product, std::unique_ptr<juce::XmlElement> device,
                                        std::unique_ptr<juce::XmlElement> gui, const juce::String& name, bool keepStored)
{
    juce::XmlElement* element = nullptr;

    if (root == nullptr)
    {
        root = std::make_unique<juce::XmlElement> (multiProduct ? "presets" : "preset");
        element = multiProduct ? root->createNewChildElement ("preset") : root.get();
    }
    else
    {
        // A lone "preset" root becomes the first child of a new "presets" root, so its element
        // survives beside the one added for this product.
        if (multiProduct && ! root->hasTagName ("presets"))
        {
            auto wrapper = std::make_unique<juce::XmlElement> ("presets");
            wrapper->addChildElement (root.release());
            root = std::move (wrapper);
        }

        element = PresetStore::findProductPreset (*this, product);
        if (element != nullptr)
        {
            // The stored parts are copied now because deleteAllChildElements below destroys the
            // originals.
            if (keepStored && device == nullptr)
                if (auto* kept = element->getChildByName ("device"))
                    device = std::make_unique<juce::XmlElement> (*kept);
            if (keepStored && gui == nullptr)
                if (auto* kept = element->getChildByName ("gui"))
                    gui = std::make_unique<juce::XmlElement> (*kept);

            // Old attributes go too, so an empty name leaves the element without a "name"
            // attribute.
            element->removeAllAttributes();
            element->deleteAllChildElements();
        }
        else if (multiProduct)
        {
            element = root->createNewChildElement ("preset");
        }
        else
        {
            // A single-product document without an element for this product is replaced from the
            // root down; nothing of the old content stays.
            root = std::make_unique<juce::XmlElement> ("preset");
            element = root.get();
        }
    }

    element->setAttribute ("company", PresetStore::company);
    // Lower case, because the lookup in PresetStore compares with the lower-case product name.
    element->setAttribute ("product", product.getName().toLowerCase());
    element->setAttribute ("schema-version", PresetStore::schemaVersion);
    element->setAttribute ("software-version", PresetStore::softwareVersion);
    if (name.isNotEmpty())
        element->setAttribute ("name", name);

    if (device != nullptr)
        element->addChildElement (device.release());
    if (gui != nullptr)
        element->addChildElement (gui.release());
}

juce::String PresetDocument::toText() const
{
    return root != nullptr ? root->toString() : juce::String();
}

bool PresetDocument::write() const
{
    // A null root returns false before the file is touched.
    return root != nullptr && SafeFileWriter::replace (file, toText());
}
