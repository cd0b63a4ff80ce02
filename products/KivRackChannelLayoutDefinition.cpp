/*
 * Builds the fixed table of channel rows and passes it to ChannelLayoutDefinitionBase. The order
 * counts: microphones take rows 0 to 7, digital inputs 8 to 23, playback 24 to 33, the master mix
 * 34 and 35, the cues 36 to 43. KivRackDefaults and the talkback codes in KivRackRoutingDefinition
 * rely on the same input numbering.
 */
#include "products/KivRackChannelLayoutDefinition.h"

namespace
{
std::vector<ChannelLayoutEntry> makeRows()
{
    std::vector<ChannelLayoutEntry> rows;
    // 8 + 16 + 10 inputs, 2 master sides and 8 cue sides.
    rows.reserve (44);

    // Numbered inputs, paired two by two as prefix + "1+2", prefix + "3+4", ...
    auto append = [&rows] (int group, int count, const char* prefix)
    {
        for (int k = 0; k < count; ++k)
        {
            // Rounds k down to the start of its pair and counts from one: k = 4 and k = 5 both
            // give 5, hence "5+6".
            const int first = k - k % 2 + 1;
            rows.push_back ({ ChannelLayoutEntry::mixerInput, group, k,
                              prefix + juce::String (k + 1),
                              prefix + juce::String (first) + "+" + juce::String (first + 1),
                              true, false });
        }
    };

    append (ChannelLayoutEntry::analogueInput, 8, "Mic ");
    append (ChannelLayoutEntry::digitalInput, 16, "Digi ");
    append (ChannelLayoutEntry::playbackInput, 10, "PC ");

    for (int side = 0; side < 2; ++side)
        rows.push_back ({ ChannelLayoutEntry::mixerOutput, ChannelLayoutEntry::mainMix, side,
                          side == 0 ? "MASTER L" : "MASTER R", "MASTER MIX", false, false });

    for (int k = 0; k < 8; ++k)
    {
        // Two sides share a letter: k = 5 gives 'A' + 2, and being odd it becomes "CUE C R".
        const juce::String cue = "CUE " + juce::String::charToString (static_cast<juce::juce_wchar> ('A' + k / 2));
        rows.push_back ({ ChannelLayoutEntry::mixerOutput, ChannelLayoutEntry::cueMix, k,
                          cue + (k % 2 == 0 ? " L" : " R"), cue, false, false });
    }

    return rows;
}
} // namespace

KivRackChannelLayoutDefinition::KivRackChannelLayoutDefinition()
    : ChannelLayoutDefinitionBase (makeRows())
{
}
