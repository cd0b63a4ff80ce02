#include "app/update/FirmwarePathEditor.h"

FirmwarePathEditor::FirmwarePathEditor (const juce::String& name) : juce::TextEditor (name)
{
    setMultiLine (false);
    if (auto* view = dynamic_cast<juce::Viewport*> (getChildComponent (0)))
        textHolder = view->getViewedComponent();
    if (textHolder != nullptr)
        textHolder->addComponentListener (this);
}

FirmwarePathEditor::~FirmwarePathEditor()
{
    if (textHolder != nullptr)
        textHolder->removeComponentListener (this);
}

void FirmwarePathEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    showStart();
}

void FirmwarePathEditor::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    if (wasMoved)
        showStart();
}

void FirmwarePathEditor::showStart()
{
    // Putting the caret at the start scrolls there; the move that causes comes back here
    // with the holder at x 0 and ends.
    if (! hasKeyboardFocus (true) && textHolder != nullptr && textHolder->getX() < 0)
        setCaretPosition (0);
}
