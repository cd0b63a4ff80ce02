#pragma once

#include "models/InputControlModel.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/ModernSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The microphone-preamp panel of one input: gain knob, 48 V and, below the instrument
    count, the instrument-input switch. It writes the input-control model and shows only what
    the model's poll reports back, so the buttons light once the interface has taken a change.
    An input the model does not have gives an empty panel. */
class InputControlComponent : public juce::Component, public InputControlModel::Listener
{
public:
    static constexpr int defaultWidth = 100, defaultHeight = 70;
    static constexpr juce::uint32 phantomOnColour = 0xfff4494a, buttonOffColour = 0xff0f0f0f;
    static constexpr int instrumentBit = 1;

    InputControlComponent (InputControlModel* model, int input, int instrumentInputs);
    ~InputControlComponent() override;

    int getInput() const noexcept { return input; }
    bool hasModel() const noexcept { return model != nullptr; }

    IlluminatedButton& getPhantomButton() noexcept { return phantomButton; }
    IlluminatedButton* getInstrumentButton() const noexcept { return instrumentButton.get(); }
    ModernSlider& getGainKnob() noexcept { return gainKnob; }
    juce::Label& getGainLabel() noexcept { return gainLabel; }

    // InputControlModel::Listener
    void inputControlChanged (InputControlModel* model, int parameter, int channel, const juce::var& value) override;

    void resized() override;

private:
    void phantomClicked();
    void instrumentClicked();
    juce::String phantomDescription (bool on) const;

    InputControlModel* model = nullptr;
    const int input;
    IlluminatedButton phantomButton;
    std::unique_ptr<IlluminatedButton> instrumentButton;
    ModernSlider gainKnob;
    juce::Label gainLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputControlComponent)
};
