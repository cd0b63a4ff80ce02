#pragma once

#include "ui/look/CustomLookAndFeel.h"

#include <array>
#include <memory>
#include <vector>

/** The product look, shown for every connected interface: dark, with round buttons and a
    glyph, 22-pixel pill faders with a printed dB scale, dotted knob rings, and Inter (under the
    names "Urania Medium" and "Urania Bold") beside Open Sans. */
class KivLookAndFeel : public CustomLookAndFeel, public juce::DeletedAtShutdown
{
public:
    KivLookAndFeel();
    ~KivLookAndFeel() override;

    JUCE_DECLARE_SINGLETON (KivLookAndFeel, false)

    static constexpr int numDots = 19;
    static constexpr int thumbRadius = 11;

    /** The typeface a font name resolves to under this look. */
    enum class Face
    {
        openSans,
        uraniaMedium,
        uraniaBold
    };
    static Face faceFor (const juce::String& typefaceName);

    /** The button's box: a square (or the "aspect" ratio) of max(35, min(w, h)) centred on the
        bounds when the button has an aspect or is less than twice as wide as high. */
    static juce::Rectangle<int> buttonBox (juce::Rectangle<int> bounds, bool hasAspect, double aspect);

    /** The pill of a standard button in its box (a circle when nearly square); empty when the
        box is too small to draw one. */
    static juce::Rectangle<float> pillBounds (juce::Rectangle<int> box);

    /** The text-button font height: max(0.33 h, 16) plus the button's "fontWeight". */
    static float textButtonFontHeight (int buttonHeight, double fontWeight) noexcept;

    /** A button's one-line text in a pill or circle: the font, made smaller when the text does
        not otherwise fit between the rounded ends, and the width the line may take there (at
        most the width available). */
    struct PillTextLine
    {
        juce::Font font;
        float width;
    };
    static PillTextLine textLineInPill (const juce::Font& font, const juce::String& text, juce::Rectangle<float> pill,
                                        float availableWidth);

    /** The knob value in dot steps (18 at full scale), in eighths. */
    static float dotValue (float proportion) noexcept;

    /** How far each ring dot is lit (0 dim .. 1 full) for knob styles 3 to 6 and 9; all 0 otherwise. */
    static std::array<float, numDots> dotProportions (int style, float proportion);

    /** The number of dots lit by the dot meter (style 7) at a level. */
    static int litMeterDots (float levelDb) noexcept;

    /** The lit part of the arc meter (style 8) at a level, 0 at -66 dB or below, 1 at 0 dB. */
    static float arcMeterFraction (float levelDb) noexcept;

    /** Whether the knob style shows the textured body (else the plain cap and pointer). */
    static bool isTexturedKnob (int style) noexcept { return style >= 3 && style <= 9 && style != 8; }

    /** One printed fader label: its index into the scale, its y and whether it is highlighted
        (the thumb is level with it or above it). */
    struct FaderLabel
    {
        int index;
        int y;
        bool highlighted;
    };
    static std::vector<FaderLabel> faderLabels (int y, int height, float thumbCentreY);

    /** Where a group's title goes. */
    static juce::Rectangle<int> groupTitleArea (const juce::String& text, int width, int height);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override { return thumbRadius; }
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification&, juce::GroupComponent&) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;

    // Painters
    void drawChannelIndicatorColour (juce::Graphics&, ChannelIndicatorColour&, const juce::ColourGradient&,
                                     juce::Colour colour, int width) override;
    int getChannelIndicatorHeight() override { return 10; }
    void drawViewPortFadeOverlay (juce::Graphics&, const juce::ColourGradient&) override {}
    void drawMeterGroupBackground (juce::Graphics&, juce::Component&, juce::Rectangle<int>) override {}
    void drawCombinedMeterClipIndicator (juce::Graphics&, ModernCombinedMeterComponent&, juce::Rectangle<int> area,
                                         bool clipping) override;
    void prepareMeterImage (juce::Graphics&, ModernMeterComponent&, juce::ColourGradient&) override {}
    void drawModernMeter (juce::Graphics&, ModernMeterComponent&, juce::Image&, int levelPixels, int peakPixels) override;
    void drawHistoryMeter (juce::Graphics&, const HistoryMeter::History& history, HistoryMeter&) override;
    void drawSliderMeter (juce::Graphics&, int x, int y, int width, int height, float levelDb, float rotaryStartAngle,
                          float rotaryEndAngle, juce::Slider&) override;
    bool sliderMeterDiffers (float levelDb, float otherLevelDb, juce::Slider&) override;
    void drawIlluminatedButtonText (juce::Graphics&, IlluminatedButton&, juce::Colour textColour,
                                    bool shouldDrawButtonAsHighlighted) override;
    void drawCustomScaledFader (juce::Graphics&, int width, int height, CustomScaledFader&) override;
    juce::Drawable* getChannelStripButtonDrawable() override { return stripButton.get(); }
    juce::Rectangle<int> getChannelStripButtonArea (bool mono, juce::Rectangle<int> area) override;
    void drawModernToggleButton (juce::Graphics&, ModernToggleButton&, juce::Colour colour,
                                 bool shouldDrawButtonAsHighlighted) override;
    void drawModernGroupComponent (bool fill, juce::Graphics&, int width, int height, const juce::String& text,
                                   const juce::Justification&, ModernGroupComponent&) override;

    const juce::Image& getNoiseImage() const noexcept { return noise; }
    const juce::Path& getButtonGlyph() const noexcept { return buttonGlyph; }
    const std::array<juce::Colour, 3>& getBandColours() const noexcept { return bandColours; }

private:
    struct KnobFrame;
    void drawToggle (juce::Graphics&, juce::ToggleButton&, juce::Colour circleColour, bool highlighted);
    void drawGroup (bool fill, juce::Graphics&, int width, int height, const juce::String& text, juce::Component* group);
    void drawFaderScale (juce::Graphics&, int x, int y, int width, int height, float thumbCentre, juce::Slider&);
    void drawDotRing (juce::Graphics&, const KnobFrame&, const std::array<float, numDots>& lit, juce::Colour dim,
                      juce::Colour fill);

    juce::Image noise;
    std::unique_ptr<juce::Drawable> knob;
    juce::Path buttonGlyph;
    std::array<juce::Typeface::Ptr, 3> typefaces;
    juce::StringArray scaleLabels;
    juce::String infinityText;
    std::array<juce::Colour, 3> bandColours;
    std::unique_ptr<juce::Drawable> stripButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KivLookAndFeel)
};
