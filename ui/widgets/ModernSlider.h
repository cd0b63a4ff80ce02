#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The panels' rotary control. Its style number picks range, skew and look; its colours fade
    toward the outline colour while it is disabled; its owner may hook the mouse events (the
    hooks run before the framework's handling) and replace its painting. */
class ModernSlider : public juce::Slider, public juce::Timer
{
public:
    using MouseHook = std::function<void (const juce::MouseEvent&)>;

    ModernSlider (const juce::String& name, int style);
    ~ModernSlider() override;

    MouseHook onMouseDown, onMouseUp, onMouseEnter, onMouseExit;

    /** When set, replaces the framework's painting. */
    std::function<void (juce::Graphics&)> paintFunction;

    /** Changes the "style" property only (the look of the rotary, not the range). */
    virtual void setStyle (int style);
    int getStyle() const;

    /** Outline toward fill, and outline toward background, by the enable fade. */
    juce::Colour getFillColour() const;
    juce::Colour getBackgroundColour() const;
    float getEnableFade() const noexcept { return enableFade; }

    /** The value rounded down to hundredths (in single-precision steps of 0.01). */
    static double roundDownToHundredths (double value);

    /** Gives a slider the program's value text: the framework's text of the value rounded
        down to hundredths. */
    static void useValueText (juce::Slider& slider);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void enablementChanged() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;

    /** One step of the enable fade (30 Hz while it runs). */
    void timerCallback() override;

    static constexpr int fadeHz = 30;
    static constexpr float fadeStep = 0.1f;

private:
    void readColours();

    float enableFade = 1.0f;
    juce::Colour fill, outline, background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernSlider)
};
