// The load page's cost with 300 presets in the folder: opening it, one list refresh, and how
// often the folder is read for each. A program that prints its figures, not a test.

#include "tests/ui/panels/PresetPageTestSupport.h"

#include <chrono>
#include <iostream>

namespace
{
// Makes a folder of presets out of one saved file, then repeats the same round: open the load
// page, refresh its list, scan the folder without the page, close. The milliseconds of the three
// timed steps are summed over the rounds and divided at the end, while the printed scan, query and
// row counts are those of the last round.
double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

/** 300 preset files of the product, each under its own name. */
void fillFolder (presetpagetests::PageWorld& world, int count)
{
    // Just this one goes through the store; the others are copies of its text with the name
    // attribute replaced. The loop therefore starts at 1, and a count of 300 means one save and
    // 299 copies.
    world.savePreset ("Preset 000");
    const auto first = world.folder.presets().getChildFile ("preset000.xml");
    const auto text = first.loadFileAsString();
    for (int i = 1; i < count; ++i)
    {
        // Three digits keep file name and preset name in step: 7 gives preset007.xml holding
        // "Preset 007".
        const auto number = juce::String (i).paddedLeft ('0', 3);
        world.folder.presets().getChildFile ("preset" + number + ".xml")
            .replaceWithText (text.replace ("name=\"Preset 000\"", "name=\"Preset " + number + "\""));
    }
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI gui;
    constexpr int presets = 300, rounds = 5;
    {
        // The inner block destroys the host and then the world while JUCE is still initialised.
        presetpagetests::PageWorld world ("kiv8");
        fillFolder (world, presets);
        presetpagetests::PageHost host (presetpagetests::Host::kiv8MixerContent, *world.kiv.device);

        double openMs = 0.0, refreshMs = 0.0, scanMs = 0.0;
        int scansPerOpen = 0, scansPerRefresh = 0, rows = 0, queriesPerOpen = 0, queriesPerRefresh = 0;
        for (int round = 0; round < rounds; ++round)
        {
            auto start = std::chrono::steady_clock::now();
            host.presets->showLoadPresetPage();
            openMs += msSince (start);

            auto& list = host.pages->getLoadPage()->getListModel();
            scansPerOpen = list.getNumFolderScans();
            queriesPerOpen = list.getNumListQueries();
            rows = list.getNames().size();

            start = std::chrono::steady_clock::now();
            list.refresh();
            refreshMs += msSince (start);
            // The counter keeps running, so the reading taken after opening is subtracted: 1 then
            // and 2 now would charge the refresh with 1.
            scansPerRefresh = list.getNumFolderScans() - scansPerOpen;
            queriesPerRefresh = list.getNumListQueries() - queriesPerOpen;

            start = std::chrono::steady_clock::now();
            const auto names = PresetStore::getPresetNames (*world.kiv.definition);
            scanMs += msSince (start);

            host.pages->closePages();
        }

        std::cout << "preset pages, " << presets << " preset files (" << rows << " rows), mean of " << rounds << " rounds\n"
                  << "  open the load page: " << openMs / rounds << " ms, " << scansPerOpen << " folder scan(s)\n"
                  << "  one list refresh:   " << refreshMs / rounds << " ms, " << scansPerRefresh << " folder scan(s)\n"
                  << "  one folder scan:    " << scanMs / rounds << " ms\n"
                  << "  list queries (a scan each if read on every query): " << queriesPerOpen << " to open, "
                  << queriesPerRefresh << " per refresh\n";
    }
    return 0;
}
