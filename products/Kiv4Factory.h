/*
 * Plugs the model into the common factory: the base receives the device and the style values, and
 * the overrides return new objects that the caller owns.
 */
#pragma once

#include "products/ProductFactoryBase.h"

/** The KIV 4's factory: its control panel, preset and mixer windows, device settings
    and reset defaults. */
class Kiv4Factory : public ProductFactoryBase
{
public:
    /* These must equal the keys of the window table in Kiv4ProductDefinition.cpp; this model has
       no window 1. */
    static constexpr int controlPanelWindow = 0, mixerWindow = 2, presetWindow = 3;
    static constexpr int presetWindowWidth = 800, presetWindowHeight = 677;

    /* The style values are matched by position, so a member inserted in the middle of ModelStyle
       would shift the meaning of those after it. */
    explicit Kiv4Factory (TessmarInterface& deviceToServe) : ProductFactoryBase (deviceToServe, ModelStyle { false, false, false, 0, false, true, false, false, false }) {}

    std::unique_ptr<StatefulDocumentWindow> createWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                          juce::MenuBarModel* menuModel, int look,
                                                          std::function<void()> onClose) override;
    std::unique_ptr<WindowContentComponent> createWindowContent (int windowNumber) override;

    std::unique_ptr<Product::SettingsSerialiser> createSettingsSerialiser() override;
    std::unique_ptr<Product::SettingsDeserialiser> createSettingsDeserialiser() override;
    std::unique_ptr<Product::Defaults> createDefaults() override;
};
