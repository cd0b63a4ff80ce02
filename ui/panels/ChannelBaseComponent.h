#pragma once

#include "models/InputChannelModel.h"
#include "models/MixerNode.h"
#include "ui/widgets/ComponentMouseEvent.h"
#include "ui/widgets/CustomScaledFader.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/ModernPolarityButton.h"
#include "ui/widgets/ModernSlider.h"

#include <vector>

/** The per-channel controls of a strip (added to the strip by its owner): gain boost,
    polarity, pan and fader. Pan and fader drive the channel's node of the active mix; Alt
    with mouse-up returns them to the centre and 0 dB. Every value shown comes from the
    models without notification, so nothing echoes back to the interface. */
class ChannelBaseComponent : public MixerNode::Listener,
                             public InputChannelModel::Listener,
                             public juce::Slider::Listener,
                             public ComponentMouseEvent::Listener,
                             public ModifierKeyButton::Listener
{
public:
    ChannelBaseComponent (InputChannelModel& channel, int mixIndex);
    ~ChannelBaseComponent() override;

    /** Leaves the current node for the channel's node of the mix, which replays gain and pan. */
    void setActiveMix (int mixIndex);

    InputChannelModel& getChannel() const noexcept { return channel; }
    MixerNode* getNode() const noexcept { return node; }

    IlluminatedButton& getGainBoostButton() noexcept { return gainBoostButton; }
    ModernPolarityButton& getPolarityButton() noexcept { return polarityButton; }
    ModernSlider& getPanSlider() noexcept { return panSlider; }
    CustomScaledFader& getFader() noexcept { return fader; }

    /** The fader's 179 points from -128 to +6 dB, built once. */
    static const std::vector<double>& getFaderScalePoints();

    // MixerNode::Listener
    void mixerNodeChanged (MixerNode* node, int parameter, double value) override;
    // InputChannelModel::Listener
    void inputChannelChanged (InputChannelModel* channel, int parameter, const juce::var& value) override;
    // juce::Slider::Listener
    void sliderValueChanged (juce::Slider* slider) override;
    // ComponentMouseEvent::Listener
    void componentMouseUp (const juce::MouseEvent& e) override;
    void componentMouseEnter (const juce::MouseEvent&) override {}
    void componentMouseExit (const juce::MouseEvent&) override {}
    // ModifierKeyButton::Listener
    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;

private:
    juce::String polarityDescription();
    void describePolarity();
    static bool isWithin (const juce::Component* component, const juce::Component& ancestor);

    InputChannelModel& channel;
    MixerNode* node = nullptr;
    IlluminatedButton gainBoostButton;
    ModernPolarityButton polarityButton;
    ModernSlider panSlider;
    CustomScaledFader fader;
    ComponentMouseEvent mouseEvents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelBaseComponent)
};
