#pragma once

#include "ui/look/CustomLookAndFeel.h"

#include <array>
#include <memory>

/** The modern look: dark and flat with grey frames, Manrope (under the names "T-Star Pro ...")
    and Open Sans. The default look until an interface connects. */
class QoroModernLookAndFeel : public CustomLookAndFeel
{
public:
    QoroModernLookAndFeel();
    ~QoroModernLookAndFeel() override;

    /** The typeface a font name resolves to under this look. */
    enum class Face
    {
        bold,
        medium,
        regular,
        openSans
    };
    static Face faceFor (const juce::String& typefaceName);

    /** The text-button font height: 0.4 of the button, 0.3 for two lines, at least 10. */
    static float textButtonFontHeight (const juce::String& text, int buttonHeight) noexcept;

    /** The connector symbol of a style-1 button: line height and circle radius. */
    struct Connector
    {
        float areaHeight, lineY, radius, centreX;
    };
    static Connector connectorGeometry (int width, int height) noexcept;

    /** Where the knob's parts go for a rotary slider drawn in (x, y, width, height). */
    struct KnobGeometry
    {
        float radius, left, top, centreX, centreY;
    };
    static KnobGeometry knobGeometry (int x, int y, int width, int height) noexcept;

    /** The ring of a knob: segments (ticks 0) or tick marks, with their count and stroke. */
    struct Ring
    {
        int count;
        float reach, innerRadius, strokeWidth;
        bool separators;
    };
    static Ring ringFor (int style, int ticks, bool halfSeg, float radius) noexcept;

    /** The fader cap's centre for a slider proportion p at the height handed to the drawing. */
    static float faderCapCentre (int height, double proportion) noexcept;

    /** The y of scale label i on a scaled fader of that height. */
    static int scaleLabelY (int height, int index) noexcept;

    /** The history meter's x for entry i (newest first). */
    static int historyX (int width, int index) noexcept { return width - 1 - 2 * index; }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    // Scroll bars
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override { return 13; }

    // Buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // Menus
    juce::Font getPopupMenuFont() override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;

    // Combo boxes
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Sliders
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override { return 33; }
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // Tabs
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int) override {}

    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification&, juce::GroupComponent&) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;

    // Painters
    void drawChannelIndicatorColour (juce::Graphics&, ChannelIndicatorColour&, const juce::ColourGradient& glow,
                                     juce::Colour colour, int width) override;
    int getChannelIndicatorHeight() override { return 4; }
    void drawViewPortFadeOverlay (juce::Graphics&, const juce::ColourGradient& fade) override;
    void drawMeterGroupBackground (juce::Graphics&, juce::Component& group, juce::Rectangle<int> area) override;
    void drawCombinedMeterClipIndicator (juce::Graphics&, ModernCombinedMeterComponent&, juce::Rectangle<int> area,
                                         bool clipping) override;
    void prepareMeterImage (juce::Graphics&, ModernMeterComponent&, juce::ColourGradient& peakGradient) override;
    void drawModernMeter (juce::Graphics&, ModernMeterComponent&, juce::Image& meterImage, int levelPixels,
                          int peakPixels) override;
    void drawHistoryMeter (juce::Graphics&, const HistoryMeter::History& history, HistoryMeter&) override;
    void drawSliderMeter (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
    bool sliderMeterDiffers (float, float, juce::Slider&) override { return false; } // no meter drawn
    void drawIlluminatedButtonText (juce::Graphics&, IlluminatedButton&, juce::Colour textColour,
                                    bool shouldDrawButtonAsHighlighted) override;
    void drawCustomScaledFader (juce::Graphics&, int width, int height, CustomScaledFader&) override;
    juce::Drawable* getChannelStripButtonDrawable() override { return stripButton.get(); }
    juce::Rectangle<int> getChannelStripButtonArea (bool mono, juce::Rectangle<int> area) override;
    void drawModernToggleButton (juce::Graphics&, ModernToggleButton&, juce::Colour colour,
                                 bool shouldDrawButtonAsHighlighted) override;
    void drawModernGroupComponent (bool, juce::Graphics&, int, int, const juce::String&, const juce::Justification&,
                                   ModernGroupComponent&) override {}

    const juce::StringArray& getScaleLabels() const noexcept { return scaleLabels; }

    // Drawing shared with the product look.
    /** The colours of text editors (from the highlight on), scroll bars, labels, groups, toggles
        and combo boxes that both looks share; only the label text differs. */
    static void setControlColours (juce::LookAndFeel& look, juce::Colour labelText);
    static void drawComboBoxShape (juce::Graphics&, int width, int height, juce::ComboBox&);
    static void drawProgressBarShape (juce::Graphics&, int width, int height, double progress, const juce::String& text,
                                      juce::Colour fill, juce::Colour outline);
    static void drawTabButtonShape (juce::Graphics&, juce::TabBarButton&, bool isMouseOver, bool isMouseDown,
                                    const juce::Font& font, juce::Colour backTextColour);
    /** One vertical line per history entry, newest at the right edge, fading toward the background. */
    static void drawHistoryLines (juce::Graphics&, const HistoryMeter::History& history, int width, int height,
                                  juce::Colour background, const std::array<juce::Colour, 3>* bandColours);

private:
    juce::StringArray scaleLabels;
    juce::String infinityText;
    std::array<juce::Typeface::Ptr, 4> typefaces;
    std::unique_ptr<juce::Drawable> stripButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoroModernLookAndFeel)
};
