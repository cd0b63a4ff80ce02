/*
 * Runs five monitor function buttons and a settings button, and lets the user assign the
 * interface's function keys to the five. The functions table ties each button to its label and
 * function number, and the click, menu and hover code look buttons up in it. keyButtons holds, by
 * key index, the button a key works, or null; the model's reports and the menu both update it. A
 * left click changes the button and the model at once, while a right click opens a menu whose
 * result arrives later in menuFinished().
 */
#include "ui/panels/Kiv16MonitorControls.h"

#include "products/CommandIds.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/PainterProperties.h"
#include "ui/panels/MonitorSectionComponent.h"
#include "ui/panels/kivMonitorControls.h"

#include <algorithm>

namespace
{
// These numbers are for function keys and availability. monitorControllerChanged() receives
// parameter numbers from another series: 7 is talkback here but the monitor output there, so the
// two must not be mixed.
enum Function
{
    mono = 0,
    cut = 4,
    dim = 5,
    talkback = 7,
    monitorOutput = 12
};
} // namespace

const juce::StringArray& Kiv16MonitorControls::getKeyNames()
{
    static const juce::StringArray names { "F1", "F2", "F3" };
    return names;
}

Kiv16MonitorControls::Kiv16MonitorControls (MonitorControllerModel& monitorController)
    : monitor (monitorController),
      functions { { { &talkButton, &talkLabel, talkback },
                    { &monoButton, &monoLabel, mono },
                    { &altButton, &altLabel, monitorOutput },
                    { &dimButton, &dimLabel, dim },
                    { &cutButton, &cutLabel, cut } } },
      numFunctionKeys (monitorController.getNumFunctionKeys())
{
    talkButton.setButtonText (TRANS ("TB"));
    monoButton.setButtonText (TRANS ("MON"));
    altButton.setButtonText (TRANS ("ALT"));
    dimButton.setButtonText (TRANS ("DIM"));
    cutButton.setButtonText (TRANS ("CUT"));
    settingsButton.setButtonText (TRANS ("SETTINGS"));

    for (auto* button : { &talkButton, &monoButton, &altButton, &dimButton, &cutButton, &settingsButton })
    {
        button->getProperties().set (PainterProperties::fontWeight, -3);
        // modifierKeyButtonClicked() flips the state itself; automatic toggling would flip it a
        // second time.
        button->setClickingTogglesState (false);
        addAndMakeVisible (*button);
        button->addListener (static_cast<ModifierKeyButton::Listener*> (this));
        // The true also delivers events from components nested in the button, which is why the
        // hover handlers climb the parents.
        button->addMouseListener (&mouseEvents, true);
    }

    for (auto& f : functions)
    {
        f.label->setJustificationType (juce::Justification::centred);
        f.label->setColour (juce::Label::textColourId, juce::Colour (0xff555555));
        // Added hidden; a label shows only while the mouse is over a button that has a key.
        addChildComponent (*f.label);
    }

    mouseEvents.addListener (this);

    // The keys' functions first: the listener's replay below brings them again.
    for (int k = 0; k < numFunctionKeys; ++k)
        keyButtons.push_back (buttonOfFunction (monitor.getFunctionKey (k)));
    monitor.addListener (this);

    logo = kivMonitorControls::createFamilyLogo();
    if (logo != nullptr)
        addAndMakeVisible (*logo);

    // Runs after the logo is made, since it colours the logo too.
    readColours();
}

Kiv16MonitorControls::~Kiv16MonitorControls()
{
    // The model goes first, so no report reaches a panel that is being taken apart.
    monitor.removeListener (this);
    for (auto* button : { &talkButton, &monoButton, &altButton, &dimButton, &cutButton, &settingsButton })
        button->removeMouseListener (&mouseEvents);
    mouseEvents.removeListener (this);
}

void Kiv16MonitorControls::readColours()
{
    const juce::Colour fallbackPanel (0xff1f2023);
    const auto off = CustomLookAndFeel::colourOr (*this, CustomColourIds::monitorSectionColourId, fallbackPanel);
    for (auto* button : { &talkButton, &monoButton, &altButton, &dimButton, &cutButton, &settingsButton })
        button->setColour (IlluminatedButton::offColourId, off);
    if (logo != nullptr)
        kivMonitorControls::colourFamilyLogo (*this, *logo, logoColour, fallbackPanel);
}

void Kiv16MonitorControls::lookAndFeelChanged()
{
    readColours();
}

void Kiv16MonitorControls::parentHierarchyChanged()
{
    // A component without a look-and-feel of its own uses its parent's, so a new parent can bring
    // other colours.
    readColours();
}

// Gives null for whatever is not in the table, the settings button included; callers must test for
// it.
const Kiv16MonitorControls::FunctionButton* Kiv16MonitorControls::find (const juce::Component* component) const
{
    for (auto& f : functions)
        if (f.button == component)
            return &f;
    return nullptr;
}

int Kiv16MonitorControls::functionOf (const juce::Component* button) const
{
    auto* f = find (button);
    return f != nullptr ? f->function : -1;
}

// A function without a button here, or -1 for a key without one, gives null, so both count as
// unassigned in keyButtons.
IlluminatedButton* Kiv16MonitorControls::buttonOfFunction (int function) const
{
    for (auto& f : functions)
        if (f.function == function)
            return f.button;
    return nullptr;
}

juce::Label& Kiv16MonitorControls::getKeyLabel (const IlluminatedButton& button)
{
    auto* f = find (&button);
    // A reference has to be returned, so in release builds an unknown button gets the talkback
    // label.
    jassert (f != nullptr);
    return f != nullptr ? *f->label : talkLabel;
}

void Kiv16MonitorControls::monitorControllerChanged (int parameter, const juce::var& value)
{
    IlluminatedButton* button = nullptr;
    switch (parameter)
    {
        case 0: button = &cutButton; break;
        case 1: button = &dimButton; break;
        case 2: button = &monoButton; break;
        case 5: button = &talkButton; break;
        case 7:
            // The output is a number, not a switch: any value but 0 lights ALT.
            if (value.isInt() || value.isInt64())
                altButton.setToggleState ((int) value != 0, juce::dontSendNotification);
            return;
        default: return;
    }

    // A value of another type leaves the button as it is.
    if (value.isBool())
        button->setToggleState ((bool) value, juce::dontSendNotification);
}

void Kiv16MonitorControls::monitorControllerIndexedChanged (int parameter, int index, const juce::var& value)
{
    if (parameter != 15 || index < 0 || ! (value.isInt() || value.isInt64()))
        return;

    // A report may name a key beyond those read at construction: index 2 with one entry grows the
    // list to three, the gap filled with null.
    if ((size_t) index >= keyButtons.size())
        keyButtons.resize ((size_t) index + 1, nullptr);
    keyButtons[(size_t) index] = buttonOfFunction ((int) value);
}

void Kiv16MonitorControls::modifierKeyButtonClicked (ModifierKeyButton* clicked, const juce::ModifierKeys& modifiers)
{
    auto* f = find (clicked);

    if (modifiers.isRightButtonDown())
    {
        // The settings button has no function and so no key menu; a right click on it ends here.
        if (f == nullptr || ! monitor.isFunctionAvailable (f->function))
            return;

        auto menu = createFunctionKeyMenu (*f->button);
        auto handler = createMenuResultHandler (*f->button);
        // When showMenu is set it receives the menu and the handler in place of the popup; both
        // ways end in menuFinished().
        if (showMenu != nullptr)
            showMenu (menu, std::move (handler));
        else
            menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (f->button),
                                [handler] (int result) { handler (result); });
        return;
    }

    if (clicked == &settingsButton)
    {
        // The true makes the command run asynchronously, after this click has been handled.
        // Without a command manager the click does nothing.
        if (auto* manager = MonitorSectionComponent::getCommandManager())
            manager->invoke (juce::ApplicationCommandTarget::InvocationInfo (CommandIds::showWindow1), true);
        return;
    }

    if (f == nullptr)
        return;

    // The new state is the opposite of the one shown and is displayed before the model is called,
    // without waiting for a report.
    const bool on = ! f->button->getToggleState();
    f->button->setToggleState (on, juce::dontSendNotification);
    switch (f->function)
    {
        case talkback:      monitor.setTalkback (on); break;
        case mono:          monitor.setMono (on); break;
        case monitorOutput: monitor.setMonitorOutput (on ? 1 : 0); break;
        case dim:           monitor.setDim (on); break;
        case cut:           monitor.setCut (on); break;
        default:            break;
    }
}

juce::PopupMenu Kiv16MonitorControls::createFunctionKeyMenu (IlluminatedButton& button)
{
    juce::PopupMenu menu;

    // Only as many keys as have names, so that no key's result can be taken for "None".
    const int keys = juce::jmin (numFunctionKeys, getKeyNames().size(), noneResult - 1);
    for (int k = 0; k < keys; ++k)
    {
        const bool ticked = (size_t) k < keyButtons.size() && keyButtons[(size_t) k] == &button;
        // Item numbers start at 1 because a popup menu returns 0 when it is dismissed; F2 is key 1
        // and item 2.
        menu.addItem (k + 1, getKeyNames()[k], true, ticked);
    }

    // Searches every key, also those beyond the named ones, so "None" is ticked only if the button
    // has no key at all.
    const bool anyKey = std::find (keyButtons.begin(), keyButtons.end(), &button) != keyButtons.end();
    menu.addItem (noneResult, TRANS ("None"), true, ! anyKey);
    return menu;
}

std::function<void (int)> Kiv16MonitorControls::createMenuResultHandler (IlluminatedButton& button)
{
    // The menu may close after the panel went (window closed, interface unplugged).
    juce::Component::SafePointer<Kiv16MonitorControls> self (this);
    juce::Component::SafePointer<IlluminatedButton> target (&button);
    return [self, target] (int result) {
        if (self != nullptr && target != nullptr)
            self->menuFinished (*target, result);
    };
}

// Frees the keys that work this button, apart from keptKey, and tells the model -1 for each. The
// entry is nulled before the model is called, so the list is already up to date if a report
// follows at once.
void Kiv16MonitorControls::clearKeysOf (IlluminatedButton& button, int keptKey)
{
    for (size_t k = 0; k < keyButtons.size(); ++k)
        if ((int) k != keptKey && keyButtons[k] == &button)
        {
            keyButtons[k] = nullptr;
            monitor.setFunctionKey ((int) k, -1);
        }
}

// Applies the menu's choice. If TB has F1 and F3 is picked, result 3 means key 2: key 0 is
// cleared, then key 2 goes to TB, replacing whichever button had it. A button therefore ends with
// at most one key. Result 0 leaves the keys alone and goes on to the reset below.
void Kiv16MonitorControls::menuFinished (IlluminatedButton& button, int result)
{
    auto* f = find (&button);
    if (f == nullptr)
        return;

    if (result >= 1 && result < noneResult)
    {
        const int key = result - 1;
        if ((size_t) key < keyButtons.size())
        {
            clearKeysOf (button, key);
            keyButtons[(size_t) key] = &button;
            monitor.setFunctionKey (key, f->function);
        }
    }
    else if (result == noneResult)
    {
        clearKeysOf (button);
    }

    // Passing through the disabled state makes the button drop the pressed or hover look that the
    // right click may have left.
    button.setEnabled (false);
    button.setEnabled (true);
    // The text may name a key the button has just lost; the next mouse enter sets it afresh.
    f->label->setVisible (false);
}

void Kiv16MonitorControls::componentMouseEnter (const juce::MouseEvent& e)
{
    // With fewer than two function keys no key names are shown on hover.
    if (numFunctionKeys < 2)
        return;

    auto* f = find (e.eventComponent);
    // The event may come from a component inside the button, so the search climbs until it meets a
    // button of the table or this panel.
    for (auto* c = e.eventComponent; f == nullptr && c != nullptr && c != this; c = c->getParentComponent())
        f = find (c);
    if (f == nullptr)
        return;

    // The first matching key wins: a button on keys 0 and 2 shows F1. Keys beyond the named ones
    // show nothing.
    for (size_t k = 0; k < keyButtons.size() && (int) k < getKeyNames().size(); ++k)
        if (keyButtons[k] == f->button)
        {
            f->label->setText (getKeyNames()[(int) k], juce::dontSendNotification);
            f->label->setVisible (true);
            return;
        }
}

void Kiv16MonitorControls::componentMouseExit (const juce::MouseEvent& e)
{
    if (numFunctionKeys < 2)
        return;

    const FunctionButton* f = nullptr;
    for (auto* c = e.eventComponent; f == nullptr && c != nullptr && c != this; c = c->getParentComponent())
        f = find (c);
    if (f != nullptr)
        f->label->setVisible (false);
}

// Rows are cut from the bottom upwards, each limited to the height still left, so in a low panel
// the upper rows shrink first. At height 400 the settings row starts at 341, the lower buttons at
// 266 and the upper buttons at 224.
void Kiv16MonitorControls::resized()
{
    const int h = getHeight();
    auto area = getLocalBounds().withTrimmedLeft (25).withTrimmedRight (25);
    const int w = area.getWidth();

    const int logoTop = juce::jmin (h, 121);
    logoArea = { area.getX(), logoTop, w, juce::jmin (h - logoTop, 85) };
    // An empty area gives nothing to fit the logo into, so its last transform stays.
    if (logo != nullptr && ! logoArea.isEmpty())
        logo->setTransformToFit (logoArea.toFloat(), juce::RectanglePlacement::centred);

    const int unit = (int) (w / 3.1);
    // The middle column takes what rounding leaves: a width of 210 gives 67, 76 and 67.
    const int middle = w - 2 * unit;

    auto rest = area;
    rest.removeFromBottom (juce::jmin (26, rest.getHeight()));
    const int insetX = area.getX() + 25, insetW = juce::jmax (0, w - 50);

    auto settingsRow = rest.removeFromBottom (juce::jmin (33, rest.getHeight()));
    settingsButton.setBounds (insetX, settingsRow.getY(), insetW, settingsRow.getHeight());
    rest.removeFromBottom (juce::jmin (8, rest.getHeight()));

    auto placeLabels = [] (juce::Rectangle<int> row, juce::Label& a, juce::Label& b, int firstWidth) {
        // In a full row of 25 the text gets 17 pixels, after a gap of 4 above.
        auto labels = row.withTrimmedTop (4).withHeight (17);
        a.setBounds (labels.removeFromLeft (firstWidth));
        b.setBounds (labels);
    };

    // DIM is as wide as the middle column and CUT takes the rest: of an inset width of 160 they
    // get 76 and 84.
    const int dimWidth = juce::jmin (insetW, middle);
    auto lowerLabels = rest.removeFromBottom (juce::jmin (25, rest.getHeight())).withX (insetX).withWidth (insetW);
    placeLabels (lowerLabels, dimLabel, cutLabel, dimWidth);
    auto lowerButtons = rest.removeFromBottom (juce::jmin (42, rest.getHeight())).withX (insetX).withWidth (insetW);
    dimButton.setBounds (lowerButtons.removeFromLeft (dimWidth));
    cutButton.setBounds (lowerButtons);

    auto upperButtons = rest.removeFromBottom (juce::jmin (42, rest.getHeight()));
    auto upperLabels = rest.removeFromBottom (juce::jmin (25, rest.getHeight()));
    const int talkWidth = juce::jmin (w, unit);
    talkButton.setBounds (upperButtons.removeFromLeft (talkWidth));
    const int monoWidth = juce::jmin (upperButtons.getWidth(), middle);
    monoButton.setBounds (upperButtons.removeFromLeft (monoWidth));
    altButton.setBounds (upperButtons);

    auto labels = upperLabels.withTrimmedTop (4).withHeight (17);
    // The button widths are used again, so each label stands directly above its button.
    talkLabel.setBounds (labels.removeFromLeft (talkWidth));
    monoLabel.setBounds (labels.removeFromLeft (monoWidth));
    altLabel.setBounds (labels);
}
