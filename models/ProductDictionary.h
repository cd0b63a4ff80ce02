#pragma once

#include <juce_events/juce_events.h>

class ProductDefinition;

namespace UacLib
{
class UsbDevice;
}

/** The process-wide registry of product definitions, filled by the products' static
    initialisers before the application starts and read-only afterwards. The definitions
    are static objects; the registry never deletes them. */
class ProductDictionary : public juce::DeletedAtShutdown
{
public:
    /** A registry of its own; the application uses the shared one from getInstance. */
    ProductDictionary() = default;
    ~ProductDictionary() override;

    /** The shared registry, created on first use and deleted at shutdown. */
    static ProductDictionary* getInstance();

    /** Appends a definition; duplicates are not checked, the first registered wins. */
    void addProduct (const ProductDefinition* definition);

    /** The first definition, in registration order, with both ids; only the low 16 bits of
        each id count. Null when none matches. */
    const ProductDefinition* findProduct (int vendorId, int productId) const;

    /** findProduct with the device's ids; null for a null device. */
    const ProductDefinition* findProductForDevice (const UacLib::UsbDevice* device) const;

    /** Replaces the array's contents with the registered definitions in registration order. */
    void getProducts (juce::Array<const ProductDefinition*>& products) const;

private:
    juce::Array<const ProductDefinition*> definitions;

    JUCE_DECLARE_NON_COPYABLE (ProductDictionary)
};
