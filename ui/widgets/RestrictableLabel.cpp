#include "ui/widgets/RestrictableLabel.h"

RestrictableLabel::RestrictableLabel (const juce::String& componentName, const juce::String& text)
    : juce::Label (componentName, text)
{
    setDescription (describe (text));
}

void RestrictableLabel::setInputRestrictions (int maxLength, const juce::String& allowed)
{
    maximumLength = maxLength;
    allowedCharacters = allowed;
}

juce::TextEditor* RestrictableLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setInputRestrictions (maximumLength, allowedCharacters);

    // The editor's own colours, when the owner gave the label some.
    for (auto id : { juce::TextEditor::textColourId, juce::TextEditor::backgroundColourId })
        if (isColourSpecified (id))
            editor->setColour (id, findColour (id));
    return editor;
}

void RestrictableLabel::textWasChanged()
{
    setDescription (describe (getText()));
}
