#include "ui/panels/PresetMessageBox.h"

#if KIV_HAVE_GENERIC_DIALOGUE
 #include "app/dialogs/GenericDialogueWindow.h"
#endif

namespace
{
int runProgramBox (const PresetMessageBox::Request& request)
{
#if KIV_HAVE_GENERIC_DIALOGUE
    GenericDialogueWindow box (request.title, request.message, 1, 1);
    box.setCancelButtonVisible (request.withCancel);
    return box.runModal (request.centreAround);
#else
    if (request.withCancel)
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, request.title,
                                                   request.message, "OK", "CANCEL", request.centreAround)
                   ? 1 : 0;
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, request.title, request.message, "OK",
                                       request.centreAround);
    return 1;
#endif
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
