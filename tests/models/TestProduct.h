/*
 * Builds a product definition from the KIV 8 singleton's routing and window descriptors, a layout
 * made of the rows a test passes in, and two mixer flags. The public constructor puts the layout
 * on the heap first, so that the base class can be given it before the member that owns it is
 * initialised. No working product comes of it: createFactory() returns null.
 */
#pragma once

#include "products/ChannelLayoutDefinitionBase.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/ProductDefinitionBase.h"
#include "products/ProductFactory.h"

#include <memory>

namespace testsupport
{
/** A product for cases the three models do not cover: KIV 8's routing and windows with a
    layout and mixer flags of the test's choosing. */
class TestProduct : public ProductDefinitionBase
{
public:
    struct Layout : ChannelLayoutDefinitionBase
    {
        explicit Layout (std::vector<ChannelLayoutEntry> rows) : ChannelLayoutDefinitionBase (std::move (rows)) {}
    };

    TestProduct (std::vector<ChannelLayoutEntry> rows, bool artistMix, bool mutesMainMixOnly)
        : TestProduct (std::make_unique<Layout> (std::move (rows)), artistMix, mutesMainMixOnly)
    {
    }

    std::unique_ptr<ProductFactory> createFactory (TessmarInterface&) const override { return {}; }

    /** KIV 8's layout rows. */
    static std::vector<ChannelLayoutEntry> kiv8Rows()
    {
        return Kiv8ProductDefinition::instance().getChannelLayoutDefinition().getEntries();
    }

private:
    // The base class is initialised before layout, so partsFor() reads *rows while the pointer is
    // still set; the later move leaves the Layout at the same address.
    TestProduct (std::unique_ptr<Layout> rows, bool artistMix, bool mutesMainMixOnly)
        : ProductDefinitionBase (constantsFor (artistMix, mutesMainMixOnly), partsFor (*rows)),
          layout (std::move (rows))
    {
    }

    static Constants constantsFor (bool artistMix, bool mutesMainMixOnly)
    {
        return { "KIV TEST", 0x7F, 0, SupportPage::knowledgeBase, false, artistMix, mutesMainMixOnly, 4, 0, 0,
                 false, -1, false, false };
    }

    static Parts partsFor (const Layout& rows)
    {
        // Static, so that a reference to it stays valid after the call returns.
        static const std::vector<Command> noCommands;
        const auto& kiv8 = Kiv8ProductDefinition::instance();
        return { rows, kiv8.getRoutingDefinition(), nullptr, kiv8.getWindowDescriptors(), noCommands };
    }

    std::unique_ptr<Layout> layout;
};
} // namespace testsupport
