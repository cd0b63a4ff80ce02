/*
 * Turns a click on a source button into a request through the choice callback, and shows the
 * routing that is reported back through showSource(). The two paths are separate: a click by
 * itself lights nothing. Buttons and sources are parallel lists, filled once in the constructor,
 * so an index is valid for both. A source of type 0 has to pass confirmDawThru() first, whose
 * replaceable answer is shared by all rows.
 */
#include "ui/panels/MonoRoutingComponent.h"

#include "app/dialogs/GenericDialogueWindow.h"
#include "ui/look/CustomColourIds.h"
#include "ui/panels/LookColour.h"

namespace
{
constexpr int productLook = 2;

MonoRoutingComponent::Confirmation& replacedConfirmation()
{
    static MonoRoutingComponent::Confirmation confirmation;
    return confirmation;
}

juce::Colour panelColour() { return lookColour (CustomColourIds::panelBackgroundColourId, juce::Colour (0xff2b2b2b)); }
} // namespace

const juce::String& MonoRoutingComponent::confirmationTitle()
{
    static const juce::String title ("This could be loud!");
    return title;
}

const juce::String& MonoRoutingComponent::confirmationMessage()
{
    static const juce::String message ("MONO mode defaults to 'DAW THRU'.\n\n'DAW THRU' routes the output from your computer "
                                       "directly to the outputs without any volume control.\n\nThis could be loud!");
    return message;
}

MonoRoutingComponent::MonoRoutingComponent (const juce::String& rowName, const std::vector<RoutingSourceEntry>& sourceList,
                                            ChoiceCallback choiceCallback, int lookNumber, bool outputKind1)
    : name (rowName),
      sources (sourceList),
      onChoice (std::move (choiceCallback)),
      look (lookNumber),
      kind1 (outputKind1),
      nameButton (rowName,
                  look == productLook ? panelColour() : lookColour (CustomColourIds::backgroundColourId, juce::Colour (0xff1b1b1b)),
                  0)
{
    setName ("Mono Routing " + rowName);
    // setName() has just put the prefixed text on the button, so the plain row name is put back.
    nameButton.setButtonText (rowName);
    nameButton.setEnabled (false);
    if (look == productLook)
        nameButton.setFrameColour (panelColour());
    addChildComponent (nameButton);
    nameButton.setVisible (rowName.isNotEmpty());

    for (const auto& entry : sources)
    {
        auto button = std::make_unique<ModernToggleButton> (panelColour(), juce::String());
        // A click must not change the light, as the request may still be declined; showSource()
        // sets it.
        button->setClickingTogglesState (false);
        button->addListener (this);
        const bool shown = isShown (entry, true);
        button->setVisible (shown);
        button->setAccessible (shown);
        addChildComponent (*button);
        buttons.push_back (std::move (button));
    }

    describeButtons();
}

MonoRoutingComponent::~MonoRoutingComponent()
{
    for (auto& button : buttons)
        button->removeListener (this);
}

// The first test wins in both modes: with kind1 set, an entry without directAllowed stays hidden
// even in stereo.
bool MonoRoutingComponent::isShown (const RoutingSourceEntry& entry, bool stereo) const noexcept
{
    if (kind1 && ! entry.directAllowed)
        return false;
    return stereo || entry.mono;
}

void MonoRoutingComponent::describeButtons()
{
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setDescription ("Output " + name + " routing to " + sources[i].name);
}

// Hidden buttons keep their place, since resized() gives every entry a slot. A change of mode also
// makes the shown buttons accessible again, so an earlier setButtonsAccessible (false) has to be
// repeated after it.
void MonoRoutingComponent::setStereo (bool stereo)
{
    if (stereo != showAll)
    {
        showAll = stereo;
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const bool shown = isShown (sources[i], stereo);
            buttons[i]->setVisible (shown);
            buttons[i]->setAccessible (shown);
        }
    }
    describeButtons();
}

void MonoRoutingComponent::showSource (const QoroTypes::RoutingSource& source)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto& entry = sources[i].source;
        // Type 0 ignores the index: an entry 0/0 lights for a source 0/4, while an entry 1/2 stays
        // dark for 1/4.
        const bool lit = entry.type == source.type && (entry.type == 0 || entry.index == source.index);
        // With a notification the change would come back as a click and request the source again.
        buttons[i]->setToggleState (lit, juce::dontSendNotification);
    }
}

void MonoRoutingComponent::setName (const juce::String& newName)
{
    name = newName;
    nameButton.setButtonText (newName);
    nameButton.setVisible (newName.isNotEmpty());
    describeButtons();
}

void MonoRoutingComponent::setButtonsAccessible (bool accessible)
{
    // A button hidden by setStereo() stays out of reach of screen readers, whatever is asked for
    // here.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setAccessible (accessible && buttons[i]->isVisible());
}

void MonoRoutingComponent::setConfirmation (Confirmation confirmation) { replacedConfirmation() = std::move (confirmation); }

bool MonoRoutingComponent::confirmDawThru()
{
    // An installed answer replaces the box entirely; otherwise the call blocks in the modal loop
    // until the box is closed.
    if (replacedConfirmation())
        return replacedConfirmation()();

    GenericDialogueWindow box (confirmationTitle(), confirmationMessage(), 1, 1);
    box.setCancelButtonVisible (true);
    return box.runModal (nullptr) == 1;
}

void MonoRoutingComponent::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        if (buttons[i].get() != button)
            continue;

        // A copy on the stack, which does not depend on the row while the box is up.
        const auto source = sources[i].source;
        if (source.type == 0)
        {
            // The box runs a modal loop while the models keep polling: a rate or format change
            // may rebuild the routing tabs and delete this row before the answer comes.
            Component::SafePointer<MonoRoutingComponent> self (this);
            // The pointer is tested after the box has closed, because only then is it known
            // whether the row survived. Until that test no member may be touched.
            if (! confirmDawThru() || self == nullptr)
                return;
        }

        if (onChoice)
            onChoice (*this, source);
        return;
    }
}

void MonoRoutingComponent::resized()
{
    nameButton.setBounds (0, 0, nameWidth, getHeight());
    buttonsX = nameWidth;
    // At least 1, so that a row without sources does not divide by zero. A width of 450 with 6
    // buttons gives 400 / 6 = 66 pixels each, and the 4 left over stay empty at the right.
    const int count = juce::jmax (1, (int) buttons.size());
    buttonWidth = juce::jmax (0, getWidth() - buttonsX) / count;
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (buttonsX + (int) i * buttonWidth, 0, buttonWidth, getHeight());
}
