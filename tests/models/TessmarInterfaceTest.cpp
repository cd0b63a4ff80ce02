// The device object against simulated interfaces: which models it builds for which units,
// its commands through a real command manager, and its lifetime on the running polling
// clock with the interface unplugged in the middle of a poll.

#include "models/TessmarInterface.h"

#include "device/ClockManager.h"
#include "device/PollingTimer.h"
#include "device/UacStatus.h"
#include "models/BlendMixerModel.h"
#include "models/InputChannelModel.h"
#include "models/InputControlModel.h"
#include "models/MixerModel.h"
#include "models/MonitorControllerModel.h"
#include "models/OutputControlModel.h"
#include "models/RoutingModel.h"
#include "models/SystemModel.h"
#include "products/CommandIds.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactory.h"
#include "tests/models/ModelTestSupport.h"
#include "modules/utility/MultiAudioDeviceManager.h"
#include "sim/audio/SimAudioDeviceManager.h"
#include "sim/audio/SimCaptureDeviceType.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TopologyVariant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

using namespace modeltests;
using testsupport::Removal;
using testsupport::units;
using testsupport::without;
using testsupport::runMessageLoopFor;
using testsupport::runMessageLoopUntil;

namespace
{
using Subtype = UacLib::UacTopology::Subtype;

/** A simulated interface with its device object, as the window manager connects one:
    a real command manager whose first target is the device object. The topology is the
    interface's own, or one with entities removed whose requests go to the interface. */
struct Connected : ModelInterface
{
    /** prepare runs on the plugged interface before the device object is made. */
    explicit Connected (const std::string& model, const Removal& removal = {},
                        const std::function<void (const std::string& serial)>& prepare = {})
        : ModelInterface (model)
    {
        // A failure recorded in a constructor does not stop the test. The interface pointer stays
        // null instead, which is why tests that may meet this assert it before use.
        if (topology == nullptr || definition == nullptr)
        {
            ADD_FAILURE() << "no simulated " << model;
            return;
        }

        // The device object reads some of its state when it is built, such as the standalone flag,
        // so settings of the simulated interface have to be made before that point.
        if (prepare)
            prepare (serial);

        // The variant is a second topology built from the first configuration descriptor without
        // the removed entities, on the same device. The simulator still has those units; the
        // device object just cannot find them.
        if (! removal.isEmpty())
            variant = std::make_unique<UacLib::UacTopology> (*without (*device->getConfigurationDescriptor (0), removal), device);

        // The device object registers its commands with the manager while it is built. It must
        // then be set as the first target, or the manager would have nobody to ask or to run them
        // on. The writes of construction are dropped last.
        interface = std::make_unique<TessmarInterface> (getTopology(), *definition, &commands);
        commands.setFirstCommandTarget (interface.get());
        clearLog();
    }

    // The manager lets go of the target before the object is deleted, so it holds no dangling
    // pointer. The device object goes before the variant and the base's topology, which it refers
    // to.
    ~Connected() override
    {
        commands.setFirstCommandTarget (nullptr);
        interface.reset();
    }

    UacLib::UacTopology& getTopology() const { return variant != nullptr ? *variant : *topology; }

    /** The info the menus get for a registered id, the device object's own for another. */
    juce::ApplicationCommandInfo info (juce::CommandID id)
    {
        // For a registered id the manager finds the target and has it fill in the info, which also
        // checks that the command ends at the device object. The manager cannot describe an
        // unregistered id, so the object is asked directly.
        juce::ApplicationCommandInfo result (id);
        if (commands.getCommandForID (id) != nullptr)
            EXPECT_EQ (commands.getTargetForCommand (id, result), interface.get()) << std::hex << id;
        else
            interface->getCommandInfo (id, result);
        return result;
    }

    // A command is active unless the device object sets the disabled flag, so an id it leaves
    // untouched counts as active.
    bool isActive (juce::CommandID id) { return (info (id).flags & juce::ApplicationCommandInfo::isDisabled) == 0; }
    bool isTicked (juce::CommandID id) { return (info (id).flags & juce::ApplicationCommandInfo::isTicked) != 0; }

    /** Runs a registered command through the command manager, as a menu does. */
    bool invoke (juce::CommandID id) { return commands.invokeDirectly (id, false); }

    /** Runs a command on the device object itself, registered or not. */
    bool perform (juce::CommandID id)
    {
        // This path skips the manager and with it the check for disabled commands, so inactive and
        // unregistered ids reach the device object too. The result tells whether it took the id as
        // its own.
        return interface->perform (juce::ApplicationCommandTarget::InvocationInfo (id));
    }

    // Sorted, because the order of registration is not part of what the tests compare.
    std::vector<juce::CommandID> registered() const
    {
        std::vector<juce::CommandID> result;
        for (int i = 0; i < commands.getNumCommands(); ++i)
            result.push_back (commands.getCommandForIndex (i)->commandID);
        std::sort (result.begin(), result.end());
        return result;
    }

    juce::ApplicationCommandManager commands;
    std::unique_ptr<UacLib::UacTopology> variant;
    std::unique_ptr<TessmarInterface> interface;
};

/** One connected interface per model, made when a case first asks for it. */
struct ConnectedModels
{
    Connected& operator[] (const std::string& model)
    {
        // Looking up a missing key inserts a null pointer, which marks the model as not yet
        // connected. Later cases get the same object, so settings made by one case, such as the
        // loop-back source, are still there in the next.
        auto& kiv = models[model];
        if (kiv == nullptr)
            kiv = std::make_unique<Connected> (model);
        return *kiv;
    }

    std::map<std::string, std::unique_ptr<Connected>> models;
};

std::vector<juce::CommandID> range (juce::CommandID first, juce::CommandID last)
{
    std::vector<juce::CommandID> result;
    for (auto id = first; id <= last; ++id)
        result.push_back (id);
    return result;
}

/** Every id the device object describes or performs. */
const std::vector<juce::CommandID>& allDeviceCommands()
{
    // Built once, on first use. The list includes ids that no model registers, such as the 8192
    // sample buffer, because the device object must still answer for them.
    static const auto ids = []
    {
        auto v = range (CommandIds::bufferSize16, CommandIds::bufferSize8192);
        for (auto r : { range (CommandIds::sampleRate44k1, CommandIds::storeStandaloneState),
                        range (CommandIds::softwareMixerMode, CommandIds::softwareMixerMode),
                        range (CommandIds::clockInternal, CommandIds::loopBackCueD),
                        range (CommandIds::enableArtistMix, CommandIds::enableArtistMix) })
            v.insert (v.end(), r.begin(), r.end());
        return v;
    }();
    return ids;
}

const std::vector<juce::CommandID> loopBackCommands = range (CommandIds::loopBackDirect1, CommandIds::loopBackCueD);
const std::vector<juce::CommandID> bufferSizeCommands = range (CommandIds::bufferSize16, CommandIds::bufferSize8192);
const std::vector<juce::CommandID> sampleRateCommands = range (CommandIds::sampleRate44k1, CommandIds::sampleRate96k);

uint32_t driverRate (const UacLib::UacTopology& topology)
{
    // Asks the driver and not the system model, so a test sees the rate in force rather than one
    // merely stored. A failed call is reported as a test failure.
    uint32_t rate = 0;
    EXPECT_EQ (UacLib::ClockManager::getInstance().getCurrentSampleRate (topology, rate), UacLib::statusSuccess);
    return rate;
}

// The result keeps the order of ids, so it can be compared directly with a list of expected ids.
// An empty result means that none of them is ticked.
std::vector<juce::CommandID> tickedAmong (Connected& kiv, const std::vector<juce::CommandID>& ids)
{
    std::vector<juce::CommandID> result;
    for (auto id : ids)
        if (kiv.isTicked (id))
            result.push_back (id);
    return result;
}
} // namespace

//==============================================================================
struct TopologyCase
{
    // The flags state which getters of the device object must return a model for this topology. A
    // false flag demands null.
    const char* name;
    const char* model;
    Removal removal;
    bool inputControl, outputControl, system, blendMixer, mixer, monitorController;
};

// GoogleTest uses this to print the parameter of a failing case. Without it the struct would be
// shown as raw bytes.
std::ostream& operator<< (std::ostream& os, const TopologyCase& c) { return os << c.name; }

class DeviceObjectModels : public ::testing::TestWithParam<TopologyCase> {};

// A removal has two lists, entity ids and subtypes. This one names no ids and takes out every
// entity of the subtype, whereas units() lists single ids.
const Removal everyMixer { {}, { Subtype::mixerUnitSubtype } };
const Removal everyExtensionUnit { {}, { Subtype::extensionUnitSubtype } };
// The clocks have to go as well as the units: five clocks are enough for a system model even when
// the routing unit is missing.
const Removal onlyTheMixer { { 51, 52, 54, 58 }, { Subtype::clockSourceSubtype, Subtype::clockSelectorSubtype } };

INSTANTIATE_TEST_SUITE_P (
    Topologies, DeviceObjectModels,
    ::testing::Values (
        //             name                             model    removed              in     out    system blend  mixer  monitor
        TopologyCase { "kiv4",                          "kiv4",  {},                  true,  true,  true,  true,  true,  false },
        TopologyCase { "kiv8",                          "kiv8",  {},                  true,  false, true,  false, true,  true },
        TopologyCase { "kiv16",                         "kiv16", {},                  true,  false, true,  false, true,  true },
        TopologyCase { "kiv16WithoutInputControl",      "kiv16", units ({ 58 }),      false, false, true,  false, true,  true },
        TopologyCase { "kiv4WithoutOutputControl",      "kiv4",  units ({ 59 }),      true,  false, true,  true,  true,  false },
        TopologyCase { "kiv4WithoutBlendMixer",         "kiv4",  units ({ 56 }),      true,  true,  true,  false, true,  false },
        TopologyCase { "kiv16WithoutMonitorController", "kiv16", units ({ 54 }),      true,  false, true,  false, true,  false },
        TopologyCase { "kiv8WithoutMonitorController",  "kiv8",  units ({ 54 }),      true,  false, true,  false, true,  false },
        TopologyCase { "kiv8WithoutMixer",              "kiv8",  everyMixer,          true,  false, true,  false, false, false },
        TopologyCase { "kiv16WithoutMixer",             "kiv16", everyMixer,          true,  false, true,  false, false, false },
        // One clock and no routing unit: no system model, a monitor controller without one.
        TopologyCase { "kiv8WithoutRouting",            "kiv8",  units ({ 51 }),      true,  false, false, false, true,  true },
        // Five clocks are enough for the system model.
        TopologyCase { "kiv16WithoutRouting",           "kiv16", units ({ 51 }),      true,  false, true,  false, true,  true },
        // Input and output control are extension units too: only the mixer is left.
        TopologyCase { "kiv4WithoutExtensionUnits",     "kiv4",  everyExtensionUnit,  false, false, false, false, true,  false },
        TopologyCase { "kiv4WithOnlyControlUnits",      "kiv4",  units ({ 51, 56 }),  true,  true,  false, false, true,  false },
        TopologyCase { "kiv16WithOnlyTheMixer",         "kiv16", onlyTheMixer,        false, false, false, false, true,  false }),
    [] (const auto& param) { return std::string (param.param.name); });

TEST_P (DeviceObjectModels, BuildsAModelOnlyForUnitsThatExist)
{
    const auto& c = GetParam();
    // The removal changes the topology the device object is given, so the decision for each model
    // rests on the units found there and not on the name of the product.
    Connected kiv (c.model, c.removal);
    ASSERT_NE (kiv.interface, nullptr);
    auto& d = *kiv.interface;

    EXPECT_EQ (d.getInputControlModel() != nullptr, c.inputControl);
    EXPECT_EQ (d.getOutputControlModel() != nullptr, c.outputControl);
    EXPECT_EQ (d.getSystemModel() != nullptr, c.system);
    EXPECT_EQ (d.getBlendMixerModel() != nullptr, c.blendMixer);
    EXPECT_EQ (d.getMixerModel() != nullptr, c.mixer);
    EXPECT_EQ (d.getMonitorControllerModel() != nullptr, c.monitorController);
    EXPECT_EQ (&d.getProductDefinition(), kiv.definition);

    if (auto* mixer = d.getMixerModel())
    {
        // Without an input control unit both sides are null, so the comparison holds for that
        // topology too.
        EXPECT_EQ (mixer->getInputControlModel(), d.getInputControlModel()) << "the mixer follows the device's input control";
        EXPECT_EQ (mixer->getDevice(), &d);
    }

    if (! c.system)
    {
        // Without a system model there is no pair to read, and a source with type and index -1
        // stands for that.
        EXPECT_EQ (d.getLoopBackRoutingModel(), nullptr);
        EXPECT_EQ (d.getLoopBackSource(), (QoroTypes::RoutingSource { -1, -1 }));
    }

    // Every command is described and performed whatever is missing, and the polls run.
    for (auto id : allDeviceCommands())
    {
        juce::ApplicationCommandInfo info (id);
        d.getCommandInfo (id, info);
        // The result says that the id belongs to the device object, not that something was done.
        // It must be true even if the model behind the command is missing, and no command may
        // touch the missing model.
        EXPECT_TRUE (kiv.perform (id)) << std::hex << id;
    }
    d.setLoopBackSource ({ 0, 2 });
    d.suspendTalkback();
    d.restoreTalkback();
    // The models poll on timers that need the message loop. Running it lets a poll that relies on
    // a missing unit show itself.
    runMessageLoopFor (150);

    if (! c.system)
    {
        for (auto id : { CommandIds::clockInternal, CommandIds::clockOptical1, CommandIds::clockOptical2 })
        {
            juce::ApplicationCommandInfo info (id);
            d.getCommandInfo (id, info);
            // The clock commands were performed above. With no system model to keep a preference,
            // none of them may show a tick.
            EXPECT_FALSE (info.flags & juce::ApplicationCommandInfo::isTicked) << std::hex << id;
        }
        EXPECT_EQ (d.getLoopBackSource(), (QoroTypes::RoutingSource { -1, -1 })) << "no loop-back pair to set";
    }
}

TEST (DeviceObject, AFailingStreamingModeCallStillConnects)
{
    // One failure is armed before the device object exists, so its own call during construction
    // should use it up.
    testsupport::SimulatedInterfaces::failDriverCall ("SetDeviceStreamingMode", 1);
    Connected kiv ("kiv8");
    ASSERT_NE (kiv.interface, nullptr);

    EXPECT_NE (kiv.interface->getMixerModel(), nullptr);
    // This tells where the failure went. Had the device object made no call, the armed failure
    // would hit this one instead.
    EXPECT_EQ (kiv.getTopology().setStreamingMode (TessmarInterface::streamingMode), UacLib::statusSuccess)
        << "the device object made the one failing call";
    EXPECT_FALSE (kiv.registered().empty());
}

//==============================================================================
struct RegisteredCase
{
    const char* model;
    std::vector<juce::CommandID> extra;
};

TEST (DeviceObjectCommands, EachModelRegistersTheDriverCommandsAndItsOwn)
{
    // The nine buffer sizes and four sample rates are common to all three models and added in the
    // loop. The extra ids of kiv16 are in two parts: 0x20034 here, and the block from 0x20039 to
    // 0x20046 further down.
    const RegisteredCase cases[] = {
        { "kiv4", {} },
        { "kiv8", { 0x2003C, 0x2003D, 0x2003E, 0x20042, 0x20043, 0x2004A } },
        { "kiv16", range (0x20034, 0x20034) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.model);
        Connected kiv (c.model);
        auto expected = range (0x2001A, 0x20022);
        for (auto id : range (0x20030, 0x20033))
            expected.push_back (id);
        expected.insert (expected.end(), c.extra.begin(), c.extra.end());
        if (std::string (c.model) == "kiv16")
            for (auto id : range (0x20039, 0x20046))
                expected.push_back (id);
        std::sort (expected.begin(), expected.end());

        EXPECT_EQ (kiv.registered(), expected);
        EXPECT_EQ (kiv.commands.getCommandForID (0x20023), nullptr) << "8192 samples is never registered";
        EXPECT_EQ (kiv.commands.getCommandForID (0x20037), nullptr) << "nor the software mixer mode";
    }
}

struct TextCase
{
    const char* model;
    juce::CommandID id;
    const char* shortName;
    const char* description;
    const char* category;
};

TEST (DeviceObjectCommands, TextsOfEachModel)
{
    // The same id may carry a different text on another model: 0x2003C is PC 1+2 on kiv8 and DAW
    // 1+2 on kiv16. Each row therefore names its model.
    const TextCase cases[] = {
        { "kiv4", 0x2001A, "16 Samples", "16 sample ASIO buffer", "Driver" },
        { "kiv4", 0x2001E, "256 Samples", "256 sample ASIO buffer", "Driver" },
        { "kiv4", 0x20022, "4096 Samples", "4096 sample ASIO buffer", "Driver" },
        { "kiv4", 0x20030, "44.1KHz", "44.1KHz sample rate", "Driver" },
        { "kiv8", 0x20031, "48KHz", "48KHz sample rate", "Driver" },
        { "kiv8", 0x20032, "88.2KHz", "88.2KHz sample rate", "Driver" },
        { "kiv16", 0x20033, "96KHz", "96KHz sample rate", "Driver" },
        { "kiv8", 0x2003C, "PC 1+2", "PC 1+2", "General" },
        { "kiv8", 0x2003E, "LOOP-BACK 1+2", "LOOP-BACK 1+2", "General" },
        { "kiv8", 0x20043, "ARTIST MIX", "ARTIST MIX", "General" },
        { "kiv8", 0x2004A, "Enable Artist Mix", "Enable Artist Mix.", "General" },
        { "kiv16", 0x20034, "Store Standalone State", "Store standalone state", "General" },
        { "kiv16", 0x20039, "Internal", "Internal clock source", "Driver" },
        { "kiv16", 0x2003A, "Optical 1", "Optical 1 clock source", "Driver" },
        { "kiv16", 0x2003B, "Optical 2", "Optical 2 clock source", "Driver" },
        { "kiv16", 0x2003C, "DAW 1+2", "DAW 1+2", "General" },
        { "kiv16", 0x20041, "ADAT 15+16", "ADAT 15+16", "General" },
        { "kiv16", 0x20042, "MASTER MIX", "MASTER MIX", "General" },
        { "kiv16", 0x20046, "CUE D", "CUE D", "General" },
    };

    ConnectedModels connected;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.model << " " << std::hex << c.id);
        auto* kiv = &connected[c.model];

        // This is the info the manager stored at registration, so the texts must already be
        // complete at that moment.
        const auto* registered = kiv->commands.getCommandForID (c.id);
        ASSERT_NE (registered, nullptr);
        EXPECT_EQ (registered->shortName, c.shortName);
        EXPECT_EQ (registered->description, c.description);
        EXPECT_EQ (registered->categoryName, c.category);
        EXPECT_TRUE (registered->defaultKeypresses.isEmpty());
    }

    // Described although nobody registers them.
    auto& kiv16 = connected["kiv16"];
    // The manager has no entry for this id, so the device object is asked directly.
    juce::ApplicationCommandInfo info (0x20023);
    kiv16.interface->getCommandInfo (0x20023, info);
    EXPECT_EQ (info.shortName, "8192 Samples");
    EXPECT_EQ (info.description, "8192 sample ASIO buffer");
    EXPECT_EQ (info.categoryName, "Driver");

    juce::ApplicationCommandInfo mode (0x20037);
    kiv16.interface->getCommandInfo (0x20037, mode);
    EXPECT_EQ (mode.shortName, "Software Controlled Mixer Mode");
    EXPECT_EQ (mode.description, "Software Controlled Mixer Mode");
    EXPECT_EQ (mode.categoryName, "General");
}

TEST (DeviceObjectCommands, AnIdOfAnotherTargetIsLeftAlone)
{
    Connected kiv ("kiv16");
    juce::ApplicationCommandInfo info (CommandIds::close);
    // The info is filled and ticked in advance, so any change the device object makes for a
    // foreign id becomes visible.
    info.setInfo ("Close", "Close the mixer window.", "General", 0);
    info.setTicked (true);

    kiv.interface->getCommandInfo (CommandIds::close, info);
    EXPECT_EQ (info.shortName, "Close");
    // The flags are compared as a whole: the tick is still there and no disabled flag has been
    // added.
    EXPECT_EQ (info.flags, juce::ApplicationCommandInfo::isTicked);
    EXPECT_FALSE (kiv.perform (CommandIds::close));
    // 0x20047 comes right after the last loop-back id, 0x20046, so it checks that the range ends
    // where it should.
    EXPECT_FALSE (kiv.perform (0x20047));
}

//==============================================================================
TEST (DeviceObjectCommands, BufferSizesAreActiveAsTheDriverListsThemAndTheCurrentOneIsTicked)
{
    Connected kiv ("kiv8");
    // The list is changed after the device object was built, so it passes only if the sizes are
    // read from the driver whenever a command is asked about.
    ASSERT_EQ (testsupport::SimulatedInterfaces::setBufferSizes ({ 64, 256, 8192 }), 0u);

    std::vector<juce::CommandID> active;
    for (auto id : bufferSizeCommands)
        if (kiv.isActive (id))
            active.push_back (id);
    // The ids follow the sizes in powers of two from 16 at 0x2001A. 64 is two steps on at 0x2001C,
    // 256 four steps on at 0x2001E, and 8192 nine steps on at 0x20023.
    EXPECT_EQ (active, (std::vector<juce::CommandID> { 0x2001C, 0x2001E, 0x20023 }));

    ASSERT_TRUE (kiv.invoke (0x2001E));
    EXPECT_TRUE (kiv.interface->isBufferSize (256));
    EXPECT_EQ (tickedAmong (kiv, bufferSizeCommands), std::vector<juce::CommandID> { 0x2001E });

    // The unregistered 8192 is still performed when asked directly.
    EXPECT_TRUE (kiv.perform (0x20023));
    EXPECT_EQ (tickedAmong (kiv, bufferSizeCommands), std::vector<juce::CommandID> { 0x20023 });

    // An inactive size cannot be run from a menu.
    EXPECT_FALSE (kiv.invoke (0x2001A));
    EXPECT_TRUE (kiv.interface->isBufferSize (8192));
}

TEST (DeviceObjectCommands, WithoutDriverBufferSizesEverySizeIsInactive)
{
    Connected kiv ("kiv4");
    // A size is chosen while the driver still lists some, so that there is a current size to tick
    // once the list is empty. The tick comes from the current size and not from the list.
    ASSERT_TRUE (kiv.invoke (0x2001C));
    ASSERT_EQ (testsupport::SimulatedInterfaces::setBufferSizes ({}), 0u);

    for (auto id : bufferSizeCommands)
        EXPECT_FALSE (kiv.isActive (id)) << std::hex << id;
    EXPECT_EQ (tickedAmong (kiv, bufferSizeCommands), std::vector<juce::CommandID> { 0x2001C }) << "the current size stays ticked";

    // A driver that cannot be asked: nothing active, nothing ticked.
    testsupport::SimulatedInterfaces::failDriverCall ("GetASIOInstanceInfo");
    for (auto id : bufferSizeCommands)
    {
        EXPECT_FALSE (kiv.isActive (id)) << std::hex << id;
        EXPECT_FALSE (kiv.isTicked (id)) << std::hex << id;
    }
}

TEST (DeviceObjectCommands, TheCurrentSampleRateIsTickedAndEveryRateIsActive)
{
    Connected kiv ("kiv8");
    const auto start = driverRate (kiv.getTopology());
    ASSERT_EQ (start, 48000u);
    EXPECT_EQ (tickedAmong (kiv, sampleRateCommands), std::vector<juce::CommandID> { 0x20031 });

    const std::pair<juce::CommandID, uint32_t> changes[] = { { 0x20033, 96000 }, { 0x20030, 44100 }, { 0x20032, 88200 } };
    for (auto [id, rate] : changes)
    {
        // The driver is asked first and the tick second: the tick is expected to follow the
        // driver's rate, with no other rate ticked beside it.
        ASSERT_TRUE (kiv.invoke (id));
        EXPECT_EQ (driverRate (kiv.getTopology()), rate);
        EXPECT_EQ (tickedAmong (kiv, sampleRateCommands), std::vector<juce::CommandID> { id });
    }

    // The driver no longer tells its rate, so there is nothing to tick. The rates stay active
    // because that does not depend on the answer.
    testsupport::SimulatedInterfaces::failDriverCall ("GetCurrentSampleRate");
    EXPECT_TRUE (tickedAmong (kiv, sampleRateCommands).empty());
    for (auto id : sampleRateCommands)
        EXPECT_TRUE (kiv.isActive (id));

    // A count of 0 ends the lasting failure, so the rate can be read again. The next line then
    // makes a single attempt to set it fail.
    testsupport::SimulatedInterfaces::failDriverCall ("GetCurrentSampleRate", 0);
    testsupport::SimulatedInterfaces::failDriverCall ("SetSampleRate", 1);
    EXPECT_TRUE (kiv.invoke (0x20031)) << "a refused rate is still the command's";
    // 88200 was the last rate set in the loop above, and the refused command has left it in place.
    EXPECT_EQ (driverRate (kiv.getTopology()), 88200u);
}

namespace
{
/** Records the talkback input notifications with the driver's rate at that moment. */
struct TalkbackWatch : MonitorControllerModel::Listener
{
    explicit TalkbackWatch (const UacLib::UacTopology& t) : topology (t) {}

    void monitorControllerChanged (int parameter, const juce::var& value) override
    {
        // The driver's rate is read inside the callback, which dates each change: 48000 means the
        // driver had not switched yet, 96000 that it had.
        if (parameter == MonitorControllerModel::talkbackInput)
            inputs.push_back ({ (int) value, driverRate (topology) });
    }

    const UacLib::UacTopology& topology;
    std::vector<std::pair<int, uint32_t>> inputs;
};

// Collects gain and pan of every mix in order, so that two snapshots can be compared with a single
// check.
std::vector<std::pair<double, double>> sendsOf (const InputChannelModel& input)
{
    std::vector<std::pair<double, double>> sends;
    for (int mix = 0; mix < input.getNumNodes(); ++mix)
        sends.push_back ({ input.getNodeGain (mix), input.getNodePan (mix) });
    return sends;
}
} // namespace

/** The talkback audio path of the monitor controllers made meanwhile runs on the simulated
    driver's "ASIO" devices and test-signal capture devices, paced by hand. */
struct SimulatedAudioPath
{
    // The factory applies to managers made after this point, so the object has to be created
    // before the device object that owns the monitor controller. With manual pacing the simulated
    // devices do not run by themselves.
    SimulatedAudioPath()
    {
        auto options = std::make_shared<kivsim::SimAudioOptions>();
        options->pacing = kivsim::SimAudioOptions::Pacing::manual;
        utility::MultiAudioDeviceManager::setDefaultDeviceManagerFactory (kivsim::SimAudioDeviceManager::factory (options));
    }

    // Puts the default factory back to empty, so later tests do not get simulated devices.
    // Declared before Connected, the object is destroyed after it, when the audio path is already
    // gone.
    ~SimulatedAudioPath() { utility::MultiAudioDeviceManager::setDefaultDeviceManagerFactory ({}); }

    static std::unique_ptr<juce::XmlElement> sineCapture()
    {
        auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
        setup->setAttribute ("deviceType", kivsim::SimCaptureDeviceType::typeName);
        setup->setAttribute ("audioInputDeviceName", kivsim::SimCaptureDeviceType::sineName);
        setup->setAttribute ("audioDeviceRate", 44100);
        setup->setAttribute ("audioDeviceBufferSize", 512);
        // JUCE reads this as a mask in base 2, so it switches on input channels 0 and 1.
        setup->setAttribute ("audioDeviceInChans", "11");
        return setup;
    }

    static juce::AudioIODevice* playbackDevice (MonitorControllerModel& monitor)
    {
        return monitor.getAudioPath().getPlaybackDeviceManager().getCurrentAudioDevice();
    }
};

TEST (DeviceObjectCommands, ARateChangeClosesTheTalkbackPathAndReopensItWithTheSameInput)
{
    SimulatedAudioPath audio;
    // Made after audio, so that the monitor controller's device managers come from the simulated
    // factory.
    Connected kiv ("kiv16");
    auto* monitor = kiv.interface->getMonitorControllerModel();
    auto* mixer = kiv.interface->getMixerModel();
    ASSERT_NE (monitor, nullptr);
    ASSERT_EQ (driverRate (kiv.getTopology()), 48000u);

    // A playback channel as the talkback input, its cue sends set by hand.
    const auto input = mixer->getNumInputChannels() - 1;
    auto* channel = mixer->getInputChannel (input);
    ASSERT_EQ (channel->getGroup(), ChannelLayoutEntry::playbackInput);
    const auto capture = SimulatedAudioPath::sineCapture();
    monitor->setDeviceSetupXml (capture.get());
    // The capture setup is handed over first, because choosing the input opens the path with it.
    // The next check expects the path to be playing at once.
    monitor->setTalkbackInput (input);
    ASSERT_TRUE (monitor->getAudioPath().isPlaying());
    auto* before = SimulatedAudioPath::playbackDevice (*monitor);
    ASSERT_NE (before, nullptr);
    EXPECT_EQ (before->getCurrentSampleRate(), 48000.0);
    // Kept as the reference for the reopened device, which has to feed the same output channels.
    const auto channels = before->getActiveOutputChannels();

    // The gains and the pan are set to uneven values, so a reset of the channel during the rate
    // change would show in the comparison afterwards.
    channel->setNodeGain (1, -6.0);
    channel->setNodeGain (2, -20.0);
    channel->setNodePan (3, 0.25);
    const auto sends = sendsOf (*channel);

    TalkbackWatch watch (kiv.getTopology());
    // Added after the input was chosen, so what is recorded from here on concerns the rate change.
    monitor->addListener (&watch);

    // The command has to close the path, set the rate and open the path again, in that order, and
    // finish before it returns, since the checks below run without the message loop.
    ASSERT_TRUE (kiv.invoke (CommandIds::sampleRate96k));
    EXPECT_EQ (driverRate (kiv.getTopology()), 96000u);

    // A path left open, or reopened before the driver's change, would still run at 48 kHz:
    // the simulated device follows the interface's rate only on its own timer.
    EXPECT_TRUE (monitor->getAudioPath().isPlaying());
    auto* after = SimulatedAudioPath::playbackDevice (*monitor);
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (after->getCurrentSampleRate(), 96000.0) << "closed before the change, opened after it";
    EXPECT_EQ (after->getActiveOutputChannels(), channels) << "the same talkback channel";

    EXPECT_EQ (monitor->getTalkbackInput(), input) << "reopened with the same input";
    EXPECT_EQ (mixer->getTalkbackChannel(), input);
    EXPECT_EQ (channel->getChannelMode(), InputChannelModel::talkback);
    EXPECT_EQ (sendsOf (*channel), sends) << "the talkback channel's mix levels are as they were";
    // A recorded input of -1 is allowed while the driver is still at 48000. The pair -1 and 96000
    // would mean that the path was closed after the change and fails.
    for (auto& heard : watch.inputs)
        EXPECT_TRUE (heard.first == input || heard.second == 48000u) << "the input went away only before the driver's change";

    // The watch is destroyed before kiv, so it leaves the monitor controller's list first.
    monitor->removeListener (&watch);
}

TEST (DeviceObjectCommands, ARateChangeWithoutTalkbackLeavesThePathClosed)
{
    SimulatedAudioPath audio;
    Connected kiv ("kiv8");
    auto* monitor = kiv.interface->getMonitorControllerModel();
    ASSERT_NE (monitor, nullptr);
    ASSERT_EQ (monitor->getTalkbackInput(), -1);

    ASSERT_TRUE (kiv.invoke (CommandIds::sampleRate88k2));
    EXPECT_EQ (driverRate (kiv.getTopology()), 88200u);
    EXPECT_FALSE (monitor->getAudioPath().isPlaying());
    EXPECT_EQ (monitor->getTalkbackInput(), -1);
    // The path must not open later either: a pending retry would mean that the rate change had
    // tried to start it.
    EXPECT_FALSE (monitor->isRetryPending());
}

//==============================================================================
struct LoopBackCase
{
    const char* model;
    juce::CommandID id;
    QoroTypes::RoutingSource source;
};

TEST (DeviceObjectCommands, LoopBackTicksFollowTheRoutingPair)
{
    // The index counts single channels, so the next stereo pair is two further on: 0x2003C is
    // index 0 and 0x2003D index 2. On kiv16, 0x20042 has type 1, and the ids from 0x20043 step
    // through type 3 one index at a time.
    const LoopBackCase cases[] = {
        { "kiv8", 0x2003C, { 0, 0 } },  { "kiv8", 0x2003D, { 0, 2 } },   { "kiv8", 0x2003E, { 0, 4 } },
        { "kiv8", 0x20042, { 1, 0 } },  { "kiv16", 0x2003C, { 0, 0 } },  { "kiv16", 0x2003F, { 0, 6 } },
        { "kiv16", 0x20040, { 0, 8 } }, { "kiv16", 0x20041, { 0, 22 } }, { "kiv16", 0x20042, { 1, 0 } },
        { "kiv16", 0x20043, { 3, 0 } }, { "kiv16", 0x20044, { 3, 1 } },  { "kiv16", 0x20046, { 3, 3 } },
    };

    ConnectedModels connected;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.model << " " << std::hex << c.id);
        auto* kiv = &connected[c.model];

        auto* pair = kiv->interface->getLoopBackRoutingModel();
        ASSERT_NE (pair, nullptr);
        // The loop-back pair is no separate object: the system model returns the same pair for the
        // loop-back output of the product, so a change through either is seen by both.
        EXPECT_EQ (pair, kiv->interface->getSystemModel()->getRoutingModelForOutput (kiv->definition->getLoopBackOutput()));

        // Through the menu command ...
        ASSERT_TRUE (kiv->invoke (c.id));
        EXPECT_EQ (pair->getSource(), c.source);
        EXPECT_EQ (kiv->interface->getLoopBackSource(), c.source);

        // The models register different parts of the range, so the ticks are looked up among those
        // a user can see on this model.
        std::vector<juce::CommandID> registeredLoopBack;
        for (auto id : loopBackCommands)
            if (kiv->commands.getCommandForID (id) != nullptr)
                registeredLoopBack.push_back (id);
        EXPECT_EQ (tickedAmong (*kiv, registeredLoopBack), std::vector<juce::CommandID> { c.id });

        // ... and set on the pair by anyone else.
        pair->setSource (2, 0);
        EXPECT_TRUE (tickedAmong (*kiv, registeredLoopBack).empty());
        kiv->interface->setLoopBackSource (c.source);
        EXPECT_EQ (tickedAmong (*kiv, registeredLoopBack), std::vector<juce::CommandID> { c.id });
    }
}

TEST (DeviceObjectCommands, ALoopBackSourceOfTypeMinusOneChangesNothing)
{
    Connected kiv ("kiv16");
    auto* pair = kiv.interface->getLoopBackRoutingModel();
    ASSERT_NE (pair, nullptr);
    // A known source other than the default, so a wrongly accepted -1 would be noticed.
    kiv.interface->setLoopBackSource ({ 3, 2 });

    struct : RoutingModel::Listener
    {
        void routingChanged (RoutingModel*) override { ++calls; }
        int calls = 0;
    } heard;
    pair->addListener (&heard);
    // Adding the listener has already called it, so the count starts over here.
    heard.calls = 0;
    kiv.clearLog();

    // The type alone decides: -1 is refused even with a usable index. The second call passes the
    // value getLoopBackSource gives when there is no pair, so handing that value back does no
    // harm.
    kiv.interface->setLoopBackSource ({ -1, 4 });
    kiv.interface->setLoopBackSource ({ -1, -1 });

    EXPECT_EQ (pair->getSource(), (QoroTypes::RoutingSource { 3, 2 }));
    EXPECT_EQ (heard.calls, 0);
    EXPECT_TRUE (writes (kiv).empty());
    pair->removeListener (&heard);
}

TEST (DeviceObjectCommands, TheArtistMixSwitchAndTheOutputsItGates)
{
    Connected kiv ("kiv8");
    auto* mixer = kiv.interface->getMixerModel();
    ASSERT_FALSE (mixer->isArtistMixEnabled());

    EXPECT_FALSE (kiv.isTicked (0x2004A));
    // The switch gates a single output. 0x20043 is inactive while the mix is off, and 0x20042
    // stays active.
    EXPECT_FALSE (kiv.isActive (0x20043)) << "the artist mix output is off";
    EXPECT_TRUE (kiv.isActive (0x20042));

    ASSERT_TRUE (kiv.invoke (0x2004A));
    EXPECT_TRUE (mixer->isArtistMixEnabled());
    EXPECT_TRUE (kiv.isTicked (0x2004A));
    EXPECT_TRUE (kiv.isActive (0x20043));

    // The same command switches off again, so its effect depends on the current state and not on
    // an argument.
    ASSERT_TRUE (kiv.invoke (0x2004A));
    EXPECT_FALSE (mixer->isArtistMixEnabled());
    EXPECT_FALSE (kiv.invoke (0x20043)) << "an inactive command is not run";
}

TEST (DeviceObjectCommands, ClockSourcesTickThePreferredClock)
{
    Connected kiv ("kiv16");
    const std::vector<juce::CommandID> clocks { 0x20039, 0x2003A, 0x2003B };
    EXPECT_EQ (tickedAmong (kiv, clocks), std::vector<juce::CommandID> { 0x20039 });

    // No signal is set up on clocks 44 and 45 here. The tick must move all the same, as it shows
    // what the user prefers and not the clock in use.
    const std::pair<juce::CommandID, int> choices[] = { { 0x2003A, 44 }, { 0x2003B, 45 }, { 0x20039, 41 } };
    for (auto [id, clock] : choices)
    {
        ASSERT_TRUE (kiv.invoke (id));
        EXPECT_EQ (kiv.interface->getSystemModel()->getPreferredClockSource(), clock);
        EXPECT_EQ (tickedAmong (kiv, clocks), std::vector<juce::CommandID> { id });
    }
}

TEST (DeviceObjectCommands, StoreStandaloneStateGoesToTheMonitorControllerOnly)
{
    const std::pair<const char*, bool> cases[] = { { "kiv16", true }, { "kiv8", true }, { "kiv4", false } };
    for (auto [model, sent] : cases)
    {
        SCOPED_TRACE (model);
        Connected kiv (model);
        // Performed on the device object itself, since kiv16 alone registers this command. kiv4
        // has no monitor controller, but the command still counts as handled and writes nothing.
        EXPECT_TRUE (kiv.perform (CommandIds::storeStandaloneState));

        const auto written = writes (kiv);
        if (sent)
            EXPECT_EQ (written, (std::vector<Write> { { 54, 24, 0, 0 } }));
        else
            EXPECT_TRUE (written.empty());

        if (sent)
        {
            const auto log = kiv.log();
            ASSERT_FALSE (log.empty());
            // A Write does not tell how many bytes were sent, so the length of the request is
            // taken from the raw log.
            EXPECT_EQ (log.back().length, 4u);
        }
    }
}

TEST (DeviceObjectCommands, WithoutAMonitorControllerTheMixerModeIsSoftwareControlled)
{
    Connected kiv ("kiv4");
    EXPECT_TRUE (kiv.interface->isSoftwareMixerModeTicked());
    // There is no unit to hold the mode, so neither this call nor the command below has any effect
    // and the tick stays.
    kiv.interface->setSoftwareMixerMode (false);
    EXPECT_TRUE (kiv.perform (CommandIds::softwareMixerMode));
    EXPECT_TRUE (kiv.interface->isSoftwareMixerModeTicked());
    EXPECT_TRUE (writes (kiv).empty());
}

TEST (DeviceObjectCommands, TheMixerModeTickShowsTheInterfacesModeAndNoProductSwitchesIt)
{
    // The interface's standalone flag (unit 54, selector 25) as it is when it connects.
    const std::tuple<const char*, uint8_t, bool> cases[] = {
        { "kiv8", 0, true }, { "kiv8", 1, false }, { "kiv16", 0, true }, { "kiv16", 1, false },
    };

    for (auto [model, standalone, ticked] : cases)
    {
        SCOPED_TRACE (testing::Message() << model << " standalone " << (int) standalone);
        // The flag is copied into a variable of the lambda because, before C++20, a structured
        // binding cannot be captured directly.
        Connected kiv (model, {}, [flag = standalone] (const std::string& serial)
                       { EXPECT_EQ (testsupport::SimulatedInterfaces::setControl (serial, 54, 25, 0, { flag }), 0u); });

        EXPECT_EQ (kiv.interface->isSoftwareMixerModeTicked(), ticked);
        EXPECT_EQ (kiv.isTicked (CommandIds::softwareMixerMode), ticked);

        // Every definition refuses software-mixer mode: neither way changes the unit.
        EXPECT_TRUE (kiv.perform (CommandIds::softwareMixerMode));
        kiv.interface->setSoftwareMixerMode (! ticked);
        EXPECT_EQ (kiv.interface->isSoftwareMixerModeTicked(), ticked);
        EXPECT_TRUE (writesTo (kiv, 54).empty());
    }
}

namespace
{
/** KIV 16 as a product that lets the interface switch to software-mixer mode. */
class SwitchableRack : public ProductDefinition
{
public:
    // Keeps a reference to the wrapped definition, which therefore has to outlive this object.
    explicit SwitchableRack (const ProductDefinition& rackDefinition) : rack (rackDefinition) {}

    // The one answer that differs. The other functions pass the question on, so the device object
    // otherwise behaves as for the wrapped product.
    bool supportsSoftwareMixerMode() const override { return true; }

    juce::String getName() const override { return rack.getName(); }
    int getProductId() const override { return rack.getProductId(); }
    int getVendorId() const override { return rack.getVendorId(); }
    juce::String getFirmwareComponentName() const override { return rack.getFirmwareComponentName(); }
    int getMinimumFirmwareRelease() const override { return rack.getMinimumFirmwareRelease(); }
    juce::URL getSupportUrl() const override { return rack.getSupportUrl(); }
    bool restoresFactoryImageFirst() const override { return rack.restoresFactoryImageFirst(); }
    bool requiresFirmwareMagic() const override { return rack.requiresFirmwareMagic(); }
    int getDefaultGuiType() const override { return rack.getDefaultGuiType(); }
    bool supportsGuiType (int look) const override { return rack.supportsGuiType (look); }
    bool supportsArtistMix() const override { return rack.supportsArtistMix(); }
    bool mutesMainMixOnly() const override { return rack.mutesMainMixOnly(); }
    std::unique_ptr<ProductFactory> createFactory (TessmarInterface& d) const override { return rack.createFactory (d); }
    const ProductFunctionKeysDefinition* getFunctionKeysDefinition() const override { return rack.getFunctionKeysDefinition(); }
    const ProductRoutingDefinition& getRoutingDefinition() const override { return rack.getRoutingDefinition(); }
    const ProductChannelLayoutDefinition& getChannelLayoutDefinition() const override { return rack.getChannelLayoutDefinition(); }
    int getFirstDigitalInput() const override { return rack.getFirstDigitalInput(); }
    int getNumOpticalInputs() const override { return rack.getNumOpticalInputs(); }
    int getNumOpticalOutputs() const override { return rack.getNumOpticalOutputs(); }
    bool hasDimLevelControl() const override { return rack.hasDimLevelControl(); }
    int getLoopBackOutput() const override { return rack.getLoopBackOutput(); }
    bool hasInputGroupCommands() const override { return rack.hasInputGroupCommands(); }
    bool hasChannelLinkButtons() const override { return rack.hasChannelLinkButtons(); }
    const ProductResource& getResource (int key) const override { return rack.getResource (key); }
    const WindowDescriptors& getWindowDescriptors() const override { return rack.getWindowDescriptors(); }
    void addCommands (juce::Array<juce::CommandID>& commands) const override { rack.addCommands (commands); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) const override { rack.getCommandInfo (id, info); }

private:
    const ProductDefinition& rack;
};

/** The window manager's part: "Close" and "Restore state", then the device object. */
struct WindowCommands : juce::ApplicationCommandTarget
{
    // JUCE walks this chain when a target does not list a command itself, so the window commands
    // stop here and the rest go on to the device object.
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return next; }
    void getAllCommands (juce::Array<juce::CommandID>& c) override { c.addArray ({ CommandIds::close, CommandIds::restoreState }); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo (id == CommandIds::close ? "Close" : "Restore state", "", "General", 0);
    }
    // Records the id and reports it as handled, which ends the search for a target.
    bool perform (const InvocationInfo& info) override
    {
        performed.push_back (info.commandID);
        return true;
    }

    juce::ApplicationCommandTarget* next = nullptr;
    std::vector<juce::CommandID> performed;
};
} // namespace

TEST (DeviceObjectCommands, ASwitchOfTheMixerModeRunsTheApplicationsCommandLater)
{
    ModelInterface kiv ("kiv16");
    ASSERT_NE (kiv.topology, nullptr);
    const auto& serial = kiv.serial;
    // Has to be set before the device object is built, so that it starts in software control and
    // the first command switches away from it.
    ASSERT_EQ (testsupport::SimulatedInterfaces::setControl (serial, 54, 25, 0, { 0 }), 0u) << "software-controlled";
    const SwitchableRack product (*kiv.definition);

    juce::ApplicationCommandManager manager;
    WindowCommands windows;
    // The window commands need to be registered, or the manager could not run them by id when the
    // mode changes.
    manager.registerAllCommandsForTarget (&windows);
    manager.setFirstCommandTarget (&windows);

    {
        TessmarInterface d (*kiv.topology, product, &manager);
        windows.next = &d;
        ASSERT_TRUE (d.isSoftwareMixerModeTicked());

        ASSERT_TRUE (d.perform (juce::ApplicationCommandTarget::InvocationInfo (CommandIds::softwareMixerMode)));
        EXPECT_FALSE (d.isSoftwareMixerModeTicked());
        // Read from the simulator, so the switch is shown to have reached the unit and not just
        // the model.
        EXPECT_EQ (testsupport::SimulatedInterfaces::control (serial, 54, 25, 0, 1), std::vector<uint8_t> { 1 });
        // The command is posted to the message loop. Run directly, it could close the window, and
        // with it the caller, in the middle of perform. The next line runs the loop until it
        // arrives.
        EXPECT_TRUE (windows.performed.empty()) << "not while the command runs";
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! windows.performed.empty(); }));
        EXPECT_EQ (windows.performed, std::vector<juce::CommandID> { CommandIds::close });

        // Back to software control: the windows come back.
        d.setSoftwareMixerMode (true);
        EXPECT_TRUE (d.isSoftwareMixerModeTicked());
        ASSERT_TRUE (runMessageLoopUntil ([&] { return windows.performed.size() == 2; }));
        EXPECT_EQ (windows.performed.back(), CommandIds::restoreState);
        // The chain is cut before the device object is destroyed at the end of this block, so the
        // window target is not left pointing at it.
        windows.next = nullptr;
    }

    manager.setFirstCommandTarget (nullptr);
}

//==============================================================================
namespace
{
/** Unplugs the interface from inside a tick of the polling clock. */
struct UnplugDuringPoll : UacLib::PollingTimer::Listener
{
    void poll() override
    {
        if (! serial.empty() && armed)
        {
            // Disarmed before the call, so later ticks do not unplug again.
            armed = false;
            EXPECT_TRUE (kivsim_unplug (serial.c_str()));
            unplugged = true;
        }
    }

    std::string serial;
    bool armed = false, unplugged = false;
};

/** Deletes the device object when the device list reports its interface gone, as the
    window manager does: before the topology goes. */
struct Connection : UacLib::UsbDevices::Listener
{
    void deviceAdded (UacLib::UsbDevice*) override {}

    void deviceRemoved (UacLib::UsbDevice* removed) override
    {
        // The list reports every interface that goes, and the others are none of this connection's
        // business.
        if (removed != device)
            return;

        // The manager drops the target first, then the object goes. In the other order it would
        // for a moment hold a pointer to a deleted target.
        if (manager != nullptr)
            manager->setFirstCommandTarget (nullptr);
        interface.reset();
        // Looks through the pointer to the owner's unique_ptr, so it sees whether the topology is
        // still held at this very moment, after the device object has gone.
        topologyAtRemoval = topology != nullptr && *topology != nullptr;
    }

    UacLib::UsbDevice* device = nullptr;
    juce::ApplicationCommandManager* manager = nullptr;
    std::unique_ptr<UacLib::UacTopology>* topology = nullptr;
    std::unique_ptr<TessmarInterface> interface;
    bool topologyAtRemoval = false;
};
} // namespace

class DeviceObjectLifetime : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P (Models, DeviceObjectLifetime, ::testing::Values ("kiv4", "kiv8", "kiv16"));

TEST_P (DeviceObjectLifetime, UnpluggedInTheMiddleOfAPollLeavesNothingRegistered)
{
    auto* clock = UacLib::PollingTimer::getInstance();
    clock->startPolling();
    // The polling clock is shared by the whole process and may have other listeners, so the test
    // compares with this count and not with zero.
    const auto listenersBefore = clock->getNumListeners();

    juce::ApplicationCommandManager manager;
    UnplugDuringPoll unplugger;

    {
        ModelInterface kiv (GetParam());
        ASSERT_NE (kiv.topology, nullptr);

        // Registered before the models: the tick reaches it after the mixer and input
        // control polled and before the topology's clocks do.
        clock->addListener (&unplugger);

        // Declared after kiv, so it is destroyed first. Even if an assertion leaves the block
        // early, the device object still goes before the topology.
        Connection connection;
        connection.device = kiv.device;
        connection.manager = &manager;
        connection.topology = &kiv.topology;
        connection.interface = std::make_unique<TessmarInterface> (*kiv.topology, *kiv.definition, &manager);
        manager.setFirstCommandTarget (connection.interface.get());
        kiv.devices.addListener (&connection); // told before the interface drops its topology

        // Let every model run on its own clock for a while, listeners attached.
        struct : InputControlModel::Listener, OutputControlModel::Listener, BlendMixerModel::Listener, SystemModel::Listener,
                 MixerModel::Listener, MonitorControllerModel::Listener
        {
            void inputControlChanged (InputControlModel*, int, int, const juce::var&) override {}
            void outputControlChanged (OutputControlModel*, int, int, const juce::var&) override {}
            void blendMixerChanged (int, const juce::var&) override {}
            void blendMixerLevelChanged (int, int, const juce::var&) override {}
            void mixChanged() override {}
            void clipIndicatorsReset() override {}
            void monitorControllerChanged (int, const juce::var&) override {}
        } views;

        auto& d = *connection.interface;
        // A product may lack some of the models, so each getter is checked for null. One object
        // serves all six listener types, and the same code attaches and detaches, so that no list
        // is forgotten.
        const auto attach = [&] (bool add)
        {
            if (auto* m = d.getInputControlModel()) add ? m->addListener (&views) : m->removeListener (&views);
            if (auto* m = d.getOutputControlModel()) add ? m->addListener (&views) : m->removeListener (&views);
            if (auto* m = d.getBlendMixerModel()) add ? m->addListener (&views) : m->removeListener (&views);
            if (auto* m = d.getSystemModel()) add ? m->addListener (&views) : m->removeListener (&views);
            if (auto* m = d.getMixerModel()) add ? m->addListener (&views) : m->removeListener (&views);
            if (auto* m = d.getMonitorControllerModel()) add ? m->addListener (&views) : m->removeListener (&views);
        };
        attach (true);
        // Long enough for the models to poll with their listeners attached, so the unplugging hits
        // objects at work and not freshly made ones.
        runMessageLoopFor (250);
        EXPECT_GT (manager.getNumCommands(), 0);

        // The panels go before the device object, as the window manager closes them first.
        attach (false);
        unplugger.serial = kiv.serial;
        // Armed last, after the serial number is in place. From here on the next tick of the
        // polling clock unplugs the interface.
        unplugger.armed = true;

        // Both have to go: the device object through the connection and the topology through the
        // interface's own handling. Waiting for one alone could look at a removal half done.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return connection.interface == nullptr && kiv.topology == nullptr; }))
            << "the removal reaches the device list";
        EXPECT_TRUE (unplugger.unplugged);
        EXPECT_TRUE (connection.topologyAtRemoval) << "the device object goes while its topology is still there";

        // Whatever was left running would fire now, on freed objects.
        runMessageLoopFor (300);
        // Both sides still exist here. The connection is destroyed before kiv, so it must not stay
        // in the device list.
        kiv.devices.removeListener (&connection);
    }

    clock->removeListener (&unplugger);
    // The unplugger has just been removed, so the count has to match the one taken at the start
    // exactly.
    EXPECT_EQ (clock->getNumListeners(), listenersBefore) << "no model and no clock entity left on the polling clock";
    EXPECT_EQ (manager.getNumCommands(), 0) << "the device object's commands went with it";
    juce::ApplicationCommandInfo info (CommandIds::sampleRate48k);
    EXPECT_EQ (manager.getTargetForCommand (CommandIds::sampleRate48k, info), nullptr);
}

TEST_P (DeviceObjectLifetime, CreatedAndDeletedAgainOnARunningClock)
{
    auto* clock = UacLib::PollingTimer::getInstance();
    clock->startPolling();
    const auto listenersBefore = clock->getNumListeners();

    ModelInterface kiv (GetParam());
    ASSERT_NE (kiv.topology, nullptr);
    // The clock entities of the topology listen as well, so this is the count to return to in each
    // round, as the topology stays.
    const auto withTopology = clock->getNumListeners();
    juce::ApplicationCommandManager manager;

    for (int round = 0; round < 3; ++round)
    {
        auto d = std::make_unique<TessmarInterface> (*kiv.topology, *kiv.definition, &manager);
        EXPECT_GT (manager.getNumCommands(), 0);
        runMessageLoopFor (120);
        d.reset();
        EXPECT_EQ (clock->getNumListeners(), withTopology) << "round " << round;
        EXPECT_EQ (manager.getNumCommands(), 0) << "round " << round;
        // A timer or posted message that outlived the device object would run now, before the next
        // round builds a new one.
        runMessageLoopFor (120);
    }

    // With the topology gone its clock entities leave too, and the count is back to where it was
    // before the interface was opened.
    kiv.topology.reset();
    EXPECT_EQ (clock->getNumListeners(), listenersBefore);
}
