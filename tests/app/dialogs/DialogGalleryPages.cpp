// The two bodies of the message box in the gallery.

#include "app/dialogs/GenericDialogueComponent.h"
#include "app/dialogs/ModernGenericDialogueComponent.h"
#include "tests/ui/gallery/Gallery.h"

namespace
{
// Shared by the classic and the modern page, so the two bodies can be compared with the same long
// text that has to wrap.
const char* const question = "The software mixer will load your previous settings which will override the value of the "
                             "monitor mix knob, do you wish to continue?";
}

// The page shows the bare body without its dialog window, so nothing here is modal and the buttons
// have no run to end. The gallery receives ownership of the body.
GALLERY_PAGE ("dialogs/message-box-classic", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto body = std::make_unique<GenericDialogueComponent> ("Warning", question);
    body->setCancelButtonVisible (true);
    return body;
})

GALLERY_PAGE ("dialogs/message-box-modern", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto body = std::make_unique<ModernGenericDialogueComponent> ("Warning", question);
    body->setCancelButtonVisible (true);
    // The page needs the icon to show the narrower message text beside it; the notice page below
    // leaves it out and gives the text the full width.
    body->setWarningIcon();
    return body;
})

GALLERY_PAGE ("dialogs/message-box-modern-notice", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto body = std::make_unique<ModernGenericDialogueComponent> ("Connection error",
                                                                  "Cannot connect, please powercycle your Tessmar audio interface.");
    // Leaves OK as the sole button, for a message that has nothing to decide.
    body->setCancelButtonVisible (false);
    return body;
})

// The box that waits for the release feed: Cancel only.
GALLERY_PAGE ("dialogs/waiting-box-modern", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto body = std::make_unique<ModernGenericDialogueComponent> ("Checking for updates...",
                                                                  "Asking the Tessmar website for the latest firmware.");
    body->setCancelButtonVisible (true);
    // While the box waits there is nothing to confirm, so Cancel is the one way out by button.
    body->setOkButtonVisible (false);
    return body;
})

GALLERY_PAGE ("dialogs/waiting-box-classic", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto body = std::make_unique<GenericDialogueComponent> ("Downloading firmware...",
                                                            "The latest firmware release is being downloaded.");
    body->setCancelButtonVisible (true);
    // The same choice of buttons as on the modern page, so both looks show a lone Cancel.
    body->setOkButtonVisible (false);
    return body;
})
