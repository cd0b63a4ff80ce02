/*
 * Pins the channel layout tables of three products to literal values. Tests hand their expected
 * rows to expectRows, which fetches each one with getEntry and compares it field by field. A
 * separate count notices rows that were added or removed, which matters most for the rack, where
 * only some rows are listed. The last test covers getEntry itself. Because the values are
 * literals, a deliberate change to a layout has to be repeated here.
 */
#include "products/Kiv4ProductDefinition.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/KivRackProductDefinition.h"
#include "products/ProductChannelLayoutDefinition.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// One expected line of a table. row is the position in the whole table, while index starts again
// at 0 in each group: Kiv8 row 4 is index 0 of group 2.
struct Row
{
    const ProductDefinition& definition;
    int row;
    int type, group, index;
    const char* name;
    const char* pairName;
    bool linkable, preamp;
};

void expectRows (std::initializer_list<Row> rows)
{
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.definition.getName() + " row " + juce::String (r.row));
        // getEntry throws for a row that the table lacks, so a shortened table ends the test here
        // instead of showing up as a mismatch.
        const auto& e = r.definition.getChannelLayoutDefinition().getEntry (r.row);
        EXPECT_EQ (e.type, r.type);
        EXPECT_EQ (e.group, r.group);
        EXPECT_EQ (e.index, r.index);
        EXPECT_EQ (e.name, r.name);
        EXPECT_EQ (e.pairName, r.pairName);
        EXPECT_EQ (e.linkable, r.linkable);
        EXPECT_EQ (e.preampControls, r.preamp);
    }
}
} // namespace

TEST (ChannelLayoutDefinition, Kiv8)
{
    const auto& d = Kiv8ProductDefinition::instance();
    // Loop-back shares group 2 with the PC inputs and continues their count, so LOOP-BACK 1 is
    // index 4. Only the microphones have preamp controls, and OUTPUTS 3+4 is the one pair that
    // cannot be linked.
    expectRows ({
        { d, 0, 0, 0, 0, "MIC 1", "MIC 1+2", true, true },
        { d, 1, 0, 0, 1, "MIC 2", "MIC 1+2", true, true },
        { d, 2, 0, 0, 2, "MIC 3", "MIC 3+4", true, true },
        { d, 3, 0, 0, 3, "MIC 4", "MIC 3+4", true, true },
        { d, 4, 0, 2, 0, "PC 1", "PC 1+2", true, false },
        { d, 5, 0, 2, 1, "PC 2", "PC 1+2", true, false },
        { d, 6, 0, 2, 2, "PC 3", "PC 3+4", true, false },
        { d, 7, 0, 2, 3, "PC 4", "PC 3+4", true, false },
        { d, 8, 0, 2, 4, "LOOP-BACK 1", "LOOP-BACK 1+2", true, false },
        { d, 9, 0, 2, 5, "LOOP-BACK 2", "LOOP-BACK 1+2", true, false },
        { d, 10, 1, 4, 0, "OUTPUT 1", "OUTPUTS 1+2", true, false },
        { d, 11, 1, 4, 1, "OUTPUT 2", "OUTPUTS 1+2", true, false },
        { d, 12, 1, 6, 0, "OUTPUT 3", "OUTPUTS 3+4", false, false },
        { d, 13, 1, 6, 1, "OUTPUT 4", "OUTPUTS 3+4", false, false },
    });
    EXPECT_EQ (d.getChannelLayoutDefinition().getEntries().size(), 14u);
}

TEST (ChannelLayoutDefinition, Kiv4JoinsPairNumbersWithABar)
{
    const auto& d = Kiv4ProductDefinition::instance();
    // The pair name is not simply the channel name with two numbers: MAIN OUT 1 belongs to MAIN
    // OUTPUT 1|2. The main outputs are type 0 like the microphones; just the loop-back mix is type
    // 1.
    expectRows ({
        { d, 0, 0, 0, 0, "MIC 1", "MIC 1|2", true, false },
        { d, 1, 0, 0, 1, "MIC 2", "MIC 1|2", true, false },
        { d, 2, 0, 2, 0, "MAIN OUT 1", "MAIN OUTPUT 1|2", true, false },
        { d, 3, 0, 2, 1, "MAIN OUT 2", "MAIN OUTPUT 1|2", true, false },
        { d, 4, 0, 2, 2, "LOOP-BACK 1", "LOOP-BACK 1|2", true, false },
        { d, 5, 0, 2, 3, "LOOP-BACK 2", "LOOP-BACK 1|2", true, false },
        { d, 6, 1, 7, 0, "LOOP-BACK L", "LOOP-BACK MIX", false, false },
        { d, 7, 1, 7, 1, "LOOP-BACK R", "LOOP-BACK MIX", false, false },
    });
    EXPECT_EQ (d.getChannelLayoutDefinition().getEntries().size(), 8u);
}

TEST (ChannelLayoutDefinition, RackRowsBuiltByRule)
{
    const auto& d = KivRackProductDefinition::instance();
    // Samples both ends of each block instead of all 44 rows; blocks start at rows 0, 8, 24, 34
    // and 36. In the numbered groups index i is number i + 1, so index 14 is Digi 15 in pair
    // 15+16. The cues take two rows per letter, left first, so index 4 is CUE C L.
    expectRows ({
        { d, 0, 0, 0, 0, "Mic 1", "Mic 1+2", true, false },
        { d, 1, 0, 0, 1, "Mic 2", "Mic 1+2", true, false },
        { d, 6, 0, 0, 6, "Mic 7", "Mic 7+8", true, false },
        { d, 7, 0, 0, 7, "Mic 8", "Mic 7+8", true, false },
        { d, 8, 0, 1, 0, "Digi 1", "Digi 1+2", true, false },
        { d, 17, 0, 1, 9, "Digi 10", "Digi 9+10", true, false },
        { d, 22, 0, 1, 14, "Digi 15", "Digi 15+16", true, false },
        { d, 23, 0, 1, 15, "Digi 16", "Digi 15+16", true, false },
        { d, 24, 0, 2, 0, "PC 1", "PC 1+2", true, false },
        { d, 32, 0, 2, 8, "PC 9", "PC 9+10", true, false },
        { d, 33, 0, 2, 9, "PC 10", "PC 9+10", true, false },
        { d, 34, 1, 4, 0, "MASTER L", "MASTER MIX", false, false },
        { d, 35, 1, 4, 1, "MASTER R", "MASTER MIX", false, false },
        { d, 36, 1, 5, 0, "CUE A L", "CUE A", false, false },
        { d, 37, 1, 5, 1, "CUE A R", "CUE A", false, false },
        { d, 40, 1, 5, 4, "CUE C L", "CUE C", false, false },
        { d, 42, 1, 5, 6, "CUE D L", "CUE D", false, false },
        { d, 43, 1, 5, 7, "CUE D R", "CUE D", false, false },
    });
    EXPECT_EQ (d.getChannelLayoutDefinition().getEntries().size(), 44u);
}

TEST (ChannelLayoutDefinition, EntryIsTheTablesRowAndRowsOutsideAreRefused)
{
    const ProductDefinition* definitions[] { &Kiv8ProductDefinition::instance(), &Kiv4ProductDefinition::instance(),
                                             &KivRackProductDefinition::instance() };

    for (const auto* definition : definitions)
    {
        SCOPED_TRACE (definition->getName());
        const auto& layout = definition->getChannelLayoutDefinition();
        const auto& entries = layout.getEntries();
        const int size = (int) entries.size();

        // Addresses are compared, so getEntry has to return a reference into the table itself and
        // not an equal copy.
        for (int row = 0; row < size; ++row)
            EXPECT_EQ (&layout.getEntry (row), &entries[(size_t) row]);

        // size is the first row past the end. A negative row must be refused as well, although it
        // would become a huge number as an unsigned index, and 1 << 30 is far beyond the longest
        // table.
        EXPECT_THROW (layout.getEntry (size), std::out_of_range);
        EXPECT_THROW (layout.getEntry (-1), std::out_of_range);
        EXPECT_THROW (layout.getEntry (1 << 30), std::out_of_range);
    }
}
