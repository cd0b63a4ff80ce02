#pragma once

#include "app/WindowManager.h"
#include "platform/handover/HandoverChannel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class UpdateManager;

namespace platform
{
class PowerEvents;
}

namespace tessmar
{
/** The application object of the control panel and mixer: one running instance per user,
    the command line, the command manager, the window manager and the update manager, sleep
    and wake, and quit requests (also SIGTERM and SIGHUP). Message thread only. */
class ConsoleApplication : public juce::JUCEApplication,
                           private juce::Timer
{
public:
    struct Options
    {
        /** Ends the message loop; the framework's quit unless replaced. */
        std::function<void()> quit;

        /** Where the instance lock and the hand-over socket live. */
        juce::File handoverFolder = platform::HandoverChannel::getDefaultFolder();

        /** Handed to the window manager; its quit is this object's. */
        WindowManager::Options windowManager;

        /** Whether to listen for sleep and wake and for SIGTERM and SIGHUP. */
        bool systemEvents = true;
    };

    ConsoleApplication();
    explicit ConsoleApplication (Options options);
    ~ConsoleApplication() override;

    static constexpr const char* applicationName = "KIV";
    static constexpr const char* handoverName = "kiv";

    const juce::String getApplicationName() override { return applicationName; }
    const juce::String getApplicationVersion() override { return "4.3.3"; }

    /** The framework's own single-instance handling does nothing on Linux; the hand-over
        channel takes its place. */
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void initialise (const juce::StringArray& arguments);
    void shutdown() override;

    void anotherInstanceStarted (const juce::String& commandLine) override;
    void anotherInstanceStarted (const juce::StringArray& arguments);

    /** Quits unless a modal box or dialog is showing. */
    void systemRequestedQuit() override;
    void suspended() override;
    void resumed() override;
    void unhandledException (const std::exception*, const juce::String&, int) override {}
    void memoryWarningReceived() override {}
    bool backButtonPressed() override { return false; }

    juce::ApplicationCommandManager* getCommandManager() const noexcept { return commandManager.get(); }
    WindowManager* getWindowManager() const noexcept { return windowManager.get(); }
    UpdateManager* getUpdateManager() const noexcept { return updateManager.get(); }
    platform::PowerEvents* getPowerEvents() const noexcept { return powerEvents.get(); }

    /** Stores the look word in the stored "gui" of every product that has one. */
    static void storeGuiTypeForAllProducts (const juce::String& word);

private:
    bool becomeOnlyInstance (const juce::StringArray& arguments);
    void quitNow();
    void requestQuit();
    void timerCallback() override;

    Options options;
    std::unique_ptr<UpdateManager> updateManager;
    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<platform::HandoverChannel> handover;
    std::unique_ptr<platform::PowerEvents> powerEvents;

    JUCE_DECLARE_NON_COPYABLE (ConsoleApplication)
};
} // namespace tessmar
