/*
 * Builds a fixed row of meters, passes levels and clip states to them by channel index, and lays
 * them out in equal widths.
 */
#include "ui/widgets/MeterGroupComponent.h"

#include "ui/look/CustomLookAndFeel.h"

MeterGroupComponent::MeterGroupComponent (int numChannels, std::function<void()> clipReset, const juce::StringArray& channelNames)
    : CustomLookAndFeelComponent ("Multi Channel Meters Component")
{
    for (int i = 0; i < numChannels; ++i)
    {
        auto* meter = meters.add (new ModernCombinedMeterComponent (clipReset, true));
        // With fewer names than channels, the remaining meters get an empty name.
        meter->setChannelName (channelNames[i]);
        addAndMakeVisible (meter);
    }
}

void MeterGroupComponent::setLevel (int channel, float levelDb)
{
    // The array returns null for an index out of range.
    if (auto* meter = meters[channel])
        meter->setLevel (levelDb);
}

void MeterGroupComponent::setClipState (int channel, int state)
{
    if (auto* meter = meters[channel])
        meter->setClipState (state);
}

void MeterGroupComponent::paint (juce::Graphics& g)
{
    if (customLookAndFeel != nullptr)
        customLookAndFeel->drawMeterGroupBackground (g, *this, backgroundArea);
}

void MeterGroupComponent::resized()
{
    const auto height = getHeight() - 2 * margin - 1;
    backgroundArea = { 0, margin, getWidth(), height };

    // Without meters the width below would divide by zero.
    if (meters.isEmpty())
        return;

    // Whole pixels only: at width 100, four meters get (100 - 6) / 4 = 23 each, and the 2 left
    // over stay at the right.
    const auto meterWidth = (getWidth() - 2 * margin) / meters.size();
    for (int i = 0; i < meters.size(); ++i)
        meters.getUnchecked (i)->setBounds (margin + i * meterWidth, margin, meterWidth, height);
}
