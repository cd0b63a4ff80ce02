/*
 * Saves the state of a device as child elements of the given one, using the words
 * KivRackSettingsDeserialiser looks for. The "mixer" and "system" elements are created before
 * their models are tested, so they appear even when there is nothing to put in them. The monitor
 * controller's element is created only if its model exists, and it goes inside "mixer". A new
 * source word has to be added both to sourceText() and to the reader's helpers.
 */
#include "products/KivRackSettingsSerialiser.h"

#include "models/MixerModel.h"
#include "models/MonitorControllerModel.h"
#include "models/RoutingModel.h"
#include "models/SystemModel.h"
#include "models/TessmarInterface.h"
#include "products/CommonSettings.h"
#include "products/SettingsXml.h"

namespace Product
{
// Gives a word for any source: type 1 and unknown types become "main-speakers", and a type 2 index
// other than 1 becomes "alt-speakers-1".
juce::String KivRackSettingsSerialiser::sourceText (const QoroTypes::RoutingSource& source)
{
    switch (source.type)
    {
        case 0: return "direct";
        case 2: return source.index == 1 ? "alt-speakers-2" : "alt-speakers-1";
        case 3:
        {
            static const char* const cues[] = { "cuea", "cueb", "cuec", "cued" };
            // The range test keeps the access inside the four entries: { 3, 2 } gives "cuec",
            // while an index of 7 or -1 falls back to "cuea".
            return cues[source.index >= 1 && source.index <= 3 ? source.index : 0];
        }
        default: return "main-speakers";
    }
}

void KivRackSettingsSerialiser::write (juce::XmlElement& deviceElement)
{
    auto* mixerElement = deviceElement.createNewChildElement ("mixer");
    if (auto* mixer = device.getMixerModel())
    {
        // The { true, true } options, and the true for the input controls below, are the ones the
        // reader passes as well; they have to stay equal on both sides.
        CommonSettings::writeInputs (*mixer, *mixerElement, { true, true });
        CommonSettings::writeOutputs (*mixer, *mixerElement);
        writeMonitorController (*mixerElement);
    }

    writeSystem (deviceElement);
    CommonSettings::writeInputControls (device.getInputControlModel(), deviceElement, true);
    CommonSettings::writeLoopBack (device, deviceElement);
}

void KivRackSettingsSerialiser::writeMonitorController (juce::XmlElement& mixerElement) const
{
    auto* mc = device.getMonitorControllerModel();
    if (mc == nullptr)
        return;

    auto* e = mixerElement.createNewChildElement ("monitor-controller");
    SettingsXml::setFlag (*e, "cut", mc->isCut());
    SettingsXml::setFlag (*e, "dim", mc->isDimmed());
    SettingsXml::setDecimal (*e, "dim-attenuation", mc->getDimAttenuation());
    e->setAttribute ("active-monitor-output", mc->getMonitorOutput());
    e->setAttribute ("talkback-input", mc->getTalkbackInput());
    SettingsXml::setDecimal (*e, "alt-monitor-trim", mc->getAltMonitorTrim());
    e->setAttribute ("mono-mode", mc->getMonoMode());
    SettingsXml::setFlag (*e, "headphone-cut", mc->isHeadphoneCut());

    // addChildElement() takes ownership of the raw pointer, hence the release(). If no setup is
    // returned, no element is added.
    if (auto setup = mc->createDeviceSetupXml())
        e->addChildElement (setup.release());

    auto* keys = e->createNewChildElement ("function-keys");
    for (int k = 0; k < mc->getNumFunctionKeys(); ++k)
    {
        auto* key = keys->createNewChildElement ("function-key");
        // The id is the key's position from zero, which the reader checks against the number of
        // keys of its own model.
        key->setAttribute ("id", k);
        key->setAttribute ("mode", mc->getFunctionKeyName (k));
    }
}

void KivRackSettingsSerialiser::writeSystem (juce::XmlElement& deviceElement) const
{
    auto* e = deviceElement.createNewChildElement ("system");
    auto* system = device.getSystemModel();
    // The "system" element then stays empty. Reading it back on a device that has a system model
    // sets the optical ports to S/PDIF, because opticalFormat() takes a missing attribute that
    // way.
    if (system == nullptr)
        return;

    // Any mode other than ADAT is saved as "spdif".
    const auto format = [] (int mode) { return mode == SystemModel::adat ? "adat" : "spdif"; };
    e->setAttribute ("optical-input-1-mode", format (system->getOpticalInputMode (0)));
    e->setAttribute ("optical-input-2-mode", format (system->getOpticalInputMode (1)));
    e->setAttribute ("optical-output-1-mode", format (system->getOpticalOutputMode (0)));
    e->setAttribute ("optical-output-2-mode", format (system->getOpticalOutputMode (1)));

    for (int pair = 0; pair < system->getNumRoutingModels (SystemModel::firstRoutingUnit); ++pair)
    {
        // Uses the same doubling as the reader: pair 3 is taken from model 6.
        auto* routing = system->getRoutingModel (2 * pair);
        if (routing == nullptr)
            continue;

        auto* r = e->createNewChildElement ("routing");
        // A pair without a model is left out, so an element's place does not tell its pair; the
        // reader goes by this index.
        r->setAttribute ("index", pair);
        r->setAttribute ("mode", routing->isStereo() ? "stereo" : "mono");
        // The mode decides which attributes follow: one "source" for stereo, or both sides for
        // mono, where the reader skips an entry that lacks either.
        if (routing->isStereo())
        {
            r->setAttribute ("source", sourceText (routing->getSource()));
        }
        else
        {
            r->setAttribute ("left-source", sourceText (routing->getSource()));
            r->setAttribute ("right-source", sourceText (routing->getRightSource()));
        }
    }

    const auto clock = system->getPreferredClockSource();
    // A clock source that is neither optical input is saved as "internal", the same fallback the
    // reader uses for unknown words.
    e->setAttribute ("preferred-clock", clock == SystemModel::opticalClock1   ? "optical1"
                                        : clock == SystemModel::opticalClock2 ? "optical2"
                                                                              : "internal");
}
} // namespace Product
