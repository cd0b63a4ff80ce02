/*
 * Puts the classic or modern chooser body in a modal dialog and turns its outcome into a path. The
 * body reports Next or Cancel to this listener, which sets or clears chosenPath and then ends the
 * modal loop, so getFirmwareFile finds the path ready when the loop returns.
 */
#include "app/update/UpdateSourceDialogueWindow.h"

#include "app/dialogs/GenericDialogueWindow.h"
#include "app/update/ModernUpdateSourceComponent.h"
#include "app/update/UpdateSourceComponent.h"

UpdateSourceDialogueWindow::UpdateSourceDialogueWindow (const juce::String& productName, const juce::String& firmwareComponentName, int look,
                                                        const juce::var& release)
{
    if (look == 0)
        body = std::make_unique<UpdateSourceComponent> (productName, firmwareComponentName, release);
    else
        body = std::make_unique<ModernUpdateSourceComponent> (productName, firmwareComponentName, release);

    body->addListener (this);
}

UpdateSourceDialogueWindow::~UpdateSourceDialogueWindow()
{
    // The dialog shows a body it was given by reference, so one still open is told to end before
    // the body is destroyed.
    endDialog (1);
    body.reset();
}

juce::String UpdateSourceDialogueWindow::getFirmwareFile (const juce::String& title, juce::Component* componentToCentreAround)
{
    chosenPath = {};

    // Launched as the message boxes are, so the body keeps its 400 x 300 under the native
    // title bar.
    auto* window = GenericDialogueWindow::launchFixedSize (title, *body, componentToCentreAround);
    // Any result other than 1 gives an empty path.
    return window->runModalLoop() == 1 ? chosenPath : juce::String();
}

void UpdateSourceDialogueWindow::endDialog (int result)
{
    if (body != nullptr)
        if (auto* dialog = body->findParentComponentOfClass<juce::DialogWindow>())
            dialog->exitModalState (result);
}

void UpdateSourceDialogueWindow::nextClicked()
{
    chosenPath = body->getFirmwareFilePath();
    endDialog (1);
}

void UpdateSourceDialogueWindow::cancelClicked()
{
    chosenPath = {};
    endDialog (0);
}
