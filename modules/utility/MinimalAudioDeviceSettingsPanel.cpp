/*
 * Fills a list of input devices and a list of input channels from a juce::AudioDeviceManager and
 * writes the user's choices straight back to it. update() is the hub: it builds the lists on
 * demand, refills them and lays them out, and it runs again whenever the manager reports a change.
 * A choice in the device list goes through the panel's comboBoxChanged(), one in the channel list
 * through the selector's own. Until update() has run there are no lists, so the layout and height
 * code checks for null.
 */
#include "modules/utility/MinimalAudioDeviceSettingsPanel.h"

#include "modules/utility/MinimalAudioDeviceSelectorComponent.h"
#include "platform/DebugOutput.h"

namespace utility
{
namespace
{
// A function-local static gives all panels one shared reporter, and the returned reference lets
// setErrorReporter replace it. There is no lock, so set it and use it on the same thread.
MinimalAudioDeviceSettingsPanel::ErrorReporter& errorReporter()
{
    static MinimalAudioDeviceSettingsPanel::ErrorReporter reporter;
    return reporter;
}

void reportOpenError (const juce::String& title, const juce::String& message)
{
    if (auto& reporter = errorReporter())
        reporter (title, message);
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}
} // namespace

void MinimalAudioDeviceSettingsPanel::setErrorReporter (ErrorReporter reporter)
{
    errorReporter() = std::move (reporter);
}

//==============================================================================
MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::InputChannelSelectorComboBox (
    juce::AudioDeviceManager& deviceManager, int minimumInputChannels, int maximumInputChannels, bool channelPairs)
    : juce::ComboBox (channelSelectorName),
      manager (deviceManager),
      minimumInputs (minimumInputChannels),
      maximumInputs (maximumInputChannels),
      pairs (channelPairs)
{
    // The selector listens to itself, so the panel's comboBoxChanged has only the device list to
    // handle.
    addListener (this);
}

MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::~InputChannelSelectorComboBox()
{
    removeListener (this);
}

juce::String MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::pairName (const juce::String& first,
                                                                                  const juce::String& second)
{
    int common = 0;
    const auto shorter = juce::jmin (first.length(), second.length());

    // Measures the shared start, ignoring case: "Input 11" and "Input 12" share 7 characters.
    while (common < shorter
           && juce::CharacterFunctions::toLowerCase (first[common]) == juce::CharacterFunctions::toLowerCase (second[common]))
        ++common;

    // Goes back to just after a space, so that a word or number is not cut: 7 becomes 6 and the
    // result is "Input 11 + 12", not "Input 11 + 2". Names with no space in the shared part, such
    // as "Line1" and "Line2", end at 0 and both appear in full.
    while (common > 0 && ! juce::CharacterFunctions::isWhitespace (first[common - 1]))
        --common;

    return first.trim() + " + " + second.substring (common).trim();
}

juce::StringArray MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::pairNames (const juce::StringArray& channelNames)
{
    juce::StringArray names;

    for (int i = 0; i < channelNames.size(); i += 2)
        names.add (i + 1 < channelNames.size() ? pairName (channelNames[i], channelNames[i + 1])
                                               : channelNames[i].trim());

    return names;
}

// Entry ids start at 1, channel bits at 0. With pairs, entry 2 gives bits 2 and 3; with five
// channels, entry 3 gives bit 4 alone. The result depends on numDeviceChannels, so refresh() sets
// that before calling this.
juce::BigInteger MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::channelsOf (int id) const
{
    juce::BigInteger channels;

    if (pairs)
    {
        const auto first = 2 * (id - 1);
        channels.setBit (first);

        // An odd last channel has no partner to enable.
        if (first + 1 < numDeviceChannels)
            channels.setBit (first + 1);
    }
    else
    {
        channels.setBit (id - 1);
    }

    return channels;
}

void MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::refresh()
{
    juce::StringArray channelNames;

    if (auto* device = manager.getCurrentAudioDevice())
        channelNames = device->getInputChannelNames();

    // A negative maximum means no limit. The cut comes before pairing, so a limit of 3 leaves the
    // third channel without a partner even on a larger device.
    if (maximumInputs >= 0 && channelNames.size() > maximumInputs)
        channelNames.removeRange (maximumInputs, channelNames.size() - maximumInputs);

    // Blank names are numbered by position before pairing, so that pairName has text for both
    // halves.
    for (int i = 0; i < channelNames.size(); ++i)
        if (channelNames[i].trim().isEmpty())
            channelNames.set (i, "Input " + juce::String (i + 1));

    numDeviceChannels = channelNames.size();

    if (pairs)
    {
        entryNames = pairNames (channelNames);
    }
    else
    {
        entryNames = channelNames;
        entryNames.trim();
    }

    // Any notification from this arrives after the new selection below is in place, so
    // comboBoxChanged sees the final entry and not the briefly empty list.
    clear (juce::sendNotificationAsync);

    for (int i = 0; i < entryNames.size(); ++i)
        addItem (entryNames[i], i + 1);

    numEntries = entryNames.size();
    setVisible (numEntries > 1);

    if (numEntries == 0)
        return;

    const auto enabled = manager.getAudioDeviceSetup().inputChannels;
    int selected = 1;

    // One shared bit is enough for a match: with only bit 3 enabled, pair entry 2 (bits 2 and 3)
    // is selected.
    for (int id = 1; id <= numEntries; ++id)
    {
        if (! (channelsOf (id) & enabled).isZero())
        {
            selected = id;
            break;
        }
    }

    setSelectedId (selected, juce::dontSendNotification);
}

void MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::comboBoxChanged (juce::ComboBox*)
{
    const auto id = getSelectedId();

    // Applying a setup makes the manager send a change message, which leads through update() and
    // refresh() back here. Stopping at an id already handled ends that circle.
    if (id == lastHandledId)
        return;

    // Recorded before the range check, so a callback that finds nothing selected (id 0) resets the
    // guard and a later entry 1 is applied again.
    lastHandledId = id;

    if (id < 1 || id > numEntries)
        return;

    auto setup = manager.getAudioDeviceSetup();
    setup.inputChannels = channelsOf (id);
    // With the default flag left on, the manager would replace this mask with its own default
    // channels.
    setup.useDefaultInputChannels = false;

    const auto error = manager.setAudioDeviceSetup (setup, true);

    if (error.isNotEmpty())
        platform::DebugOutput::write (error.toStdString());
}

//==============================================================================
MinimalAudioDeviceSettingsPanel::MinimalAudioDeviceSettingsPanel (juce::AudioIODeviceType& deviceType,
                                                                  juce::AudioDeviceManager& deviceManager,
                                                                  int minimumInputChannels, int maximumInputChannels,
                                                                  bool channelPairs, bool classicLook)
    : type (deviceType),
      manager (deviceManager),
      minimumInputs (minimumInputChannels),
      maximumInputs (maximumInputChannels),
      pairs (channelPairs),
      classic (classicLook)
{
    // Only registers; the lists appear at the first update(). The device type and the manager are
    // held by reference and must outlive the panel.
    manager.addChangeListener (this);
}

MinimalAudioDeviceSettingsPanel::~MinimalAudioDeviceSettingsPanel()
{
    manager.removeChangeListener (this);
    // Members are destroyed in reverse order of declaration, which would delete the selector
    // before its label. Removing both here lets the label go first.
    removeChannelSelector();
}

juce::String MinimalAudioDeviceSettingsPanel::noDeviceText()
{
    return "<< " + TRANS ("none") + " >>";
}

void MinimalAudioDeviceSettingsPanel::update()
{
    if (maximumInputs >= 1)
    {
        if (deviceList == nullptr)
        {
            deviceList = std::make_unique<juce::ComboBox> ("Input Device ComboBox");
            addAndMakeVisible (*deviceList);
            deviceLabel = MinimalAudioDeviceSelectorComponent::createLabel ("Device:", "DEVICE", *deviceList, classic);
            deviceList->addListener (this);
        }

        fillDeviceList();
    }

    if (auto* device = manager.getCurrentAudioDevice())
    {
        // Channels are offered only when the device has more inputs than the minimum: with a
        // minimum of 2, a two-input device leaves nothing to choose.
        if (maximumInputs > 0 && minimumInputs < device->getInputChannelNames().size())
            updateChannelSelector();
        else
            removeChannelSelector();
    }
    else
    {
        if (deviceList != nullptr)
            deviceList->setSelectedId (noDeviceId, juce::dontSendNotification);

        // With no device open, refresh() finds no channels and hides the existing selector instead
        // of deleting it.
        if (channelSelector != nullptr)
            updateChannelSelector();
    }

    resized();
}

void MinimalAudioDeviceSettingsPanel::fillDeviceList()
{
    deviceNames = type.getDeviceNames (true);
    deviceList->clear (juce::dontSendNotification);

    // An id is the position in the full name list plus 1, so a skipped name leaves a gap: if the
    // second of three is skipped, the ids are 1 and 3, and id 3 still finds deviceNames[2].
    // Renumbering the visible entries would open the wrong device.
    for (int i = 0; i < deviceNames.size(); ++i)
    {
        const auto& name = deviceNames[i];

        if (name.isNotEmpty() && ! name.contains (makerWord))
            deviceList->addItem (name.substring (0, maximumNameLength), i + 1);
    }

    deviceList->addItem (noDeviceText(), noDeviceId);
    deviceList->setSelectedId (noDeviceId, juce::dontSendNotification);
    selectOpenDevice();
}

void MinimalAudioDeviceSettingsPanel::selectOpenDevice()
{
    if (deviceList == nullptr)
        return;

    // An input that the type does not list gives index -1 and so id 0, which a ComboBox treats as
    // no selection. No notification is sent, because showing the open device must not open it
    // again.
    if (auto* device = manager.getCurrentAudioDevice())
        deviceList->setSelectedId (type.getIndexOfDevice (device, true) + 1, juce::dontSendNotification);
    else
        deviceList->setSelectedId (noDeviceId, juce::dontSendNotification);
}

void MinimalAudioDeviceSettingsPanel::updateChannelSelector()
{
    if (channelSelector == nullptr)
    {
        channelSelector = std::make_unique<InputChannelSelectorComboBox> (manager, minimumInputs, maximumInputs, pairs);
        addChildComponent (*channelSelector);
        channelLabel = MinimalAudioDeviceSelectorComponent::createLabel ("Channels:", "CHANNELS", *channelSelector, classic);
    }

    channelSelector->refresh();
    channelLabel->setVisible (channelSelector->isVisible());
}

void MinimalAudioDeviceSettingsPanel::removeChannelSelector()
{
    channelLabel.reset();
    channelSelector.reset();
}

void MinimalAudioDeviceSettingsPanel::rowHeightAndLabelWidth (int& rowHeight, int& labelWidth) const
{
    rowHeight = MinimalAudioDeviceSelectorComponent::defaultRowHeight;
    labelWidth = 0;

    // Without such a parent the panel keeps the default row height and a label width of 0.
    if (auto* selector = findParentComponentOfClass<MinimalAudioDeviceSelectorComponent>())
    {
        rowHeight = selector->getRowHeight();
        labelWidth = selector->getLabelWidth();
    }
}

int MinimalAudioDeviceSettingsPanel::getPreferredHeight() const
{
    int rowHeight, labelWidth;
    rowHeightAndLabelWidth (rowHeight, labelWidth);
    // With a row height of 24 and both lists visible, the classic look needs 24 + 12 + 24 = 60 and
    // the other 48 + 12 + 48 = 108. The half row between the lists must match the gap in
    // resized().
    const auto rowsPerList = classic ? 1 : 2;
    int height = 0;

    if (deviceList != nullptr)
        height += rowsPerList * rowHeight;

    if (channelSelector != nullptr && channelSelector->isVisible())
        height += rowHeight / 2 + rowsPerList * rowHeight;

    return height;
}

void MinimalAudioDeviceSettingsPanel::resized()
{
    int rowHeight, labelWidth;
    rowHeightAndLabelWidth (rowHeight, labelWidth);
    int y = 0;

    if (deviceList != nullptr)
        y = MinimalAudioDeviceSelectorComponent::layOutRow (*deviceList, deviceLabel.get(), y, getWidth(),
                                                            rowHeight, labelWidth, classic) + rowHeight / 2;

    if (channelSelector != nullptr)
        MinimalAudioDeviceSelectorComponent::layOutRow (*channelSelector, channelLabel.get(), y, getWidth(),
                                                        rowHeight, labelWidth, classic);
}

void MinimalAudioDeviceSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    update();
}

void MinimalAudioDeviceSettingsPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != deviceList.get())
        return;

    // The no-device entry has a negative id, so it gives an empty name, which asks the manager for
    // no input device.
    const auto id = deviceList->getSelectedId();
    auto setup = manager.getAudioDeviceSetup();
    // The full name: the list shows at most the first 42 characters.
    setup.inputDeviceName = id > 0 ? deviceNames[id - 1] : juce::String();
    // The channel mask in this setup belongs to the previous device, so the new one starts with
    // the manager's default channels.
    setup.useDefaultInputChannels = true;

    const auto error = manager.setAudioDeviceSetup (setup, true);

    // Opening can fail, so the list is set from what the manager really has open, before the error
    // is reported.
    selectOpenDevice();
    resized();

    if (error.isNotEmpty())
        reportOpenError (openErrorTitle, error);
}
} // namespace utility
