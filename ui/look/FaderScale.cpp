/*
 * Supplies a dB scale's texts, the choice of labels for short faders and the band of a level;
 * bandOf compares strictly, so a fraction exactly at 0.831 is still yellow, not red.
 */
#include "ui/look/FaderScale.h"

juce::String FaderScale::infinity()
{
    return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e"));
}

juce::StringArray FaderScale::labels()
{
    juce::StringArray texts { "+6", "0", "-5", "10", "15", "20", "30", "40", "50" };
    texts.add (infinity());
    return texts;
}

bool FaderScale::isLabelShown (int index, int height) noexcept
{
    if (height > shortFaderHeight)
        return true;

    return index == 0 || index == 1 || index == 2 || index == 4 || index == 6 || index == 9;
}

int FaderScale::bandOf (float fraction) noexcept
{
    if (fraction > bandLimits[1])
        return 2;

    return fraction > bandLimits[0] ? 1 : 0;
}
