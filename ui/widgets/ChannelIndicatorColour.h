#pragma once

#include "ui/look/CustomLookAndFeelComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The coloured bar that tells which mix a channel strip shows. A change of colour can fade
    over five 50 ms steps. It ignores the mouse. */
class ChannelIndicatorColour : public CustomLookAndFeelComponent, private juce::Timer
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawChannelIndicatorColour (juce::Graphics& g, ChannelIndicatorColour& indicator,
                                                 const juce::ColourGradient& glow, juce::Colour colour, int width) = 0;
        virtual int getChannelIndicatorHeight() = 0;
    };

    static constexpr int fadeIntervalMs = 50;
    static constexpr double fadeStep = 0.2;
    static constexpr float glowHeight = 80.0f;

    ChannelIndicatorColour (const juce::String& componentName, int colourIndex);
    ~ChannelIndicatorColour() override;

    /** Changes to channel colour number index, fading when animate is true. */
    void setColourIndex (int index, bool animate);
    int getColourIndex() const noexcept { return colourIndex; }

    juce::Colour getCurrentColour() const noexcept { return current; }
    juce::Colour getTargetColour() const noexcept { return target; }
    const juce::ColourGradient& getGlow() const noexcept { return glow; }
    bool isFading() const noexcept { return isTimerRunning(); }

    /** The look's indicator height; 0 under a look without the painter. */
    int getIndicatorHeight() const;

    /** One step of the fade (the 50 ms timer's callback). */
    void timerCallback() override;

    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;

private:
    juce::Colour colourOf (int index) const;
    void setCurrent (juce::Colour colour);

    int colourIndex;
    juce::Colour current, target;
    juce::ColourGradient ramp, glow;
    double progress = 1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelIndicatorColour)
};
