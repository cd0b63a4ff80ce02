#pragma once

#include "device/UsbDevices.h"
#include "platform/handover/HandoverChannel.h"

#include <juce_events/juce_events.h>

namespace launcher
{
/** "Tessmar App Launcher": a windowless, single-instance program that starts, for each
    interface plugged in, the application that "launcher_config.json" names for the
    interface's USB product id, passing its own command line on unchanged.

    Single instance: a second start hands its argument array over to the running launcher
    through the per-user hand-over channel and ends. */
class Application : public juce::JUCEApplicationBase,
                    public UacLib::UsbDevices::Listener
{
public:
    struct Options
    {
        /** The launcher's folder: where the configuration is searched and relative
            application paths start. */
        juce::File folder = getLauncherFolder();

        /** Where the instance lock and the hand-over socket live. */
        juce::File handoverFolder = platform::HandoverChannel::getDefaultFolder();

        /** Ends the message loop; the framework's quit unless replaced. */
        std::function<void()> quit;
    };

    Application();
    explicit Application (Options options);
    ~Application() override;

    const juce::String getApplicationName() override { return "Tessmar App Launcher"; }
    const juce::String getApplicationVersion() override { return "1.0"; }

    /** The framework's own single-instance handling does nothing on Linux (a second start
        would end without passing anything on), so the hand-over channel takes its place. */
    bool moreThanOneInstanceAllowed() override { return true; }

    /** Runs with the framework's argument array. */
    void initialise (const juce::String& commandLine) override;
    void initialise (const juce::StringArray& arguments);

    void shutdown() override;

    /** A command line handed over from a second start. */
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void anotherInstanceStarted (const juce::StringArray& arguments);

    void systemRequestedQuit() override { requestQuit(); }
    void suspended() override {}
    void resumed() override {}
    void unhandledException (const std::exception*, const juce::String&, int) override {}
    void memoryWarningReceived() override {}

    void deviceAdded (UacLib::UsbDevice* device) override;
    void deviceRemoved (UacLib::UsbDevice* device) override;

    /** Starts the application at path (absolute, or relative to the launcher's folder)
        with the parameters as its arguments; an empty path does nothing. */
    void launchApplication (const juce::String& path, const juce::StringArray& parameters);

    /** For every configuration entry, in order, starts its application once for each
        connected interface with the entry's product id. */
    void launchForConnectedDevices (const juce::StringArray& parameters);

    /** The folder of the running executable, whatever path it was started by. */
    static juce::File getLauncherFolder();

    /** The file name of the hand-over channel's lock and socket. */
    static constexpr const char* handoverName = "tessmar-app-launcher";

private:
    /** True when this process is the running launcher; otherwise the arguments have been
        handed over (or could not be) and this start ends. */
    bool becomeOnlyInstance (const juce::StringArray& arguments);
    void requestQuit();

    Options options;
    juce::StringArray commandLine;
    std::unique_ptr<platform::HandoverChannel> handover;
    std::unique_ptr<UacLib::UsbDevices> devices;

    JUCE_DECLARE_NON_COPYABLE (Application)
};
} // namespace launcher
