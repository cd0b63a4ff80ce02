/*
 * Keeps the input limits in the label and applies them to each editor as the base class creates
 * it, so an editor already open keeps its old limits. The description is rebuilt whenever the text
 * changes.
 */
#include "ui/widgets/RestrictableLabel.h"

RestrictableLabel::RestrictableLabel (const juce::String& nameOfComponent, const juce::String& text)
    : juce::Label (nameOfComponent, text)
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
    auto* restricted = juce::Label::createEditorComponent();
    restricted->setInputRestrictions (maximumLength, allowedCharacters);
    return restricted;
}

void RestrictableLabel::textWasChanged()
{
    setDescription (describe (getText()));
}
