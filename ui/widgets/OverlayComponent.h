#pragma once

#include "ui/widgets/IlluminatedButton.h"

#include <functional>

/** A full-window page over a frozen, dimmed picture of the content behind it, with a back
    button at the top left. While it shows (from the start of showing to the end of its
    fade-out) it holds one pause of the meter timer and keeps the content buffered. */
class OverlayComponent : public juce::Component, public ModifierKeyButton::Listener, private juce::Timer
{
public:
    static constexpr int fadeIntervalMs = 25;
    static constexpr double fadeStep = 0.1;

    /** content may be null: the overlay is then plain black. */
    OverlayComponent (juce::Component* content, juce::Colour overlayColour);
    ~OverlayComponent() override;

    /** Shows the back button, which calls the function when clicked. */
    void setOnBackButton (std::function<void()> function);

    /** Called with the shown flag when a fade ends (at once without content). */
    void setOnVisibilityChanged (std::function<void (bool)> function);

    /** Starts fading in or out. Showing again while shown calls the visibility function again. */
    void setOverlayVisible (bool shouldBeShown);

    bool isOverlayShown() const noexcept { return shown; }
    double getFadePosition() const noexcept { return fade; }
    bool isFading() const noexcept { return isTimerRunning(); }
    bool holdsMeterPause() const noexcept { return holdingPause; }
    IlluminatedButton& getBackButton() noexcept { return backButton; }

    /** One fade step (the 25 ms timer's callback). */
    void timerCallback() override;

    void paint (juce::Graphics& g) override;

    // ModifierKeyButton::Listener
    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;

private:
    void holdContent();
    void releaseContent();

    /** The content's buffered picture can be painted here: it is buffered, and it does not
        contain this overlay (painting it would paint the overlay again). */
    bool canPaintContent() const;

    juce::Component::SafePointer<juce::Component> content;
    IlluminatedButton backButton;
    juce::Colour overlayColour;
    juce::ColourGradient ramp;
    double fade = 0.0;
    bool shown = false;
    bool holdingPause = false;
    bool bufferedContent = false;
    std::function<void()> onBackButton;
    std::function<void (bool)> onVisibilityChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayComponent)
};
