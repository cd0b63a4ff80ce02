#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A text button that reports each click with the modifier keys held. Its own listeners hear
    the click (last added first) before the framework's button listeners and onClick. */
class ModifierKeyButton : public juce::TextButton
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) = 0;
        virtual void modifierKeyButtonStateChanged (ModifierKeyButton*) {}
    };

    explicit ModifierKeyButton (const juce::String& name = {});
    ~ModifierKeyButton() override;

    using juce::Button::addListener;
    using juce::Button::removeListener;

    /** Ignores null and listeners already present. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    int getNumModifierKeyListeners() const noexcept { return modifierListeners.size(); }

    /** Called after the listeners, while the button still exists. */
    std::function<void (const juce::ModifierKeys&)> onClickWithModifiers;

protected:
    using juce::Button::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;
    void buttonStateChanged() override;

private:
    /** Calls each listener from the last to the first; false when the button went meanwhile. */
    bool callListeners (const std::function<void (Listener&)>& call);

    juce::Array<Listener*> modifierListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModifierKeyButton)
};
