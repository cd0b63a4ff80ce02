/*
 * Builds the mixer-window parts that differ between models only by the flags in style, and gives
 * empty answers for the rest. A model's createWindow can pick one of the two window helpers, which
 * hand this factory on to the window. Strips are assembled in steps: choose the class, add
 * optional controls, then attach a preamp strip if the channel has an input-control unit. Monitor
 * and mix-master parts take their models from the device at the time of the call, and a missing
 * monitor controller leads to a reduced part, not a failure.
 */
#include "products/ProductFactoryBase.h"

#include "models/InputChannelModel.h"
#include "models/InputControlModel.h"
#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "ui/panels/ConsoleWindow.h"
#include "ui/panels/InputControlComponent.h"
#include "ui/panels/Kiv16MonitorControls.h"
#include "ui/panels/KivMixMasterComponent.h"
#include "ui/panels/MixMasterComponent.h"
#include "ui/panels/MonitorSectionComponent.h"
#include "ui/panels/kivMonitorControls.h"
#include "ui/panels/MonoChannelComponent.h"
#include "ui/panels/StereoChannelComponent.h"
#include "ui/panels/StereoInputControlComponent.h"
#include "ui/panels/TalkbackChannelComponent.h"
#include "ui/panels/FixedSizeWindow.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/MixMasterBaseComponent.h"
#include "ui/panels/WindowContentComponent.h"
#include "ui/widgets/ModernChannelStripComponent.h"

namespace
{
constexpr int stereoPreampWidth = 200;
}

std::unique_ptr<StatefulDocumentWindow> ProductFactoryBase::makeConsoleWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                                               juce::MenuBarModel* menuModel, int look,
                                                                               std::function<void()> onClose)
{
    // Passing *this gives the window the model's own factory through the virtual interface, so
    // overridden creators are the ones reached. onClose is moved because this function has no
    // further use for it.
    return std::make_unique<ConsoleWindow> (getDevice(), *this, menuModel, look, windowNumber, descriptor, std::move (onClose));
}

std::unique_ptr<StatefulDocumentWindow> ProductFactoryBase::makeFixedSizeWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                                                 juce::MenuBarModel* menuModel,
                                                                                 std::function<void()> onClose)
{
    return std::make_unique<FixedSizeWindow> (*this, menuModel, windowNumber, descriptor, std::move (onClose));
}

// The fallback for a model that does not override it: no window for any number. An override
// chooses by window number between the helpers above.
std::unique_ptr<StatefulDocumentWindow> ProductFactoryBase::createWindow (int, const WindowDescriptor&, juce::MenuBarModel*,
                                                                          int, std::function<void()>)
{
    return {};
}



std::unique_ptr<ModernChannelStripComponent> ProductFactoryBase::createChannelStrip (int mixIndex, bool inputControls,
                                                                                     InputChannelModel& channel,
                                                                                     InputChannelModel* partner)
{
    // Held as MixerChannelStripComponent, not as the returned base type, because the steps below
    // call addOptionalControls and setInputControlComponent on either kind of strip.
    std::unique_ptr<MixerChannelStripComponent> strip;
    if (partner != nullptr)
        strip = std::make_unique<StereoChannelComponent> (mixIndex, inputControls, channel, *partner, style.soloMute);
    else
        strip = std::make_unique<MonoChannelComponent> (mixIndex, inputControls, channel, style.soloMute);

    if (style.optionalControls)
        strip->addOptionalControls();

    // Inputs past the unit's own get a preamp strip that keeps no model and shows nothing.
    auto* inputControl = style.preamps ? channel.getInputControlModel() : nullptr;
    // Null for two reasons: the style has no preamp strips, or the channel has no input-control
    // unit. Either way the strip is complete without one.
    if (inputControl != nullptr)
    {
        // For a pair, both the unit and the index come from channel; partner is not consulted.
        // With channel at index 2, the stereo preamp component is given 2 and has to cover the
        // pair from there.
        const int n = channel.getInputIndex();
        if (partner != nullptr)
        {
            auto pair = std::make_unique<StereoInputControlComponent> (inputControl, n, style.instrumentInputs);
            // Only the width is forced; the height stays as the component's constructor left it.
            // This has to come before the move, after which pair is null.
            pair->setSize (stereoPreampWidth, pair->getHeight());
            strip->setInputControlComponent (std::move (pair));
        }
        else
        {
            strip->setInputControlComponent (std::make_unique<InputControlComponent> (inputControl, n, style.instrumentInputs));
        }
    }

    return strip;
}

std::unique_ptr<ModernChannelStripComponent> ProductFactoryBase::createTalkbackStrip (int mixIndex, bool inputControls,
                                                                                      InputChannelModel& channel)
{
    // Without a monitor controller there is no talkback to switch: a plain mono strip.
    auto* mixer = getDevice().getMixerModel();
    auto* monitor = mixer != nullptr ? mixer->getMonitorControllerModel() : nullptr;
    if (monitor == nullptr)
        return std::make_unique<MonoChannelComponent> (mixIndex, inputControls, channel, style.soloMute);

    // The monitor reference is valid here because the null case has already returned. Unlike the
    // mono fallback, this strip is not given style.soloMute.
    auto strip = std::make_unique<TalkbackChannelComponent> (mixIndex, inputControls, channel, *monitor);

    // Three conditions must hold: the style asks for it, the channel has a unit, and its index
    // lies within that unit. With 8 inputs, index 7 gets a preamp strip and index 8 does not. The
    // final 0 means no input is offered as an instrument input, whatever the style says.
    if (style.talkbackPreamp)
        if (auto* inputControl = channel.getInputControlModel())
            if (channel.getInputIndex() < inputControl->getNumInputs())
                strip->setInputControlComponent (std::make_unique<InputControlComponent> (inputControl, channel.getInputIndex(), 0));

    return strip;
}

// From here to createClassicSystemSection, the defaults return an empty pointer. A caller must
// read that as "this model has none", and a model overrides just the ones it provides.
std::unique_ptr<WindowContentComponent> ProductFactoryBase::createWindowContent (int) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicMonoStrip (InputChannelModel&) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicTalkbackStrip (InputChannelModel&) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicStereoStrip (InputChannelModel&, InputChannelModel&) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicMasterSection() { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicSystemSection() { return {}; }

void ProductFactoryBase::addMenuItems (juce::ApplicationCommandManager&, juce::PopupMenu&) {}

void ProductFactoryBase::addCommandSubmenu (juce::ApplicationCommandManager& commandManager, juce::PopupMenu& menu,
                                            const juce::String& name, const juce::String& header,
                                            std::initializer_list<juce::CommandID> commands)
{
    // Filled completely before it is attached, because addSubMenu takes the menu by value and
    // items added here later would not appear in the parent.
    juce::PopupMenu submenu;
    if (header.isNotEmpty())
        submenu.addSectionHeader (header);
    // Items appear in the order of the list. Their text and enabled state come from the command
    // manager, so the ids should be registered there first.
    for (auto command : commands)
        submenu.addCommandItem (&commandManager, command);
    menu.addSubMenu (name, submenu, true);
}

std::unique_ptr<MasterSectionComponent> ProductFactoryBase::createMasterSection (WindowContent& content)
{
    // Uses this factory for the strips as well. Calling makeMasterSection directly allows a
    // different factory to supply them while the device and style remain this one's.
    return makeMasterSection (content, *this);
}

std::unique_ptr<MasterSectionComponent> ProductFactoryBase::makeMasterSection (WindowContent& content, ProductFactory& sectionFactory)
{
    auto section = std::make_unique<MasterSectionComponent> (content, getDevice(), sectionFactory, style.colourIndicator);
    if (style.monitorSection)
    {
        // Without a monitor controller the section keeps its view buttons and commands.
        auto* monitor = getDevice().getMonitorControllerModel();
        // Stays null without a monitor controller, and the monitor section is still created around
        // it.
        std::unique_ptr<juce::Component> controls;
        if (monitor != nullptr)
            controls = std::make_unique<kivMonitorControls> (monitor);
        section->setCustomComponent (std::make_unique<MonitorSectionComponent> (getDevice(), content, std::move (controls)));
    }
    return section;
}

std::unique_ptr<MixMasterBaseComponent> ProductFactoryBase::createMixMaster (MixerOutputChannelModel& left, MixerOutputChannelModel& right,
                                                                             MonitorControllerModel* monitorController)
{
    // Both strip classes take the same four arguments, so the style flag alone decides which is
    // built. The output control is read from the factory's device, while the monitor controller is
    // the caller's choice.
    auto* outputControl = getDevice().getOutputControlModel();
    if (style.kivMixMaster)
        return std::make_unique<KivMixMasterComponent> (left, right, monitorController, outputControl);
    return std::make_unique<MixMasterComponent> (left, right, monitorController, outputControl);
}

std::unique_ptr<juce::Component> ProductFactoryBase::createMonitorControls (WindowContent& content)
{
    // Null means the model's style has no such controls. A model that has them gets a section even
    // when its monitor controller is missing, so the two cases can be told apart.
    if (! style.monitorControls)
        return {};

    auto* monitor = getDevice().getMonitorControllerModel();
    std::unique_ptr<juce::Component> controls;
    // The controls take a reference, so the pointer must be tested before it is dereferenced.
    if (monitor != nullptr)
        controls = std::make_unique<Kiv16MonitorControls> (*monitor);
    return std::make_unique<MonitorSectionComponent> (getDevice(), content, std::move (controls));
}
