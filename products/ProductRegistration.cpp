// Registers the family's product definitions before the application starts, in the order in
// which an arriving interface is matched against them. This unit is built into an object
// library so that every program linking the products keeps it.

#include "models/ProductDictionary.h"
#include "products/Kiv4ProductDefinition.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/KivRackProductDefinition.h"

namespace
{
struct ProductRegistration
{
    ProductRegistration()
    {
        auto* dictionary = ProductDictionary::getInstance();
        dictionary->addProduct (&Kiv8ProductDefinition::instance());
        dictionary->addProduct (&Kiv4ProductDefinition::instance());
        dictionary->addProduct (&KivRackProductDefinition::instance());
    }
};

const ProductRegistration registration;
} // namespace
