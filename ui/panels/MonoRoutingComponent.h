#pragma once

#include "products/RoutingSourceEntry.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/ModernToggleButton.h"

#include <functional>
#include <memory>
#include <vector>

/** One row of source buttons of an output pair: a name button, then one round button per
    routing source. A click asks for the source through the choice callback; choosing the
    computer's direct signal is confirmed first. The lit button shows only what the pair's
    model reports. */
class MonoRoutingComponent : public juce::Component,
                             public juce::Button::Listener
{
public:
    using ChoiceCallback = std::function<void (MonoRoutingComponent&, const QoroTypes::RoutingSource&)>;

    /** Asks the user whether to route the direct signal; true on OK. Tests replace it. */
    using Confirmation = std::function<bool()>;

    static constexpr int nameWidth = 50;

    static const juce::String& confirmationTitle();
    static const juce::String& confirmationMessage();

    MonoRoutingComponent (const juce::String& name, const std::vector<RoutingSourceEntry>& sources, ChoiceCallback onChoice,
                          int look, bool outputKind1);
    ~MonoRoutingComponent() override;

    /** Shows every source (stereo) or only the mono ones. */
    void setStereo (bool stereo);

    /** Lights the buttons of the source; a direct entry lights for every direct source. */
    void showSource (const QoroTypes::RoutingSource& source);

    void setName (const juce::String& name);
    const juce::String& getRowName() const noexcept { return name; }
    void setButtonsAccessible (bool accessible);

    /** The confirmation of the direct signal: true after OK. */
    static bool confirmDawThru();

    /** Replaces the confirmation (empty: the message box again). */
    static void setConfirmation (Confirmation confirmation);

    IlluminatedButton& getNameButton() noexcept { return nameButton; }
    ModernToggleButton* getSourceButton (int entry) const { return buttons[(size_t) entry].get(); }
    int getNumSourceButtons() const noexcept { return (int) buttons.size(); }
    const RoutingSourceEntry& getEntry (int entry) const { return sources[(size_t) entry]; }

    void buttonClicked (juce::Button* button) override;
    void resized() override;

private:
    bool isShown (const RoutingSourceEntry& entry, bool stereo) const noexcept;
    void describeButtons();

    juce::String name;
    const std::vector<RoutingSourceEntry> sources;
    ChoiceCallback onChoice;
    const int look;
    const bool kind1;
    IlluminatedButton nameButton;
    std::vector<std::unique_ptr<ModernToggleButton>> buttons;
    bool showAll = true;
    int buttonsX = nameWidth, buttonWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonoRoutingComponent)
};
