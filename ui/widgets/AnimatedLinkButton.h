#pragma once

#include "ui/widgets/IlluminatedButton.h"

#include <functional>

/** The link between two strips: a connector drawn from both top corners down to a middle
    line, with a button in the middle. Linking grows the white connector from the centre
    outward; unlinking fades it to grey. */
class AnimatedLinkButton : public juce::Component, private juce::Timer
{
public:
    static constexpr int animationRateHz = 30;
    static constexpr double progressStep = 1.0 / 9.0;

    AnimatedLinkButton (const juce::String& name, juce::Colour colour);
    ~AnimatedLinkButton() override;

    /** Called when the inner button is clicked. */
    std::function<void()> onClick;

    bool getToggleState() const noexcept { return linked; }

    /** Does nothing when the state is the current one; otherwise sets the inner button's state
        with the notification and animates. */
    void setToggleState (bool shouldBeLinked, juce::NotificationType notification);

    IlluminatedButton& getButton() noexcept { return button; }
    double getProgress() const noexcept { return progress; }

    /** The link glyph, in unit coordinates, fitted into the middle half of the unit square. */
    static juce::Path makeLinkGlyph();

    /** One animation step (the 30 Hz timer's callback). */
    void timerCallback() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Path makeConnector() const;

    IlluminatedButton button;
    bool linked = false;
    double progress = 1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedLinkButton)
};
