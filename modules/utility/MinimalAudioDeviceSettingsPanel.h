#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace utility
{
/** The device and channel part of the minimal audio-device chooser for one device type:
    a list of the type's input devices (the maker's own interfaces left out) and, while a
    device with enough inputs is open, a list of its input channels or channel pairs.
    Every choice is applied to the device manager at once, as the user's choice; the lists
    follow the manager's change messages. */
class MinimalAudioDeviceSettingsPanel : public juce::Component,
                                        public juce::ChangeListener,
                                        public juce::ComboBox::Listener
{
public:
    /** The input channels (or channel pairs) of the open device. Choosing an entry
        enables exactly its channels. */
    class InputChannelSelectorComboBox : public juce::ComboBox,
                                         public juce::ComboBox::Listener
    {
    public:
        InputChannelSelectorComboBox (juce::AudioDeviceManager&, int minimumInputChannels,
                                      int maximumInputChannels, bool channelPairs);
        ~InputChannelSelectorComboBox() override;

        /** Lists the open device's channels again and selects the first entry with an
            enabled channel (entry 1 when none is). Visible only with two or more entries. */
        void refresh();

        int getNumEntries() const noexcept { return numEntries; }
        const juce::StringArray& getEntryNames() const noexcept { return entryNames; }

        /** The names of the entries for these channel names: pairs "In 1 + 2", "Mic L + R",
            an odd last channel alone. */
        static juce::StringArray pairNames (const juce::StringArray& channelNames);
        /** One pair's name: the first name, " + ", and the rest of the second after the
            part both share up to a space. */
        static juce::String pairName (const juce::String& first, const juce::String& second);

        void comboBoxChanged (juce::ComboBox*) override;

    private:
        /** The device channels that entry (id) stands for. */
        juce::BigInteger channelsOf (int id) const;

        juce::AudioDeviceManager& manager;
        const int minimumInputs, maximumInputs;
        const bool pairs;
        juce::StringArray entryNames;
        int numEntries = 0;
        int lastHandledId = 0;
        int numDeviceChannels = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputChannelSelectorComboBox)
    };

    MinimalAudioDeviceSettingsPanel (juce::AudioIODeviceType&, juce::AudioDeviceManager&,
                                     int minimumInputChannels, int maximumInputChannels,
                                     bool channelPairs, bool classicLook);
    ~MinimalAudioDeviceSettingsPanel() override;

    /** Refills the device list and shows the open device and its channels. */
    void update();

    juce::AudioIODeviceType& getDeviceType() const noexcept { return type; }
    juce::ComboBox* getDeviceList() const noexcept { return deviceList.get(); }
    juce::Label* getDeviceLabel() const noexcept { return deviceLabel.get(); }
    InputChannelSelectorComboBox* getChannelSelector() const noexcept { return channelSelector.get(); }
    juce::Label* getChannelLabel() const noexcept { return channelLabel.get(); }
    /** The type's input device names, the ones left out included. */
    const juce::StringArray& getDeviceNames() const noexcept { return deviceNames; }

    /** The height the visible rows take. */
    int getPreferredHeight() const;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    /** Shows a device that failed to open: title and the manager's error text. The
        default shows an asynchronous message box with the warning icon; an empty
        function restores it. */
    using ErrorReporter = std::function<void (const juce::String& title, const juce::String& message)>;
    static void setErrorReporter (ErrorReporter reporter);

    /** The entry that stands for no device. */
    static juce::String noDeviceText();
    /** Device names that contain this word are the maker's own interfaces. */
    static constexpr const char* makerWord = "Tessmar";
    static constexpr int maximumNameLength = 42;
    static constexpr int noDeviceId = -1;
    static constexpr const char* channelSelectorName = "Channel Selector ComboBox";
    static constexpr const char* openErrorTitle = "Error when trying to open audio device!";

private:
    void fillDeviceList();
    void selectOpenDevice();
    void updateChannelSelector();
    void removeChannelSelector();
    void rowHeightAndLabelWidth (int& rowHeight, int& labelWidth) const;

    juce::AudioIODeviceType& type;
    juce::AudioDeviceManager& manager;
    const int minimumInputs, maximumInputs;
    const bool pairs, classic;

    std::unique_ptr<juce::ComboBox> deviceList;
    std::unique_ptr<juce::Label> deviceLabel, channelLabel;
    juce::StringArray deviceNames;
    std::unique_ptr<InputChannelSelectorComboBox> channelSelector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MinimalAudioDeviceSettingsPanel)
};
} // namespace utility
