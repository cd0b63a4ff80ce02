#pragma once

#include "ui/look/CustomLookAndFeelComponent.h"
#include "ui/widgets/ModernMeterComponent.h"

#include <functional>

/** A vertical bar meter with a clip indicator above it (a click clears it, Alt+click calls
    the clip-reset function) and the maximum of the last half second as a number below. */
class ModernCombinedMeterComponent : public CustomLookAndFeelComponent, public juce::Timer
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawCombinedMeterClipIndicator (juce::Graphics& g, ModernCombinedMeterComponent& meter,
                                                     juce::Rectangle<int> indicatorArea, bool clipping) = 0;
    };

    static constexpr int labelIntervalMs = 500;
    static constexpr int sideInset = 4;
    static constexpr int clipStripHeight = 25;
    static constexpr int clipBarHeight = 9;
    static constexpr int labelHeight = 28;
    static constexpr float labelFontHeight = 10.0f;

    explicit ModernCombinedMeterComponent (std::function<void()> clipReset = {}, bool showLabel = true);
    ~ModernCombinedMeterComponent() override;

    /** Passes the level to the bar and raises the maximum shown by the label. */
    void setLevel (float levelDb);

    /** 2 turns the clip indicator on (and announces it), 0 turns it off; others are ignored. */
    void setClipState (int state);

    void setChannelName (const juce::String& name);
    const juce::String& getChannelName() const noexcept { return channelName; }

    void setSeeThrough (bool shouldBeSeeThrough);
    bool isSeeThrough() const noexcept { return seeThrough; }

    bool isClipping() const noexcept { return clipping; }
    juce::Rectangle<int> getClipArea() const noexcept { return clipArea; }

    ModernMeterComponent& getMeter() noexcept { return meter; }
    juce::Label& getLevelLabel() noexcept { return levelLabel; }
    juce::ToggleButton& getClipButton() noexcept { return clipButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void lookAndFeelChanged() override;

    /** The label update: shows the maximum since the last update when it changed. */
    void timerCallback() override;

private:
    /** The clip indicator's hit area: reports each click's modifier keys, never toggles itself. */
    class ClipButton : public juce::ToggleButton
    {
    public:
        std::function<void (const juce::ModifierKeys&)> onClickWithModifiers;
        using juce::ToggleButton::clicked;
        void clicked (const juce::ModifierKeys& modifiers) override;
    };

    void clipClicked (const juce::ModifierKeys& mods);
    void updateLabelColour();
    void fitLabelFont();

    ModernMeterComponent meter { ModernMeterComponent::vertical };
    juce::Label levelLabel { "Level Label", "-128" };
    ClipButton clipButton;
    bool clipping = false;
    juce::Rectangle<int> clipArea;
    double maximumLevel = -128.0;
    double lastShown = 0.0;
    juce::String channelName;
    std::function<void()> clipReset;
    bool seeThrough = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernCombinedMeterComponent)
};
