#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A label whose in-place editor accepts only a limited length and set of characters. Its
    accessibility description names what the label holds. */
class RestrictableLabel : public juce::Label
{
public:
    RestrictableLabel (const juce::String& componentName, const juce::String& text);

    /** Given to every editor the label makes from now on (0: no length limit; empty: any character). */
    void setInputRestrictions (int maximumLength, const juce::String& allowedCharacters);

    int getMaximumLength() const noexcept { return maximumLength; }
    const juce::String& getAllowedCharacters() const noexcept { return allowedCharacters; }

    static juce::String describe (const juce::String& text) { return "Toggle this object to change " + text + " labelling"; }

protected:
    juce::TextEditor* createEditorComponent() override;
    void textWasChanged() override;

private:
    int maximumLength = 0;
    juce::String allowedCharacters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RestrictableLabel)
};
