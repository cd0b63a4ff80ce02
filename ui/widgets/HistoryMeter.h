#pragma once

#include "ui/look/CustomLookAndFeelComponent.h"

#include <deque>

/** A scrolling level history: every 160 ms the loudest level of the step becomes a new entry
    at the front, coloured along the meter bands. */
class HistoryMeter : public CustomLookAndFeelComponent, public juce::Timer
{
public:
    struct Entry
    {
        float level;          // proportion of the height, (dB + 66) / 66, not clamped
        juce::Colour colour;
    };

    /** Newest first. */
    using History = std::deque<Entry>;

    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawHistoryMeter (juce::Graphics& g, const History& history, HistoryMeter& meter) = 0;
    };

    static constexpr int stepIntervalMs = 160;

    HistoryMeter();
    ~HistoryMeter() override;

    /** Raises the maximum of the current step. */
    void addLevel (float levelDb) noexcept;

    const History& getHistory() const noexcept { return history; }
    int getEntryLimit() const noexcept { return entryLimit; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    /** One step of the history. */
    void timerCallback() override;

private:
    void updateRamp();

    float maximumLevel = -128.0f;
    History history;
    int entryLimit = 30;
    juce::ColourGradient ramp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryMeter)
};
