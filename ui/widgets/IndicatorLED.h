#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/** A round state light: each state number has its colour; a state without one is dark. */
class IndicatorLED : public juce::Component
{
public:
    explicit IndicatorLED (std::map<int, juce::Colour> stateColours);

    void setState (int newState);
    int getState() const noexcept { return state; }

    /** The colour of a state; transparent black for a state without one. */
    juce::Colour getColourFor (int stateNumber) const;

    void paint (juce::Graphics& g) override;

private:
    std::map<int, juce::Colour> colours;
    int state = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IndicatorLED)
};
