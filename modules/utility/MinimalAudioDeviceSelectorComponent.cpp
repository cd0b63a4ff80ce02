/*
 * Keeps a device-type list and the settings panel of the current type in step with the device
 * manager. Manager changes and the user's own choice both lead to updateAllControls(), which
 * selects the current type, rebuilds the panel if the type differs or no panel exists, and lays
 * the rows out. Combo box ids are the position in the manager's type list plus 1, as id 0 means no
 * selection, so reading one back subtracts 1.
 */
#include "modules/utility/MinimalAudioDeviceSelectorComponent.h"

namespace utility
{
MinimalAudioDeviceSelectorComponent::MinimalAudioDeviceSelectorComponent (juce::AudioDeviceManager& deviceManager,
                                                                          int minimumInputChannels,
                                                                          int maximumInputChannels,
                                                                          bool channelPairs, bool classicLook)
    : manager (deviceManager),
      minimumInputs (minimumInputChannels),
      maximumInputs (maximumInputChannels),
      pairs (channelPairs),
      classic (classicLook)
{
    const auto& types = manager.getAvailableDeviceTypes();

    if (types.size() >= 2)
    {
        typeList = std::make_unique<juce::ComboBox> ("Device Type ComboBox");

        for (int i = 0; i < types.size(); ++i)
            typeList->addItem (types.getUnchecked (i)->getTypeName(), i + 1);

        // Added before its label is made, because createLabel() finds the parent for a modern
        // label through the list.
        addAndMakeVisible (*typeList);
        typeLabel = createLabel ("Device Type:", "DEVICE TYPE", *typeList, classic);
        typeList->addListener (this);
    }

    manager.addChangeListener (this);
    updateAllControls();
}

MinimalAudioDeviceSelectorComponent::~MinimalAudioDeviceSelectorComponent()
{
    manager.removeChangeListener (this);
    panel.reset();
}

std::unique_ptr<juce::Label> MinimalAudioDeviceSelectorComponent::createLabel (const juce::String& classicText,
                                                                               const juce::String& modernText,
                                                                               juce::Component& list, bool classicLook)
{
    auto label = std::make_unique<juce::Label> (juce::String(), classicLook ? classicText : modernText);
    label->setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
    label->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xFF000000));
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0x00000000));

    if (classicLook)
    {
        // Attached on the left: placed beside the list by the label itself.
        label->setJustificationType (juce::Justification::centredRight);
        label->attachToComponent (&list, true);
    }
    else
    {
        label->setJustificationType (juce::Justification::centredLeft);

        if (auto* parent = list.getParentComponent())
            parent->addAndMakeVisible (*label);
    }

    return label;
}

int MinimalAudioDeviceSelectorComponent::layOutRow (juce::Component& list, juce::Label* label, int y, int width,
                                                    int rows, int labelSpace, bool classicLook)
{
    // A modern row is two heights: with a height of 24 and y at 0, the label takes 0 to 24, the
    // list 24 to 48, and 48 is returned. A classic label follows its list by itself, so only the
    // list is placed.
    if (label != nullptr && ! classicLook)
    {
        label->setBounds (0, y, width, rows);
        y += rows;
    }

    list.setBounds (labelSpace, y, juce::jmax (0, width - labelSpace), rows);
    return y + rows;
}

void MinimalAudioDeviceSelectorComponent::updateAllControls()
{
    const auto currentType = manager.getCurrentAudioDeviceType();
    const auto& types = manager.getAvailableDeviceTypes();

    if (typeList != nullptr)
    {
        int id = 0;

        for (int i = 0; i < types.size(); ++i)
            if (types.getUnchecked (i)->getTypeName() == currentType)
                id = i + 1;

        // Sent without a notification, so that showing the current type does not come back through
        // comboBoxChanged() as a user's choice. No match leaves id 0, which clears the selection.
        typeList->setSelectedId (id, juce::dontSendNotification);
    }

    if (panel == nullptr || currentType != currentTypeName)
    {
        currentTypeName = currentType;
        panel.reset();

        const auto index = typeList != nullptr ? typeList->getSelectedId() - 1 : 0;

        // An index out of range, from an empty type list or a cleared selection, yields null and
        // leaves no panel; the next update tries again.
        if (auto* type = types[index])
        {
            // JUCE requires a scan before a type is asked for its device names.
            type->scanForDevices();
            panel = std::make_unique<MinimalAudioDeviceSettingsPanel> (*type, manager, minimumInputs, maximumInputs,
                                                                       pairs, classic);
            addAndMakeVisible (*panel);
            panel->update();
        }
    }

    // Called directly, since a new panel needs bounds although this component's own size has not
    // changed.
    resized();
}

int MinimalAudioDeviceSelectorComponent::getPreferredHeight() const
{
    int height = 0;

    // Must match resized(): the classic row takes 24 + 12 = 36, the modern one 48 + 12 = 60.
    if (typeList != nullptr)
        height += (classic ? 1 : 2) * rowHeight + rowHeight / 2;

    if (panel != nullptr)
        height += panel->getPreferredHeight();

    return height;
}

void MinimalAudioDeviceSelectorComponent::resized()
{
    int y = 0;

    if (typeList != nullptr)
        y = layOutRow (*typeList, typeLabel.get(), 0, getWidth(), rowHeight, labelWidth, classic) + rowHeight / 2;

    if (panel != nullptr)
        panel->setBounds (0, y, getWidth(), juce::jmax (0, getHeight() - y));
}

void MinimalAudioDeviceSelectorComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != typeList.get())
        return;

    if (auto* type = manager.getAvailableDeviceTypes()[typeList->getSelectedId() - 1])
    {
        // The panel goes before the switch because it was built on the old type. Its absence also
        // makes updateAllControls() build a new one.
        panel.reset();
        manager.setCurrentAudioDeviceType (type->getTypeName(), true);
        updateAllControls();
    }
}

void MinimalAudioDeviceSelectorComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}
} // namespace utility
