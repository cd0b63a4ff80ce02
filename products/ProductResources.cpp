/*
 * Holds two constant maps of texts and logos and answers a key from the caller's map before the
 * fallback map. Results are references, not copies, so a model's map must outlive what was found
 * in it.
 */
#include "products/ProductResources.h"

#include "products/ProductAssets.h"

namespace
{
template <size_t size>
ProductResource text (const char (&zeroTerminated)[size])
{
    // The array size counts the terminating zero, so "KIV" is stored with size 4.
    return { zeroTerminated, size };
}

const ProductResource* lookUp (const ProductResources::Map& map, int key)
{
    const auto found = map.find (key);
    return found != map.end() ? &found->second : nullptr;
}
} // namespace

const ProductResources::Map& ProductResources::getFamilyResources()
{
    static const Map resources { { familyName, text ("KIV") },
                                 { familyLogo, { ProductAssets::kiv_logo_svg, ProductAssets::kiv_logo_svgSize } } };
    return resources;
}

const ProductResources::Map& ProductResources::getFallbackResources()
{
    static const Map resources { { familyName, text ("Qoro") },
                                 { familyLogo, { ProductAssets::qoro_logo_svg, ProductAssets::qoro_logo_svgSize } } };
    return resources;
}

const ProductResource& ProductResources::find (const Map& modelResources, int key)
{
    static const ProductResource empty;

    // A key present in the model's map wins even when its resource is empty.
    if (const auto* resource = lookUp (modelResources, key))
        return *resource;

    if (const auto* resource = lookUp (getFallbackResources(), key))
        return *resource;

    return empty;
}
