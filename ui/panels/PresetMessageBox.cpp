#include "ui/panels/PresetMessageBox.h"

#include "app/dialogs/GenericDialogueWindow.h"

namespace
{
int runProgramBox (const PresetMessageBox::Request& request)
{
    // The modern body with the warning icon.
    GenericDialogueWindow box (request.title, request.message, 1, 1);
    box.setCancelButtonVisible (request.withCancel);
    return box.runModal (request.centreAround);
}

PresetMessageBox::Runner& installedRunner()
{
    static PresetMessageBox::Runner runner;
    return runner;
}
} // namespace

bool PresetMessageBox::run (const juce::String& title, const juce::String& message, bool withCancel,
                            juce::Component* centreAround)
{
    const Request request { title, message, withCancel, centreAround };
    // A copy: the runner may replace itself while its box is up.
    const auto runner = installedRunner();
    return (runner != nullptr ? runner (request) : runProgramBox (request)) == 1;
}

PresetMessageBox::Runner PresetMessageBox::setRunner (Runner runner)
{
    return std::exchange (installedRunner(), std::move (runner));
}
