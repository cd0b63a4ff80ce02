#pragma once

#include "modules/utility/MinimalAudioDeviceSettingsPanel.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace utility
{
/** A small chooser of an audio input device on a device manager: a device-type list (only
    when the manager offers two or more types), then the settings panel of the current type
    with its device list and channel list. The classic and the modern appearance differ in
    label texts and placement: classic labels sit left of their list, modern ones above it. */
class MinimalAudioDeviceSelectorComponent : public juce::Component,
                                            public juce::ComboBox::Listener,
                                            public juce::ChangeListener
{
public:
    MinimalAudioDeviceSelectorComponent (juce::AudioDeviceManager&, int minimumInputChannels,
                                         int maximumInputChannels, bool channelPairs, bool classicLook);
    ~MinimalAudioDeviceSelectorComponent() override;

    /** Shows the current device type and rebuilds the panel when the type changed. */
    void updateAllControls();

    juce::AudioDeviceManager& getDeviceManager() const noexcept { return manager; }
    juce::ComboBox* getTypeList() const noexcept { return typeList.get(); }
    juce::Label* getTypeLabel() const noexcept { return typeLabel.get(); }
    MinimalAudioDeviceSettingsPanel* getSettingsPanel() const noexcept { return panel.get(); }
    int getRowHeight() const noexcept { return rowHeight; }
    int getLabelWidth() const noexcept { return labelWidth; }
    bool isClassicLook() const noexcept { return classic; }

    /** The height the visible rows take. */
    int getPreferredHeight() const;

    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Labels: white text, black while editing on a clear background; classic ones to the
        left of their list, right-justified, modern ones above it, left-justified. */
    static std::unique_ptr<juce::Label> createLabel (const juce::String& classicText, const juce::String& modernText,
                                                     juce::Component& list, bool classicLook);
    /** Places a list (and, in the modern look, its label row above it) from y on; returns
        the y below it. */
    static int layOutRow (juce::Component& list, juce::Label* label, int y, int width,
                          int rowHeight, int labelWidth, bool classicLook);

    static constexpr int defaultRowHeight = 24;

private:
    juce::AudioDeviceManager& manager;
    std::unique_ptr<juce::ComboBox> typeList;
    std::unique_ptr<juce::Label> typeLabel;
    std::unique_ptr<MinimalAudioDeviceSettingsPanel> panel;
    juce::String currentTypeName;
    const int rowHeight = defaultRowHeight;
    const int labelWidth = 0;
    const int minimumInputs, maximumInputs;
    const bool pairs, classic;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MinimalAudioDeviceSelectorComponent)
};
} // namespace utility
