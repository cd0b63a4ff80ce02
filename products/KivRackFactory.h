/*
 * Declares the factory that builds this model's windows, menu entries and settings objects on top
 * of ProductFactoryBase.
 */
#pragma once

#include "products/ProductFactoryBase.h"

/** The KIV 16's factory: its mixer window and system panel, device settings and reset
    defaults. */
class KivRackFactory : public ProductFactoryBase
{
public:
    /* Must match the keys of the window table in KivRackProductDefinition, where 0 is "Show Mixer"
       and 1 is "Show System Panel". */
    static constexpr int mixerWindow = 0, systemWindow = 1;

    /* The ModelStyle values go by position, so their order has to follow the members of that type. */
    explicit KivRackFactory (TessmarInterface& deviceToServe) : ProductFactoryBase (deviceToServe, ModelStyle { true, true, true, 2, false, false, false, false, true }) {}

    std::unique_ptr<StatefulDocumentWindow> createWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                          juce::MenuBarModel* menuModel, int look,
                                                          std::function<void()> onClose) override;
    std::unique_ptr<WindowContentComponent> createWindowContent (int windowNumber) override;

    std::unique_ptr<Product::SettingsSerialiser> createSettingsSerialiser() override;
    std::unique_ptr<Product::SettingsDeserialiser> createSettingsDeserialiser() override;
    std::unique_ptr<Product::Defaults> createDefaults() override;

    void addMenuItems (juce::ApplicationCommandManager& commandManager, juce::PopupMenu& menu) override;
};
