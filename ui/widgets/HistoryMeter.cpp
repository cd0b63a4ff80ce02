/*
 * Collects the loudest level of each timer step into a scrolling history. addLevel raises
 * maximumLevel, timerCallback turns it into a coloured entry and resets it, and paint hands the
 * entries to the look.
 */
#include "ui/widgets/HistoryMeter.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"

HistoryMeter::HistoryMeter() : CustomLookAndFeelComponent ("History Meter")
{
    updateRamp();
    setOpaque (true);
    startTimer (stepIntervalMs);
}

HistoryMeter::~HistoryMeter()
{
    stopTimer();
}

void HistoryMeter::addLevel (float levelDb) noexcept
{
    if (levelDb > maximumLevel)
        maximumLevel = levelDb;
}

void HistoryMeter::timerCallback()
{
    // -33 dB gives 0.5 and 0 dB gives 1. A step without levels stays at -128, about -0.94, and
    // takes the ramp's first colour.
    const auto fraction = (maximumLevel + 66.0f) / 66.0f;
    history.push_front ({ fraction, ramp.getColourAtPosition (fraction) });
    while ((int) history.size() > entryLimit)
        history.pop_back();
    maximumLevel = -128.0f;
    repaint();
}

void HistoryMeter::paint (juce::Graphics& g)
{
    if (customLookAndFeel != nullptr)
        customLookAndFeel->drawHistoryMeter (g, history, *this);
}

void HistoryMeter::resized()
{
    // One entry for every two pixels, so 300 pixels keep 150; the next timer step drops any
    // surplus.
    entryLimit = getWidth() / 2;
}

void HistoryMeter::lookAndFeelChanged()
{
    CustomLookAndFeelComponent::lookAndFeelChanged();
    // Entries already in the history keep their old colours.
    updateRamp();
}

void HistoryMeter::updateRamp()
{
    using namespace CustomColourIds;
    ramp = {};
    ramp.addColour (0.0, CustomLookAndFeel::colourOr (*this, meterGreenColourId, juce::Colour (0xff1bc388)));
    ramp.addColour (0.7, CustomLookAndFeel::colourOr (*this, meterYellowColourId, juce::Colour (0xffffe500)));
    ramp.addColour (1.0, CustomLookAndFeel::colourOr (*this, meterRedColourId, juce::Colour (0xfffa005a)));
}
