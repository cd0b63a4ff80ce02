/*
 * Switches one rotary slider between two displays: its value, or a still knob with a level meter
 * drawn over it. setValue, also called by presses and tracked hovering, enters the value display,
 * takes the meter off the shared timer and starts a countdown. When that runs out with no press or
 * hover, timerCallback returns to the meter and registers meterStep again. The value member holds
 * the accepted value, and slider movements made outside the value display are rolled back to it.
 */
#include "ui/widgets/ModernSliderWithMeter.h"

#include "ui/look/CustomLookAndFeel.h"

#include <cmath>

ModernSliderWithMeter::ModernSliderWithMeter (const juce::String& name, int valueStyleToUse, bool trackHovering)
    : CustomLookAndFeelComponent (name),
      slider (name + "_slider", defaultMeterStyle),
      tracksHovering (trackHovering),
      valueStyle (valueStyleToUse)
{
    // With the fourth argument false, holding Ctrl or Alt does not switch a drag to velocity mode.
    slider.setVelocityModeParameters (1.0, 1, 0.0, false,
                                      juce::ModifierKeys::Flags (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    slider.paintFunction = [this] (juce::Graphics& g) { paintSlider (g); };
    slider.onValueChange = [this] { sliderValueChanged(); };

    // A press (or, when tracked, the pointer coming over) starts or extends the value display.
    const auto interaction = [this] (bool& flag)
    {
        return [this, &flag] (const juce::MouseEvent&)
        {
            if (valueStyle == passiveValueStyle)
                return;
            flag = true;
            setValue (value);
        };
    };

    slider.onMouseDown = interaction (pressed);
    // Only clears the flag. The value stays visible until the next timer tick finds neither flag
    // set.
    slider.onMouseUp = [this] (const juce::MouseEvent&) { pressed = false; };

    if (tracksHovering)
    {
        slider.onMouseEnter = interaction (hovering);
        slider.onMouseExit = [this] (const juce::MouseEvent&) { hovering = false; };
    }
    else
    {
        // Leaving the slider clears the press as well, so the display can end even if no release
        // arrived.
        slider.onMouseExit = [this] (const juce::MouseEvent&) { pressed = false; };
    }

    addAndMakeVisible (slider);
}

ModernSliderWithMeter::~ModernSliderWithMeter()
{
    stopTimer();
    // The registered callback captures this, so it must be gone before the object is.
    removeMeterCallback();
}

void ModernSliderWithMeter::setValue (double newValue)
{
    removeMeterCallback();

    if (! valueDisplayActive)
    {
        valueDisplayActive = true;
        slider.setStyle (valueStyle);
        if (newValue == slider.getValue())
            slider.repaint();
        if (onValueDisplayChanged)
            onValueDisplayChanged (true);
    }

    value = newValue;
    // Sent without notification, so the change does not come back through sliderValueChanged and
    // reach the owner as a user's move.
    slider.setValue (newValue, juce::dontSendNotification);
    // Starting a running timer restarts it, so each call gives the display its full time again.
    startTimer (displayTimeMs);
}

void ModernSliderWithMeter::setRange (double minimum, double maximum, double interval)
{
    slider.setRange (minimum, maximum, interval);
}

void ModernSliderWithMeter::setSkewFactor (double factor)
{
    slider.setSkewFactor (factor, false);
}

void ModernSliderWithMeter::setSliderColour (int colourId, juce::Colour colour)
{
    slider.setColour (colourId, colour);
    // The picture's key holds only the fill, background and outline colours. A change to another
    // one, such as the thumb, would go unnoticed without dropping the picture here.
    stillPicture = {};
    slider.repaint();
}

// A NaN fails the comparison and so becomes the minimum too.
void ModernSliderWithMeter::setMeterDecay (float dbPerTick) noexcept
{
    // Below half a decibel a tick, the half-decibel steps of the shown level would never fall.
    meterFall = dbPerTick >= minimumDecay ? dbPerTick : minimumDecay;
}

// Returns whether the style changed. While the meter shows, the new style is only stored, and the
// next setValue applies it.
bool ModernSliderWithMeter::setStyle (int newValueStyle)
{
    if (newValueStyle == valueStyle)
        return false;

    valueStyle = newValueStyle;
    if (valueDisplayActive)
        slider.setStyle (valueStyle);
    return true;
}

// The counterpart of setStyle: during the value display the new style waits until timerCallback
// returns to the meter.
bool ModernSliderWithMeter::setMeterStyle (int newMeterStyle)
{
    if (newMeterStyle == meterStyle)
        return false;

    meterStyle = newMeterStyle;
    if (! valueDisplayActive)
        slider.setStyle (meterStyle);
    return true;
}

void ModernSliderWithMeter::resized()
{
    slider.setBounds (getLocalBounds());
    // Read after setBounds, since the look derives the layout from the slider's size.
    rotaryArea = slider.getLookAndFeel().getSliderLayout (slider).sliderBounds;
}

void ModernSliderWithMeter::enablementChanged()
{
    slider.setEnabled (isEnabled());
}

void ModernSliderWithMeter::lookAndFeelChanged()
{
    CustomLookAndFeelComponent::lookAndFeelChanged();
    // The key compares the look by address, so a look that changed its contents in place would
    // still match; the picture is dropped instead.
    stillPicture = {};
}

void ModernSliderWithMeter::timerCallback()
{
    if (hovering || pressed)
        return; // look again after another display time

    stopTimer();
    valueDisplayActive = false;
    slider.setStyle (meterStyle);
    if (onValueDisplayChanged)
        onValueDisplayChanged (false);

    // Steps once at once, so the first repaint does not show the level from before the value
    // display.
    meterStep();
    slider.repaint();
    // Clears any earlier registration first, so that meterStep never runs twice per tick.
    removeMeterCallback();
    meterCallbackRemover = MeterTimer::getInstance()->addCallback ([this] { meterStep(); });
}

void ModernSliderWithMeter::meterStep()
{
    const auto before = meterShown;
    meterShown = juce::jlimit (-128.0f, 0.0f, juce::jmax (meterTarget, meterShown - meterFall));
    // Snaps to half decibels toward zero. From -10, a fall of 0.5 gives -10.5, while one of 0.25
    // would give -10.25, then -20.5 cut to -20, and so -10 again.
    meterShown = (float) (int) (meterShown * 2.0f) * 0.5f;

    // A level held still, or moving within what the look draws the same, draws nothing new.
    if (meterShown != before && (customLookAndFeel == nullptr || customLookAndFeel->sliderMeterDiffers (before, meterShown, slider)))
        slider.repaint();
}

// The value display is drawn live by the look. The meter display puts the cached knob down first
// and the moving level on top.
void ModernSliderWithMeter::paintSlider (juce::Graphics& g)
{
    const auto rotary = slider.getRotaryParameters();
    const auto position = (float) slider.valueToProportionOfLength (slider.getValue());

    if (valueDisplayActive)
        slider.getLookAndFeel().drawRotarySlider (g, rotaryArea.getX(), rotaryArea.getY(), rotaryArea.getWidth(),
                                                  rotaryArea.getHeight(), position, rotary.startAngleRadians,
                                                  rotary.endAngleRadians, slider);
    else
        drawStillPicture (g, position, rotary);

    if (! valueDisplayActive && customLookAndFeel != nullptr)
        customLookAndFeel->drawSliderMeter (g, rotaryArea.getX(), rotaryArea.getY(), rotaryArea.getWidth(),
                                            rotaryArea.getHeight(), meterShown, rotary.startAngleRadians,
                                            rotary.endAngleRadians, slider);
}

void ModernSliderWithMeter::drawStillPicture (juce::Graphics& g, float position, const juce::Slider::RotaryParameters& rotary)
{
    // There is nothing to draw, and no picture is made for an empty area.
    if (rotaryArea.isEmpty())
        return;

    // While the meter shows, the knob under it does not move: it is drawn once, in device
    // pixels, and again only when its size, scale, look, style, value, colours or state change.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    StillKey key;
    key.area = rotaryArea;
    key.scale = scale;
    key.look = &slider.getLookAndFeel();
    key.style = slider.getStyle();
    key.position = position;
    // Fill and background already contain the enable fade, so the picture is redrawn as the fade
    // moves them.
    key.fill = slider.getFillColour().getARGB();
    key.background = slider.getBackgroundColour().getARGB();
    key.outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB();
    key.enabled = slider.isEnabled();
    key.highlighted = slider.isMouseOverOrDragging();

    if (stillPicture.isNull() || ! (key == stillKey))
    {
        // Rounded up so that no edge is cut off: 41 units at a scale of 1.5 need 61.5 pixels and
        // get 62.
        stillPicture = juce::Image (juce::Image::ARGB, juce::jmax (1, (int) std::ceil ((float) rotaryArea.getWidth() * scale)),
                                    juce::jmax (1, (int) std::ceil ((float) rotaryArea.getHeight() * scale)), true);
        juce::Graphics picture (stillPicture);
        // Moves the rotary's corner to the origin and then scales. With the area at x = 10 and a
        // scale of 2, x = 30 lands on pixel 40; the drawing below reverses this, 40 / 2 + 10 = 30.
        picture.addTransform (juce::AffineTransform::translation ((float) -rotaryArea.getX(), (float) -rotaryArea.getY())
                                  .scaled (scale));
        slider.getLookAndFeel().drawRotarySlider (picture, rotaryArea.getX(), rotaryArea.getY(), rotaryArea.getWidth(),
                                                  rotaryArea.getHeight(), position, rotary.startAngleRadians,
                                                  rotary.endAngleRadians, slider);
        stillKey = key;
    }

    g.drawImageTransformed (stillPicture, juce::AffineTransform::scale (1.0f / scale)
                                              .translated ((float) rotaryArea.getX(), (float) rotaryArea.getY()));
}

void ModernSliderWithMeter::removeMeterCallback()
{
    if (meterCallbackRemover)
    {
        // Moved out and cleared before the call, so a nested call finds nothing to remove. The
        // explicit nullptr matters because a moved-from std::function has no specified state.
        auto remover = std::move (meterCallbackRemover);
        meterCallbackRemover = nullptr;
        remover();
    }
}

void ModernSliderWithMeter::sliderValueChanged()
{
    // A key, the wheel or a screen reader moved the knob while its value was not shown: the
    // change is not taken, so the knob goes back to the value it holds.
    if (! valueDisplayActive || valueStyle == passiveValueStyle)
    {
        if (slider.getValue() != value)
            slider.setValue (value, juce::dontSendNotification);
        return;
    }

    value = slider.getValue();
    if (onValueChange)
        onValueChange();
}
