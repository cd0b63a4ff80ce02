#pragma once

#include "app/dialogs/DialogueListeners.h"

#include <memory>

/** The program's message box: a title, a message, OK and an optional Cancel, in the classic
    body (look 0) or the modern body (any other look, with the warning icon for icon 1). It runs
    modally, answering 1 for OK and 0 for Cancel, or shows without waiting until its owner
    dismisses it. */
class GenericDialogueWindow : public DialogueListener
{
public:
    /** The modal result given to a window that a new launch replaces, and to a dismissed one. */
    static constexpr int replacedResult = -2;
    static constexpr int dismissedResult = -1;

    GenericDialogueWindow (const juce::String& title, const juce::String& message, int look = 1, int icon = 0);
    ~GenericDialogueWindow() override;

    /** Whether the next showing has a Cancel button. */
    void setCancelButtonVisible (bool shouldBeVisible) { cancelShown = shouldBeVisible; }
    /** Whether the next showing has an OK button (a box that only waits has none). */
    void setOkButtonVisible (bool shouldBeVisible) { okShown = shouldBeVisible; }

    /** Shows the box and waits: 1 after OK, 0 after Cancel, the title-bar close or Escape. */
    int runModal (juce::Component* componentToCentreAround);

    /** Shows the box without waiting, first closing (with -2) the window of an earlier launch. */
    void launchAsync (juce::Component* componentToCentreAround);

    /** Takes the box away (result -1); does nothing when it is no longer shown. */
    void dismiss();

    /** The raw flags of the modifier keys held at the last OK (Ctrl is 2); kept by a cancel. */
    int getResult() const noexcept { return result; }

    /** Shows content it does not own in a modal dialog window that deletes itself when closed:
        native title bar, Escape closes it, not resizable, the content kept at its own size. */
    static juce::DialogWindow* launchFixedSize (const juce::String& dialogTitle, juce::Component& content,
                                                juce::Component* componentToCentreAround);

    const juce::String& getTitle() const noexcept { return title; }
    juce::Component* getBody() const noexcept { return body.get(); }
    juce::DialogWindow* getLaunchedWindow() const noexcept { return launched.getComponent(); }

    void dialogueCancelled() override;
    void dialogueConfirmed (const juce::ModifierKeys& modifiers) override;

private:
    /** Makes a fresh body, first taking away the window of an earlier launch. */
    void makeBody();
    /** Shows a fresh body in a dialog window that deletes itself when closed. */
    juce::DialogWindow* show (juce::Component* componentToCentreAround);
    void closeWithResult (int modalResult);
    void releaseLaunchedWindow (int modalResult);
    /** Ends the window's modal state and takes the body out of it (it deletes itself later). */
    static void takeAway (juce::DialogWindow* window, int modalResult);

    juce::String title, message;
    int result = 0;
    juce::Component::SafePointer<juce::DialogWindow> launched;
    std::unique_ptr<juce::Component> body;
    int look, icon;
    bool cancelShown = false;
    bool okShown = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericDialogueWindow)
};
