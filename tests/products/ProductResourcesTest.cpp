/*
 * Checks how a resource key is looked up: the model's own map comes first, then a shared fallback,
 * and a key in neither gives an empty resource. Logos are turned into text and parsed, so they are
 * judged as SVG documents and not byte by byte. Sizes follow two conventions: the family name
 * counts its terminating zero, the logo does not.
 */
#include "products/ProductResources.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
juce::String textOf (const ProductResource& resource)
{
    return juce::String::fromUTF8 (static_cast<const char*> (resource.data), (int) resource.size);
}

bool isSvg (const ProductResource& resource)
{
    const auto xml = juce::parseXML (textOf (resource));
    // parseXML gives null for malformed text, so the pointer is tested before the tag name.
    return xml != nullptr && xml->hasTagName ("svg");
}
} // namespace

TEST (ProductResources, AKeyTheModelLacksComesFromTheOlderFamily)
{
    const ProductResources::Map none;

    const auto& word = ProductResources::find (none, ProductResources::familyName);
    ASSERT_EQ (word.size, 5u); // the terminating zero included
    EXPECT_STREQ (static_cast<const char*> (word.data), "Qoro");

    const auto& logo = ProductResources::find (none, ProductResources::familyLogo);
    ASSERT_FALSE (logo.isEmpty());
    EXPECT_TRUE (isSvg (logo));
    // The fallback's logo is other data than the one in getFamilyResources, so the two tables are
    // not interchangeable.
    EXPECT_NE (logo.data, ProductResources::find (ProductResources::getFamilyResources(), ProductResources::familyLogo).data);
}

TEST (ProductResources, TheModelsOwnEntryWinsAndUnknownKeysAreEmpty)
{
    static const char own[] = "own";
    const ProductResources::Map model { { ProductResources::familyName, { own, sizeof (own) } } };

    EXPECT_EQ (ProductResources::find (model, ProductResources::familyName).data, own);
    EXPECT_TRUE (isSvg (ProductResources::find (model, ProductResources::familyLogo))); // from the fallback

    for (int key : { 1, 3, 5, 1000, -4 })
    {
        const auto& resource = ProductResources::find (model, key);
        EXPECT_EQ (resource.data, nullptr) << "key " << key;
        EXPECT_EQ (resource.size, 0u) << "key " << key;
    }
}

TEST (ProductResources, LogoSizeIsTheFileSizeWithoutTheTerminatingZero)
{
    const auto& logo = ProductResources::find (ProductResources::getFamilyResources(), ProductResources::familyLogo);
    ASSERT_FALSE (logo.isEmpty());
    const auto* bytes = static_cast<const char*> (logo.data);
    // Reads one byte past the reported size, which needs the stored data to carry a zero there.
    EXPECT_EQ (bytes[logo.size], '\0');
    EXPECT_NE (bytes[logo.size - 1], '\0');
    EXPECT_TRUE (textOf (logo).trim().endsWith ("</svg>"));
}
