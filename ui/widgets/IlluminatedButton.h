#pragma once

#include "ui/widgets/IUiFlashableObject.h"
#include "ui/widgets/ModifierKeyButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CustomLookAndFeel;

/** The lit button of the whole interface: its colour fades between an off and an on colour,
    it can blink on the shared flash clock while it is visible, and it can draw a vector icon
    (in unit coordinates) instead of, or over, the look's background. */
class IlluminatedButton : public ModifierKeyButton, private juce::Timer, public IUiFlashableObject
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawIlluminatedButtonText (juce::Graphics& g, IlluminatedButton& button, juce::Colour textColour,
                                                bool shouldDrawButtonAsHighlighted) = 0;
    };

    /** The button's own colours, read back whenever the ramps are rebuilt. */
    enum ColourIds
    {
        offColourId = 0x1000100,
        onColourId = 0x1000101,
        textOffColourId = 0x1000102,
        textOnColourId = 0x1000103
    };

    enum FlashMode
    {
        noFlash = 0,
        flashWhileOn = 1,
        flashWhileOff = 2
    };

    static constexpr int fadeRateHz = 30;
    static constexpr float fadeStep = 0.125f;

    IlluminatedButton (const juce::String& name, juce::Colour offColour, juce::Colour onColour, juce::Colour textColour,
                       int edges);
    IlluminatedButton (const juce::String& name, juce::Colour textColour, juce::Colour colour, int edges);
    IlluminatedButton (const juce::String& name, juce::Colour offColour, int edges);
    IlluminatedButton (const juce::String& name, int edges);
    ~IlluminatedButton() override;

    void setIconPath (const juce::Path& path, bool drawAsIcon);
    void setToggledIconPath (const juce::Path& path);
    void setDrawAsIcon (bool shouldDrawAsIcon);
    void setIconStrokeThickness (float thickness);

    /** Sets the frame colours of the look's button background (off and on) to one colour. */
    void setFrameColour (juce::Colour colour);

    /** 0 none, 1 blink while on, 2 blink while off. */
    void setFlashMode (int mode);
    int getFlashMode() const noexcept { return flashMode; }

    /** Position on the colour ramps, 0 (off colour) to 1 (on colour). */
    float getIllumination() const noexcept { return illumination; }
    bool isHoverMode() const noexcept { return hoverMode; }
    bool isFading() const noexcept { return isTimerRunning(); }

    juce::Colour getCurrentButtonColour() const { return buttonRamp.getColourAtPosition (illumination); }
    juce::Colour getCurrentTextColour() const { return textRamp.getColourAtPosition (illumination); }
    const juce::Path& getIconPath() const noexcept { return iconPath; }

    // IUiFlashableObject
    void flash (bool phase) override;

    /** One step of the fade (the 30 Hz timer's callback). */
    void timerCallback() override;

    void mouseEnter (const juce::MouseEvent& e) override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonStateChanged() override;
    void visibilityChanged() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    void initialise (int edges);
    void rebuildRamps();
    juce::Colour colourFor (int colourId) const;

    float illumination = 0.0f;
    bool hoverMode = true;
    bool flashPhase = true;
    bool lastToggleState = false;
    int flashMode = noFlash;
    bool drawAsIcon = false;
    juce::Path iconPath, toggledIconPath;
    float iconStrokeThickness = 1.0f;
    juce::ColourGradient buttonRamp, textRamp;
    CustomLookAndFeel* look = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IlluminatedButton)
};
