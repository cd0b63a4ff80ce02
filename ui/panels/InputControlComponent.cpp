/*
 * Connects one input's gain knob and switches to the input-control model. A click writes the
 * opposite of the state shown but leaves the button as it is; inputControlChanged() sets the
 * button when the model reports the new value. The knob moves at once and writes whole steps
 * scaled by 256, which the report path divides out again. With a null model or an input out of
 * range, no child is added, no listener is registered and resized() does nothing.
 */
#include "ui/panels/InputControlComponent.h"

#include "ui/widgets/ModernChannelStripComponent.h"

#include <cmath>

InputControlComponent::InputControlComponent (InputControlModel* inputControl, int inputIndex, int instrumentInputs)
    : juce::Component ("InputControlComponent " + juce::String (inputIndex)),
      model (inputControl != nullptr && inputIndex >= 0 && inputIndex < inputControl->getNumInputs() ? inputControl : nullptr),
      input (inputIndex),
      phantomButton ("phantomButton", juce::Colour (buttonOffColour), juce::Colour (phantomOnColour),
                     juce::Colour (phantomOnColour), 0),
      gainKnob ("Mic " + juce::String (inputIndex + 1) + " Gain slider", 1),
      gainLabel ("MicGainLabel", "GAIN")
{
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);

    if (model != nullptr)
    {
        phantomButton.setButtonText ("48V");
        // Otherwise a click would light the button by itself, before the model has reported the
        // change.
        phantomButton.setClickingTogglesState (false);
        phantomButton.setDescription (phantomDescription (false));
        phantomButton.onClick = [this] { phantomClicked(); };
        addAndMakeVisible (phantomButton);

        // With an instrument count of 2, inputs 0 and 1 get the switch and input 2 does not.
        if (input < instrumentInputs)
        {
            instrumentButton = std::make_unique<IlluminatedButton> ("inSelButton", juce::Colour (buttonOffColour),
                                                                    juce::Colours::white, juce::Colours::white, 0);
            instrumentButton->setButtonText ("INST");
            instrumentButton->setClickingTogglesState (false);
            instrumentButton->onClick = [this] { instrumentClicked(); };
            addAndMakeVisible (*instrumentButton);
        }

        gainKnob.setRange (-8.0, 50.0, 1.0);
        gainKnob.setSkewFactor (1.0);
        gainKnob.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff757575));
        gainKnob.onValueChange = [this] {
            // The fraction is dropped before scaling: knob position 12 is sent as 3072 and -8 as
            // -2048.
            model->setParameter (InputControlModel::preampGain, input, (int) std::trunc (gainKnob.getValue()) * 256);
        };
        addAndMakeVisible (gainKnob);

        gainLabel.setJustificationType (juce::Justification::centred);
        gainLabel.setAccessible (false);
        addAndMakeVisible (gainLabel);

        model->addListener (this);
    }

    setSize (defaultWidth, defaultHeight);
}

InputControlComponent::~InputControlComponent()
{
    if (model != nullptr)
        model->removeListener (this);
}

juce::String InputControlComponent::phantomDescription (bool on) const
{
    return "Mic " + juce::String (input + 1) + " phantom power " + (on ? "on" : "off");
}

void InputControlComponent::phantomClicked()
{
    // Read before the write, so the announcement still tells the requested state if a report
    // changes the button in the meantime.
    const bool wasOn = phantomButton.getToggleState();
    model->setParameter (InputControlModel::phantomPower, input, wasOn ? 0 : 1);
    ModernChannelStripComponent::describeAndAnnounce (phantomButton, phantomDescription (! wasOn));
}

void InputControlComponent::instrumentClicked()
{
    // Only this input's instrument bit is written; the other flags of the input are not part of
    // the call.
    model->setParameterBit (input, instrumentBit, ! instrumentButton->getToggleState());
}

void InputControlComponent::inputControlChanged (InputControlModel*, int parameter, int channel, const juce::var& value)
{
    // The model reports for all its inputs, and this panel shows just one.
    if (channel != input)
        return;

    switch (parameter)
    {
        case InputControlModel::phantomPower:
            phantomButton.setToggleState ((bool) value, juce::dontSendNotification);
            break;
        case InputControlModel::preampGain:
            // Undoes the scaling, 3072 giving 12. Without notification, onValueChange does not
            // send the reported value back to the model.
            gainKnob.setValue ((double) value / 256.0, juce::dontSendNotification);
            break;
        case InputControlModel::instrumentFlags:
            if (instrumentButton != nullptr)
                instrumentButton->setToggleState ((((int) value) & (1 << instrumentBit)) != 0, juce::dontSendNotification);
            break;
        default:
            break;
    }
}

void InputControlComponent::resized()
{
    if (model == nullptr)
        return;

    const auto bounds = getLocalBounds();
    const int w = bounds.getWidth(), h = bounds.getHeight();
    // At the default 100 by 70 this is 92 by 62, split into two columns 46 wide.
    const juce::Rectangle<int> inner (bounds.getX() + 4, bounds.getY() + 4, juce::jmax (0, w - 8), juce::jmax (0, h - 8));
    const int leftWidth = juce::jmin (inner.getWidth(), (int) (inner.getWidth() * 0.5));
    const auto left = inner.withWidth (leftWidth);
    const auto right = inner.withTrimmedLeft (leftWidth);

    if (instrumentButton != nullptr)
    {
        // Two buttons share the left half of the full bounds, without the margin: at 100 by 70
        // each is a 35 pixel square, 48V above INST.
        const auto half = bounds.withWidth (juce::jmin (w, (int) (w * 0.5)));
        const int topHeight = (int) (h * 0.5);
        const auto top = half.withHeight (topHeight);
        const auto bottom = half.withTrimmedTop (topHeight);
        const int instSide = juce::jmin (topHeight, half.getWidth());
        const int phantomSide = juce::jmin (h - topHeight, half.getWidth());
        instrumentButton->setBounds (bottom.withSizeKeepingCentre (instSide, instSide));
        phantomButton.setBounds (top.withSizeKeepingCentre (phantomSide, phantomSide));
    }
    else
    {
        // The single button keeps clear of the lowest 10 pixels of its column; at the default size
        // it is a 46 pixel square.
        const auto above = left.withTrimmedBottom (juce::jmin (10, left.getHeight()));
        const int side = juce::jmax (0, juce::jmin (inner.getHeight() - 10, left.getWidth()));
        phantomButton.setBounds (above.withSizeKeepingCentre (side, side));
    }

    // The caption sits at the very bottom, under the knob's own end labels rather than over them.
    const int labelHeight = juce::jmin (10, inner.getHeight());
    gainLabel.setBounds (right.withTop (bounds.getBottom() - labelHeight).withHeight (labelHeight));

    const auto knobArea = right.withTrimmedBottom (labelHeight);
    // The knob is deliberately larger than its column: at the default size 46 + 14 = 60. Centred
    // on y 30 it spans 0 to 60, ending where the caption begins.
    const int knobSide = juce::jmax (0, juce::jmin (inner.getHeight() - 10, right.getWidth())) + 14;
    gainKnob.setBounds (knobArea.withSizeKeepingCentre (knobSide, knobSide));
}
