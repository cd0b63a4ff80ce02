#pragma once

// What the panel tests share: a simulated interface with its device object, as the window
// manager connects one, the strip factory of its model, and synthetic clicks.

#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "tests/models/ModelTestSupport.h"
#include "tests/support/TopologyVariant.h"
#include "tests/ui/panels/TestStripFactory.h"

#include <cstdlib>
#include <memory>

namespace panelstests
{
/** Outside the test main (the gallery), the simulated interfaces live in a folder of their own. */
inline void useOwnSimulationFolder()
{
    if (std::getenv ("KIV_SIM_DIR") != nullptr)
        return;
    const auto folder = juce::File::createTempFile ("kiv-sim-gallery");
    folder.createDirectory();
    ::setenv ("KIV_SIM_DIR", folder.getFullPathName().toRawUTF8(), 1);
}

/** A simulated "kiv4", "kiv8" or "kiv16" with its device object and the strip factory;
    with a removal, the device object sees a topology without those units. */
struct ConnectedInterface : modeltests::ModelInterface
{
    /** With the model's own product definition, or the given one. */
    explicit ConnectedInterface (const std::string& model, const ProductDefinition* product = nullptr,
                                 const testsupport::Removal& removal = {})
        : ModelInterface (model)
    {
        if (product != nullptr)
            definition = product;

        if (topology == nullptr || definition == nullptr)
        {
            ADD_FAILURE() << "no simulated " << model;
            return;
        }

        if (! removal.isEmpty())
            variant = std::make_unique<UacLib::UacTopology> (*testsupport::without (*ModelInterface::device->getConfigurationDescriptor (0), removal),
                                                             ModelInterface::device);

        device = std::make_unique<TessmarInterface> (variant != nullptr ? *variant : *topology, *definition, nullptr);
        factory = std::make_unique<TestStripFactory> (*device, model == "kiv4" ? TestStripFactory::kiv4
                                                               : model == "kiv8" ? TestStripFactory::kiv8
                                                                                 : TestStripFactory::kiv16);
        clearLog();
    }

    ~ConnectedInterface() override
    {
        factory.reset();
        device.reset();
        variant.reset();
    }

    MixerModel& mixer() const { return *device->getMixerModel(); }
    InputChannelModel& input (int index) const { return *mixer().getInputChannel (index); }
    InputControlModel& inputControl() const { return *device->getInputControlModel(); }

    /** The SETs since the log was last cleared. */
    std::vector<modeltests::Write> writes() const { return modeltests::writes (*this); }

    /** The raw bytes of the only SET to the control since the log was cleared. */
    std::vector<uint8_t> bytesWritten (int entity, int selector, int channel) const
    {
        std::vector<uint8_t> result;
        for (auto& r : log())
            if (r.isSet && r.entity == entity && r.selector == selector && r.channel == channel)
                result.assign (r.data, r.data + r.length);
        return result;
    }

    std::unique_ptr<UacLib::UacTopology> variant;
    std::unique_ptr<TessmarInterface> device;
    std::unique_ptr<TestStripFactory> factory;
};

/** A mouse event on the component with the modifier keys. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::ModifierKeys mods)
{
    const juce::Point<float> centre (component.getWidth() / 2.0f, component.getHeight() / 2.0f);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, juce::Time::getCurrentTime(),
                             centre, juce::Time::getCurrentTime(), 1, false);
}

/** A click as the mouse makes it (down, then up over the button) while the modifier keys
    are held; the button's listeners hear it at once. */
inline void click (juce::Button& button, juce::ModifierKeys mods = {})
{
    // A toggling button reports its click with the keys held at that moment.
    const auto held = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = mods;

    const auto e = mouseEvent (button, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
    auto& component = static_cast<juce::Component&> (button); // the handlers are public there
    component.mouseDown (e);
    component.mouseUp (e);

    juce::ModifierKeys::currentModifiers = held;
}
} // namespace panelstests
