/*
 * Finds, loads, saves, renames and deletes a product's presets, and keeps the state file that
 * products of one family share. Lookups by name list the preset files in path order, parse each
 * into a PresetDocument and pick the product's element with findProductPreset; no parsed file is
 * kept for the next call. Loading ends in apply, which hands the "device" part to the product's
 * deserialiser and the "gui" part to the content. Saving starts with createDeviceElement, so that
 * a product without a serialiser fails before a file is written.
 */
#include "app/presets/PresetStore.h"

#include "app/presets/PresetDocument.h"
#include "app/presets/PresetFileName.h"
#include "app/presets/SafeFileWriter.h"
#include "models/TessmarInterface.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactory.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "ui/panels/Serializable.h"

#include <algorithm>
#include <cstdlib>

PresetStore::PresetStore (TessmarInterface& d, Serializable* c, const ProductDefinition& p)
    : device (d), content (c), product (p)
{
}

//==============================================================================
juce::File PresetStore::getAppDataDirectory()
{
    // A value that is unset, empty or a relative path is passed over in favour of the platform's
    // own folder.
    if (const auto* xdg = std::getenv ("XDG_CONFIG_HOME"))
        if (juce::File::isAbsolutePath (xdg))
            return juce::File (xdg);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

namespace
{
juce::File familyDirectory (const ProductDefinition& product)
{
    // Resource 0 holds the family's folder name as bytes with a size, so the length is passed and
    // no terminator is relied on. Products with the same word share one folder, which is why
    // elements are filtered by product later.
    const auto& word = product.getResource (0);
    const auto family = word.isEmpty() ? juce::String ("KIV")
                                       : juce::String::fromUTF8 (static_cast<const char*> (word.data), (int) word.size);
    return PresetStore::getAppDataDirectory().getChildFile ("Tessmar").getChildFile (family);
}

PresetStore::LoadResult unreadableFile()
{
    return { PresetStore::LoadResult::unreadable, "not a readable preset file", "This file is not a preset file." };
}

bool belongsTo (const juce::XmlElement& e, const ProductDefinition& product)
{
    // The comparison is exact and only the definition's name is lowered: a product named "AB"
    // matches product="ab" but not product="AB".
    return e.hasTagName ("preset") && e.getStringAttribute ("company") == PresetStore::company
           && e.getStringAttribute ("product") == product.getName().toLowerCase();
}
} // namespace

juce::File PresetStore::getPresetsDirectory (const ProductDefinition& product)
{
    return familyDirectory (product).getChildFile ("presets");
}

juce::File PresetStore::getStateFile (const ProductDefinition& product)
{
    // The state file lies beside the presets folder, not in it, so listPresetFiles does not pick
    // it up as a preset.
    return familyDirectory (product).getChildFile ("state.xml");
}

juce::Array<juce::File> PresetStore::listPresetFiles (const ProductDefinition& product)
{
    const auto folder = getPresetsDirectory (product);
    // Before the first save the folder may not exist; that counts as no presets.
    if (! folder.isDirectory())
        return {};

    // Subfolders are searched too, but links are not followed, so a link back to a parent cannot
    // cause an endless walk.
    auto files = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true, "*.xml",
                                        juce::File::FollowSymlinks::no);
    // The file system promises no order. Sorting by full path makes "the first file with this
    // name" the same file for loading, renaming and saving.
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFullPathName().compare (b.getFullPathName()) < 0; });
    return files;
}

juce::XmlElement* PresetStore::findProductPreset (juce::XmlElement* root, const ProductDefinition& product)
{
    if (root == nullptr)
        return nullptr;

    // A lone "preset" root is judged by itself. Under a "presets" root the first child that
    // belongs to the product wins. The pointer returned points into the given tree and is valid
    // only as long as that tree.
    if (root->hasTagName ("preset"))
        return belongsTo (*root, product) ? root : nullptr;

    if (root->hasTagName ("presets"))
        for (auto* child : root->getChildWithTagNameIterator ("preset"))
            if (belongsTo (*child, product))
                return child;

    return nullptr;
}

juce::XmlElement* PresetStore::findProductPreset (const PresetDocument& document, const ProductDefinition& product)
{
    return findProductPreset (document.getRoot(), product);
}

juce::String PresetStore::presetName (const PresetDocument& document, const ProductDefinition& product)
{
    auto* element = findProductPreset (document, product);
    // An empty result may mean no element for the product or an element without a name.
    return element != nullptr ? element->getStringAttribute ("name") : juce::String();
}

juce::StringArray PresetStore::getPresetNames (const ProductDefinition& product)
{
    juce::StringArray names;
    for (auto& file : listPresetFiles (product))
    {
        PresetDocument document (file, false);
        // An element without a "name" attribute is not listed. Two files with the same name give
        // two entries.
        if (auto* element = findProductPreset (document, product); element != nullptr && element->hasAttribute ("name"))
            names.add (element->getStringAttribute ("name"));
    }

    // The order is case-sensitive: "Zeta" comes before "alpha".
    std::sort (names.begin(), names.end(), [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });
    return names;
}

bool PresetStore::presetExists (const juce::String& name, const ProductDefinition& product)
{
    // A save of the name stores it as storedName gives it.
    const auto names = getPresetNames (product);
    return names.contains (name) || names.contains (PresetFileName::storedName (name));
}

bool PresetStore::deletePreset (const juce::String& name, const ProductDefinition& product)
{
    // Deletes from every file that holds the name and goes on after a failure. The result is false
    // if one step failed, and true when nothing matched.
    bool ok = true;
    for (auto& file : listPresetFiles (product))
    {
        PresetDocument document (file, false);
        auto* element = findProductPreset (document, product);
        if (element == nullptr || element->getStringAttribute ("name") != name)
            continue;

        auto* root = document.getRoot();
        if (root == element)
        {
            // The deletion stands to the left of &&, so an earlier failure does not skip it.
            ok = file.deleteFile() && ok;
            continue;
        }

        // A shared file keeps the other products' elements.
        root->removeChildElement (element, true);
        // Without a remaining "preset" child the file has no purpose and is deleted; otherwise it
        // is written back without this element.
        ok = (root->getChildByName ("preset") != nullptr ? document.write() : file.deleteFile()) && ok;
    }
    return ok;
}

bool PresetStore::renamePreset (const juce::String& oldName, const juce::String& newName, const ProductDefinition& product)
{
    // The stored name is cut to 20 characters before the tests, so a name of 25 characters is
    // refused when its first 20 are already taken. Renaming a preset to its present name is
    // refused the same way.
    const auto stored = PresetFileName::storedName (newName).substring (0, PresetFileName::maxLength);
    if (stored.isEmpty() || ! presetExists (oldName, product) || presetExists (stored, product))
        return false;

    const auto folder = getPresetsDirectory (product);
    const auto target = PresetFileName::childFile (folder, PresetFileName::renamedStemFor (stored));
    if (target == juce::File())
        return false;

    for (auto& file : listPresetFiles (product))
    {
        PresetDocument document (file, false);
        auto* element = findProductPreset (document, product);
        if (element == nullptr || element->getStringAttribute ("name") != oldName)
            continue;

        element->setAttribute ("name", stored);
        // Different names can share a stem: "a?b" and "a*b" both give "ab.xml". The file then
        // keeps its place and is rewritten with the new name.
        if (file == target)
            return document.write();

        // The renamed file appears beside the old one and only then does the old one go:
        // a failure at any moment leaves at least one copy.
        if (! SafeFileWriter::createNew (target, document.toText()))
            return false;
        // The copy under the new name is already written here, so false means that the old file
        // remains beside it.
        return file.deleteFile();
    }
    return false;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> PresetStore::loadChild (const juce::File& file, const ProductDefinition& product,
                                                          const char* childName)
{
    // The multi-product flag matters only when a document is changed, so false also serves for
    // reading the state file.
    PresetDocument document (file, false);
    auto* element = findProductPreset (document, product);
    auto* child = element != nullptr ? element->getChildByName (childName) : nullptr;
    // A copy, because the document and its tree are destroyed on return.
    return child != nullptr ? std::make_unique<juce::XmlElement> (*child) : nullptr;
}

std::unique_ptr<juce::XmlElement> PresetStore::loadDeviceSettings (const juce::File& file, const ProductDefinition& product)
{
    return loadChild (file, product, "device");
}

std::unique_ptr<juce::XmlElement> PresetStore::loadStateDeviceSettings (const ProductDefinition& product)
{
    return loadChild (getStateFile (product), product, "device");
}

std::unique_ptr<juce::XmlElement> PresetStore::loadStateGui (const ProductDefinition& product)
{
    return loadChild (getStateFile (product), product, "gui");
}

bool PresetStore::saveState (std::unique_ptr<juce::XmlElement> deviceElement, std::unique_ptr<juce::XmlElement> gui,
                             const ProductDefinition& product)
{
    const auto file = getStateFile (product);
    // Opened as a multi-product document, so each product of the family has its own element under
    // one "presets" root.
    PresetDocument document (file, true);

    // The file exists but gave no root, so writing now would replace its content with a new
    // document. It is renamed out of the way first.
    if (document.isUnreadable())
    {
        // Kept for the user rather than silently replaced; an earlier one stays too.
        auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
        // The first free name is taken: "state.xml.unreadable", then "state.xml.unreadable-2",
        // "-3" and so on.
        for (int n = 2; aside.exists(); ++n)
            aside = file.getSiblingFile (file.getFileName() + ".unreadable-" + juce::String (n));
        // If the old file cannot be moved, nothing is written and it stays where it was.
        if (std::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) != 0)
            return false;
    }

    // The state element gets no name. The final true lets a null device or gui keep the part
    // already in the file.
    document.setProductElement (product, std::move (deviceElement), std::move (gui), {}, true);
    return document.write();
}

//==============================================================================
std::unique_ptr<juce::XmlElement> PresetStore::createDeviceElement() const
{
    // Without a factory or a serialiser the result is null, which the save and export methods take
    // as failure.
    auto factory = device.getProductDefinition().createFactory (device);
    auto serialiser = factory != nullptr ? factory->createSettingsSerialiser() : nullptr;
    if (serialiser == nullptr)
        return nullptr;

    auto element = std::make_unique<juce::XmlElement> ("device");
    serialiser->write (*element);
    return element;
}

bool PresetStore::apply (const juce::XmlElement& productElement)
{
    // Both parts are optional, so an element holding only "gui" still succeeds. The device part
    // comes first: when no deserialiser can be made, the gui is left unchanged.
    if (auto* deviceElement = productElement.getChildByName ("device"))
    {
        auto factory = device.getProductDefinition().createFactory (device);
        auto deserialiser = factory != nullptr ? factory->createSettingsDeserialiser() : nullptr;
        if (deserialiser == nullptr)
            return false;
        deserialiser->read (*deviceElement);
    }

    if (auto* gui = productElement.getChildByName ("gui"); gui != nullptr && content != nullptr)
        content->restoreState (*gui);

    return true;
}

bool PresetStore::loadPreset (const juce::String& name)
{
    // With duplicate names the first file in path order is applied and the rest are ignored.
    for (auto& file : listPresetFiles (product))
    {
        PresetDocument document (file, false);
        auto* element = findProductPreset (document, product);
        if (element != nullptr && element->getStringAttribute ("name") == name)
            return apply (*element);
    }
    return false;
}

PresetStore::LoadResult PresetStore::readPresetFile (const juce::File& file, const ProductDefinition& product,
                                                    std::unique_ptr<juce::XmlElement>& element)
{
    // Cleared first, so that a caller reusing its pointer never finds an earlier element after a
    // failure.
    element.reset();
    PresetDocument document (file, false);
    if (document.getRoot() == nullptr)
        return unreadableFile();

    auto* found = findProductPreset (document, product);
    if (found == nullptr)
    {
        // Name the model the file was made for, when it says.
        juce::String model;
        auto* root = document.getRoot();
        // Under another root the first "preset" child stands for the whole file. first is null
        // when there is none, and the reason then names no model.
        auto* first = root->hasTagName ("preset") ? root : root->getChildByName ("preset");
        if (first != nullptr)
            model = first->getStringAttribute ("product");

        return { LoadResult::otherModel,
                 "no preset for this model" + (model.isNotEmpty() ? " (the file is for \"" + model + "\")" : juce::String()),
                 "This file holds no preset for " + product.getName() + "." };
    }

    // Copied out, since the document that owns the found element ends with this method.
    element = std::make_unique<juce::XmlElement> (*found);
    return { LoadResult::loaded, {}, {} };
}

PresetStore::LoadResult PresetStore::loadPresetFile (const juce::File& file)
{
    std::unique_ptr<juce::XmlElement> element;
    const auto result = readPresetFile (file, product, element);
    // A loaded result is the one case in which element is not null, which the dereference below
    // needs.
    if (! result.wasLoaded())
        return result;

    return apply (*element) ? result : unreadableFile();
}

bool PresetStore::savePreset (const juce::String& typedName)
{
    // Files hold names in stored form, so the typed name is converted before it is compared.
    const auto name = PresetFileName::storedName (typedName);
    if (name.isEmpty())
        return false;

    // The file that already holds this product's preset of that name.
    juce::File target;
    // The search goes by the name inside the files, since a renamed preset or one in a subfolder
    // need not lie at the path derived from its name.
    for (auto& file : listPresetFiles (product))
    {
        PresetDocument document (file, false);
        if (auto* element = findProductPreset (document, product); element != nullptr && element->getStringAttribute ("name") == name)
        {
            target = file;
            break;
        }
    }

    // Else the derived file, or the first free numbered one: another product's or an
    // unreadable file of that name is never replaced.
    const auto folder = getPresetsDirectory (product);
    const auto stem = PresetFileName::stemFor (name);
    // Skipped when a file was found above. Otherwise "My Lead" tries "mylead.xml", then
    // "mylead-2.xml", "mylead-3.xml" and so on until a path is free.
    for (int n = 1; target == juce::File(); ++n)
    {
        const auto candidate = PresetFileName::childFile (folder, n == 1 ? stem : stem + "-" + juce::String (n));
        if (candidate == juce::File())
            return false;
        if (! candidate.exists())
            target = candidate;
    }

    // The device settings are collected before the target is opened or written, so a failure here
    // leaves the file as it was.
    auto deviceElement = createDeviceElement();
    if (deviceElement == nullptr)
        return false;

    PresetDocument document (target, false);
    // Without keepStored an overwritten preset does not retain its old "gui" element. In a shared
    // file the other products' elements stay, because just the found element is emptied.
    document.setProductElement (product, std::move (deviceElement), nullptr, name);
    return document.write();
}

bool PresetStore::exportPreset (const juce::File& file, const juce::String& name)
{
    auto deviceElement = createDeviceElement();
    if (deviceElement == nullptr)
        return false;

    // An existing file is parsed first: an element for this product is refilled in place, while a
    // file without one gets a new root.
    PresetDocument document (file, false);
    // An empty name falls back to the file's own: exporting to "Lead.xml" stores "Lead".
    document.setProductElement (product, std::move (deviceElement), nullptr,
                                PresetFileName::storedName (name.isNotEmpty() ? name : file.getFileNameWithoutExtension()));
    return document.write();
}

bool PresetStore::presetExists (const juce::String& name) const
{
    return presetExists (name, product);
}
