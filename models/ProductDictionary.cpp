/*
 * Holds a list of product definitions and finds one by its USB vendor and product ids, scanning
 * from the front. The shared list is made by the first getInstance call and forgotten again by its
 * destructor, both under one mutex; that lock guards the pointer, not the list's contents.
 */
#include "models/ProductDictionary.h"

#include "device/UsbConfigurationDescriptor.h" // completes the device header
#include "device/UsbDevice.h"
#include "products/ProductDefinition.h"

#include <mutex>

namespace
{
// Both are constant-initialised, so registration from any static initialiser finds them ready.
std::mutex instanceLock;
ProductDictionary* instance = nullptr;

bool sameId (int a, int b) noexcept
{
    // Ids that differ only above bit 15 are equal: 0x11234 matches 0x1234, and -1 matches 0xffff.
    return (a & 0xffff) == (b & 0xffff);
}
} // namespace

ProductDictionary::~ProductDictionary()
{
    const std::lock_guard<std::mutex> lock (instanceLock);

    // A separately built registry leaves the shared pointer alone.
    if (instance == this)
        instance = nullptr;
}

ProductDictionary* ProductDictionary::getInstance()
{
    const std::lock_guard<std::mutex> lock (instanceLock);

    if (instance == nullptr)
        instance = new ProductDictionary();

    return instance;
}

void ProductDictionary::addProduct (const ProductDefinition* definition)
{
    if (definition != nullptr)
        definitions.add (definition);
}

const ProductDefinition* ProductDictionary::findProduct (int vendorId, int productId) const
{
    for (const auto* definition : definitions)
        if (sameId (definition->getVendorId(), vendorId) && sameId (definition->getProductId(), productId))
            return definition;

    return nullptr;
}

const ProductDefinition* ProductDictionary::findProductForDevice (const UacLib::UsbDevice* device) const
{
    if (device == nullptr)
        return nullptr;

    return findProduct (device->getVendorId(), device->getProductId());
}

void ProductDictionary::getProducts (juce::Array<const ProductDefinition*>& products) const
{
    products = definitions;
}
