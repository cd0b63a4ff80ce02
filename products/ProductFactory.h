/*
 * Sets the interface through which the application gets model-specific parts without knowing the
 * model. A factory is tied to one device object at construction, and its creators hand over
 * ownership through unique_ptr. A creator may answer null where a model has no such part, so
 * callers need to test the result before using it. Settings objects and defaults come from the
 * same factory, which keeps them matched to the same device as the windows.
 */
#pragma once

#include "products/WindowDescriptor.h"

#include <functional>
#include <memory>

namespace juce
{
// Forward declarations are enough for the signatures below. A source file that implements a
// creator or destroys its result needs the full class, because unique_ptr's deleter requires a
// complete type.
class ApplicationCommandManager;
class Component;
class MenuBarModel;
class PopupMenu;
} // namespace juce

namespace Product
{
class Defaults;
class SettingsDeserialiser;
class SettingsSerialiser;
} // namespace Product

class InputChannelModel;
class MasterSectionComponent;
class MixerOutputChannelModel;
class MixMasterBaseComponent;
class ModernChannelStripComponent;
class MonitorControllerModel;
class StatefulDocumentWindow;
class TessmarInterface;
class WindowContent;
class WindowContentComponent;

/** Makes every model-specific object for one device object: windows and their contents,
    the model-specific parts of the mixer window, the device-settings serialisers and reset
    defaults, and the model's "Setup" submenus. Everything created belongs to the caller. */
class ProductFactory
{
public:
    // Virtual because factories are held and destroyed through unique_ptr<ProductFactory>,
    // whatever model class was made.
    virtual ~ProductFactory() = default;

    // Takes ownership of onClose by value, so an implementation can move it into the window. The
    // look uses the numbering of ProductDefinition::getDefaultGuiType.
    virtual std::unique_ptr<StatefulDocumentWindow> createWindow (int windowNumber,
                                                                  const WindowDescriptor& descriptor,
                                                                  juce::MenuBarModel* menuModel,
                                                                  int look,
                                                                  std::function<void()> onClose) = 0;

    virtual std::unique_ptr<MasterSectionComponent> createMasterSection (WindowContent& content) = 0;

    virtual std::unique_ptr<MixMasterBaseComponent> createMixMaster (MixerOutputChannelModel& left,
                                                                     MixerOutputChannelModel& right,
                                                                     MonitorControllerModel* monitorController) = 0;

    /** Null for models whose monitor controls live elsewhere. */
    virtual std::unique_ptr<juce::Component> createMonitorControls (WindowContent& content) = 0;

    // A null partner asks for a mono strip of channel; a partner makes it one stereo strip for
    // both, with channel as the first of the pair.
    virtual std::unique_ptr<ModernChannelStripComponent> createChannelStrip (int mixIndex,
                                                                             bool inputControls,
                                                                             InputChannelModel& channel,
                                                                             InputChannelModel* partner) = 0;

    virtual std::unique_ptr<ModernChannelStripComponent> createTalkbackStrip (int mixIndex,
                                                                              bool inputControls,
                                                                              InputChannelModel& channel) = 0;

    virtual std::unique_ptr<WindowContentComponent> createWindowContent (int windowNumber) = 0;

    virtual std::unique_ptr<juce::Component> createClassicMonoStrip (InputChannelModel& channel) = 0;
    virtual std::unique_ptr<juce::Component> createClassicTalkbackStrip (InputChannelModel& channel) = 0;
    virtual std::unique_ptr<juce::Component> createClassicStereoStrip (InputChannelModel& channel,
                                                                       InputChannelModel& partner) = 0;
    virtual std::unique_ptr<juce::Component> createClassicMasterSection() = 0;
    virtual std::unique_ptr<juce::Component> createClassicSystemSection() = 0;

    // Pure here and left pure by the shared base class, so a model that leaves out any of these
    // three cannot be instantiated.
    virtual std::unique_ptr<Product::SettingsSerialiser> createSettingsSerialiser() = 0;
    virtual std::unique_ptr<Product::SettingsDeserialiser> createSettingsDeserialiser() = 0;
    virtual std::unique_ptr<Product::Defaults> createDefaults() = 0;

    // Adds to a menu the caller owns and may already have filled; adding nothing is a valid
    // result.
    virtual void addMenuItems (juce::ApplicationCommandManager& commandManager, juce::PopupMenu& menu) = 0;

    /** The device object this factory was made for. */
    TessmarInterface& getDevice() const noexcept { return device; }

protected:
    // Keeps a reference, not a copy: the device object must outlive the factory, since getDevice
    // hands out that same reference for as long as the factory exists.
    explicit ProductFactory (TessmarInterface& deviceToServe) noexcept : device (deviceToServe) {}

private:
    TessmarInterface& device;

    ProductFactory (const ProductFactory&) = delete;
    ProductFactory& operator= (const ProductFactory&) = delete;
};
