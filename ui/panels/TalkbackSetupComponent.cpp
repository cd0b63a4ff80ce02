/*
 * Lets the user pick the mixer input that feeds talkback. Clicks and picks are written to the
 * monitor controller, and updateFromModel then reads the input back and sets the buttons, the list
 * and the device chooser from it. The state behind this is external, which selects allowedGroups,
 * which in turn filters the list, so the three are refreshed in that order. Rebuilding the list
 * drops its selection, so each rebuild after construction is followed by a step that selects an
 * item again or hides the list.
 */
#include "ui/panels/TalkbackSetupComponent.h"

#include "models/MixerModel.h"
#include "modules/utility/MultiAudioDeviceManager.h"
#include "products/ChannelLayoutEntry.h"
#include "ui/look/CustomColourIds.h"
#include "ui/panels/LookColour.h"

namespace
{
constexpr int margin = 20, titleBand = 32, buttonSize = 24, sourceGroupHeight = 144;

// The layout group of channels that carry external audio, where a product has them.
constexpr int externalGroup = 3;

void setUpSideLabel (juce::Label& label, juce::Component& owner, juce::Component& button)
{
    label.setJustificationType (juce::Justification::centredRight);
    label.setFont (juce::Font (10.0f, juce::Font::bold).withExtraKerningFactor (0.1f));
    label.setColour (juce::Label::textColourId, lookColour (CustomColourIds::secondaryTextColourId, juce::Colours::lightgrey));
    label.setAccessible (false);
    owner.addAndMakeVisible (label);
    // Attached on its left side, the label follows the button, which is why resized sets no bounds
    // for it.
    label.attachToComponent (&button, true);
}

// This test both picks externalChannel and decides which source type is shown, so it must cover
// each group that rebuildAllowedGroups can choose for the external type.
bool isPlaybackGroup (int group) noexcept
{
    return group == ChannelLayoutEntry::playbackInput || group == externalGroup;
}
} // namespace

TalkbackSetupComponent::TalkbackSetupComponent (MixerModel& mixerModel, SystemModel& systemModel)
    : mixer (mixerModel),
      system (systemModel),
      monitor (*mixerModel.getMonitorControllerModel()),
      sourceGroup (false, "Source Group", "SOURCE"),
      audioSettingsGroup (false, "Audio Settings Group", "EXTERNAL SOURCE AUDIO SETTINGS"),
      internalButton (lookColour (CustomColourIds::panelBackgroundColourId, juce::Colour (0xff2b2b2b)), {}),
      externalButton (lookColour (CustomColourIds::panelBackgroundColourId, juce::Colour (0xff2b2b2b)), {}),
      internalLabel ("InternalL Label", "INTERNAL"),
      externalLabel ("External Label", "EXTERNAL"),
      inputLabel ("Input Source Label", "INPUT SOURCE")
{
    setName ("Talkback Setup");
    addAndMakeVisible (sourceGroup);
    addChildComponent (audioSettingsGroup);

    for (auto* button : { &internalButton, &externalButton })
    {
        // A click must not flip a button by itself, or clicking the selected one would leave
        // neither on. The handlers set both states instead.
        button->setClickingTogglesState (false);
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    internalButton.setDescription ("Talkback source type: internal");
    externalButton.setDescription ("Talkback source type: external");
    setUpSideLabel (internalLabel, *this, internalButton);
    setUpSideLabel (externalLabel, *this, externalButton);

    inputList.setJustificationType (juce::Justification::centredLeft);
    inputList.setEditableText (false);
    inputList.setTextWhenNoChoicesAvailable (TRANS ("(no choices)"));
    inputList.setColour (juce::ComboBox::backgroundColourId, lookColour (CustomColourIds::panelBackgroundColourId, juce::Colour (0xff2b2b2b)));
    inputList.setDescription ("Select the talkback input source");
    inputList.addListener (this);
    addAndMakeVisible (inputList);
    inputLabel.setJustificationType (juce::Justification::centredLeft);
    inputLabel.setAccessible (false);
    addAndMakeVisible (inputLabel);
    inputLabel.attachToComponent (&inputList, false);

    // showAudioSettings and resized use the chooser without a null check, so it has to exist
    // before the first updateFromModel.
    deviceChooser = std::make_unique<utility::MinimalAudioDeviceSelectorComponent> (monitor.getAudioPath().getCaptureDeviceManager(),
                                                                                    0, 256, true, false);
    addChildComponent (*deviceChooser);

    internalButton.setToggleState (true, juce::dontSendNotification);
    rebuildAllowedGroups();
    rebuildInputList();

    // The type is still internal here, so only analogue and digital channels are listened to.
    // Playback channels never become list items, so their names and modes don't affect the list.
    for (int i = 0; i < mixer.getNumInputChannels(); ++i)
        if (auto* channel = mixer.getInputChannel (i))
            if (allowedGroups.count (channel->getGroup()) > 0)
                channel->addListener (this);

    monitor.addListener (this);
    system.addListener (this);
    updateFromModel();
}

TalkbackSetupComponent::~TalkbackSetupComponent()
{
    monitor.removeListener (this);
    system.removeListener (this);
    // Every channel is asked, not just those in allowedGroups, because that set may have changed
    // to an external group since the listeners were added.
    for (int i = 0; i < mixer.getNumInputChannels(); ++i)
        if (auto* channel = mixer.getInputChannel (i))
            channel->removeListener (this);
    inputList.removeListener (this);
}

// Reads external, so that flag must be set first. For the external type the dedicated group wins
// if the mixer has channels in it; otherwise the playback group stands in.
void TalkbackSetupComponent::rebuildAllowedGroups()
{
    if (! external)
        allowedGroups = { ChannelLayoutEntry::analogueInput, ChannelLayoutEntry::digitalInput };
    else if (mixer.countLayoutGroup (externalGroup) > 0)
        allowedGroups = { externalGroup };
    else
        allowedGroups = { ChannelLayoutEntry::playbackInput };
}

void TalkbackSetupComponent::rebuildInputList()
{
    inputList.clear (juce::dontSendNotification);
    // The index in this vector is the combo item id. Id 0 means no selection in a combo box, so
    // slot 0 is only a filler. With inputs 0 and 4 listed the vector becomes -2, -1, 0, 4 and
    // their ids are 2 and 3.
    idList = { -2, -1 };
    inputList.addItem ("None", noneId);

    // No listed group equals -1, so the first channel also gets a separator, which sets it apart
    // from "None".
    int previousGroup = -1;
    for (int i = 0; i < mixer.getNumInputChannels(); ++i)
    {
        auto* channel = mixer.getInputChannel (i);
        if (channel == nullptr || allowedGroups.count (channel->getGroup()) == 0)
            continue;

        const int group = channel->getGroup();
        if (isPlaybackGroup (group))
        {
            // With several playback channels the last one wins. The value isn't reset on a
            // rebuild, so it outlasts a switch back to the internal type.
            externalChannel = i;
            continue;
        }

        // Unavailable digital channels and the right half of a linked pair are left out, which is
        // why changes of mode, clock, sample rate and optical format trigger a rebuild.
        if (! system.isDigitalChannelAvailable (group, channel->getIndexInGroup())
            || channel->getChannelMode() == InputChannelModel::linkedRight)
            continue;

        if (group != previousGroup)
            inputList.addSeparator();
        previousGroup = group;
        // The size before the push is the index the channel is about to get, so the item must be
        // added first.
        inputList.addItem (channel->getName(), (int) idList.size());
        idList.push_back (i);
    }
}

void TalkbackSetupComponent::showAudioSettings (bool shown)
{
    audioSettingsGroup.setVisible (shown);
    deviceChooser->setVisible (shown);
}

void TalkbackSetupComponent::updateFromModel()
{
    const int input = monitor.getTalkbackInput();
    // With no input set, the source type and the buttons stay as they are; an external choice is
    // not turned back to internal.
    if (input < 0)
    {
        showAudioSettings (false);
    }
    else if (auto* channel = mixer.getInputChannel (input))
    {
        const bool playback = isPlaybackGroup (channel->getGroup());
        // The type comes before the selection below, since changing it rebuilds the list. Passing
        // false means that following the controller doesn't write to it.
        setSourceType (playback, false);
        internalButton.setToggleState (! playback, juce::dontSendNotification);
        externalButton.setToggleState (playback, juce::dontSendNotification);
        showAudioSettings (playback);
    }

    if (external)
        return;

    // An input of -1 matches "None" at id 1. The search starts at 1 to pass over the filler.
    for (size_t id = 1; id < idList.size(); ++id)
        if (idList[id] == input)
        {
            inputList.setSelectedId ((int) id, juce::dontSendNotification);
            return;
        }

    // An input that isn't offered, such as the right half of a linked pair, is shown as "None"
    // while the controller keeps its value.
    showAudioSettings (false);
    inputList.setSelectedId (noneId, juce::dontSendNotification);
}

void TalkbackSetupComponent::setSourceType (bool externalType, bool write)
{
    // This also ends the recursion: updateFromModel, called below, comes back here with the type
    // already set.
    if (externalType == external)
        return;

    external = externalType;
    rebuildAllowedGroups();
    rebuildInputList();
    inputList.setVisible (! external);
    inputLabel.setVisible (! external);

    if (external && write)
    {
        // The rebuild above has just looked up externalChannel, so the write must come after it.
        // It is -1 if no playback channel was ever found.
        monitor.setTalkbackInput (externalChannel);
        updateFromModel();
    }
}

void TalkbackSetupComponent::buttonClicked (juce::Button* button)
{
    const bool externalClicked = button == &externalButton;
    if (! externalClicked && button != &internalButton)
        return;

    setSourceType (externalClicked, true);
    // updateFromModel leaves the buttons alone when the input is negative, so they are set here as
    // well.
    internalButton.setToggleState (! externalClicked, juce::dontSendNotification);
    externalButton.setToggleState (externalClicked, juce::dontSendNotification);
    // The notification runs comboBoxChanged before this returns. For the internal type that writes
    // -1, so talkback has no input until the user picks one; for the external type it returns
    // early and the channel just written stays.
    inputList.setSelectedId (noneId, juce::sendNotificationSync);
}

void TalkbackSetupComponent::comboBoxChanged (juce::ComboBox* box)
{
    const int id = box->getSelectedId();
    // Id 0, a list without a selection, is dropped here, and the upper bound guards the index into
    // idList.
    if (box != &inputList || external || id < noneId || id >= (int) idList.size())
        return;

    monitor.setTalkbackInput (idList[(size_t) id]);
    updateFromModel();
}

void TalkbackSetupComponent::monitorControllerChanged (int parameter, const juce::var&)
{
    if (parameter == MonitorControllerModel::talkbackInput)
        updateFromModel();
}

void TalkbackSetupComponent::inputChannelChanged (InputChannelModel*, int parameter, const juce::var&)
{
    // The name is the item's text and the mode decides whether the channel is listed; other
    // parameters don't affect the list.
    if (parameter == InputChannelModel::nameParameter || parameter == InputChannelModel::modeParameter)
    {
        rebuildInputList();
        updateFromModel();
    }
}

void TalkbackSetupComponent::systemChanged (int kind)
{
    if (kind == SystemModel::clockStatePort0 || kind == SystemModel::clockStatePort1 || kind == SystemModel::sampleRate)
    {
        rebuildInputList();
        updateFromModel();
    }
}

void TalkbackSetupComponent::systemIndexedChanged (int kind, int)
{
    if (kind == SystemModel::opticalInputFormat)
    {
        rebuildInputList();
        updateFromModel();
    }
}

void TalkbackSetupComponent::resized()
{
    auto area = getLocalBounds().reduced (margin);
    auto source = area.removeFromTop (juce::jmin (sourceGroupHeight, area.getHeight()));
    sourceGroup.setBounds (source);

    // The full height of 144 leaves 92 below the title band and margin, enough for the two buttons
    // and their gap, 56 in all. The list is level with the lower button, which leaves room for its
    // label above.
    auto inner = source.withTrimmedTop (titleBand).reduced (margin, 0).withTrimmedTop (margin);
    const int third = inner.getWidth() / 3;
    auto left = inner.removeFromLeft (third);
    internalButton.setBounds (left.getRight() - buttonSize, inner.getY(), buttonSize, buttonSize);
    externalButton.setBounds (left.getRight() - buttonSize, inner.getY() + buttonSize + 8, buttonSize, buttonSize);
    inputList.setBounds (inner.getX() + margin, externalButton.getY(), juce::jmax (0, inner.getWidth() - margin), buttonSize);

    area.removeFromTop (margin);
    audioSettingsGroup.setBounds (area);
    deviceChooser->setBounds (area.withTrimmedTop (titleBand).reduced (margin));
}
