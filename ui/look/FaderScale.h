#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The dB scale printed beside the faders of the modern and product looks: ten labels from
    "+6" down to infinity, each at a proportion of the travel from the bottom, and the bands of
    the meters (green to 0.579 of the length, yellow to 0.831, red to the top). */
struct FaderScale
{
    static constexpr int numLabels = 10;
    static constexpr std::array<double, numLabels> positions { 1.0, 0.831, 0.691, 0.579, 0.466,
                                                              0.354, 0.242, 0.129, 0.073, 0.0 };
    /** Band ends as fractions of a meter's length: green, yellow, red. */
    static constexpr std::array<float, 3> bandLimits { 0.579f, 0.831f, 1.0f };
    /** Faders up to this height show only the six main labels. */
    static constexpr int shortFaderHeight = 250;

    /** The infinity sign, the lowest label and the low end of level knobs. */
    static juce::String infinity();

    /** "+6", "0", "-5", "10", "15", "20", "30", "40", "50" and the infinity sign. */
    static juce::StringArray labels();

    /** Whether label i is drawn on a fader of that height: "+6", "0", "-5", "15", "30" and
        infinity always, the other four only above 250 px. */
    static bool isLabelShown (int index, int height) noexcept;

    /** The band (0 green, 1 yellow, 2 red) of a level given as a fraction of the full scale. */
    static int bandOf (float fraction) noexcept;
};
