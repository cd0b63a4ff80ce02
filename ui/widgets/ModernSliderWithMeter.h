#pragma once

#include "ui/look/CustomLookAndFeelComponent.h"
#include "ui/widgets/MeterTimer.h"
#include "ui/widgets/ModernSlider.h"

#include <functional>

/** A rotary control that shows a level meter around itself, except for a while (2 s) after
    each change or interaction, when it shows its value instead. */
class ModernSliderWithMeter : public CustomLookAndFeelComponent, public juce::Timer
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawSliderMeter (juce::Graphics& g, int x, int y, int width, int height, float levelDb,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) = 0;

        /** Whether the meter drawn at one level looks different at the other: the knob repaints
            only then. By default any change of level does. */
        virtual bool sliderMeterDiffers (float levelDb, float otherLevelDb, juce::Slider&) { return levelDb != otherLevelDb; }
    };

    static constexpr int defaultDisplayTimeMs = 2000;
    static constexpr int defaultMeterStyle = 7;
    static constexpr int passiveValueStyle = 9;    // a value style that ignores the mouse
    static constexpr float minimumDecay = 0.5f;

    ModernSliderWithMeter (const juce::String& name, int valueStyle, bool trackHovering = false);
    ~ModernSliderWithMeter() override;

    /** Shows the value (starting or extending the value display) and sets it on the slider. */
    void setValue (double newValue);
    double getValue() const noexcept { return value; }
    void setRange (double minimum, double maximum, double interval = 0.0);
    void setSkewFactor (double factor);
    void setSliderColour (int colourId, juce::Colour colour);

    /** Stores the newest level only. */
    void setMeterLevel (float levelDb) noexcept { meterTarget = levelDb; }
    /** dB the shown meter falls per tick (at least 0.5, so it always falls). */
    void setMeterDecay (float dbPerTick) noexcept;

    bool setStyle (int newValueStyle);
    bool setMeterStyle (int newMeterStyle);
    int getValueStyle() const noexcept { return valueStyle; }
    int getMeterStyle() const noexcept { return meterStyle; }

    void setDisplayTime (int milliseconds) noexcept { displayTimeMs = milliseconds; }

    bool isValueDisplayActive() const noexcept { return valueDisplayActive; }
    bool hasMeterCallback() const noexcept { return meterCallbackRemover != nullptr; }
    float getShownMeterLevel() const noexcept { return meterShown; }
    juce::Rectangle<int> getRotaryArea() const noexcept { return rotaryArea; }
    ModernSlider& getSlider() noexcept { return slider; }

    std::function<void()> onValueChange;
    std::function<void (bool)> onValueDisplayChanged;

    void resized() override;
    void enablementChanged() override;
    void lookAndFeelChanged() override;

    /** The end of the value display (unless the mouse is over or pressed on the slider). */
    void timerCallback() override;

    /** One step of the shown meter level; repaints only when the meter drawn at it differs. */
    void meterStep();

private:
    /** What the still picture was drawn with: another value of any of these draws it anew. */
    struct StillKey
    {
        juce::Rectangle<int> area;
        float scale = 0.0f;
        const juce::LookAndFeel* look = nullptr;
        int style = -1;
        float position = 0.0f;
        juce::uint32 fill = 0, background = 0, outline = 0;
        bool enabled = false, highlighted = false;

        bool operator== (const StillKey& o) const noexcept
        {
            return area == o.area && scale == o.scale && look == o.look && style == o.style && position == o.position
                   && fill == o.fill && background == o.background && outline == o.outline && enabled == o.enabled
                   && highlighted == o.highlighted;
        }
    };

    void paintSlider (juce::Graphics& g);
    void drawStillPicture (juce::Graphics& g, float position, const juce::Slider::RotaryParameters& rotary);
    void removeMeterCallback();
    void sliderValueChanged();

    ModernSlider slider;
    double value = 0.0;
    float meterTarget = -128.0f;
    float meterShown = -128.0f;
    float meterFall = 2.0f;
    bool valueDisplayActive = false;
    const bool tracksHovering;
    bool hovering = false;
    bool pressed = false;
    int displayTimeMs = defaultDisplayTimeMs;
    int valueStyle;
    int meterStyle = defaultMeterStyle;
    juce::Rectangle<int> rotaryArea;
    MeterTimer::Remover meterCallbackRemover;
    juce::Image stillPicture;
    StillKey stillKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernSliderWithMeter)
};
