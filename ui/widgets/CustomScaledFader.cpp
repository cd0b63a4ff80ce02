/*
 * Makes a slider move over a table of values instead of an even range. juce::Slider places its
 * thumb and reads drags through the two proportion methods, which translate between a value and
 * its notch, so the table from setScalePoints decides every position. resized renders the track
 * into scaleImage through the look, and paint draws the slider on top of that image.
 */
#include "ui/widgets/CustomScaledFader.h"

#include "ui/look/CustomLookAndFeel.h"
#include "ui/widgets/ModernSlider.h"

#include <algorithm>
#include <cmath>

CustomScaledFader::CustomScaledFader (const juce::String& name)
    : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox)
{
    setName (name);
    setDescription (name);
    ModernSlider::useValueText (*this);
    setWantsKeyboardFocus (true);
    customLookAndFeel = CustomLookAndFeel::of (*this);
}

void CustomScaledFader::setScalePoints (const std::vector<double>& points)
{
    // The caller may pass back the reference from getScalePoints; no copy is needed then.
    if (&points != &scalePoints)
        scalePoints = points;

    // The offset is worth five points of the table, 0.05 for 100 of them; an empty table gets 0
    // instead of a division by zero.
    const auto offset = scalePoints.empty() ? 0.0 : 5.0 / (double) scalePoints.size();
    setVelocityModeParameters (1.0, 1, offset, true,
                               juce::ModifierKeys::Flags (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
}

int CustomScaledFader::indexForValue (double value) const
{
    if (scalePoints.empty())
        return 0;

    // Finds the first point that is not below value, which relies on the ascending order. Values
    // outside the table end on its first or last index.
    const auto it = std::lower_bound (scalePoints.begin(), scalePoints.end(), value);
    if (it == scalePoints.begin())
        return 0;
    if (it == scalePoints.end())
        return (int) scalePoints.size() - 1;

    const auto i = (int) (it - scalePoints.begin());
    const auto above = scalePoints[(size_t) i] - value;
    const auto below = value - scalePoints[(size_t) i - 1];
    // With points 0, 10 and 20, the value 16 is 4 below the upper point and 6 above the lower,
    // giving index 2; 15 is a tie and gives 1.
    return above < below ? i : i - 1;
}

double CustomScaledFader::proportionOfLengthToValue (double proportion)
{
    const auto n = (int) scalePoints.size();
    if (n == 0)
        return 0.0;

    // Nearest notch, ties to even, so every notch gets the same share of the travel.
    const auto index = (int) std::nearbyint (juce::jlimit (0.0, 1.0, proportion) * (n - 1));
    return scalePoints[(size_t) juce::jlimit (0, n - 1, index)];
}

double CustomScaledFader::valueToProportionOfLength (double value)
{
    const auto n = (int) scalePoints.size();
    // A single point would make the divisor n - 1 zero.
    if (n < 2)
        return 0.0;
    return indexForValue (value) / (double) (n - 1);
}

bool CustomScaledFader::keyPressed (const juce::KeyPress& key)
{
    if (! key.getModifiers().isAltDown())
        return false;

    auto character = key.getTextCharacter();
    // With Alt held, the text character may be missing or a symbol, so the key code is tried next.
    if (! juce::CharacterFunctions::isDigit (character))
        character = (juce::juce_wchar) key.getKeyCode();
    if (character < '0' || character > '9')
        return false;

    // 0 goes to the last point, 1 to the first and 9 to the double-click value. 2 to 8 go to 10%
    // to 70% of the travel, with the fraction cut off towards zero: a point at -7.5 gives -7.
    const int digit = (int) (character - '0');
    double target;
    if (digit == 0)
        target = proportionOfLengthToValue (1.0);
    else if (digit == 1)
        target = proportionOfLengthToValue (0.0);
    else if (digit == 9)
        target = getDoubleClickReturnValue();
    else
        target = std::trunc (proportionOfLengthToValue ((digit - 1) / 10.0));

    setValue (target, juce::sendNotificationAsync);
    return true;
}

void CustomScaledFader::resized()
{
    // Without a height or a look no new track is made, and the one of the old size must not stay.
    scaleImage = {};

    if (getHeight() > 0)
    {
        auto& look = getLookAndFeel();
        const auto sliderBounds = look.getSliderLayout (*this).sliderBounds;
        scaleOrigin = sliderBounds.getPosition();

        const auto twoRadii = 2 * look.getSliderThumbRadius (*this);
        // A full-scale drag equals the thumb's own travel: an area 300 high with a thumb radius of
        // 10 gives 280 pixels. The test keeps that distance above zero.
        if (twoRadii < sliderBounds.getHeight())
            setMouseDragSensitivity (sliderBounds.getHeight() - twoRadii);

        // A zero-sized image asserts in the framework: no track then.
        if (customLookAndFeel != nullptr && getWidth() > 0 && sliderBounds.getHeight() > 0)
        {
            scaleImage = juce::Image (juce::Image::ARGB, getWidth(), sliderBounds.getHeight(), true);
            juce::Graphics g (scaleImage);
            customLookAndFeel->drawCustomScaledFader (g, getWidth(), sliderBounds.getHeight(), *this);
        }
    }

    juce::Slider::resized();
}

void CustomScaledFader::paint (juce::Graphics& g)
{
    if (getHeight() <= 0)
        return;

    if (scaleImage.isValid())
        g.drawImageAt (scaleImage, scaleOrigin.x, scaleOrigin.y);

    juce::Slider::paint (g);
}

void CustomScaledFader::lookAndFeelChanged()
{
    updateLook();
    juce::Slider::lookAndFeelChanged();
}

void CustomScaledFader::parentHierarchyChanged()
{
    updateLook();
    juce::Slider::parentHierarchyChanged();
}

void CustomScaledFader::updateLook()
{
    // The track stays until the next resize, except under a look without painters, where the
    // fader draws nothing of its own.
    customLookAndFeel = CustomLookAndFeel::of (*this);
    if (customLookAndFeel == nullptr)
        scaleImage = {};
}
