// The "device" element of the three models on simulated interfaces: every persisted control
// round-trips, the readers' defaults and edge cases, and bad values never reach the models.

#include "tests/products/ConnectedProduct.h"

#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "models/MixerOutputChannelModel.h"
#include "models/MonitorControllerModel.h"
#include "models/RoutingModel.h"
#include "models/SystemModel.h"
#include "products/ProductDefinition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using producttests::ConnectedProduct;

namespace
{
/** Every persisted control set away from its default, in values the format keeps. */
void setEveryPersistedControl (TessmarInterface& d)
{
    // Blocks whose model is null are skipped, so the same function serves all three products.
    const auto& definition = d.getProductDefinition();

    if (auto* mixer = d.getMixerModel())
    {
        mixer->setArtistMixEnabled (definition.supportsArtistMix());

        // KIV 4 keeps no modes: its pairs stay as they are.
        const bool keepsModes = d.getBlendMixerModel() == nullptr;
        // Modes are set in a pass of their own, so each pair has its final mode before gains and
        // pans are written to it.
        for (auto* input : mixer->getInputChannels())
        {
            if (! keepsModes)
                continue;
            // The first playback pair unlinked, the first two linkable analogue inputs linked.
            if (input->getGroup() == ChannelLayoutEntry::playbackInput && input->getIndexInGroup() < 2)
                input->setChannelMode (InputChannelModel::mono);
            // Index 0 becomes the left half and index 1 the right, so that the two agree as a
            // pair.
            if (input->getGroup() == ChannelLayoutEntry::analogueInput && input->getIndexInGroup() < 2 && input->isLinkable())
                input->setChannelMode (input->getIndexInGroup() == 0 ? InputChannelModel::linkedLeft : InputChannelModel::linkedRight);
        }

        for (auto* input : mixer->getInputChannels())
        {
            const auto i = input->getInputIndex();
            input->setName ("Ch " + juce::String (i));
            for (int mix = 0; mix < mixer->getNumStereoMixes(); ++mix)
            {
                // Steps of 1.25 are kept exactly by two decimals. i / 2 is the same for both
                // halves of a pair, and the remainder keeps the result between -1.25 and -50:
                // input 0 on mix 0 gets -1.25.
                input->setNodeGain (mix, -1.25 * (1 + (i / 2 + mix) % 40)); // linked pairs share a gain
                // The halves of a pair get opposite pans, and neither is 0.5, the value a missing
                // pan is read as.
                input->setNodePan (mix, (i + mix) % 2 == 0 ? 0.25 : 0.75);
            }
            input->setMute (i % 3 == 1);
            if (input->hasGainBoost())
                input->setGainBoost (i % 2 == 0);
            if (input->hasPolarity())
                input->setPolarity (i % 2 == 1);
        }

        for (int o = 0; o < mixer->getNumOutputChannels(); ++o)
        {
            // Output 0 gets -2.5, output 1 gets -5.0 and so on, so two outputs that were swapped
            // would show.
            mixer->getOutputChannel (o)->setGain (-2.5 * (o + 1));
            mixer->getOutputChannel (o)->setName ("Out " + juce::String (o));
        }
    }

    if (auto* mc = d.getMonitorControllerModel())
    {
        mc->setDimAttenuation (-20.5);
        mc->setAltMonitorTrim (3.25);
        mc->setMonoMode (2);
        if (mc->getNumFunctionKeys() > 1)
            mc->setFunctionKeyByName (1, "dim");
    }

    // Only for products with optical inputs. Inputs are set to ADAT and S/PDIF, outputs the other
    // way round, so a mix-up of ports or of directions changes the written text.
    if (auto* system = d.getSystemModel(); system != nullptr && definition.getNumOpticalInputs() > 0)
    {
        system->setOpticalInputMode (0, SystemModel::adat);
        system->setOpticalInputMode (1, SystemModel::spdif);
        system->setOpticalOutputMode (0, SystemModel::spdif);
        system->setOpticalOutputMode (1, SystemModel::adat);
        system->setClockSource (SystemModel::opticalClock1);

        // Stereo and mono pairs with cue, direct and speaker sources; "direct" keeps no index.
        const auto pairs = system->getNumRoutingModels (SystemModel::firstRoutingUnit);
        for (int pair = 0; pair < pairs; ++pair)
        {
            // Routing models are numbered by channel and not by pair, so pair 1 is model 2.
            auto* r = system->getRoutingModel (2 * pair);
            // Four patterns repeat over the pairs. setSource gives a stereo pair with one source,
            // setSources a mono pair with a left and a right one. Type 3 with index 1 is written
            // as "cueb", with index 2 as "cuec", and type 0 as "direct".
            switch (pair % 4)
            {
                case 0: r->setSource (3, 1); break;
                case 1: r->setSources (3, 2, 0, 0); break;
                case 2: r->setSource (2, 1); break;
                default: r->setSources (1, 0, 3, 3); break;
            }
        }
    }

    if (auto* ic = d.getInputControlModel())
        for (int i = 0; i < ic->getNumInputs(); ++i)
        {
            ic->setParameter (InputControlModel::phantomPower, i, i % 2);
            // Each input gets its own gain, for example 11 * 256 = 2816 for input 1, so values
            // that land on the wrong input are noticed.
            ic->setParameter (InputControlModel::preampGain, i, (10 + i) * 256);
        }

    if (auto* blend = d.getBlendMixerModel())
    {
        blend->setBlend (64);
        blend->setMonitorPan (20);
    }

    // A negative loop-back output means that there is no source to set. The source { 1, 0 } is
    // written with type "1".
    if (definition.getLoopBackOutput() >= 0)
        d.setLoopBackSource ({ 1, 0 });
}

// Follows a path such as "mixer>input>mix" one tag at a time, taking the first child of each name.
// Once a step is missing the rest is skipped and null comes back, which also lets tests check that
// an element is absent.
const juce::XmlElement* child (const juce::XmlElement& e, const char* path)
{
    const juce::XmlElement* at = &e;
    for (auto& name : juce::StringArray::fromTokens (path, ">", {}))
        if (at != nullptr)
            at = at->getChildByName (name);
    return at;
}
} // namespace

class DeviceSettingsRoundTrip : public ::testing::TestWithParam<const char*>
{
};

TEST_P (DeviceSettingsRoundTrip, EveryPersistedControlComesBack)
{
    // The first interface lives only in the block below, so it is gone before the second one
    // connects, and this text is all that passes between them.
    juce::String written;
    {
        ConnectedProduct a (GetParam());
        ASSERT_NE (a.factory, nullptr);
        setEveryPersistedControl (*a.device);
        // Input-control and blend values reach their models by polling, so writing without this
        // step could catch old ones.
        a.settle();
        written = a.write();
    }

    ConnectedProduct b (GetParam());
    ASSERT_NE (b.factory, nullptr);
    // Starts from the defaults and checks that they give other text; otherwise the equality after
    // reading could hold without anything having been applied.
    b.applyDefaults();
    const auto before = b.write();
    EXPECT_NE (before, written);

    b.read (written);
    EXPECT_EQ (b.write(), written);

    // A few values straight from the models.
    auto* mixer = b.device->getMixerModel();
    ASSERT_NE (mixer, nullptr);
    // Equal text alone could hide a mistake that the writer and the reader share. Input 3 on mix 0
    // was given -1.25 * (1 + 3 / 2) = -2.5 in whole-number division, and its odd sum selects pan
    // 0.75.
    EXPECT_EQ (mixer->getInputChannel (3)->getNodeGain (0), -2.5);
    EXPECT_EQ (mixer->getInputChannel (3)->getNodePan (0), 0.75);
    EXPECT_EQ (mixer->getInputChannel (3)->getName(), "Ch 3");
    if (auto* ic = b.device->getInputControlModel())
    {
        EXPECT_EQ (ic->getParameter (InputControlModel::preampGain, 1), 11 * 256);
    }
}

INSTANTIATE_TEST_SUITE_P (Models, DeviceSettingsRoundTrip, ::testing::Values ("kiv4", "kiv8", "kiv16"));

TEST (DeviceSettingsXml, ValueFormsAndVocabularyOfTheWriters)
{
    ConnectedProduct kiv16 ("kiv16");
    setEveryPersistedControl (*kiv16.device);
    // Replaces the -20.5 set above. Between -1 and 0 the whole part is zero, so this shows whether
    // the sign survives formatting.
    kiv16.device->getMonitorControllerModel()->setDimAttenuation (-0.5);
    auto e = kiv16.writeElement();

    auto* input = child (*e, "mixer>input");
    ASSERT_NE (input, nullptr);
    EXPECT_EQ (input->getStringAttribute ("channel"), "0");
    EXPECT_EQ (child (*input, "mix")->getStringAttribute ("volume"), "-1.25");
    int boosts = 0, polarities = 0;
    for (auto* i : child (*e, "mixer")->getChildWithTagNameIterator ("input"))
    {
        boosts += i->hasAttribute ("gain-boost") ? 1 : 0;
        polarities += i->hasAttribute ("polarity") ? 1 : 0;
    }
    // Only inputs that have the switches write them.
    const auto* mixer = kiv16.device->getMixerModel();
    int withBoost = 0, withPolarity = 0;
    for (auto* i : mixer->getInputChannels())
    {
        withBoost += i->hasGainBoost() ? 1 : 0;
        withPolarity += i->hasPolarity() ? 1 : 0;
    }
    EXPECT_EQ (boosts, withBoost);
    EXPECT_EQ (polarities, withPolarity);
    // Without this, the polarity comparison could pass with zero on both sides.
    EXPECT_GT (withPolarity, 0);
    EXPECT_EQ (child (*e, "mixer>monitor-controller")->getStringAttribute ("dim-attenuation"), "-0.50");
    EXPECT_EQ (child (*e, "mixer>monitor-controller>function-keys>function-key")->getStringAttribute ("mode").isNotEmpty(), true);

    auto* system = child (*e, "system");
    EXPECT_EQ (system->getStringAttribute ("optical-input-1-mode"), "adat");
    EXPECT_EQ (system->getStringAttribute ("optical-input-2-mode"), "spdif");
    EXPECT_EQ (system->getStringAttribute ("preferred-clock"), "optical1");
    auto* routing = child (*e, "system>routing");
    EXPECT_EQ (routing->getStringAttribute ("mode"), "stereo");
    EXPECT_EQ (routing->getStringAttribute ("source"), "cueb");
    // The next sibling is pair 1, set up as mono, so its left and right sources are looked at
    // separately.
    routing = routing->getNextElementWithTagName ("routing");
    EXPECT_EQ (routing->getStringAttribute ("left-source"), "cuec");
    EXPECT_EQ (routing->getStringAttribute ("right-source"), "direct");
    EXPECT_EQ (child (*e, "routing>loop-back")->getStringAttribute ("type"), "1");

    // Nothing is set on this one, so the text shows the values right after connecting. The system
    // element is expected even though it is empty.
    ConnectedProduct kiv8 ("kiv8");
    e = kiv8.writeElement();
    EXPECT_EQ (child (*e, "mixer")->getStringAttribute ("artistMixEnabled"), "0");
    EXPECT_NE (child (*e, "system"), nullptr);
    EXPECT_EQ (child (*e, "system")->getNumAttributes() + child (*e, "system")->getNumChildElements(), 0);
    EXPECT_EQ (child (*e, "mixer>input>mix")->getStringAttribute ("volume"), "-128.00");
    EXPECT_EQ (child (*e, "mixer>input>mix")->getStringAttribute ("pan"), "0.50");

    // A kiv4 file lacks input modes, cuts and output elements, so its reader has to manage without
    // them.
    ConnectedProduct kiv4 ("kiv4");
    e = kiv4.writeElement();
    EXPECT_FALSE (child (*e, "mixer>input")->hasAttribute ("mode"));
    EXPECT_FALSE (child (*e, "mixer>input")->hasAttribute ("cut"));
    EXPECT_EQ (child (*e, "mixer>output"), nullptr);
    EXPECT_EQ (child (*e, "routing>loop-back")->getNumAttributes(), 0);
    EXPECT_TRUE (child (*e, "blend-mixer")->hasAttribute ("blend"));
}

namespace
{
// One reading scenario: connect the model, without one unit if withoutUnit is not 0, run prepare
// if there is one, read xml, then run check. prepare usually moves values away from the expected
// ones, so that a result cannot be a leftover.
struct ReaderCase
{
    const char* name;
    const char* model;
    int withoutUnit;
    std::function<void (TessmarInterface&)> prepare;
    const char* xml;
    std::function<void (ConnectedProduct&)> check;
};

// Shorthands for the cases. The pointers are used unchecked, so a case may call them only for a
// model that has the mixer or the system model and for an index that exists. pair counts pairs:
// pair 2 is routing model 4.
InputChannelModel& in (TessmarInterface& d, int i) { return *d.getMixerModel()->getInputChannel (i); }
RoutingModel& pair (TessmarInterface& d, int p) { return *d.getSystemModel()->getRoutingModel (2 * p); }
} // namespace

TEST (DeviceSettingsReader, EdgeCasesAndBadValues)
{
    using QoroTypes::RoutingSource;
    // A few rules recur below. Missing or non-finite decimals and numbers with an exponent out of
    // bounds take the default, integers beyond the int range stop at its ends, and elements for an
    // index that does not exist are skipped.
    const std::vector<ReaderCase> cases {
        { "non-finite volume and pan count as missing", "kiv8", 0, {},
          R"(<device><mixer><input channel="0" mode="0"><mix index="0" volume="nan" pan="inf"/><mix index="1" volume="-inf" pan="NaN"/></input></mixer></device>)",
          [] (ConnectedProduct& c) {
              // -128 and 0.5 are what this input gets when the attributes are absent, so nan and
              // inf must lead to the same.
              EXPECT_EQ (in (*c.device, 0).getNodeGain (0), -128.0);
              EXPECT_EQ (in (*c.device, 0).getNodePan (0), 0.5);
              EXPECT_EQ (in (*c.device, 0).getNodeGain (1), -128.0);
              EXPECT_EQ (in (*c.device, 0).getNodePan (1), 0.5);
              // The device must not see them either. Converting a NaN to an integer is undefined
              // in C++ and could send an extreme number, so each logged value has to stay within
              // 40000.
              for (auto& w : modeltests::writes (c))
                  EXPECT_TRUE (w.value > -40000 && w.value < 40000) << w;
          } },
        { "non-numeric text reads as 0 and is applied", "kiv8", 0, {},
          R"(<device><mixer><input channel="0" mode="0"><mix index="0" volume="loud"/></input></mixer></device>)",
          [] (ConnectedProduct& c) { EXPECT_EQ (in (*c.device, 0).getNodeGain (0), 0.0); } },
        { "an integer beyond the range saturates", "kiv8", 0, {},
          R"(<device><inputs><input index="0" gain="-99999999999999999999"/><input index="1" gain="2147483648"/></inputs></device>)",
          [] (ConnectedProduct& c) {
              auto w = modeltests::writesTo (c, InputControlModel::unitId);
              // The log is read by position: four writes per input with the gain second, so w[1]
              // is the gain of input 0 and w[5] that of input 1.
              ASSERT_GE (w.size(), 8u);
              // The first text is far below the int range and stops at its lower end; 2147483648
              // is just one above the upper end and becomes 2147483647.
              EXPECT_EQ (w[1].value, std::numeric_limits<int>::min());
              EXPECT_EQ (w[5].value, std::numeric_limits<int>::max());
          } },
        { "a decimal with an exponent beyond the bound counts as missing, a wrapping integer saturates", "kiv8", 0,
          [] (TessmarInterface& d) {
              in (d, 0).setNodeGain (0, -20.0);
              in (d, 0).setNodeGain (1, -20.0);
              // Everything starts at -20, so the defaults seen afterwards must have been applied
              // by the reader.
              d.getMixerModel()->getOutputChannel (0)->setGain (-20.0);
          },
          R"(<device><mixer><input channel="0" mode="0"><mix index="0" volume="1e9999999999" pan="1e4294967296"/>)"
          R"(<mix index="1" volume="1e4294967297" pan="-1e9999999999"/></input><input channel="4294967296" name="WRAPPED"/>)"
          R"(<output channel="0" volume="-1e4294967297"/></mixer></device>)",
          [] (ConnectedProduct& c) {
              // 4294967297 is 2^32 + 1: an exponent that wrapped at 32 bits would turn
              // 1e4294967297 into 10, and 1e4294967296 into 1. The defaults show that neither
              // happened.
              EXPECT_EQ (in (*c.device, 0).getNodeGain (0), -128.0);
              EXPECT_EQ (in (*c.device, 0).getNodePan (0), 0.5);
              EXPECT_EQ (in (*c.device, 0).getNodeGain (1), -128.0);
              EXPECT_EQ (in (*c.device, 0).getNodePan (1), 0.5);
              // Channel 4294967296 would wrap to 0 and rename the first input. Saturated, it
              // matches no channel and is skipped.
              EXPECT_NE (in (*c.device, 0).getName(), "WRAPPED");
              // A missing output volume means 0 dB, not the -128 of a mix; a wrapped exponent
              // would have given -10.
              EXPECT_EQ (c.device->getMixerModel()->getOutputChannel (0)->getGain(), 0.0);
          } },
        { "an integer with an exponent beyond the bound counts as missing", "kiv8", 0, {},
          R"(<device><inputs><input index="0" gain="9e9999999999"/><input index="1" gain="-2147483648"/></inputs></device>)",
          [] (ConnectedProduct& c) {
              auto w = modeltests::writesTo (c, InputControlModel::unitId);
              ASSERT_GE (w.size(), 8u);
              // The dropped gain is written as 0. The other text is exactly the lowest int, so it
              // passes without being clamped.
              EXPECT_EQ (w[1].value, 0);
              EXPECT_EQ (w[5].value, std::numeric_limits<int>::min());
          } },
        { "KIV 16 monitor controller: an exponent beyond the bound counts as missing, integers saturate", "kiv16", 0,
          [] (TessmarInterface& d) {
              d.getMonitorControllerModel()->setMonoMode (2);
              d.getMonitorControllerModel()->setAltMonitorTrim (-3.0);
          },
          R"(<device><mixer><monitor-controller dim-attenuation="-1e4294967297" alt-monitor-trim="1e9999999999")"
          R"( talkback-input="-2147483648" mono-mode="4294967297"/></mixer></device>)",
          [] (ConnectedProduct& c) {
              auto* mc = c.device->getMonitorControllerModel();
              // A wrapped exponent would give -10 here, so the default of -15 shows that the
              // number was dropped as a whole.
              EXPECT_EQ (mc->getDimAttenuation(), -15.0);
              EXPECT_EQ (mc->getAltMonitorTrim(), 0.0);
              // -1 stands for no talkback input, and that is where the lowest int has to end up.
              EXPECT_EQ (mc->getTalkbackInput(), -1);
              // Wrapped to 32 bits the text would be 1, so 2 shows that it was not.
              EXPECT_EQ (mc->getMonoMode(), 2);
          } },
        { "mode 3 goes through the monitor controller", "kiv8", 0, {},
          R"(<device><mixer><input channel="2" mode="3"/></mixer></device>)",
          [] (ConnectedProduct& c) {
              // One attribute has to take effect in three places that must agree: the controller's
              // input, the channel's mode and the mixer's talkback channel.
              EXPECT_EQ (c.device->getMonitorControllerModel()->getTalkbackInput(), 2);
              EXPECT_EQ (in (*c.device, 2).getChannelMode(), InputChannelModel::talkback);
              EXPECT_EQ (c.device->getMixerModel()->getTalkbackChannel(), 2);
          } },
        { "mode 3 without a monitor controller takes the default mode", "kiv8", MonitorControllerModel::unitId, {},
          R"(<device><mixer><input channel="2" mode="3"/><input channel="7" mode="3"/></mixer></device>)",
          [] (ConnectedProduct& c) {
              EXPECT_EQ (c.device->getMonitorControllerModel(), nullptr);
              // The fallback is each channel's own default and not one fixed mode: input 2 becomes
              // mono, input 7 the right half of its pair.
              EXPECT_EQ (in (*c.device, 2).getChannelMode(), InputChannelModel::mono);
              EXPECT_EQ (in (*c.device, 7).getChannelMode(), InputChannelModel::linkedRight);
              EXPECT_EQ (c.device->getMixerModel()->getTalkbackChannel(), -1);
          } },
        { "mode 3 refused by the monitor controller takes the default mode", "kiv8", 0, {},
          R"(<device><mixer><input channel="8" mode="3"/></mixer></device>)",
          [] (ConnectedProduct& c) {
              // A refusal must leave nothing half set: there is no talkback input, and the channel
              // gets its default mode instead of mode 3.
              EXPECT_EQ (c.device->getMonitorControllerModel()->getTalkbackInput(), -1);
              EXPECT_EQ (in (*c.device, 8).getChannelMode(), InputChannelModel::linkedLeft);
          } },
        { "mixes out of range and without index are skipped", "kiv4", 0,
          [] (TessmarInterface& d) { in (d, 0).setNodeGain (0, -10.0); },
          R"(<device><mixer><input channel="0"><mix volume="-3.00"/><mix index="7" volume="-3.00"/></input><input channel="99"/></mixer></device>)",
          [] (ConnectedProduct& c) { EXPECT_EQ (in (*c.device, 0).getNodeGain (0), -10.0); } },
        { "KIV 4 links the playback pairs whatever the mode; microphones keep theirs", "kiv4", 0,
          [] (TessmarInterface& d) { in (d, 2).setChannelMode (0); in (d, 4).setChannelMode (0); },
          R"(<device><mixer><input channel="0"/><input channel="2"/><input channel="3"/><input channel="4"><mix index="0"/></input></mixer></device>)",
          [] (ConnectedProduct& c) {
              // None of the elements carries a mode. Playback inputs are linked by position all
              // the same, even ones left and odd ones right, even where prepare had set mode 0;
              // microphone input 0 stays mono.
              EXPECT_EQ (in (*c.device, 2).getChannelMode(), InputChannelModel::linkedLeft);
              EXPECT_EQ (in (*c.device, 3).getChannelMode(), InputChannelModel::linkedRight);
              EXPECT_EQ (in (*c.device, 4).getChannelMode(), InputChannelModel::linkedLeft);
              EXPECT_EQ (in (*c.device, 0).getChannelMode(), InputChannelModel::mono);
              // The mix element has an index but no volume, so the default applies, which is 0 dB
              // for this input and not the -128 seen on kiv8.
              EXPECT_EQ (in (*c.device, 4).getNodeGain (0), 0.0);
          } },
        { "KIV 16 mix 0 defaults: 0 dB for input 20, -128 dB for input 24", "kiv16", 0,
          [] (TessmarInterface& d) { in (d, 20).setNodeGain (0, -7.0); in (d, 24).setNodeGain (0, -7.0); },
          R"(<device><mixer><input channel="20"><mix index="0"/></input><input channel="24"><mix index="0"/></input></mixer></device>)",
          [] (ConnectedProduct& c) {
              // The default depends on the input and not just on the product. Both began at -7, so
              // neither result is a leftover.
              EXPECT_EQ (in (*c.device, 20).getNodeGain (0), 0.0);
              EXPECT_EQ (in (*c.device, 24).getNodeGain (0), -128.0);
          } },
        { "KIV 16 optical formats: missing is S/PDIF, capitals change nothing", "kiv16", 0,
          [] (TessmarInterface& d) {
              // Input 0 starts as ADAT so that S/PDIF afterwards proves that a missing attribute
              // is applied and not ignored.
              d.getSystemModel()->setOpticalInputMode (0, SystemModel::adat);
              d.getSystemModel()->setOpticalInputMode (1, SystemModel::adat);
          },
          R"(<device><system optical-input-2-mode="ADAT" optical-output-1-mode="adat"/></device>)",
          [] (ConnectedProduct& c) {
              EXPECT_EQ (c.device->getSystemModel()->getOpticalInputMode (0), SystemModel::spdif);
              // The attributes count ports from 1 and the model from 0, so optical-input-2-mode
              // belongs to input 1.
              EXPECT_EQ (c.device->getSystemModel()->getOpticalInputMode (1), SystemModel::adat);
              EXPECT_EQ (c.device->getSystemModel()->getOpticalOutputMode (0), SystemModel::adat);
          } },
        { "KIV 16 routing: mono pairs, an unknown right source, a capital mode", "kiv16", 0,
          [] (TessmarInterface& d) { pair (d, 1).setSource (3, 2); pair (d, 2).setSource (3, 3); },
          R"(<device><system><routing index="0" mode="mono" left-source="main-speakers" right-source="cueb"/>)"
          R"(<routing index="1" mode="mono" left-source="cuea" right-source="main-speakers"/>)"
          R"(<routing index="2" mode="Stereo" source="cuea"/><routing index="99" mode="stereo" source="cuea"/></system></device>)",
          [] (ConnectedProduct& c) {
              EXPECT_EQ (pair (*c.device, 0).getSource(), (RoutingSource { 1, 0 }));
              EXPECT_EQ (pair (*c.device, 0).getRightSource(), (RoutingSource { 3, 1 }));
              // "main-speakers" is accepted on the left of pair 0 but not on the right here. One
              // bad side drops the whole element: pair 1 keeps its prepared source and stays
              // stereo, and "cuea" is not applied to the left alone.
              EXPECT_EQ (pair (*c.device, 1).getSource(), (RoutingSource { 3, 2 }));
              EXPECT_TRUE (pair (*c.device, 1).isStereo());
              // Only a move away from the prepared { 3, 3 } is required, so the source that a
              // capital mode leads to is not pinned down here.
              EXPECT_NE (pair (*c.device, 2).getSource(), (RoutingSource { 3, 3 }));
          } },
        { "KIV 16 preferred clock: an unknown text is internal", "kiv16", 0,
          [] (TessmarInterface& d) { d.getSystemModel()->setClockSource (SystemModel::opticalClock2); },
          R"(<device><system preferred-clock="spdif"/></device>)",
          [] (ConnectedProduct& c) { EXPECT_EQ (c.device->getSystemModel()->getPreferredClockSource(), SystemModel::internalClock); } },
        { "KIV 16 monitor controller: dim and cut are not restored, keys out of range skipped", "kiv16", 0, {},
          R"(<device><mixer><monitor-controller cut="1" dim="1" dim-attenuation="-0.5" mono-mode="1">)"
          R"(<function-keys><function-key id="99" mode="dim"/><function-key id="0"/></function-keys></monitor-controller></mixer></device>)",
          [] (ConnectedProduct& c) {
              // The text asks for both cut and dim, yet loading settings must switch on neither,
              // while the other attributes of the same element are applied.
              auto* mc = c.device->getMonitorControllerModel();
              EXPECT_FALSE (mc->isCut());
              EXPECT_FALSE (mc->isDimmed());
              EXPECT_EQ (mc->getDimAttenuation(), -0.5);
              EXPECT_EQ (mc->getMonoMode(), 1);
          } },
    };

    for (auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        // Each case connects an interface of its own, so values set by one cannot reach the next.
        ConnectedProduct c (test.model, test.withoutUnit);
        if (test.prepare)
            test.prepare (*c.device);
        // Drops the writes that prepare caused. The checks that look up writes by position depend
        // on a log that holds only what reading sent.
        c.clearLog();
        // read() also polls after applying, so values held by the device have come back to the
        // models before check looks at them.
        c.read (juce::String (test.xml));
        test.check (c);
    }
}
