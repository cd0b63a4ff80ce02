#pragma once

// A simulated interface with its device object and its product's factory, as the window
// manager connects one, with the factories registered; helpers to write and read the
// "device" element through the factory.

#include "device/UsbConfigurationDescriptor.h"
#include "models/BlendMixerModel.h"
#include "models/InputControlModel.h"
#include "models/TessmarInterface.h"
#include "products/Defaults.h"
#include "products/ProductFactories.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactory.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "tests/models/ModelTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <memory>

namespace producttests
{
struct ConnectedProduct : modeltests::ModelInterface
{
    /** withoutUnit: an extension unit left out of the topology (its number changed to one
        nothing uses), as on an interface that lacks it; 0 for none. */
    explicit ConnectedProduct (const std::string& model, int withoutUnit = 0) : ModelInterface (model)
    {
        ProductFactories::registerAll();
        if (topology == nullptr || definition == nullptr)
        {
            ADD_FAILURE() << "no simulated " << model;
            return;
        }

        if (withoutUnit != 0)
            variant = renumbered (*OpenedInterface::device->getConfigurationDescriptor (0), withoutUnit);

        device = std::make_unique<TessmarInterface> (variant != nullptr ? *variant : *topology, *definition, nullptr);
        factory = definition->createFactory (*device);
        settle();
        clearLog();
    }

    ~ConnectedProduct() override
    {
        factory.reset();
        device.reset();
        variant.reset();
    }

    std::unique_ptr<juce::XmlElement> writeElement() const
    {
        auto element = std::make_unique<juce::XmlElement> ("device");
        factory->createSettingsSerialiser()->write (*element);
        return element;
    }

    juce::String write() const { return writeElement()->toString(); }

    /** Applies the element, then lets the device-held values come back by polling. */
    void read (const juce::XmlElement& element) const
    {
        factory->createSettingsDeserialiser()->read (element);
        settle();
    }

    void read (const juce::String& xml) const
    {
        auto element = juce::parseXML (xml);
        ASSERT_NE (element, nullptr) << xml;
        read (*element);
    }

    void applyDefaults() const
    {
        factory->createDefaults()->apply();
        settle();
    }

    /** The input-control unit's and the blend mixer's values reach their models by polling. */
    void settle() const
    {
        if (auto* ic = device->getInputControlModel())
            ic->poll();
        if (device->getBlendMixerModel() != nullptr)
            testsupport::runMessageLoopFor (3 * BlendMixerModel::pollIntervalMs);
    }

    std::unique_ptr<UacLib::UacTopology> renumbered (const UacLib::UsbConfigurationDescriptor& configuration, int unit)
    {
        std::vector<uint8_t> bytes (configuration.getData(), configuration.getData() + configuration.getLength());
        for (size_t at = 0; at + 3 < bytes.size() && bytes[at] > 0; at += bytes[at])
            if (bytes[at + 1] == UacLib::UacTopology::classSpecificInterface
                && bytes[at + 2] == UacLib::UacTopology::Subtype::extensionUnitSubtype && bytes[at + 3] == unit)
                bytes[at + 3] = 250;

        variantConfiguration = std::make_unique<UacLib::UsbConfigurationDescriptor> (bytes.data(), bytes.size(), OpenedInterface::device);
        return std::make_unique<UacLib::UacTopology> (*variantConfiguration, OpenedInterface::device);
    }

    std::unique_ptr<UacLib::UsbConfigurationDescriptor> variantConfiguration;
    std::unique_ptr<UacLib::UacTopology> variant;
    std::unique_ptr<TessmarInterface> device;
    std::unique_ptr<ProductFactory> factory;
};
} // namespace producttests
