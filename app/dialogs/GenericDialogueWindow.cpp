/*
 * Runs the message box: each showing builds a new body, lends it to a dialog window that deletes
 * itself, and listens for the body's answer to end that window's modal state. This object keeps
 * owning the body, so a window must give it up before the body is destroyed. A window launched
 * without waiting is remembered in a SafePointer, while one run modally is found again as the
 * body's parent.
 */
#include "app/dialogs/GenericDialogueWindow.h"

#include "app/dialogs/GenericDialogueComponent.h"
#include "app/dialogs/ModernGenericDialogueComponent.h"

GenericDialogueWindow::GenericDialogueWindow (const juce::String& titleText, const juce::String& messageText, int lookNumber,
                                              int iconNumber)
    : title (titleText), message (messageText), look (lookNumber), icon (iconNumber)
{
}

GenericDialogueWindow::~GenericDialogueWindow()
{
    // A window still showing, launched or modal, must not keep the body that goes with this object.
    releaseLaunchedWindow (dismissedResult);

    // Meant for a window of runModal(), which is not recorded in launched. A launched window has
    // already given up the body above, so the search then finds null and nothing happens.
    if (body != nullptr)
        takeAway (body->findParentComponentOfClass<juce::DialogWindow>(), dismissedResult);
}

// Leaving the modal state deletes the window later, from the message loop. Until then it is hidden
// and holds no content, so the body can be destroyed straight away. A null window is accepted, as
// after one that has already deleted itself.
void GenericDialogueWindow::takeAway (juce::DialogWindow* window, int modalResult)
{
    if (window == nullptr)
        return;

    window->exitModalState (modalResult);
    window->setVisible (false);
    window->clearContentComponent();
}

void GenericDialogueWindow::releaseLaunchedWindow (int modalResult)
{
    takeAway (launched.getComponent(), modalResult);
    launched = nullptr;
}

// The button settings are read here, so changing them affects the next showing and not the current
// one.
void GenericDialogueWindow::makeBody()
{
    // A window of an earlier launch goes before its body is replaced.
    releaseLaunchedWindow (replacedResult);
    body.reset();

    if (look == 0)
    {
        auto classic = std::make_unique<GenericDialogueComponent> (title, message);
        classic->setCancelButtonVisible (cancelShown);
        classic->setOkButtonVisible (okShown);
        // Needs no matching removal, because the body never outlives this object.
        classic->addListener (this);
        body = std::move (classic);
    }
    else
    {
        auto modern = std::make_unique<ModernGenericDialogueComponent> (title, message);
        modern->setCancelButtonVisible (cancelShown);
        modern->setOkButtonVisible (okShown);
        modern->addListener (this);

        if (icon == 1)
            modern->setWarningIcon();

        body = std::move (modern);
    }
}

juce::DialogWindow* GenericDialogueWindow::launchFixedSize (const juce::String& dialogTitle, juce::Component& content,
                                                           juce::Component* componentToCentreAround)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = dialogTitle;
    options.content.setNonOwned (&content);
    options.componentToCentreAround = componentToCentreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;

    // Read before the launch, which changes the content's size. For a body at the origin the
    // corner equals its size, such as (400, 300) for the classic one.
    const auto size = content.getBounds().getBottomRight();
    auto* window = options.launchAsync();

    // The window is sized around the content before it swaps the framework's title bar for the
    // native one, which would leave the content that much larger; it gets its own size back.
    window->setContentComponentSize (size.x, size.y);
    window->centreAroundComponent (componentToCentreAround, window->getWidth(), window->getHeight());
    return window;
}

juce::DialogWindow* GenericDialogueWindow::show (juce::Component* componentToCentreAround)
{
    makeBody();
    return launchFixedSize (title, *body, componentToCentreAround);
}

int GenericDialogueWindow::runModal (juce::Component* componentToCentreAround)
{
    // Blocks in a nested message loop until closeWithResult(), the title bar or Escape ends the
    // modal state.
    return show (componentToCentreAround)->runModalLoop();
}

void GenericDialogueWindow::launchAsync (juce::Component* componentToCentreAround)
{
    launched = show (componentToCentreAround);
}

void GenericDialogueWindow::dismiss()
{
    closeWithResult (dismissedResult);
}

void GenericDialogueWindow::closeWithResult (int modalResult)
{
    // The pointer turns null by itself when the window is deleted, so a late dismiss() falls
    // through to the body, finds no parent there and does nothing.
    if (auto* window = launched.getComponent())
    {
        window->exitModalState (modalResult);
        return;
    }

    if (body != nullptr)
        if (auto* window = body->findParentComponentOfClass<juce::DialogWindow>())
            window->exitModalState (modalResult);
}

void GenericDialogueWindow::dialogueCancelled()
{
    closeWithResult (0);
}

void GenericDialogueWindow::dialogueConfirmed (const juce::ModifierKeys& modifiers)
{
    // Stored before the window closes, so that it is ready when a modal caller continues. In
    // JUCE's flags Shift is 1 and Ctrl is 2, so both together add 3.
    result = modifiers.getRawFlags();
    closeWithResult (1);
}
