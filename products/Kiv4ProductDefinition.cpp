/*
 * Assembles the fixed description of the model from its constants, layout, routing and windows,
 * and hands it to the base class once. The shared object from instance() then makes a factory for
 * a given device.
 */
#include "products/Kiv4ProductDefinition.h"

#include "products/Kiv4ChannelLayoutDefinition.h"
#include "products/Kiv4RoutingDefinition.h"
#include "products/ProductFactory.h"
#include "products/ProductFactoryMakers.h"

namespace
{
// Values are matched by position, so their order has to follow ProductDefinitionBase::Constants.
constexpr ProductDefinitionBase::Constants modelConstants {
    "KIV 4",
    6,     // product id
    323,   // minimum firmware release
    ProductDefinitionBase::SupportPage::knowledgeBase,
    false, // requires firmware magic
    false, // artist mix
    true,  // mutes main mix only
    2,     // first digital input
    0, 0,  // optical inputs, outputs
    false, // dim-level control
    2,     // loop-back output
    false, // input-group commands
    false  // channel link buttons
};

// The statics are built in the order written on the first call and last until the program ends, so
// parts stays valid even if it refers to them instead of copying.
const ProductDefinitionBase::Parts& modelParts()
{
    static const Kiv4ChannelLayoutDefinition layout;
    static const Kiv4RoutingDefinition routing;
    static const WindowDescriptors windows {
        { 0, { "Show KIV Control", "Displays the KIV control panel", "KIV Control", true, true } },
        { 2, { "Show Loop-back Mixer", "Displays the Loop-back mixer", "KIV Loop-back Mixer", false, true } },
        { 3, { "Show Preset Manager", "Displays the Preset Manager", "KIV Presets", false, true } }
    };
    static const std::vector<ProductDefinitionBase::Command> commands;
    // The null pointer takes the place where the KIV 8 passes its function-key definition.
    static const ProductDefinitionBase::Parts parts { layout, routing, nullptr, windows, commands };
    return parts;
}
} // namespace

const Kiv4ProductDefinition& Kiv4ProductDefinition::instance()
{
    // The language runs this initialisation once, even if several threads call at the same time.
    static const Kiv4ProductDefinition definition;
    return definition;
}

Kiv4ProductDefinition::Kiv4ProductDefinition() : ProductDefinitionBase (modelConstants, modelParts())
{
}

std::unique_ptr<ProductFactory> Kiv4ProductDefinition::createFactory (TessmarInterface& device) const
{
    return ProductFactoryMakers::create (*this, device);
}
