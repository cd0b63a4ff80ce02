/*
 * Builds a modal dialogue on the stack, blocks until it closes, and counts a return of exactly 1
 * as OK and anything else as not OK.
 */
#include "app/AppMessageBox.h"

#include "app/dialogs/GenericDialogueWindow.h"

AppMessageBox::Answer AppMessageBox::run (const juce::String& title, const juce::String& message, int look,
                                          bool withCancel, int icon)
{
    GenericDialogueWindow box (title, message, look, icon);
    box.setCancelButtonVisible (withCancel);

    Answer answer;
    answer.ok = box.runModal (nullptr) == 1;
    answer.modifierFlags = box.getResult();
    return answer;
}
