// Every model's constants, windows, commands and resources, one table for the three models.

#include "products/Kiv4ProductDefinition.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/KivRackProductDefinition.h"
#include "products/ProductChannelLayoutDefinition.h"
#include "products/ProductFactory.h"
#include "products/ProductFunctionKeysDefinition.h"
#include "products/ProductRoutingDefinition.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The rows below fill this struct by position, so a new field needs a value at the same place in
// the three rows; two neighbouring bools or ints in the wrong order would still compile and merely
// expect the wrong thing.
struct ExpectedProduct
{
    const ProductDefinition& definition;
    const char* name;
    int productId;
    int minimumFirmwareRelease;
    bool requiresFirmwareMagic;
    bool supportsArtistMix;
    bool mutesMainMixOnly;
    // True when the model hands out a function keys definition at all, not when it has a key: the
    // KIV 8 row says true although its definition reports 0 keys.
    bool hasFunctionKeys;
    int firstDigitalInput;
    int numOpticalInputs;
    int numOpticalOutputs;
    bool hasDimLevelControl;
    int loopBackOutput;
    bool hasInputGroupCommands;
    bool hasChannelLinkButtons;
    size_t layoutRows;
    size_t routingSources;
    std::vector<juce::CommandID> commands;
};

const std::vector<ExpectedProduct>& expectedProducts()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid; a row refers to the model's shared instance instead of copying it.
    static const std::vector<ExpectedProduct> products {
        { Kiv8ProductDefinition::instance(), "KIV 8", 7, 308, false, true, false, true, 4, 0, 0, false, 4, true, true, 14, 10,
          { 0x2004A, 0x2003C, 0x2003D, 0x2003E, 0x20042, 0x20043 } },
        { Kiv4ProductDefinition::instance(), "KIV 4", 6, 323, false, false, true, false, 2, 0, 0, false, 2, false, false, 8, 6,
          {} },
        { KivRackProductDefinition::instance(), "KIV 16", 10, 1, true, false, false, true, 8, 2, 2, true, 22, true, true, 44, 7,
          { 0x20039, 0x2003A, 0x2003B, 0x20034, 0x2003C, 0x2003D, 0x2003E, 0x2003F, 0x20040, 0x20041, 0x20042, 0x20043,
            0x20044, 0x20045, 0x20046 } },
    };
    return products;
}

// Collects what addCommands appends and shows on the way that it appends: a definition that put
// its commands in front of the marker would leave 0x20001 in the result, and the comparison with
// the table would fail. For the KIV 4 the marker goes in and out and the result is empty.
juce::Array<juce::CommandID> commandsOf (const ProductDefinition& definition)
{
    juce::Array<juce::CommandID> commands;
    commands.add (0x20001); // what the caller already holds stays in front
    definition.addCommands (commands);
    // The argument is an index, not a command ID; it takes out the marker added above.
    commands.remove (0);
    return commands;
}
} // namespace

TEST (ProductDefinition, AnswersEveryModelsConstants)
{
    for (const auto& expected : expectedProducts())
    {
        SCOPED_TRACE (expected.name);
        const auto& d = expected.definition;

        EXPECT_EQ (d.getName(), expected.name);
        EXPECT_EQ (d.getProductId(), expected.productId);
        EXPECT_EQ (d.getVendorId(), KIV_VENDOR_ID);
        EXPECT_EQ (d.getFirmwareComponentName(), "firmware");
        EXPECT_EQ (d.getMinimumFirmwareRelease(), expected.minimumFirmwareRelease);
        EXPECT_FALSE (d.restoresFactoryImageFirst());
        EXPECT_EQ (d.requiresFirmwareMagic(), expected.requiresFirmwareMagic);
        EXPECT_EQ (d.supportsArtistMix(), expected.supportsArtistMix);
        EXPECT_EQ (d.mutesMainMixOnly(), expected.mutesMainMixOnly);
        EXPECT_EQ (d.getFunctionKeysDefinition() != nullptr, expected.hasFunctionKeys);
        EXPECT_EQ (d.getFirstDigitalInput(), expected.firstDigitalInput);
        EXPECT_EQ (d.getNumOpticalInputs(), expected.numOpticalInputs);
        EXPECT_EQ (d.getNumOpticalOutputs(), expected.numOpticalOutputs);
        EXPECT_EQ (d.hasDimLevelControl(), expected.hasDimLevelControl);
        EXPECT_EQ (d.getLoopBackOutput(), expected.loopBackOutput);
        EXPECT_EQ (d.hasInputGroupCommands(), expected.hasInputGroupCommands);
        EXPECT_EQ (d.hasChannelLinkButtons(), expected.hasChannelLinkButtons);
        EXPECT_FALSE (d.supportsSoftwareMixerMode());
        EXPECT_EQ (d.getChannelLayoutDefinition().getEntries().size(), expected.layoutRows);
        EXPECT_EQ (d.getRoutingDefinition().getSources().size(), expected.routingSources);
        EXPECT_EQ (commandsOf (d), juce::Array<juce::CommandID> (expected.commands.data(), (int) expected.commands.size()));

        // Only the product look: "classic" and "modern" fall back to it.
        EXPECT_EQ (d.getDefaultGuiType(), 2);
        // Tries both neighbours of 2 and a negative number, so a check written as a range, such as
        // look >= 2, would be caught at 3.
        for (int look : { -1, 0, 1, 2, 3 })
            EXPECT_EQ (d.supportsGuiType (look), look == 2) << "look " << look;
    }
}

TEST (ProductDefinition, KnowledgeBaseForTheDesktopModelsAndSupportSiteForTheRack)
{
    const auto kiv8 = Kiv8ProductDefinition::instance().getSupportUrl();
    const auto kiv4 = Kiv4ProductDefinition::instance().getSupportUrl();
    const auto rack = KivRackProductDefinition::instance().getSupportUrl();

    EXPECT_TRUE (kiv8.isWellFormed());
    EXPECT_TRUE (rack.isWellFormed());
    // toString (true) includes the parameters, so URLs that differ in these alone count as
    // different. The KIV 4 URL needs no form check of its own because it must equal the KIV 8 one.
    EXPECT_EQ (kiv8.toString (true), kiv4.toString (true));
    EXPECT_NE (kiv8.toString (true), rack.toString (true));
}

TEST (ProductDefinition, WindowDescriptors)
{
    struct Row
    {
        const ProductDefinition& definition;
        int window;
        const char* menuText;
        const char* description;
        const char* title;
        bool showsMenuBar;
    };

    const auto& kiv8 = Kiv8ProductDefinition::instance();
    const auto& kiv4 = Kiv4ProductDefinition::instance();
    const auto& rack = KivRackProductDefinition::instance();

    const Row rows[] {
        { kiv8, 0, "Show Mixer", "Open the Mixer Window.", "KIV", true },
        { kiv4, 0, "Show KIV Control", "Displays the KIV control panel", "KIV Control", true },
        { kiv4, 2, "Show Loop-back Mixer", "Displays the Loop-back mixer", "KIV Loop-back Mixer", false },
        { kiv4, 3, "Show Preset Manager", "Displays the Preset Manager", "KIV Presets", false },
        { rack, 0, "Show Mixer", "Open the Mixer Window.", "KIV", true },
        { rack, 1, "Show System Panel", "Open the System Panel.", "SYSTEM PANEL", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.definition.getName() + " window " + juce::String (row.window));
        const auto& windows = row.definition.getWindowDescriptors();
        // find reports a missing number as end(); the assertion then ends the test before found is
        // dereferenced, so later rows are not reached.
        const auto found = windows.find (row.window);
        ASSERT_NE (found, windows.end());
        // Compares characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ (found->second.menuText, row.menuText);
        EXPECT_STREQ (found->second.description, row.description);
        EXPECT_STREQ (found->second.title, row.title);
        EXPECT_EQ (found->second.showsMenuBar, row.showsMenuBar);
        EXPECT_TRUE (found->second.canOpen);
    }

    // No windows beyond the table.
    EXPECT_EQ (kiv8.getWindowDescriptors().size(), 1u);
    EXPECT_EQ (kiv4.getWindowDescriptors().size(), 3u);
    // Window numbers can have gaps: this model has 0, 2 and 3, so size() is 3 although 3 is also a
    // valid number. Code has to look a number up instead of counting from 0 to size() - 1.
    EXPECT_EQ (kiv4.getWindowDescriptors().count (1), 0u);
    EXPECT_EQ (rack.getWindowDescriptors().size(), 2u);
}

TEST (ProductDefinition, CommandInfoTexts)
{
    struct Row
    {
        const ProductDefinition& definition;
        juce::CommandID id;
        const char* shortName; // null: the definition leaves the info untouched
        const char* description;
    };

    const auto& kiv8 = Kiv8ProductDefinition::instance();
    const auto& kiv4 = Kiv4ProductDefinition::instance();
    const auto& rack = KivRackProductDefinition::instance();

    // One command ID can carry different texts: 0x2003E is "LOOP-BACK 1+2" on the KIV 8 and "DAW
    // 5+6" on the rack, and 0x2004A has a text on the KIV 8 alone. That is why a row pairs the ID
    // with a definition.
    const Row rows[] {
        { kiv8, 0x2004A, "Enable Artist Mix", "Enable Artist Mix." },
        { kiv8, 0x2003C, "PC 1+2", "PC 1+2" },
        { kiv8, 0x2003D, "PC 3+4", "PC 3+4" },
        { kiv8, 0x2003E, "LOOP-BACK 1+2", "LOOP-BACK 1+2" },
        { kiv8, 0x20042, "MASTER MIX", "MASTER MIX" },
        { kiv8, 0x20043, "ARTIST MIX", "ARTIST MIX" },
        { kiv8, 0x2003F, nullptr, nullptr },
        { kiv8, 0x20044, nullptr, nullptr },
        { kiv8, 0x12345, nullptr, nullptr },
        { rack, 0x2003C, "DAW 1+2", "DAW 1+2" },
        { rack, 0x2003D, "DAW 3+4", "DAW 3+4" },
        { rack, 0x2003E, "DAW 5+6", "DAW 5+6" },
        { rack, 0x2003F, "DAW 7+8", "DAW 7+8" },
        { rack, 0x20040, "DAW 9+10", "DAW 9+10" },
        { rack, 0x20041, "ADAT 15+16", "ADAT 15+16" },
        { rack, 0x20042, "MASTER MIX", "MASTER MIX" },
        { rack, 0x20043, "CUE A", "CUE A" },
        { rack, 0x20044, "CUE B", "CUE B" },
        { rack, 0x20045, "CUE C", "CUE C" },
        { rack, 0x20046, "CUE D", "CUE D" },
        { rack, 0x2004A, nullptr, nullptr },
        { rack, 0x20034, nullptr, nullptr }, // the device object describes these
        { rack, 0x20039, nullptr, nullptr },
        { kiv4, 0x2003C, nullptr, nullptr },
        { kiv4, 0x2004A, nullptr, nullptr },
        { kiv4, 0x20042, nullptr, nullptr },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.definition.getName() + " command " + juce::String::toHexString (row.id));
        juce::ApplicationCommandInfo info (row.id);
        // These values differ from the ones expected of a definition, so an untouched info can be
        // told from one filled in; flags is 7 because the expected written value is 0.
        info.setInfo ("before", "before.", "Other", 7);

        row.definition.getCommandInfo (row.id, info);

        // A definition asked for an ID it does not describe has to leave the four values alone,
        // not clear them.
        if (row.shortName == nullptr)
        {
            EXPECT_EQ (info.shortName, "before");
            EXPECT_EQ (info.description, "before.");
            EXPECT_EQ (info.categoryName, "Other");
            EXPECT_EQ (info.flags, 7);
        }
        else
        {
            EXPECT_EQ (info.shortName, row.shortName);
            EXPECT_EQ (info.description, row.description);
            EXPECT_EQ (info.categoryName, "General");
            EXPECT_EQ (info.flags, 0);
        }
    }
}

TEST (ProductDefinition, ResourcesAreTheFamilysFolderWordAndLogo)
{
    const ProductDefinition* definitions[] { &Kiv8ProductDefinition::instance(), &Kiv4ProductDefinition::instance(),
                                             &KivRackProductDefinition::instance() };

    for (const auto* definition : definitions)
    {
        SCOPED_TRACE (definition->getName());
        const auto& word = definition->getResource (0);
        // Three letters and the closing zero make 4 bytes; the zero is what allows the data to be
        // read as a C string in the next check.
        ASSERT_EQ (word.size, 4u);
        EXPECT_STREQ (static_cast<const char*> (word.data), "KIV");

        const auto& logo = definition->getResource (4);
        ASSERT_FALSE (logo.isEmpty());
        // The byte count is passed along, so the logo needs no closing zero. parseXML gives null
        // for text it cannot parse, hence the assertion before svg is used.
        const auto svg = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (logo.data), (int) logo.size));
        ASSERT_NE (svg, nullptr);
        EXPECT_TRUE (svg->hasTagName ("svg"));

        // The three models share one preset folder and one logo.
        EXPECT_EQ (word.data, definitions[0]->getResource (0).data);
        // Both checks compare addresses, not bytes, so a model with its own identical copy would
        // fail; the KIV 8 entry serves as reference.
        EXPECT_EQ (logo.data, definitions[0]->getResource (4).data);

        // An unknown key, a negative one included, must be answered with an empty resource: null
        // data and size 0.
        for (int key : { 1, 2, 3, 5, -1 })
        {
            EXPECT_EQ (definition->getResource (key).data, nullptr) << "key " << key;
            EXPECT_EQ (definition->getResource (key).size, 0u) << "key " << key;
        }
    }
}
