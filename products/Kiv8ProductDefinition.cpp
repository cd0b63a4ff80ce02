/*
 * Gathers everything fixed about the model, namely constants, layout, routing, function keys, a
 * window and commands, and passes it to the base class when the shared object is first asked for.
 * createFactory() then links that description to a particular device.
 */
#include "products/Kiv8ProductDefinition.h"

#include "products/CommandIds.h"
#include "products/Kiv8ChannelLayoutDefinition.h"
#include "products/Kiv8FunctionKeysDefinition.h"
#include "products/Kiv8RoutingDefinition.h"
#include "products/ProductFactory.h"
#include "products/ProductFactoryMakers.h"

namespace
{
// Matched by position, with the comments as the only labels. The first digital input is 4 because
// the four microphones take 0 to 3 in the layout.
constexpr ProductDefinitionBase::Constants modelConstants {
    "KIV 8",
    7,     // product id
    308,   // minimum firmware release
    ProductDefinitionBase::SupportPage::knowledgeBase,
    false, // requires firmware magic
    true,  // artist mix
    false, // mutes main mix only
    4,     // first digital input
    0, 0,  // optical inputs, outputs
    false, // dim-level control
    4,     // loop-back output
    true,  // input-group commands
    true   // channel link buttons
};

// Local statics put off the work until the first call, so it does not depend on the initialisation
// order of other source files.
const ProductDefinitionBase::Parts& modelParts()
{
    static const Kiv8ChannelLayoutDefinition layout;
    static const Kiv8RoutingDefinition routing;
    static const Kiv8FunctionKeysDefinition functionKeys;
    static const WindowDescriptors windows { { 0, { "Show Mixer", "Open the Mixer Window.", "KIV", true, true } } };
    // The loop-back entries have a null third value, and Kiv8Factory::addMenuItems puts them in
    // its submenu; enableArtistMix is not part of that submenu.
    static const std::vector<ProductDefinitionBase::Command> commands {
        { CommandIds::enableArtistMix, "Enable Artist Mix", "Enable Artist Mix." },
        { CommandIds::loopBackDirect1, "PC 1+2", nullptr },
        { CommandIds::loopBackDirect3, "PC 3+4", nullptr },
        { CommandIds::loopBackDirect5, "LOOP-BACK 1+2", nullptr },
        { CommandIds::loopBackMainMix, "MASTER MIX", nullptr },
        { CommandIds::loopBackCueA, "ARTIST MIX", nullptr }
    };
    // Function keys go in by address, as this part can be null for a model without a definition.
    static const ProductDefinitionBase::Parts parts { layout, routing, &functionKeys, windows, commands };
    return parts;
}
} // namespace

const Kiv8ProductDefinition& Kiv8ProductDefinition::instance()
{
    static const Kiv8ProductDefinition definition;
    return definition;
}

Kiv8ProductDefinition::Kiv8ProductDefinition() : ProductDefinitionBase (modelConstants, modelParts())
{
}

std::unique_ptr<ProductFactory> Kiv8ProductDefinition::createFactory (TessmarInterface& device) const
{
    return ProductFactoryMakers::create (*this, device);
}
