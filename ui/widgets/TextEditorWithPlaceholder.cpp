/*
 * Swaps the placeholder text in and out as keyboard focus comes and goes.
 */
#include "ui/widgets/TextEditorWithPlaceholder.h"

TextEditorWithPlaceholder::TextEditorWithPlaceholder (const juce::String& nameOfComponent, const juce::String& text)
    : juce::TextEditor (nameOfComponent, 0), placeholder (text)
{
    // Set before the text, because a text editor applies this colour to text inserted afterwards.
    setColour (juce::TextEditor::textColourId, juce::Colour (0xff808080));
    setText (placeholder, true);
}

void TextEditorWithPlaceholder::focusGained (FocusChangeType cause)
{
    // Compares by content, so any other text is kept on focus.
    if (getText() == placeholder)
        setText ({}, true);
    juce::TextEditor::focusGained (cause);
}

void TextEditorWithPlaceholder::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    if (getText().isEmpty())
        setText (placeholder, true);
}
