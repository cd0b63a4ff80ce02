/*
 * Answers what takes more than handing back a stored constant: the vendor id and support link from
 * build settings, the shared resources, and the model's own commands. The command list and the
 * command texts are both read from parts.commands, so one table row supplies an id and its
 * wording.
 */
#include "products/ProductDefinitionBase.h"

#include "products/ProductResources.h"

#ifndef KIV_VENDOR_ID
 #error "KIV_VENDOR_ID must be set by the build"
#endif
#ifndef KIV_SUPPORT_URL
 #error "KIV_SUPPORT_URL must be set by the build"
#endif
#ifndef KIV_KNOWLEDGE_BASE_URL
 #error "KIV_KNOWLEDGE_BASE_URL must be set by the build"
#endif

ProductDefinitionBase::ProductDefinitionBase (const Constants& modelConstants, const Parts& modelParts)
    : constants (modelConstants), parts (modelParts)
{
}

int ProductDefinitionBase::getVendorId() const
{
    return KIV_VENDOR_ID;
}

juce::URL ProductDefinitionBase::getSupportUrl() const
{
    return juce::URL (constants.supportPage == SupportPage::supportSite ? KIV_SUPPORT_URL : KIV_KNOWLEDGE_BASE_URL);
}

const ProductResource& ProductDefinitionBase::getResource (int key) const
{
    return ProductResources::find (ProductResources::getFamilyResources(), key);
}

void ProductDefinitionBase::addCommands (juce::Array<juce::CommandID>& commands) const
{
    for (const auto& command : parts.commands)
        commands.add (command.id);
}

void ProductDefinitionBase::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) const
{
    for (const auto& command : parts.commands)
    {
        // A row with a null short name is passed over, so for its id the loop runs out and info
        // stays as the caller filled it.
        if (command.id == commandId && command.shortName != nullptr)
        {
            const char* description = command.description != nullptr ? command.description : command.shortName;
            info.setInfo (TRANS (command.shortName), TRANS (description), "General", 0);
            return;
        }
    }
}
