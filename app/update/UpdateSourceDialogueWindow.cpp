#include "app/update/UpdateSourceDialogueWindow.h"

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
    endDialog (1);
    body.reset();
}

juce::String UpdateSourceDialogueWindow::getFirmwareFile (const juce::String& title, juce::Component* componentToCentreAround)
{
    chosenPath = {};

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.content.setNonOwned (body.get());
    options.componentToCentreAround = componentToCentreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;

    return options.runModal() == 1 ? chosenPath : juce::String();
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
