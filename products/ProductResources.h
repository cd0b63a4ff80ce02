#pragma once

#include "products/ProductResource.h"

#include <map>

/** The embedded resources of the product definitions: a model's own map, then the older
    family's fallback map, then the empty resource. */
class ProductResources
{
public:
    using Map = std::map<int, ProductResource>;

    enum Key
    {
        familyName = 0, // zero-terminated text, the name of the products' preset folder
        familyLogo = 4  // SVG text
    };

    /** "KIV" and its logo, shared by every model of the family. */
    static const Map& getFamilyResources();

    /** "Qoro" and the older family's logo. */
    static const Map& getFallbackResources();

    /** The key in the model's map, else in the fallback map, else the empty resource. */
    static const ProductResource& find (const Map& modelResources, int key);
};
