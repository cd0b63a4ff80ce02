/*
 * Applies a saved XML element to the models of a device: mixer and monitor controller, then
 * system, input controls and loop-back. An absent element or model skips its part and reading goes
 * on with the next. The helpers at the top turn words into sources and modes, and return an empty
 * optional for text they do not know, so that the caller decides what happens then. Element names,
 * attribute names and words have to agree with KivRackSettingsSerialiser.
 */
#include "products/KivRackSettingsDeserialiser.h"

#include "models/MixerModel.h"
#include "models/MonitorControllerModel.h"
#include "models/RoutingModel.h"
#include "models/SystemModel.h"
#include "models/TessmarInterface.h"
#include "products/CommonSettings.h"
#include "products/SettingsXml.h"

#include <optional>

namespace Product
{
namespace
{
constexpr int firstPlaybackInput = 20; // heard in the main mix when a mix gives no volume

/** "cuea" to "cued" and "direct"; nothing for any other text. */
std::optional<QoroTypes::RoutingSource> cueOrDirect (const juce::String& text)
{
    if (text == "direct")
        return QoroTypes::RoutingSource { 0, 0 };
    // Compares with "cuea" to "cued" in turn; "cuec" matches at cue = 2 and gives { 3, 2 }.
    for (int cue = 0; cue < 4; ++cue)
        if (text == juce::String ("cue") + juce::String::charToString ((juce::juce_wchar) ('a' + cue)))
            return QoroTypes::RoutingSource { 3, cue };
    return std::nullopt;
}

// Tries the speaker names first and hands other text on, so "cueb" comes back from cueOrDirect()
// as { 3, 1 }.
std::optional<QoroTypes::RoutingSource> stereoSource (const juce::String& text)
{
    if (text == "main-speakers")
        return QoroTypes::RoutingSource { 1, 0 };
    if (text == "alt-speakers-1")
        return QoroTypes::RoutingSource { 2, 0 };
    if (text == "alt-speakers-2")
        return QoroTypes::RoutingSource { 2, 1 };
    return cueOrDirect (text);
}

/** Missing: S/PDIF; "adat" or "spdif" exactly; any other text keeps the port's mode. */
std::optional<int> opticalFormat (const juce::XmlElement& e, const char* name)
{
    if (! e.hasAttribute (name))
        return SystemModel::spdif;
    const auto text = e.getStringAttribute (name);
    if (text == "adat")
        return SystemModel::adat;
    if (text == "spdif")
        return SystemModel::spdif;
    return std::nullopt;
}
} // namespace

// The monitor controller's element lies inside "mixer", so it is skipped along with it. The
// system, input control and loop-back steps do not depend on the mixer.
void KivRackSettingsDeserialiser::read (const juce::XmlElement& deviceElement)
{
    auto* mixer = device.getMixerModel();
    if (auto* mixerElement = deviceElement.getChildByName ("mixer"); mixerElement != nullptr && mixer != nullptr)
    {
        CommonSettings::readInputs (device, *mixerElement, firstPlaybackInput, { true, true });
        CommonSettings::readOutputs (*mixer, *mixerElement);
        if (auto* monitorElement = mixerElement->getChildByName ("monitor-controller"))
            readMonitorController (*monitorElement);
    }

    if (auto* systemElement = deviceElement.getChildByName ("system"))
        readSystem (*systemElement);

    CommonSettings::readInputControls (device.getInputControlModel(), deviceElement, true);
    CommonSettings::readLoopBack (device, deviceElement);
}

void KivRackSettingsDeserialiser::readMonitorController (const juce::XmlElement& e) const
{
    auto* mc = device.getMonitorControllerModel();
    if (mc == nullptr)
        return;

    // getChildByName() returns null when there is no such child, and that null is passed on to the
    // model.
    mc->setDeviceSetupXml (e.getChildByName ("DEVICESETUP"));
    // A missing attribute does not keep the current value: the fallback is applied. The fallbacks
    // for dim, talkback and mono mode are the values KivRackDefaults sets.
    mc->setDimAttenuation (SettingsXml::readDouble (e, "dim-attenuation", -15.0));
    mc->setTalkbackInput (SettingsXml::readInt (e, "talkback-input", -1));
    mc->setAltMonitorTrim (SettingsXml::readDouble (e, "alt-monitor-trim", 0.0));
    mc->setMonoMode (SettingsXml::readInt (e, "mono-mode", 0));

    if (auto* keys = e.getChildByName ("function-keys"))
        SettingsXml::forEachChild (*keys, "function-key", [&] (const juce::XmlElement& key)
        {
            // Leaves the lambda and so skips this one key; the remaining keys are still read.
            if (! key.hasAttribute ("id") || ! key.hasAttribute ("mode"))
                return;
            const auto id = SettingsXml::readInt (key, "id", -1);
            // Ids count from zero, so with one function key only id 0 passes and an entry for a
            // further key is dropped.
            if (id >= 0 && id < mc->getNumFunctionKeys())
                mc->setFunctionKeyByName (id, key.getStringAttribute ("mode", "no_function"));
        });
}

void KivRackSettingsDeserialiser::readSystem (const juce::XmlElement& e) const
{
    auto* system = device.getSystemModel();
    if (system == nullptr)
        return;

    // The XML counts ports from one and the model from zero: port 0 reads "optical-input-1-mode".
    for (int port = 0; port < 2; ++port)
    {
        const auto number = juce::String (port + 1);
        // The joined name is a temporary that lives until this initialiser ends, long enough for
        // opticalFormat() to use the raw pointer. The condition tests whether a mode was found,
        // not the mode's value.
        if (auto format = opticalFormat (e, ("optical-input-" + number + "-mode").toRawUTF8()))
            system->setOpticalInputMode (port, *format);
        if (auto format = opticalFormat (e, ("optical-output-" + number + "-mode").toRawUTF8()))
            system->setOpticalOutputMode (port, *format);
    }

    const auto numPairs = system->getNumRoutingModels (SystemModel::firstRoutingUnit);
    int walked = 0;
    // The limit counts elements looked at, not pairs applied. As the counter moves in the loop
    // header, an entry skipped by continue uses up a place too.
    for (auto* r = e.getChildByName ("routing"); r != nullptr && walked < numPairs; r = r->getNextElementWithTagName ("routing"), ++walked)
    {
        const auto pair = SettingsXml::readInt (*r, "index", -1);
        // There are two model positions to a pair, so pair 3 is model 6. A missing index becomes
        // -1 and is skipped, as is one beyond the last pair.
        auto* routing = pair >= 0 && pair < numPairs ? system->getRoutingModel (2 * pair) : nullptr;
        if (routing == nullptr)
            continue;

        const auto mode = r->getStringAttribute ("mode");
        // A stereo entry with a missing or unknown source leaves the pair's routing as it is.
        if (mode == "stereo")
        {
            if (r->hasAttribute ("source"))
                if (auto source = stereoSource (r->getStringAttribute ("source")))
                    routing->setSource (source->type, source->index);
        }
        else if (mode == "mono")
        {
            if (! r->hasAttribute ("left-source") || ! r->hasAttribute ("right-source"))
                continue;
            const auto left = cueOrDirect (r->getStringAttribute ("left-source")).value_or (QoroTypes::RoutingSource { 1, 0 });
            if (auto right = cueOrDirect (r->getStringAttribute ("right-source")))
                routing->setSources (left.type, left.index, right->type, right->index);
        }
        else
        {
            // A missing mode reads as empty text and also ends here, so such an entry resets its
            // pair instead of being skipped.
            routing->resetToDefault();
        }
    }

    // Without the attribute the clock source is left alone; with a word other than "optical1" or
    // "optical2" it becomes the internal clock.
    if (e.hasAttribute ("preferred-clock"))
    {
        const auto clock = e.getStringAttribute ("preferred-clock");
        system->setClockSource (clock == "optical1"   ? SystemModel::opticalClock1
                                : clock == "optical2" ? SystemModel::opticalClock2
                                                      : SystemModel::internalClock);
    }
}
} // namespace Product
