#pragma once

#include "ui/look/CustomLookAndFeelComponent.h"
#include "ui/widgets/MeterTimer.h"

/** A level bar with a held peak (vertical meters only), moved by the meter timer: it rises at
    once and falls 2 dB a tick over the range -66 to 0 dB, and repaints only when the lit
    length or the peak moves by a pixel. The look draws it from an image of the full scale
    that it prepares on every resize. */
class ModernMeterComponent : public CustomLookAndFeelComponent, public MeterTimer::Listener
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** Draws the full-scale meter picture into g (an image of the meter's size) and stores the
            gradient that the peak marker is filled with. */
        virtual void prepareMeterImage (juce::Graphics& g, ModernMeterComponent& meter, juce::ColourGradient& peakGradient) = 0;

        /** Draws the meter; levelPixels and peakPixels count from the meter's origin end. */
        virtual void drawModernMeter (juce::Graphics& g, ModernMeterComponent& meter, juce::Image& meterImage,
                                      int levelPixels, int peakPixels) = 0;
    };

    enum Orientation
    {
        vertical = 0,
        horizontal = 1
    };

    static constexpr float floorDb = -66.0f;
    static constexpr float ceilingDb = 0.0f;
    static constexpr float fallPerTick = 2.0f;
    static constexpr int peakHoldTicks = 50;

    explicit ModernMeterComponent (int orientation = vertical);
    ~ModernMeterComponent() override;

    /** Stores the newest level; the next tick moves the bar. */
    void setLevel (float levelDb) noexcept { newestLevel = levelDb; }

    int getOrientation() const noexcept { return orientation; }
    bool isPeakEnabled() const noexcept { return peakEnabled; }
    float getShownLevel() const noexcept { return shownLevel; }
    float getPeakLevel() const noexcept { return peakLevel; }
    int getLevelPixels() const noexcept { return levelPixels; }
    int getPeakPixels() const noexcept { return peakPixels; }
    const juce::ColourGradient& getPeakGradient() const noexcept { return gradient; }
    const juce::Image& getMeterImage() const noexcept { return meterImage; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void meterTimerTick() override;

private:
    void prepareImage();

    const int orientation;
    const bool peakEnabled;
    float newestLevel = -128.0f;
    float shownLevel = -128.0f;
    float peakLevel = -128.0f;
    int peakHold = 0;
    int levelPixels = 0;
    int peakPixels = 0;
    juce::Image meterImage;
    juce::ColourGradient gradient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernMeterComponent)
};
