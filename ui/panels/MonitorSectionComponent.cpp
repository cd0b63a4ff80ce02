/*
 * Shows the view buttons for the microphone, optical and DAW channel groups, with optional monitor
 * controls below them, and offers the same three toggles as commands. A click or a command ends in
 * the content's setGroupVisible(), and the content answers through groupVisibilityChanged(), which
 * copies its state back to the buttons. The content therefore holds the truth and the buttons only
 * mirror it. Hovering over a button shows the channel type labels for as long as the mouse stays.
 */
#include "ui/panels/MonitorSectionComponent.h"

#include "models/TessmarInterface.h"
#include "products/CommandIds.h"
#include "products/ProductDefinition.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/PainterProperties.h"
#include "ui/panels/PanelCommandManager.h"
#include "ui/panels/WindowContent.h"


namespace
{
constexpr juce::uint32 offColour = 0xff333333, onColour = 0xffffffff, textColour = 0xff000000;

struct ViewCommand
{
    int id;
    int group;
    const char* shortName;
    const char* description;
    char key;
};

// One row drives the listing, the description and the tick of a command. The group also selects
// the button in perform(), where anything other than analogue or digital falls to the DAW button,
// so a new row needs a branch there too.
constexpr ViewCommand viewCommands[] = {
    { CommandIds::showAnalogueInputs, WindowContent::analogueInputs, "Show Analogue Inputs", "Show analogue inputs.", '1' },
    { CommandIds::showDigitalInputs, WindowContent::digitalInputs, "Show Digital Inputs", "Show digital inputs.", '2' },
    { CommandIds::showDawReturns, WindowContent::dawInputs, "Show DAW Returns", "Show DAW returns.", '3' },
};

const ViewCommand* findCommand (juce::CommandID id)
{
    for (auto& command : viewCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}
} // namespace

MonitorSectionComponent::MonitorSectionComponent (TessmarInterface& deviceObject, WindowContent& windowContent,
                                                  std::unique_ptr<juce::Component> controls)
    : device (deviceObject),
      content (windowContent),
      monitorControls (std::move (controls)),
      micButton ("Mic View Button", juce::Colour (offColour), juce::Colour (onColour), juce::Colour (textColour), 2),
      optButton ("Optical View Button", juce::Colour (offColour), juce::Colour (onColour), juce::Colour (textColour), 3),
      dawButton ("Daw View Buitton", juce::Colour (offColour), juce::Colour (onColour), juce::Colour (textColour), 1)
{
    const auto& definition = device.getProductDefinition();
    // A first digital input at index 8, say, means that eight inputs come before it; at index 0
    // there are none and the button is left out.
    hasMic = definition.getFirstDigitalInput() != 0;
    hasOpt = definition.getNumOpticalInputs() != 0;

    micButton.setButtonText (TRANS ("MIC"));
    micButton.setTooltip ("Toggle this button to show or hide the microphone channels");
    optButton.setButtonText (TRANS ("OPT"));
    dawButton.setButtonText (TRANS ("DAW"));
    dawButton.setTooltip ("Toggle this button to show or hide the DAW channels");

    for (auto* button : { &micButton, &optButton, &dawButton })
    {
        // A button for a group the product lacks is neither shown nor connected, and resized()
        // gives it no space.
        if ((button == &micButton && ! hasMic) || (button == &optButton && ! hasOpt))
            continue;
        button->setColour (IlluminatedButton::textOffColourId, juce::Colour (textColour));
        button->getProperties().set (PainterProperties::style, 1);
        addAndMakeVisible (*button);
        button->addListener (static_cast<ModifierKeyButton::Listener*> (this));
        // The true passes on events from the button's nested components too, so hovering is
        // noticed anywhere within it.
        button->addMouseListener (&mouseEvents, true);
    }

    if (monitorControls != nullptr)
        addAndMakeVisible (*monitorControls);

    // Registration asks for the command info immediately, which reads group visibility from the
    // content. The content must therefore be able to answer while this section is still being
    // constructed.
    if (auto* manager = getCommandManager())
        manager->registerAllCommandsForTarget (this);
    mouseEvents.addListener (this);
    // ModernWindowContent::getNextCommandTarget() finds the section by this exact ID; changing it
    // would cut these commands out of the chain.
    setComponentID ("ChannelView-master");
    setSize (defaultWidth, defaultHeight);
}

MonitorSectionComponent::~MonitorSectionComponent()
{
    for (auto* button : { &micButton, &optButton, &dawButton })
        button->removeMouseListener (&mouseEvents);
    mouseEvents.removeListener (this);
    // The content's listener list must still exist at this point, so the content has to destroy
    // this section before that list.
    content.removeListener (this);
}

juce::ApplicationCommandManager* MonitorSectionComponent::getCommandManager()
{
    return PanelCommandManager::get();
}

IlluminatedButton* MonitorSectionComponent::buttonOfGroup (int group)
{
    switch (group)
    {
        // Null stands for a button that is not shown, and groupVisibilityChanged() skips it.
        case WindowContent::analogueInputs: return hasMic ? &micButton : nullptr;
        case WindowContent::digitalInputs:  return hasOpt ? &optButton : nullptr;
        case WindowContent::dawInputs:      return &dawButton;
        default:                            return nullptr;
    }
}

int MonitorSectionComponent::groupOfButton (const juce::Component* button) const
{
    if (button == &micButton)
        return WindowContent::analogueInputs;
    if (button == &optButton)
        return WindowContent::digitalInputs;
    if (button == &dawButton)
        return WindowContent::dawInputs;
    return -1;
}

void MonitorSectionComponent::parentHierarchyChanged()
{
    // Registering twice has no effect.
    content.addListener (this);
    // The content may have changed its groups before the section was registered, so the buttons
    // are brought up to date at once.
    groupVisibilityChanged();
}

void MonitorSectionComponent::groupVisibilityChanged()
{
    // The loop relies on the three channel groups having consecutive values. No notification is
    // sent, because a click reported from here would call setGroupVisible() again, which notifies
    // the listeners and leads back to this method.
    for (int group = WindowContent::analogueInputs; group <= WindowContent::dawInputs; ++group)
        if (auto* button = buttonOfGroup (group))
            button->setToggleState (content.isGroupVisible (group), juce::dontSendNotification);
}

void MonitorSectionComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys&)
{
    const int group = groupOfButton (button);
    // The button has already flipped when this arrives, so its toggle state is the visibility
    // being asked for.
    if (group >= 0)
        content.setGroupVisible (group, button->getToggleState());
}

void MonitorSectionComponent::componentMouseEnter (const juce::MouseEvent&)
{
    // In ModernWindowContent this group only switches labels on existing containers; it neither
    // rebuilds strips nor notifies listeners, so hovering does not resize the window.
    content.setGroupVisible (WindowContent::channelTypeLabels, true);
}

void MonitorSectionComponent::componentMouseExit (const juce::MouseEvent&)
{
    content.setGroupVisible (WindowContent::channelTypeLabels, false);
}

juce::ApplicationCommandTarget* MonitorSectionComponent::getNextCommandTarget()
{
    return &device;
}

void MonitorSectionComponent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (auto& command : viewCommands)
        commands.add (command.id);
}

void MonitorSectionComponent::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info)
{
    if (auto* command = findCommand (commandId))
    {
        info.setInfo (command->shortName, command->description, "General", 0);
        info.addDefaultKeypress (command->key, juce::ModifierKeys::commandModifier);
        info.setActive (true);
        // The tick is read from the content rather than from a button, so it is right even for a
        // group whose button is not shown.
        info.setTicked (content.isGroupVisible (command->group));
    }
}

bool MonitorSectionComponent::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    auto* command = findCommand (info.commandID);
    // Returning false lets the command travel on to the next target, the device.
    if (command == nullptr)
        return false;

    // The button's click does the work; a button the section does not show has no listener.
    auto& button = command->group == WindowContent::analogueInputs ? micButton
                   : command->group == WindowContent::digitalInputs ? optButton
                                                                    : dawButton;
    // The new state is the opposite of the content's, not of the button's. The synchronous
    // notification means that the group has changed by the time this returns.
    button.setToggleState (! content.isGroupVisible (command->group), juce::sendNotificationSync);
    return true;
}

void MonitorSectionComponent::paint (juce::Graphics& g)
{
    g.fillAll (CustomLookAndFeel::colourOr (*this, CustomColourIds::monitorSectionColourId, juce::Colour (0xff1f2023)));
    g.setColour (CustomLookAndFeel::colourOr (*this, CustomColourIds::outlineColourId, juce::Colour (0xff2f3032)));
    g.drawVerticalLine (0, 0.0f, (float) getHeight());
}

void MonitorSectionComponent::resized()
{
    auto area = getLocalBounds();
    // The top 25 pixels stay empty, the next 50 hold the buttons and the rest goes to the monitor
    // controls. In a height of 60 the button row gets 35 and the controls get nothing.
    area.removeFromTop (juce::jmin (25, area.getHeight()));
    auto row = area.removeFromTop (juce::jmin (50, area.getHeight()));
    row = row.withTrimmedLeft (25).withTrimmedRight (25);

    // The 1 counts the DAW button, which is present in every layout. It takes whatever remains,
    // including the rounding: a row of 200 with three buttons gives 66, 66 and 68.
    const int share = row.getWidth() / (1 + (hasMic ? 1 : 0) + (hasOpt ? 1 : 0));
    if (hasMic)
        micButton.setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), share)));
    if (hasOpt)
        optButton.setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), share)));
    dawButton.setBounds (row);

    if (monitorControls != nullptr)
        monitorControls->setBounds (area);
}
