/*
 * Turns a model description into data: a derived class hands its tables to the protected
 * constructor, and the getters read them back from two const members. Answers common to the models
 * are written here as fixed values instead. createFactory is not overridden, so this class stays
 * abstract and each model must supply it. Nothing changes after construction, so the answers stay
 * the same for as long as the tables do.
 */
#pragma once

#include "products/ProductDefinition.h"

#include <vector>

/** A product definition answered from tables: the model's constants, its layout, routing and
    function-key definitions, its windows and its own commands. What the whole family shares
    (vendor id, firmware component, the product look, resources) is answered here. */
class ProductDefinitionBase : public ProductDefinition
{
public:
    // Chooses between the two build-time links in getSupportUrl, which tests for supportSite and
    // gives the knowledge base for anything else.
    enum class SupportPage
    {
        knowledgeBase,
        supportSite
    };

    // Filled by position if a model uses a plain brace list, so a new or moved field shifts the
    // values after it; several neighbours are ints or bools, which the compiler would accept in
    // the wrong order.
    struct Constants
    {
        const char* name;
        int productId;
        int minimumFirmwareRelease;
        SupportPage supportPage;
        bool requiresFirmwareMagic;
        bool supportsArtistMix;
        bool mutesMainMixOnly;
        int firstDigitalInput;
        int numOpticalInputs;
        int numOpticalOutputs;
        bool hasDimLevelControl;
        int loopBackOutput;
        bool hasInputGroupCommands;
        bool hasChannelLinkButtons;
    };

    /** One of the model's own commands; a null short name leaves its texts to the device object. */
    struct Command
    {
        juce::CommandID id;
        const char* shortName;
        const char* description; // null: the same as the short name
    };

    // Holds references and one pointer, not copies. Whatever they refer to must outlive the
    // definition, so a table built as a temporary or a local variable would leave the getters
    // reading a dead object.
    struct Parts
    {
        const ProductChannelLayoutDefinition& channelLayout;
        const ProductRoutingDefinition& routing;
        const ProductFunctionKeysDefinition* functionKeys;
        const WindowDescriptors& windows;
        const std::vector<Command>& commands;
    };

    // Serves as both the default look and the single supported one: supportsGuiType (2) is true,
    // while 0 and 1 give false.
    static constexpr int productLook = 2;

    juce::String getName() const override { return constants.name; }
    int getProductId() const override { return constants.productId; }
    int getVendorId() const override;
    juce::String getFirmwareComponentName() const override { return "firmware"; }
    int getMinimumFirmwareRelease() const override { return constants.minimumFirmwareRelease; }
    juce::URL getSupportUrl() const override;
    bool restoresFactoryImageFirst() const override { return false; }
    bool requiresFirmwareMagic() const override { return constants.requiresFirmwareMagic; }
    int getDefaultGuiType() const override { return productLook; }
    bool supportsGuiType (int look) const override { return look == productLook; }
    bool supportsArtistMix() const override { return constants.supportsArtistMix; }
    bool mutesMainMixOnly() const override { return constants.mutesMainMixOnly; }
    const ProductFunctionKeysDefinition* getFunctionKeysDefinition() const override { return parts.functionKeys; }
    const ProductRoutingDefinition& getRoutingDefinition() const override { return parts.routing; }
    const ProductChannelLayoutDefinition& getChannelLayoutDefinition() const override { return parts.channelLayout; }
    int getFirstDigitalInput() const override { return constants.firstDigitalInput; }
    int getNumOpticalInputs() const override { return constants.numOpticalInputs; }
    int getNumOpticalOutputs() const override { return constants.numOpticalOutputs; }
    bool hasDimLevelControl() const override { return constants.hasDimLevelControl; }
    int getLoopBackOutput() const override { return constants.loopBackOutput; }
    bool hasInputGroupCommands() const override { return constants.hasInputGroupCommands; }
    bool hasChannelLinkButtons() const override { return constants.hasChannelLinkButtons; }
    const ProductResource& getResource (int key) const override;
    const WindowDescriptors& getWindowDescriptors() const override { return parts.windows; }
    bool supportsSoftwareMixerMode() const override { return false; }
    void addCommands (juce::Array<juce::CommandID>& commands) const override;
    void getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) const override;

protected:
    // Copies both structs, so the structs themselves may be temporaries. The name text and the
    // tables behind them are not copied and must stay alive.
    ProductDefinitionBase (const Constants& modelConstants, const Parts& modelParts);

private:
    const Constants constants;
    const Parts parts;

    // Factory makers are looked up by a definition's address, so a copy would be a different key
    // with no maker of its own.
    ProductDefinitionBase (const ProductDefinitionBase&) = delete;
    ProductDefinitionBase& operator= (const ProductDefinitionBase&) = delete;
};
