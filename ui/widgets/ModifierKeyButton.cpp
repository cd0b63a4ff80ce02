/*
 * Passes clicks and state changes to the button's own list of raw, unowned listener pointers. Both
 * go through one helper that copes with listeners leaving the list, or the button being deleted,
 * during a call.
 */
#include "ui/widgets/ModifierKeyButton.h"

ModifierKeyButton::ModifierKeyButton (const juce::String& name) : juce::TextButton (name)
{
}

ModifierKeyButton::~ModifierKeyButton() = default;

void ModifierKeyButton::addListener (Listener* listener)
{
    if (listener != nullptr)
        modifierListeners.addIfNotAlreadyThere (listener);
}

void ModifierKeyButton::removeListener (Listener* listener)
{
    modifierListeners.removeAllInstancesOf (listener);
}

bool ModifierKeyButton::callListeners (const std::function<void (Listener&)>& call)
{
    const juce::Component::BailOutChecker checker (this);

    for (int i = modifierListeners.size(); --i >= 0;)
    {
        // With three listeners, if the call at index 2 removes two of them, i becomes 1 and is
        // clamped to 0.
        i = juce::jmin (i, modifierListeners.size() - 1); // a listener may have shrunk the list
        if (i < 0)
            break;

        call (*modifierListeners.getUnchecked (i));

        if (checker.shouldBailOut())
            return false;
    }
    return true;
}

void ModifierKeyButton::clicked (const juce::ModifierKeys& modifiers)
{
    // Once a listener has deleted the button, onClickWithModifiers is gone too and must not be
    // touched.
    if (! callListeners ([this, &modifiers] (Listener& l) { l.modifierKeyButtonClicked (this, modifiers); }))
        return;

    if (onClickWithModifiers)
        onClickWithModifiers (modifiers);
}

void ModifierKeyButton::buttonStateChanged()
{
    callListeners ([this] (Listener& l) { l.modifierKeyButtonStateChanged (this); });
}
