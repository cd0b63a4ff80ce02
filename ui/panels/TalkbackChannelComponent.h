#pragma once

#include "models/MonitorControllerModel.h"
#include "ui/panels/InputChannelStripComponent.h"

#include <memory>

/** The strip of the input used as talkback source, 100 by 640: the "TB" button switches
    talkback; fader and pan show only while a mix other than the main mix is active, the
    talkback picture only on the main mix. */
class TalkbackChannelComponent : public InputChannelStripComponent, public MonitorControllerModel::Listener
{
public:
    static constexpr int defaultWidth = 100, defaultHeight = 640;
    static constexpr juce::uint32 iconOffColour = 0xff2f3032;

    TalkbackChannelComponent (int mixIndex, bool inputControlsVisible, InputChannelModel& channel,
                              MonitorControllerModel& monitor);
    ~TalkbackChannelComponent() override;

    void setActiveMix (int mixIndex) override;

    IlluminatedButton& getTalkbackButton() noexcept { return talkbackButton; }
    juce::Label& getTalkbackLabel() noexcept { return talkbackLabel; }
    juce::Drawable* getIcon() const noexcept { return icon.get(); }

    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;
    void monitorControllerChanged (int parameter, const juce::var& value) override;

    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    void showMixControls();
    void updateLabelColour();

    MonitorControllerModel& monitor;
    juce::Label talkbackLabel;
    IlluminatedButton talkbackButton;
    std::unique_ptr<juce::Drawable> icon;
    bool iconLit = true;
    bool notMainMix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TalkbackChannelComponent)
};
