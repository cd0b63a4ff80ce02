#pragma once

#include "models/InputChannelModel.h"
#include "models/MonitorControllerModel.h"
#include "models/SystemModel.h"
#include "modules/utility/MinimalAudioDeviceSelectorComponent.h"
#include "ui/widgets/ModernGroupComponent.h"
#include "ui/widgets/ModernToggleButton.h"

#include <memory>
#include <set>
#include <vector>

class MixerModel;

/** The talkback tab of the rack model's system page: an internal source picked from the
    interface's own inputs, or the external source (audio captured from another device of
    the computer and played into a playback channel) with the chooser of that device. Every
    choice goes to the monitor controller; the panel shows what it reports and never writes
    on its own, only on a user's click or pick. */
class TalkbackSetupComponent : public juce::Component,
                               public juce::ComboBox::Listener,
                               public MonitorControllerModel::Listener,
                               public InputChannelModel::Listener,
                               public SystemModel::Listener,
                               public juce::Button::Listener
{
public:
    static constexpr int noneId = 1;

    /** The mixer must have a monitor controller. */
    TalkbackSetupComponent (MixerModel& mixer, SystemModel& system);
    ~TalkbackSetupComponent() override;

    bool isExternal() const noexcept { return external; }
    int getExternalChannel() const noexcept { return externalChannel; }

    /** The mixer input index of each combo item id: -2 for id 0, -1 for "None" (id 1). */
    const std::vector<int>& getIdList() const noexcept { return idList; }

    juce::ComboBox& getInputList() noexcept { return inputList; }
    ModernToggleButton& getInternalButton() noexcept { return internalButton; }
    ModernToggleButton& getExternalButton() noexcept { return externalButton; }
    ModernGroupComponent& getAudioSettingsGroup() noexcept { return audioSettingsGroup; }
    utility::MinimalAudioDeviceSelectorComponent& getDeviceChooser() noexcept { return *deviceChooser; }

    void rebuildInputList();
    void updateFromModel();

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void monitorControllerChanged (int parameter, const juce::var& value) override;
    void inputChannelChanged (InputChannelModel* channel, int parameter, const juce::var& value) override;
    void systemChanged (int kind) override;
    void systemIndexedChanged (int kind, int port) override;

    void resized() override;

private:
    /** Switches the shown type; with write, an external type also routes the external channel
        to the talkback input (the user's click). */
    void setSourceType (bool externalType, bool write);
    void rebuildAllowedGroups();
    void showAudioSettings (bool shown);

    MixerModel& mixer;
    SystemModel& system;
    MonitorControllerModel& monitor;

    ModernGroupComponent sourceGroup, audioSettingsGroup;
    ModernToggleButton internalButton, externalButton;
    juce::Label internalLabel, externalLabel, inputLabel;
    juce::ComboBox inputList;
    std::unique_ptr<utility::MinimalAudioDeviceSelectorComponent> deviceChooser;

    bool external = false;
    std::set<int> allowedGroups;
    int externalChannel = -1;
    std::vector<int> idList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TalkbackSetupComponent)
};
