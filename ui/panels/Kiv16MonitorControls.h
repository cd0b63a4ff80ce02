#pragma once

#include "models/MonitorControllerModel.h"
#include "ui/widgets/ComponentMouseEvent.h"
#include "ui/widgets/IlluminatedButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

/** The KIV 16's monitor controls: talkback, mono, alternative speakers, dim and cut, each
    switching the monitor controller and, with a right click, assignable to a function key of
    the device; "SETTINGS" opens the system panel. */
class Kiv16MonitorControls : public juce::Component,
                             public MonitorControllerModel::Listener,
                             public ModifierKeyButton::Listener,
                             public ComponentMouseEvent::Listener
{
public:
    /** Menu results: key k is k + 1, "None" this one. */
    static constexpr int noneResult = 4;

    explicit Kiv16MonitorControls (MonitorControllerModel& monitor);
    ~Kiv16MonitorControls() override;

    /** The names of the function keys, "F1" to "F3". */
    static const juce::StringArray& getKeyNames();

    /** The function id of a button; -1 for "SETTINGS" and any other component. */
    int functionOf (const juce::Component* button) const;

    /** The function-key menu of a function button. */
    juce::PopupMenu createFunctionKeyMenu (IlluminatedButton& button);

    /** What the menu calls when it closes: safe after the panel or the button went. */
    std::function<void (int)> createMenuResultHandler (IlluminatedButton& button);

    IlluminatedButton& getTalkButton() noexcept { return talkButton; }
    IlluminatedButton& getMonoButton() noexcept { return monoButton; }
    IlluminatedButton& getAltButton() noexcept { return altButton; }
    IlluminatedButton& getDimButton() noexcept { return dimButton; }
    IlluminatedButton& getCutButton() noexcept { return cutButton; }
    IlluminatedButton& getSettingsButton() noexcept { return settingsButton; }
    juce::Label& getKeyLabel (const IlluminatedButton& button);
    const juce::Drawable* getLogo() const noexcept { return logo.get(); }
    juce::Rectangle<int> getLogoArea() const noexcept { return logoArea; }

    /** The button each function key has, null for none. */
    const std::vector<IlluminatedButton*>& getKeyButtons() const noexcept { return keyButtons; }

    /** Set when a right click opens the menu; tests put their own in place of the popup. */
    std::function<void (juce::PopupMenu&, std::function<void (int)>)> showMenu;

    // MonitorControllerModel::Listener
    void monitorControllerChanged (int parameter, const juce::var& value) override;
    void monitorControllerIndexedChanged (int parameter, int index, const juce::var& value) override;

    // ModifierKeyButton::Listener
    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;

    // ComponentMouseEvent::Listener
    void componentMouseUp (const juce::MouseEvent&) override {}
    void componentMouseEnter (const juce::MouseEvent& e) override;
    void componentMouseExit (const juce::MouseEvent& e) override;

    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    struct FunctionButton
    {
        IlluminatedButton* button;
        juce::Label* label;
        int function;
    };

    const FunctionButton* find (const juce::Component* component) const;
    IlluminatedButton* buttonOfFunction (int function) const;
    void menuFinished (IlluminatedButton& button, int result);
    /** Takes the button's function off every key but keptKey. */
    void clearKeysOf (IlluminatedButton& button, int keptKey = -1);
    void readColours();

    MonitorControllerModel& monitor;
    ComponentMouseEvent mouseEvents;
    IlluminatedButton talkButton { "Talk Button", 2 };
    IlluminatedButton monoButton { "Mono Button", 1 };
    IlluminatedButton altButton { "Alt Button", 2 };
    IlluminatedButton dimButton { "Dim Button", 3 };
    IlluminatedButton cutButton { "Cut Button", 1 };
    IlluminatedButton settingsButton { "Settings Button", 2 };
    juce::Label talkLabel, monoLabel, altLabel, dimLabel, cutLabel;
    std::array<FunctionButton, 5> functions;
    const int numFunctionKeys;
    std::vector<IlluminatedButton*> keyButtons;
    std::unique_ptr<juce::Drawable> logo;
    juce::Colour logoColour { juce::Colours::white };
    juce::Rectangle<int> logoArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kiv16MonitorControls)
};
