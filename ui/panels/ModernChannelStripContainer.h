#pragma once

#include "models/InputChannelModel.h"
#include "models/MonitorControllerModel.h"
#include "ui/panels/StripContainerState.h"
#include "ui/widgets/ModernChannelStripComponent.h"
#include "ui/widgets/ModernLinkButton.h"

#include <functional>
#include <memory>

class ProductFactory;

/** The strips of one input channel or of a pair of neighbouring channels, chosen from the
    channels' modes: 0 two mono strips, 1 one stereo strip, 2 talkback and mono, 3 mono and
    talkback, 4 one talkback strip, 5 one mono strip. Changing between two strips and a
    stereo strip slides the strips out or in; the link button links or splits the pair. */
class ModernChannelStripContainer : public juce::Component,
                                    public ModifierKeyButton::Listener,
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
        singleMono = 5
    };

    static constexpr int slideMs = 600;
    static constexpr int stripWidth = 100;
    static constexpr int linkButtonHeight = 25;

    ModernChannelStripContainer (int mixIndex, InputChannelModel& first, InputChannelModel* partner,
                                 MonitorControllerModel* monitor, ProductFactory& factory,
                                 std::function<void()> onWidthChanged, bool hasLinkButton, bool inputControlsVisible);
    ~ModernChannelStripContainer() override;

    void setActiveMix (int mixIndex);
    void setInputControlsVisible (bool visible);
    void setTypeLabelsShown (bool shown);

    /** Accessible only while the whole container lies inside the area. */
    void updateAccessibility (juce::Rectangle<int> visibleArea);

    int getState() const noexcept { return state; }
    int getActiveMix() const noexcept { return activeMix; }
    ModernChannelStripComponent* getLeftStrip() const noexcept { return left.get(); }
    ModernChannelStripComponent* getRightStrip() const noexcept { return right.get(); }
    ModernChannelStripComponent* getStereoStrip() const noexcept { return stereoStrip.get(); }
    ModernLinkButton& getLinkButton() noexcept { return linkButton; }
    juce::ComponentAnimator& getAnimator() noexcept { return animator; }

    /** Builds the strips of the state. */
    void relink (int newState);

    // ModifierKeyButton::Listener
    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;
    // InputChannelModel::Listener
    void inputChannelChanged (InputChannelModel* channel, int parameter, const juce::var& value) override;

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<ModernChannelStripComponent> makeMono (InputChannelModel& channel);
    std::unique_ptr<ModernChannelStripComponent> makeTalkback (InputChannelModel& channel);
    void placePair (bool slideIn);
    void hideLinkButton();
    void becomeSingle();

    InputChannelModel& first;
    InputChannelModel* partner;
    StripContainerState modes;
    MonitorControllerModel* monitor;
    ProductFactory& factory;
    ModernLinkButton linkButton;
    const bool hasLinkButton;
    std::unique_ptr<ModernChannelStripComponent> left, right, stereoStrip;
    juce::ComponentAnimator animator;
    int state = -1;
    int activeMix;
    bool inputControlsVisible;
    std::function<void()> onWidthChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernChannelStripContainer)
};
