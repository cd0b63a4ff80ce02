#pragma once

#include "ui/panels/InputChannelStripComponent.h"

/** What the mono and stereo strips add to the shared strip: solo and mute (to every channel
    of the strip; only the first channel's solo can be exclusive), the loop-back marker, and
    the rack model's optional row of gain boost and polarity. */
class MixerChannelStripComponent : public InputChannelStripComponent
{
public:
    MixerChannelStripComponent (const juce::String& componentName, const juce::String& indicatorName, int mixIndex,
                                bool inputControlsVisible, std::vector<InputChannelModel*> channels, bool showSoloMute,
                                const juce::String& soloText, const juce::String& muteText);
    ~MixerChannelStripComponent() override;

    /** Shows the gain-boost and polarity buttons in a row under the name (rack model only). */
    void addOptionalControls();

    IlluminatedButton& getSoloButton() noexcept { return soloButton; }
    IlluminatedButton& getMuteButton() noexcept { return muteButton; }
    juce::Component& getOptionalRow() noexcept { return optionalRow; }
    bool showsSoloAndMute() const noexcept { return showSoloMute; }

    void inputChannelChanged (InputChannelModel* channel, int parameter, const juce::var& value) override;
    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;

    void resized() override;

protected:
    bool isMono() const noexcept { return channels.size() == 1; }

    /** The pan knobs inside the pan band. */
    virtual void layOutPanBand (juce::Rectangle<int> band) = 0;

    /** The fader group's children. */
    virtual void layOutFaderGroup (ResizableComponentGroup& faderGroup) = 0;

    /** The buttons inside the optional row. */
    virtual void layOutOptionalRow (juce::Rectangle<int> row) = 0;

private:
    void describe (IlluminatedButton& button, const juce::String& word);

    /** Where the look's place for the loop-back marker would cover a pan knob's ring, or
        reach into the pan band from above it, the marker moves into the space between the top
        of the pan band and the rings, made smaller when the space is smaller than it. */
    void keepLoopBackIndicatorOffTheKnobs (juce::Rectangle<int> panBand);

    IlluminatedButton soloButton, muteButton;
    juce::Component optionalRow;
    const bool showSoloMute;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerChannelStripComponent)
};
