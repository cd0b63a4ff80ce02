#pragma once

#include "products/ProductResource.h"
#include "products/WindowDescriptor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ProductChannelLayoutDefinition;
class ProductFactory;
class ProductFunctionKeysDefinition;
class ProductRoutingDefinition;
class TessmarInterface;

/** The fixed description of one interface model. Every model-specific decision of the rest
    of the application is taken by asking the connected product's definition. Definitions are
    static objects that live until exit; users hold plain pointers or references. */
class ProductDefinition
{
public:
    virtual ~ProductDefinition() = default;

    virtual juce::String getName() const = 0;

    /** USB ids, compared as 16 bits. */
    virtual int getProductId() const = 0;
    virtual int getVendorId() const = 0;

    /** Component looked up in the firmware release feed. */
    virtual juce::String getFirmwareComponentName() const = 0;

    /** Device release number below which the firmware must be updated before connecting. */
    virtual int getMinimumFirmwareRelease() const = 0;

    virtual juce::URL getSupportUrl() const = 0;
    virtual bool restoresFactoryImageFirst() const = 0;
    virtual bool requiresFirmwareMagic() const = 0;

    /** Look numbers: 0 classic, 1 modern, 2 the product look. */
    virtual int getDefaultGuiType() const = 0;
    virtual bool supportsGuiType (int look) const = 0;

    virtual bool supportsArtistMix() const = 0;
    virtual bool mutesMainMixOnly() const = 0;

    /** A new factory of this model bound to the device object; the caller owns it. */
    virtual std::unique_ptr<ProductFactory> createFactory (TessmarInterface& device) const = 0;

    /** Null for a model without hardware function keys. */
    virtual const ProductFunctionKeysDefinition* getFunctionKeysDefinition() const = 0;
    virtual const ProductRoutingDefinition& getRoutingDefinition() const = 0;
    virtual const ProductChannelLayoutDefinition& getChannelLayoutDefinition() const = 0;

    /** Mixer input number of the first input after the microphone inputs; on a model with
        optical inputs, the first optical input channel (8 per port). */
    virtual int getFirstDigitalInput() const = 0;
    virtual int getNumOpticalInputs() const = 0;
    virtual int getNumOpticalOutputs() const = 0;
    virtual bool hasDimLevelControl() const = 0;

    /** Routing output whose pair carries the loop-back source; -1 for none. */
    virtual int getLoopBackOutput() const = 0;

    virtual bool hasInputGroupCommands() const = 0;
    virtual bool hasChannelLinkButtons() const = 0;

    /** Embedded data by key (0 the product-family word, 4 the family logo as SVG text);
        the empty resource for an unknown key. */
    virtual const ProductResource& getResource (int key) const = 0;

    virtual const WindowDescriptors& getWindowDescriptors() const = 0;
    virtual bool supportsSoftwareMixerMode() const = 0;

    /** Appends the model's own command ids. */
    virtual void addCommands (juce::Array<juce::CommandID>& commands) const = 0;

    /** Fills the texts of the model's own commands; other ids are left untouched. */
    virtual void getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) const = 0;
};
