/*
 * Saves and restores parts of a device's state as XML: mixer inputs with their mixes, outputs,
 * input controls and the loop-back source. Each write method has a read method that looks for the
 * same element and attribute names, so a name must change in both. The channel readers find their
 * target by the index stored in the element, skip indexes the device does not have, and use a
 * default where an attribute is missing. A channel or mix with no element in the file is left as
 * it was.
 */
#include "products/CommonSettings.h"

#include "models/InputChannelModel.h"
#include "models/InputControlModel.h"
#include "models/MixerModel.h"
#include "models/MixerOutputChannelModel.h"
#include "models/MonitorControllerModel.h"
#include "models/TessmarInterface.h"
#include "products/SettingsXml.h"

namespace Product
{
namespace
{
// Gain for a mix node whose volume is missing, except in mix 0 of the two loud inputs.
constexpr double silence = -128.0;
}

// Without modeAndCut or boostAndPolarity the attributes are left out altogether, and readInputs()
// then falls back to its defaults for mode and cut.
void CommonSettings::writeInputs (const MixerModel& mixer, juce::XmlElement& mixerElement, InputOptions options)
{
    for (auto* input : mixer.getInputChannels())
    {
        auto* e = mixerElement.createNewChildElement ("input");
        e->setAttribute ("channel", input->getInputIndex());
        if (options.modeAndCut)
            e->setAttribute ("mode", input->getChannelMode());
        e->setAttribute ("name", input->getName());
        if (options.modeAndCut)
            SettingsXml::setFlag (*e, "cut", input->isMuted());
        if (options.boostAndPolarity && input->hasGainBoost())
            SettingsXml::setFlag (*e, "gain-boost", input->isGainBoosted());
        if (options.boostAndPolarity && input->hasPolarity())
            SettingsXml::setFlag (*e, "polarity", input->isPolarityInverted());

        for (int mix = 0; mix < mixer.getNumStereoMixes(); ++mix)
        {
            auto* m = e->createNewChildElement ("mix");
            m->setAttribute ("index", mix);
            SettingsXml::setDecimal (*m, "volume", input->getNodeGain (mix));
            SettingsXml::setDecimal (*m, "pan", input->getNodePan (mix));
        }
    }
}

void CommonSettings::writeOutputs (const MixerModel& mixer, juce::XmlElement& mixerElement)
{
    for (int i = 0; i < mixer.getNumOutputChannels(); ++i)
    {
        auto* output = mixer.getOutputChannel (i);
        auto* e = mixerElement.createNewChildElement ("output");
        e->setAttribute ("channel", i);
        SettingsXml::setDecimal (*e, "volume", output->getGain());
        e->setAttribute ("name", output->getName());
    }
}

void CommonSettings::applyMode (TessmarInterface& device, InputChannelModel& input, int mode, int defaultMode)
{
    // Talkback is requested through the monitor controller, and reading the input back shows
    // whether it was taken. If it was not, or there is no controller, the input gets defaultMode.
    if (mode != InputChannelModel::talkback)
    {
        input.setChannelMode (mode);
        return;
    }

    auto* monitorController = device.getMonitorControllerModel();
    if (monitorController != nullptr)
    {
        monitorController->setTalkbackInput (input.getInputIndex());
        if (monitorController->getTalkbackInput() == input.getInputIndex())
            return;
    }

    input.setChannelMode (defaultMode);
}

void CommonSettings::readMixes (InputChannelModel& input, const juce::XmlElement& inputElement, double mix0Gain,
                                double mix0Pan, double otherGain)
{
    const auto numMixes = input.getMixerModel()->getNumStereoMixes();
    SettingsXml::forEachChild (inputElement, "mix", [&] (const juce::XmlElement& m)
    {
        const auto mix = SettingsXml::readInt (m, "index", -1);
        // A missing index reads as -1 and is skipped like one beyond the mixes this device has.
        if (mix < 0 || mix >= numMixes)
            return;

        input.setNodeGain (mix, SettingsXml::readDouble (m, "volume", mix == 0 ? mix0Gain : otherGain));
        input.setNodePan (mix, SettingsXml::readDouble (m, "pan", mix == 0 ? mix0Pan : 0.5));
    });
}

void CommonSettings::readInputs (TessmarInterface& device, const juce::XmlElement& mixerElement, int firstLoudInput,
                                 InputOptions options)
{
    auto& mixer = *device.getMixerModel();
    SettingsXml::forEachChild (mixerElement, "input", [&] (const juce::XmlElement& e)
    {
        auto* input = mixer.getInputChannel (SettingsXml::readInt (e, "channel", -1));
        if (input == nullptr)
            return;

        const auto c = input->getInputIndex();
        // Playback inputs default to mode 1 on even and 2 on odd indexes, so 8 and 9 get 1 and 2;
        // other inputs default to 0.
        const auto defaultMode = input->getGroup() == ChannelLayoutEntry::playbackInput ? 1 + (c % 2) : 0;
        applyMode (device, *input, SettingsXml::readInt (e, "mode", defaultMode), defaultMode);
        input->setName (e.getStringAttribute ("name"));

        if (options.boostAndPolarity && input->hasGainBoost())
            input->setGainBoost (SettingsXml::readFlag (e, "gain-boost", false));
        if (options.boostAndPolarity && input->hasPolarity())
            input->setPolarity (SettingsXml::readFlag (e, "polarity", false));

        // Read back after applyMode(), because the mode in effect can differ from the stored one,
        // and the fallback pan has to follow it: left 0.0, right 1.0, otherwise 0.5.
        const auto mode = input->getChannelMode();
        const auto pan = mode == InputChannelModel::linkedLeft ? 0.0 : mode == InputChannelModel::linkedRight ? 1.0 : 0.5;
        // With firstLoudInput = 8, inputs 8 and 9 fall back to gain 0.0 in mix 0; in the other
        // mixes they fall back to silence like the rest.
        const auto loud = c == firstLoudInput || c == firstLoudInput + 1;
        readMixes (*input, e, loud ? 0.0 : silence, pan, silence);

        // Not tied to modeAndCut: an element without "cut" unmutes the input.
        input->setMute (SettingsXml::readFlag (e, "cut", false));
    });
}

void CommonSettings::readOutputs (const MixerModel& mixer, const juce::XmlElement& mixerElement)
{
    SettingsXml::forEachChild (mixerElement, "output", [&] (const juce::XmlElement& e)
    {
        // An output the mixer does not have is skipped; a missing volume becomes 0.0 and a missing
        // name an empty string.
        if (auto* output = mixer.getOutputChannel (SettingsXml::readInt (e, "channel", -1)))
        {
            output->setGain (SettingsXml::readDouble (e, "volume", 0.0));
            output->setName (e.getStringAttribute ("name"));
        }
    });
}

void CommonSettings::writeInputControls (const InputControlModel* model, juce::XmlElement& device, bool instrument)
{
    // Made before the model is checked, so a device without input controls still gets an empty
    // element.
    auto* inputs = device.createNewChildElement ("inputs");
    if (model == nullptr)
        return;

    for (int i = 0; i < model->getNumInputs(); ++i)
    {
        auto* e = inputs->createNewChildElement ("input");
        e->setAttribute ("index", i);
        e->setAttribute ("phantom", model->getParameter (InputControlModel::phantomPower, i));
        e->setAttribute ("gain", model->getParameter (InputControlModel::preampGain, i));
        e->setAttribute ("mute", model->getParameter (InputControlModel::mute, i));
        e->setAttribute ("link", model->getParameter (InputControlModel::stereoLink, i));
        if (instrument)
            e->setAttribute ("instrument", model->getParameter (InputControlModel::instrumentFlags, i));
    }
}

void CommonSettings::readInputControls (InputControlModel* model, const juce::XmlElement& device, bool instrument)
{
    auto* inputs = device.getChildByName ("inputs");
    if (model == nullptr || inputs == nullptr)
        return;

    SettingsXml::forEachChild (*inputs, "input", [&] (const juce::XmlElement& e)
    {
        const auto i = SettingsXml::readInt (e, "index", -1);
        if (i < 0 || i >= model->getNumInputs())
            return;

        // A missing attribute resets its parameter to 0 rather than keeping the current value.
        model->setParameter (InputControlModel::phantomPower, i, SettingsXml::readInt (e, "phantom", 0));
        model->setParameter (InputControlModel::preampGain, i, SettingsXml::readInt (e, "gain", 0));
        model->setParameter (InputControlModel::mute, i, SettingsXml::readInt (e, "mute", 0));
        model->setParameter (InputControlModel::stereoLink, i, SettingsXml::readInt (e, "link", 0));
        // When instrument is false the flag is not read, and the current value stays.
        if (instrument)
            model->setParameter (InputControlModel::instrumentFlags, i, SettingsXml::readInt (e, "instrument", 0));
    });
}

void CommonSettings::writeLoopBack (const TessmarInterface& device, juce::XmlElement& deviceElement)
{
    const auto source = device.getLoopBackSource();
    // Adds a new "routing" element on each call; readLoopBack() looks at the first one, so this
    // should run once per device element.
    auto* loopBack = deviceElement.createNewChildElement ("routing")->createNewChildElement ("loop-back");
    loopBack->setAttribute ("type", source.type);
    loopBack->setAttribute ("index", source.index);
}

void CommonSettings::readLoopBack (TessmarInterface& device, const juce::XmlElement& deviceElement)
{
    auto* routing = deviceElement.getChildByName ("routing");
    auto* loopBack = routing != nullptr ? routing->getChildByName ("loop-back") : nullptr;
    if (loopBack == nullptr)
        return;

    // A missing attribute is passed on as -1, while a missing element above leaves the source
    // unchanged.
    device.setLoopBackSource ({ SettingsXml::readInt (*loopBack, "type", -1), SettingsXml::readInt (*loopBack, "index", -1) });
}
} // namespace Product
