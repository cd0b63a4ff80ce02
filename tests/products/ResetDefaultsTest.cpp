// The reset defaults of the three models on simulated interfaces: the after-states a user
// relies on, from a device set away from them.

#include "tests/products/ConnectedProduct.h"

#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "models/MixerOutputChannelModel.h"
#include "models/MonitorControllerModel.h"
#include "models/RoutingModel.h"
#include "models/SystemModel.h"
#include "ui/panels/WindowContentComponent.h"

#include <gtest/gtest.h>

using producttests::ConnectedProduct;

namespace
{
// Moves every mixer input and output off the reset values. A gain of 0.0 or -128.0 found
// afterwards was therefore written by the reset, and a -9.0 still on an output shows that it was
// left alone. Call it before applyDefaults.
void disturb (TessmarInterface& d)
{
    auto* mixer = d.getMixerModel();
    for (auto* input : mixer->getInputChannels())
    {
        input->setChannelMode (InputChannelModel::mono);
        input->setGainAll (-3.0);
        input->setPanAll (0.25);
    }
    for (int o = 0; o < mixer->getNumOutputChannels(); ++o)
        mixer->getOutputChannel (o)->setGain (-9.0);
}
} // namespace

TEST (ResetDefaults, Kiv8)
{
    ConnectedProduct c ("kiv8");
    disturb (*c.device);
    // Two settings that disturb does not reach, put away from what is expected below: artist mix
    // on, and loop-back {1, 0} where the reset gives {0, 4}.
    c.device->getMixerModel()->setArtistMixEnabled (true);
    c.device->setLoopBackSource ({ 1, 0 });
    c.applyDefaults();

    auto* mixer = c.device->getMixerModel();
    EXPECT_FALSE (mixer->isArtistMixEnabled());
    // Inputs 4 and 5 are the one pair raised to 0.0 in node 0. They are linked and panned to
    // opposite ends, 0.0 for the left channel and 1.0 for the right.
    EXPECT_EQ (mixer->getInputChannel (4)->getChannelMode(), InputChannelModel::linkedLeft);
    EXPECT_EQ (mixer->getInputChannel (5)->getChannelMode(), InputChannelModel::linkedRight);
    EXPECT_EQ (mixer->getInputChannel (4)->getNodeGain (0), 0.0);
    EXPECT_EQ (mixer->getInputChannel (5)->getNodeGain (0), 0.0);
    EXPECT_EQ (mixer->getInputChannel (4)->getNodePan (0), 0.0);
    EXPECT_EQ (mixer->getInputChannel (5)->getNodePan (1), 1.0);
    for (int i : { 0, 1, 2, 3, 6, 7, 8, 9 })
        EXPECT_EQ (mixer->getInputChannel (i)->getNodeGain (0), -128.0) << i;
    EXPECT_EQ (mixer->getInputChannel (8)->getChannelMode(), InputChannelModel::linkedLeft);
    EXPECT_EQ (mixer->getOutputChannel (0)->getGain(), 0.0);
    // The output gains are not reset alike: output 0 goes to 0.0, outputs 2 and 3 to -128.0.
    EXPECT_EQ (mixer->getOutputChannel (2)->getGain(), -128.0);
    EXPECT_EQ (mixer->getOutputChannel (3)->getGain(), -128.0);
    EXPECT_EQ (c.device->getLoopBackSource(), (QoroTypes::RoutingSource { 0, 4 }));
}

TEST (ResetDefaults, Kiv4)
{
    ConnectedProduct c ("kiv4");
    disturb (*c.device);
    c.device->getBlendMixerModel()->setBlend (3);
    c.applyDefaults();

    auto* mixer = c.device->getMixerModel();
    EXPECT_EQ (c.device->getBlendMixerModel()->getBlend(), 127);
    EXPECT_EQ (c.device->getBlendMixerModel()->getMonitorPan(), 50);
    EXPECT_EQ (mixer->getInputChannel (4)->getNodeGain (0), 0.0);
    EXPECT_EQ (mixer->getInputChannel (5)->getNodeGain (0), 0.0);
    // Gain and linking are separate: input 2 falls to -128.0 and still turns from mono to
    // linkedLeft.
    EXPECT_EQ (mixer->getInputChannel (2)->getNodeGain (0), -128.0);
    EXPECT_EQ (mixer->getInputChannel (3)->getNodeGain (0), -128.0);
    EXPECT_EQ (mixer->getInputChannel (2)->getChannelMode(), InputChannelModel::linkedLeft);
    // disturb left 0.25, so 0.5 shows that input 0 went back to the middle of the pan range.
    EXPECT_EQ (mixer->getInputChannel (0)->getNodePan (0), 0.5);
    // Outputs are not touched.
    EXPECT_EQ (mixer->getOutputChannel (0)->getGain(), -9.0);
}

TEST (ResetDefaults, KivRack)
{
    ConnectedProduct c ("kiv16");
    disturb (*c.device);
    auto* system = c.device->getSystemModel();
    // One input port and one output port are moved, each on a different port, but both ports are
    // checked in both directions afterwards.
    system->setOpticalInputMode (0, SystemModel::spdif);
    system->setOpticalOutputMode (1, SystemModel::spdif);
    system->setClockSource (SystemModel::opticalClock1);
    // This value has to survive: {3, 2} is expected again after the reset, while the optical
    // modes, clock source and monitor settings around it must change.
    system->getRoutingModel (2)->setSource (3, 2);
    auto* mc = c.device->getMonitorControllerModel();
    mc->setDim (true);
    mc->setCut (true);
    mc->setDimAttenuation (-40.0);
    c.applyDefaults();

    auto* mixer = c.device->getMixerModel();
    for (auto* input : mixer->getInputChannels())
    {
        const auto i = input->getInputIndex();
        // Starts at 1 because mix 0 alone keeps a pair at 0.0. In the other mixes inputs 24 and 25
        // drop to -128.0 too.
        for (int mix = 1; mix < mixer->getNumStereoMixes(); ++mix)
            EXPECT_EQ (input->getNodeGain (mix), -128.0) << i << " cue " << mix;
        EXPECT_EQ (input->getNodeGain (0), i == 24 || i == 25 ? 0.0 : -128.0) << i;
    }
    // The even channel of a pair is the left one and the odd the right, sampled on a pair at 0.0
    // (24) and on one at -128.0 (33).
    EXPECT_EQ (mixer->getInputChannel (24)->getChannelMode(), InputChannelModel::linkedLeft);
    EXPECT_EQ (mixer->getInputChannel (33)->getChannelMode(), InputChannelModel::linkedRight);
    EXPECT_EQ (mixer->getOutputChannel (5)->getGain(), 0.0);
    EXPECT_FALSE (mc->isDimmed());
    EXPECT_FALSE (mc->isCut());
    EXPECT_EQ (mc->getDimAttenuation(), -15.0);
    EXPECT_EQ (system->getPreferredClockSource(), SystemModel::internalClock);
    for (int port : { 0, 1 })
    {
        EXPECT_EQ (system->getOpticalInputMode (port), SystemModel::adat);
        EXPECT_EQ (system->getOpticalOutputMode (port), SystemModel::adat);
    }
    EXPECT_EQ (system->getRoutingModel (2)->getSource(), (QoroTypes::RoutingSource { 3, 2 })) << "routing pairs keep their sources";
    // The loop-back default belongs to the model: {0, 0} here, {0, 4} on the KIV 8.
    EXPECT_EQ (c.device->getLoopBackSource(), (QoroTypes::RoutingSource { 0, 0 }));
}

TEST (ProductFactories, DefinitionsAnswerTheirFactoryOnceRegistered)
{
    ConnectedProduct c ("kiv8");
    // Declared after c, so it is destroyed first, while the device it refers to still exists.
    auto factory = c.definition->createFactory (*c.device);
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (&factory->getDevice(), c.device.get());
    EXPECT_NE (factory->createSettingsSerialiser(), nullptr);
    EXPECT_NE (factory->createSettingsDeserialiser(), nullptr);
    EXPECT_NE (factory->createDefaults(), nullptr);
    // Null is a valid answer from these two calls, so their results need a test before use.
    EXPECT_EQ (factory->createWindowContent (0), nullptr);
    EXPECT_EQ (factory->createClassicMasterSection(), nullptr);
}
