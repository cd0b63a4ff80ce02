#pragma once

#include "models/InputChannelModel.h"
#include "models/MonitorControllerModel.h"
#include "ui/panels/StripContainerState.h"
#include "ui/widgets/ChannelLinkButton.h"

#include <functional>
#include <memory>

class ProductFactory;

/** The classic strips of one input channel or of a pair of neighbouring channels, chosen from
    the channels' modes: 0 two mono strips, 1 one stereo strip, 2 talkback and mono, 3 mono and
    talkback, 4 one talkback strip, 5 no strip (a single channel that is not the talkback
    channel). The strips come from the product's classic strip creators; the link button
    (shown in states 0 and 1, on in state 1) links or splits the pair. */
class ChannelStripContainer : public juce::Component,
                              public juce::Button::Listener,
                              public InputChannelModel::Listener
{
public:
    enum State
    {
        twoMono = 0,
        stereo = 1,
        talkbackAndMono = 2,
        monoAndTalkback = 3,
        singleTalkback = 4,
        noStrip = 5
    };

    static constexpr int slideMs = 600;
    static constexpr int stripWidth = 100;
    static constexpr int stripHeight = 640;
    static constexpr int linkButtonX = 83, linkButtonY = 217, linkButtonSize = 35;

    /** A classic strip may name the y of its link row in this component property. */
    static constexpr const char* linkRowProperty = "linkRowY";

    ChannelStripContainer (InputChannelModel& first, InputChannelModel* partner, MonitorControllerModel* monitor,
                           ProductFactory& factory, std::function<void()> onWidthChanged);
    ~ChannelStripContainer() override;

    int getState() const noexcept { return state; }
    juce::Component* getLeftStrip() const noexcept { return left.get(); }
    juce::Component* getRightStrip() const noexcept { return right.get(); }
    juce::Component* getStereoStrip() const noexcept { return stereoStrip.get(); }
    ChannelLinkButton& getLinkButton() noexcept { return linkButton; }
    juce::ComponentAnimator& getAnimator() noexcept { return animator; }

    /** Builds the strips of the state. */
    void relink (int newState);

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;
    // InputChannelModel::Listener
    void inputChannelChanged (InputChannelModel* channel, int parameter, const juce::var& value) override;

    void resized() override;

private:
    void placePair (bool slideIn);
    void showLinkButton (bool on);
    void hideLinkButton();
    void becomeWidth (int width);

    InputChannelModel& first;
    InputChannelModel* partner;
    StripContainerState modes;
    MonitorControllerModel* monitor;
    ProductFactory& factory;
    ChannelLinkButton linkButton;
    std::unique_ptr<juce::Component> left, right, stereoStrip;
    juce::ComponentAnimator animator;
    int state = -1;
    std::function<void()> onWidthChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelStripContainer)
};
