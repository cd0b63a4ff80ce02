#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text field that shows a placeholder while it is empty and unfocused. The placeholder is
    ordinary text: an owner reading the field sees it. */
class TextEditorWithPlaceholder : public juce::TextEditor
{
public:
    TextEditorWithPlaceholder (const juce::String& componentName, const juce::String& placeholder);

    const juce::String& getPlaceholder() const noexcept { return placeholder; }

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    juce::String placeholder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextEditorWithPlaceholder)
};
