/*
 * Configures a slider from a style number, gives it its value text and blends its colours by an
 * enable fade. The three base colours are cached and read again when a colour or the look changes;
 * getFillColour and getBackgroundColour mix them with the current fade. A change of enablement
 * starts the timer, which moves the fade step by step and repaints until it reaches its end.
 */
#include "ui/widgets/ModernSlider.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/PainterProperties.h"

#include <cmath>

ModernSlider::ModernSlider (const juce::String& name, int style)
    : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox)
{
    setName (name);
    setDescription (name);

    // Other style numbers leave a vertical linear slider with the framework's default range. A
    // later setStyle does not revisit this choice.
    if (style >= 0 && style <= 8)
    {
        setSliderStyle (juce::Slider::RotaryVerticalDrag);
        switch (style)
        {
            case 1:
                setRange (-128.0, 0.0, 0.5);
                setSliderSnapsToMousePosition (false);
                // The skew gives the upper end most of the turn: -64 lies at 0.5^4 = 0.0625 of the
                // way, and the halfway point is about -20.4.
                setSkewFactor (4.0, false);
                break;
            case 2:
                setRange (-6.0, 6.0, 0.0);
                setSliderSnapsToMousePosition (false);
                break;
            case 3:
                setRange (-128.0, 0.0, 0.0);
                setSliderSnapsToMousePosition (false);
                setSkewFactor (2.0, false);
                // Colours set on the slider itself take precedence over the look's, so they
                // survive a change of look.
                setColour (CustomColourIds::knobSegmentRingColourId, juce::Colour (0xffbfc0c2));
                setColour (juce::Slider::thumbColourId, juce::Colour (0xffe5e6ea));
                setColour (juce::Slider::trackColourId, juce::Colour (0xffc5c6ca));
                setColour (CustomColourIds::shadowColourId, juce::Colour (0x2f000000));
                getProperties().set (PainterProperties::scaleFromEdge, 0.02);
                getProperties().set (PainterProperties::halfSeg, true);
                getProperties().set (PainterProperties::chamfer, 8.0);
                getProperties().set (PainterProperties::shadow, 0.0);
                getProperties().set (PainterProperties::ptr, 0.6);
                break;
            default:
                setRange (0.0, 1.0, 0.0);
                break;
        }
        setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    }

    useValueText (*this);
    getProperties().set (PainterProperties::style, style);
    readColours();
    setWantsKeyboardFocus (true);
}

ModernSlider::~ModernSlider()
{
    stopTimer();
}

void ModernSlider::setStyle (int style)
{
    getProperties().set (PainterProperties::style, style);
    repaint();
}

int ModernSlider::getStyle() const
{
    return PainterProperties::read (*this).styleValue;
}

// Rounds toward minus infinity, so -0.125 becomes -0.13 and not -0.12.
double ModernSlider::roundDownToHundredths (double value)
{
    // floor (0.29 * 100) is 28: the small lift keeps exact hundredths where they are.
    return std::floor (value * 100.0 + 1.0e-9) * 0.01f;
}

void ModernSlider::useValueText (juce::Slider& slider)
{
    // The function is stored in the slider it refers to, so the reference lives long enough. Do
    // not copy it to another slider: it would still ask the first for its decimal places.
    slider.textFromValueFunction = [&slider] (double value)
    {
        // The framework's own text, of the value rounded down to hundredths.
        const auto v = roundDownToHundredths (value);
        const auto places = slider.getNumDecimalPlacesToDisplay();
        // Zero places needs its own branch, because juce::String does not take 0 as a request for
        // a whole number.
        return places > 0 ? juce::String (v, places) : juce::String (juce::roundToInt (v));
    };
}

juce::Colour ModernSlider::getFillColour() const
{
    return outline.interpolatedWith (fill, enableFade);
}

juce::Colour ModernSlider::getBackgroundColour() const
{
    return outline.interpolatedWith (background, enableFade);
}

void ModernSlider::readColours()
{
    fill = findColour (juce::Slider::rotarySliderFillColourId);
    outline = findColour (juce::Slider::rotarySliderOutlineColourId);
    background = findColour (juce::Slider::backgroundColourId);
}

void ModernSlider::mouseDown (const juce::MouseEvent& e)
{
    // The hook may change the slider before the drag starts: ModernSliderWithMeter sets the value
    // here, and the framework then takes it as the drag's start.
    if (onMouseDown)
        onMouseDown (e);
    juce::Slider::mouseDown (e);
}

void ModernSlider::mouseUp (const juce::MouseEvent& e)
{
    if (onMouseUp)
        onMouseUp (e);
    juce::Slider::mouseUp (e);
}

void ModernSlider::mouseEnter (const juce::MouseEvent& e)
{
    if (onMouseEnter)
        onMouseEnter (e);
    juce::Slider::mouseEnter (e);
}

void ModernSlider::mouseExit (const juce::MouseEvent& e)
{
    if (onMouseExit)
        onMouseExit (e);
    juce::Slider::mouseExit (e);
}

void ModernSlider::paint (juce::Graphics& g)
{
    if (paintFunction)
        paintFunction (g);
    else
        juce::Slider::paint (g);
}

void ModernSlider::enablementChanged()
{
    juce::Slider::enablementChanged();
    // Serves both directions, as each tick looks at isEnabled. A change in mid-fade turns back
    // from the current mix.
    startTimerHz (fadeHz);
}

void ModernSlider::colourChanged()
{
    juce::Slider::colourChanged();
    readColours();
}

void ModernSlider::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    readColours();
}

// Ten steps of 0.1 at 30 Hz make a fade of about a third of a second. The timer stops on a tick
// that finds the end already reached, not on the step that reaches it.
void ModernSlider::timerCallback()
{
    if (isEnabled())
    {
        if (enableFade >= 1.0f)
            stopTimer();
        else
            enableFade += fadeStep;
    }
    else
    {
        if (enableFade <= 0.0f)
            stopTimer();
        else
            enableFade -= fadeStep;
    }
    repaint();
}
