/*
 * Holds the constant description of this model and joins it to its layout, routing, function keys,
 * windows and commands. instance() builds the definition on first use; the constructor calls
 * modelParts(), which builds the static parts and bundles them. Nothing here is tied to a device
 * until createFactory() passes one, together with the definition, to ProductFactoryMakers.
 */
#include "products/KivRackProductDefinition.h"

#include "products/CommandIds.h"
#include "products/KivRackChannelLayoutDefinition.h"
#include "products/KivRackFunctionKeysDefinition.h"
#include "products/KivRackRoutingDefinition.h"
#include "products/ProductFactory.h"
#include "products/ProductFactoryMakers.h"

namespace
{
// The values go by position, so adding or moving one shifts the meaning of those after it. The
// first digital input, 8, is the row of "Digi 1" in KivRackChannelLayoutDefinition and has to move
// with it.
constexpr ProductDefinitionBase::Constants modelConstants {
    "KIV 16",
    10,    // product id
    1,     // minimum firmware release
    ProductDefinitionBase::SupportPage::supportSite,
    true,  // requires firmware magic
    false, // artist mix
    false, // mutes main mix only
    8,     // first digital input: the first optical channel
    2, 2,  // optical inputs, outputs
    true,  // dim-level control
    22,    // loop-back output
    true,  // input-group commands
    true   // channel link buttons
};

// Local statics are built once, in the order written, so parts comes last and can use the others.
// They have to stay static: parts is given the address of functionKeys and is itself returned by
// reference.
const ProductDefinitionBase::Parts& modelParts()
{
    static const KivRackChannelLayoutDefinition layout;
    static const KivRackRoutingDefinition routing;
    static const KivRackFunctionKeysDefinition functionKeys;
    static const WindowDescriptors windows {
        { 0, { "Show Mixer", "Open the Mixer Window.", "KIV", true, true } },
        { 1, { "Show System Panel", "Open the System Panel.", "SYSTEM PANEL", false, true } }
    };
    // The clock-source and standalone-state commands are described by the device object.
    static const std::vector<ProductDefinitionBase::Command> commands {
        { CommandIds::clockInternal, nullptr, nullptr },
        { CommandIds::clockOptical1, nullptr, nullptr },
        { CommandIds::clockOptical2, nullptr, nullptr },
        { CommandIds::storeStandaloneState, nullptr, nullptr },
        { CommandIds::loopBackDirect1, "DAW 1+2", nullptr },
        { CommandIds::loopBackDirect3, "DAW 3+4", nullptr },
        { CommandIds::loopBackDirect5, "DAW 5+6", nullptr },
        { CommandIds::loopBackDirect7, "DAW 7+8", nullptr },
        { CommandIds::loopBackDirect9, "DAW 9+10", nullptr },
        { CommandIds::loopBackOptical, "ADAT 15+16", nullptr },
        { CommandIds::loopBackMainMix, "MASTER MIX", nullptr },
        { CommandIds::loopBackCueA, "CUE A", nullptr },
        { CommandIds::loopBackCueB, "CUE B", nullptr },
        { CommandIds::loopBackCueC, "CUE C", nullptr },
        { CommandIds::loopBackCueD, "CUE D", nullptr }
    };
    static const ProductDefinitionBase::Parts parts { layout, routing, &functionKeys, windows, commands };
    return parts;
}
} // namespace

const KivRackProductDefinition& KivRackProductDefinition::instance()
{
    // Built once even if several threads make the first call; the reference stays valid until the
    // program ends.
    static const KivRackProductDefinition definition;
    return definition;
}

KivRackProductDefinition::KivRackProductDefinition() : ProductDefinitionBase (modelConstants, modelParts())
{
}

std::unique_ptr<ProductFactory> KivRackProductDefinition::createFactory (TessmarInterface& device) const
{
    return ProductFactoryMakers::create (*this, device);
}
