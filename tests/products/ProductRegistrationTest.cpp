// The products register themselves in this program's link, in matching order.

#include "models/ProductDictionary.h"
#include "products/Kiv4ProductDefinition.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/KivRackProductDefinition.h"

#include <gtest/gtest.h>

TEST (ProductRegistration, TheThreeModelsAreRegisteredInOrder)
{
    juce::Array<const ProductDefinition*> products;
    ProductDictionary::getInstance()->getProducts (products);

    // An assertion, since the lines below index the array and must not run when an entry is
    // missing.
    ASSERT_EQ (products.size(), 3);
    // Addresses are compared, so each definition has to be listed as its one shared instance. KIV
    // 8 comes first although its product id, 7, is above the 6 of KIV 4.
    EXPECT_EQ (products[0], &Kiv8ProductDefinition::instance());
    EXPECT_EQ (products[1], &Kiv4ProductDefinition::instance());
    EXPECT_EQ (products[2], &KivRackProductDefinition::instance());
    EXPECT_EQ (products[0]->getName(), "KIV 8");
    EXPECT_EQ (products[1]->getName(), "KIV 4");
    EXPECT_EQ (products[2]->getName(), "KIV 16");
}

TEST (ProductRegistration, EachModelIsFoundByItsIds)
{
    const auto* dictionary = ProductDictionary::getInstance();

    EXPECT_EQ (dictionary->findProduct (KIV_VENDOR_ID, 7), &Kiv8ProductDefinition::instance());
    EXPECT_EQ (dictionary->findProduct (KIV_VENDOR_ID, 6), &Kiv4ProductDefinition::instance());
    EXPECT_EQ (dictionary->findProduct (KIV_VENDOR_ID, 10), &KivRackProductDefinition::instance());
    // Id 8 lies between the registered 7 and 10 and must give null, not a neighbour.
    EXPECT_EQ (dictionary->findProduct (KIV_VENDOR_ID, 8), nullptr);
    // A known product id under another vendor id finds nothing: both have to match.
    EXPECT_EQ (dictionary->findProduct (KIV_VENDOR_ID + 1, 7), nullptr);
}
