/*
 * Shows a caller-owned body in a modal window and ends that run on request. The window is not
 * stored: close and takeAway find it by walking up from the body's parents, so both do nothing
 * once the body is out of a window.
 */
#include "app/presets/PresetDialogueWindow.h"

#include "app/dialogs/GenericDialogueWindow.h"

int PresetDialogueWindow::runModal (juce::Component& body, juce::Component* centreAround)
{
    // A safe pointer, because the window may be deleted once its run ends; takeAway therefore
    // searches from the body instead.
    juce::Component::SafePointer<juce::DialogWindow> window (GenericDialogueWindow::launchFixedSize ({}, body, centreAround));
    const int result = window->runModalLoop();
    takeAway (body, result);
    return result;
}

void PresetDialogueWindow::close (juce::Component& body, int result)
{
    if (auto* window = body.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}

void PresetDialogueWindow::takeAway (juce::Component& body, int result)
{
    if (auto* window = body.findParentComponentOfClass<juce::DialogWindow>())
    {
        window->exitModalState (result);
        window->setVisible (false);
        // Last step: after it the body has no window above it.
        window->clearContentComponent();
    }
}

bool PresetDialogueWindow::warn (const juce::String& title, const juce::String& message, bool withCancel,
                                 juce::Component* centreAround)
{
    GenericDialogueWindow box (title, message, 0, 0);
    box.setCancelButtonVisible (withCancel);
    return box.runModal (centreAround) == 1;
}
