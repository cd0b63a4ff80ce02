// Renders the bodies of the firmware update dialogue and the firmware source chooser to PNG
// files in the folder given (default: the current folder), to look at them. Run under a
// display (xvfb-run).

#include "app/update/FirmwareUpdateDialogueComponent.h"
#include "app/update/ModernFirmwareUpdateComponent.h"
#include "app/update/ModernUpdateSourceComponent.h"
#include "app/update/UpdateSourceComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
void save (juce::Component& c, const juce::File& folder, const juce::String& name)
{
    for (int i = 0; i < 10; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);   // the bar's own timer

    const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 2.0f);
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    std::cout << file.getFullPathName() << "\n";
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto folder = argc > 1 ? juce::File (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]))
                                 : juce::File::getCurrentWorkingDirectory();
    folder.createDirectory();

    // No feed is reachable here: the chooser shows the file option only.
    ::setenv ("KIV_RELEASE_FEED", "http://127.0.0.1:9/products.json", 1);

    {
        FirmwareUpdateDialogueComponent classic;
        ModernFirmwareUpdateComponent modern;
        save (classic, folder, "firmware-update-classic");
        save (modern, folder, "firmware-update-modern");

        classic.showInitialising();
        modern.showInitialising();
        save (modern, folder, "firmware-update-modern-initialising");
        classic.setProgress (0.6);
        modern.setProgress (0.6);
        save (classic, folder, "firmware-update-classic-progress");
        save (modern, folder, "firmware-update-modern-progress");
        classic.showComplete();
        modern.showFailed();
        save (classic, folder, "firmware-update-classic-complete");
        save (modern, folder, "firmware-update-modern-failed");
    }
    {
        UpdateSourceComponent classic ("KIV 16", "firmware");
        ModernUpdateSourceComponent modern ("KIV 16", "firmware");
        classic.getPathEditor().setText ("/home/user/kiv16.bin");
        save (classic, folder, "update-source-classic");
        save (modern, folder, "update-source-modern");
    }
    return 0;
}
