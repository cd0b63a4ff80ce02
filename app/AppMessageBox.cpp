#include "app/AppMessageBox.h"

#if __has_include("app/dialogs/GenericDialogueWindow.h")
 #include "app/dialogs/GenericDialogueWindow.h"
 #define KIV_HAS_GENERIC_DIALOGUE 1
#else
 #define KIV_HAS_GENERIC_DIALOGUE 0
#endif

AppMessageBox::Answer AppMessageBox::run (const juce::String& title, const juce::String& message, int look,
                                          bool withCancel, int icon)
{
    Answer answer;

#if KIV_HAS_GENERIC_DIALOGUE
    GenericDialogueWindow box (title, message, look, icon);
    box.setCancelButtonVisible (withCancel);
    answer.ok = box.runModal (nullptr) == 1;
    answer.modifierFlags = box.getResult();
#else
    juce::ignoreUnused (look);
    juce::AlertWindow box (title, message, icon == 1 ? juce::MessageBoxIconType::WarningIcon
                                                     : juce::MessageBoxIconType::NoIcon);
    box.addButton (TRANS ("OK"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    if (withCancel)
        box.addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    answer.ok = box.runModalLoop() == 1;
    answer.modifierFlags = juce::ModifierKeys::getCurrentModifiersRealtime().getRawFlags();
#endif

    return answer;
}
