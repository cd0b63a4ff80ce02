#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The classic look (look number 0): the framework's V3 look with a few colours changed, knobs,
    fader caps and combo boxes from double-resolution bitmaps, and two embedded vector typefaces.
    It implements none of the painter interfaces of the modern looks. */
class QoroLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** The bitmaps, in the order they are loaded. */
    enum class Bitmap
    {
        largeKnobFilmstrip,
        largeKnobOverlay,
        largeKnobBackground,
        largeKnobHalo,
        smallFaderCap1,
        smallFaderCap1Over,
        smallFaderCap2,
        smallFaderCap2Over,
        smallKnobOverlay,
        smallKnobFilmstrip,
        smallKnobBackground,
        smallKnobHaloRed,
        smallKnobHaloBlue,
        smallKnobHaloViolet,
        largeFaderCap,
        largeFaderCapOver,
        comboBox,
        comboBoxOver,
        comboBoxDown
    };
    static constexpr int numBitmaps = 19;

    /** The last frame of each knob filmstrip (the strips hold one more frame than this). */
    static constexpr int largeKnobLastFrame = 100;
    static constexpr int smallKnobLastFrame = 60;

    /** The height of the small fader; any other height draws the large cap. */
    static constexpr int smallFaderHeight = 96;

    /** The full-size pictures behind the classic preset dialogs. */
    enum class DialogueBackground
    {
        managePresets, // 800 by 1200, drawn at 400 by 600
        savePreset     // 800 by 600, drawn at 400 by 300
    };

    QoroLookAndFeel();
    ~QoroLookAndFeel() override;

    const juce::Image& getBitmap (Bitmap which) const noexcept { return bitmaps[(size_t) which]; }

    /** A dialog's background picture (from the image cache). */
    static juce::Image getDialogueBackground (DialogueBackground which);

    /** A slider position clamped to [0, 1], NaN as 0, so that no frame or cap leaves its place. */
    static double clampedProportion (double proportion) noexcept;

    /** The filmstrip frame for a knob position: ceil (lastFrame x p) with p clamped. */
    static int filmstripFrame (double proportion, int lastFrame) noexcept;

    /** The small knob's halo for its rotary fill colour: red 255, blue 255 or (180, 129, 208);
        false when the colour has no halo. */
    static bool haloForFill (juce::Colour fill, Bitmap& halo) noexcept;

    /** The small fader cap for its thumb colour: red 255 the first variant, else blue 255 the
        second; false when the colour draws no cap. */
    static bool capForThumb (juce::Colour thumb, bool mouseOver, Bitmap& cap) noexcept;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    int getDefaultScrollbarWidth() override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    juce::Font getPopupMenuFont() override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;

private:
    /** Draws a bitmap at half its pixel size with its top-left corner at (x, y). */
    void drawHalfSize (juce::Graphics&, Bitmap, int x, int y) const;

    /** Draws frame number frame of a filmstrip of square frames into a square of the given size. */
    void drawFilmstripFrame (juce::Graphics&, Bitmap, int frame, int x, int y, int size) const;

    std::array<juce::Image, numBitmaps> bitmaps;
    juce::Typeface::Ptr markerTypeface, zurichTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoroLookAndFeel)
};
