/*
 * Checks how the product registry stores definitions and finds them again by vendor and product
 * id, directly or through a USB device. Small definitions and devices with freely chosen ids are
 * registered or looked up, and results are compared by address, so a match means the very same
 * object. The dictionary is given plain pointers, and each test that fills one declares its
 * definitions first, so they outlive it. The last test uses the shared registry instead, which
 * comes already filled.
 */
#include "models/ProductDictionary.h"

#include "device/DriverLibrary.h"
#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDevice.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/ProductFactory.h"
#include "products/ProductDefinitionBase.h"

#include <gtest/gtest.h>

namespace
{
// A definition with chosen ids; everything else is borrowed from the KIV 8.
class TestDefinition : public ProductDefinitionBase
{
public:
    // The product id goes to the base class, while the vendor id is kept here and returned by the
    // override. parts() can be called before this object is complete because it is static.
    TestDefinition (const char* name, int vendor, int product)
        : ProductDefinitionBase ({ name, product, 1, SupportPage::knowledgeBase, false, false, false, 0, 0, 0, false, -1, false, false },
                                 parts()),
          vendorId (vendor)
    {
    }

    int getVendorId() const override { return vendorId; }
    std::unique_ptr<ProductFactory> createFactory (TessmarInterface&) const override { return {}; }

private:
    const int vendorId;

    // Built on the first call and shared by all the test definitions, which therefore differ just
    // in name and ids.
    static const Parts& parts()
    {
        static const std::vector<Command> noCommands;
        const auto& kiv8 = Kiv8ProductDefinition::instance();
        static const Parts borrowed { kiv8.getChannelLayoutDefinition(), kiv8.getRoutingDefinition(), nullptr,
                                      kiv8.getWindowDescriptors(), noCommands };
        return borrowed;
    }
};

// Supplies the vendor and product ids a lookup needs; the other answers are fixed and no test here
// depends on them.
class TestDevice : public UacLib::UsbDeviceImplBase
{
public:
    TestDevice (int vendor, int product) : vendorId (vendor), productId (product) {}

    int getVendorId() const override { return vendorId; }
    int getProductId() const override { return productId; }
    int getRevision() const override { return 0x100; }
    juce::String getVersionString() const override { return "1.0.0"; }
    juce::String getProductName() const override { return {}; }
    juce::String getSerialNumber() const override { return {}; }
    int getNumConfigurations() const override { return 0; }
    std::unique_ptr<UacLib::UsbConfigurationDescriptor> getConfigurationDescriptor (int) const override { return {}; }
    juce::String getStringDescriptor (int, int) override { return {}; }
    int open() override { return 2; }
    int close() override { return 0; }
    int controlTransfer (UacLib::UsbControlRequest&) override { return 5; }
    bool isBusy() const override { return false; }
    int getIndex() const override { return 0; }
    void* getHandle() const override { return nullptr; }
    const UacLib::DriverLibrary& getDriver() const override { return driver; }

private:
    const int vendorId, productId;
    // A member because getDriver() hands out a reference, which has to stay valid as long as the
    // device does.
    UacLib::DriverLibrary driver;
};

juce::Array<const ProductDefinition*> productsOf (const ProductDictionary& dictionary)
{
    // Starts empty, so the result holds nothing but what getProducts() put there.
    juce::Array<const ProductDefinition*> products;
    dictionary.getProducts (products);
    return products;
}
} // namespace

TEST (ProductDictionary, FindsByVendorAndProductId)
{
    // The ids overlap on purpose: two definitions share the vendor and two share product id 7, so
    // a lookup that compared just one of them would return the wrong definition.
    const TestDefinition eight ("eight", 0x7E55, 7), four ("four", 0x7E55, 6), other ("other", 0x1234, 7);
    ProductDictionary dictionary;
    dictionary.addProduct (&eight);
    dictionary.addProduct (&four);
    dictionary.addProduct (&other);

    EXPECT_EQ (dictionary.findProduct (0x7E55, 7), &eight);
    EXPECT_EQ (dictionary.findProduct (0x7E55, 6), &four);
    EXPECT_EQ (dictionary.findProduct (0x1234, 7), &other);

    // A known vendor with an unknown product, and the other way round.
    EXPECT_EQ (dictionary.findProduct (0x7E55, 10), nullptr);
    // Both ids are registered, but not together on one definition, so the pair must not match.
    EXPECT_EQ (dictionary.findProduct (0x1234, 6), nullptr);
    EXPECT_EQ (dictionary.findProduct (0, 0), nullptr);
}

TEST (ProductDictionary, OnlyTheLowSixteenBitsCount)
{
    // Cut to sixteen bits, 0x17E55 becomes 0x7E55, 0x20006 becomes 6 and -1 becomes 0xFFFF.
    const TestDefinition plain ("plain", 0x7E55, 7), wide ("wide", 0x17E55, 0x20006), negative ("negative", -1, 10);
    ProductDictionary dictionary;
    dictionary.addProduct (&plain);
    dictionary.addProduct (&wide);
    dictionary.addProduct (&negative);

    // Here the ids searched for are the wide ones: 0x37E55 and 0x10007 reduce to 0x7E55 and 7. The
    // next two lookups use narrow ids against wide or negative registered ones, so the cut has to
    // apply to both sides.
    EXPECT_EQ (dictionary.findProduct (0x37E55, 0x10007), &plain);
    EXPECT_EQ (dictionary.findProduct (0x7E55, 6), &wide);
    EXPECT_EQ (dictionary.findProduct (0xFFFF, 10), &negative);
    EXPECT_EQ (dictionary.findProduct (0x7E54, 7), nullptr);
}

TEST (ProductDictionary, TheFirstRegisteredOfTwoWithTheSameIdsWins)
{
    const TestDefinition first ("first", 0x7E55, 7), second ("second", 0x7E55, 7);
    ProductDictionary dictionary;
    dictionary.addProduct (&first);
    dictionary.addProduct (&second);

    // A second definition with the same ids does not replace the first in lookups, so the order of
    // registration decides which one is found.
    EXPECT_EQ (dictionary.findProduct (0x7E55, 7), &first);
    EXPECT_EQ (productsOf (dictionary).size(), 2); // both kept
}

TEST (ProductDictionary, GetProductsReplacesTheArrayWithTheRegistrationOrder)
{
    const TestDefinition a ("a", 1, 1), b ("b", 1, 2), c ("c", 1, 3);
    ProductDictionary dictionary;
    EXPECT_TRUE (productsOf (dictionary).isEmpty());
    EXPECT_EQ (dictionary.findProduct (1, 1), nullptr);

    // Registered as c, a, b, an order that follows neither the names nor the ids, so sorting by
    // either would show.
    dictionary.addProduct (&c);
    dictionary.addProduct (&a);
    dictionary.addProduct (&b);
    dictionary.addProduct (nullptr); // ignored

    // Filled with five entries, more than the three registered, so both appending to the array and
    // overwriting it without shortening it would fail the comparison.
    juce::Array<const ProductDefinition*> products { &a, &a, &a, &a, &a };
    dictionary.getProducts (products);
    EXPECT_EQ (products, (juce::Array<const ProductDefinition*> { &c, &a, &b }));
}

TEST (ProductDictionary, FindsTheDefinitionOfADevice)
{
    const TestDefinition eight ("eight", 0x7E55, 7);
    ProductDictionary dictionary;
    dictionary.addProduct (&eight);

    // Declared before the UsbDevice objects that are constructed from them, and so destroyed after
    // them. The second shares the vendor but has an unregistered product id.
    TestDevice known (0x7E55, 7), unknown (0x7E55, 8);
    UacLib::UsbDevice knownDevice (known), unknownDevice (unknown);

    EXPECT_EQ (dictionary.findProductForDevice (&knownDevice), &eight);
    EXPECT_EQ (dictionary.findProductForDevice (&unknownDevice), nullptr);
    EXPECT_EQ (dictionary.findProductForDevice (nullptr), nullptr);
}

TEST (ProductDictionary, TheSharedRegistryIsCreatedOnceAndHoldsTheFamily)
{
    auto* shared = ProductDictionary::getInstance();
    ASSERT_NE (shared, nullptr);
    EXPECT_EQ (ProductDictionary::getInstance(), shared);

    const auto products = productsOf (*shared);
    // Stops the test on a wrong count, because juce::Array returns a null pointer for an index out
    // of range and the lines below dereference the entries.
    ASSERT_EQ (products.size(), 3);
    // The position matters as well as the name: getProducts() keeps the registration order, so
    // this fixes the order in which the shared registry is filled.
    EXPECT_EQ (products[0]->getName(), "KIV 8");
    EXPECT_EQ (products[1]->getName(), "KIV 4");
    EXPECT_EQ (products[2]->getName(), "KIV 16");
}
