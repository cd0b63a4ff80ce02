#include "launcher/Application.h"

#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDevice.h"
#include "launcher/LauncherConfig.h"
#include "platform/DebugOutput.h"
#include "platform/ExecutableLocation.h"
#include "platform/ProcessStarter.h"

#include <sys/stat.h>

namespace launcher
{
namespace
{
const juce::String exitAll ("-exitall");

void log (const juce::String& line)
{
    platform::DebugOutput::write (line.toStdString());
}

/** The arguments as one line, those with spaces in quotes. */
juce::String asCommandLine (const juce::StringArray& arguments)
{
    juce::StringArray parts;
    for (auto& a : arguments)
        parts.add (a.containsChar (' ') && ! a.isQuotedString() ? a.quoted() : a);
    return parts.joinIntoString (" ");
}

bool isRegularFile (const juce::String& path)
{
    struct stat info {};
    return stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace

Application::Application()
    : Application (Options())
{
}

Application::Application (Options o)
    : options (std::move (o))
{
    log ("Application created");
}

Application::~Application()
{
    log ("Application destroyed");
}

juce::File Application::getLauncherFolder()
{
    return juce::File (juce::String (platform::ExecutableLocation::folder()));
}

void Application::initialise (const juce::String&)
{
    // The framework's single line quotes arguments with spaces and nothing else; the
    // argument array is what reaches the applications unchanged.
    initialise (getCommandLineParameterArray());
}

void Application::initialise (const juce::StringArray& arguments)
{
    if (! becomeOnlyInstance (arguments))
    {
        requestQuit();
        return;
    }

    commandLine = arguments;
    log ("Initialised!");

    // The driver package is looked for under the launcher's own folder only; the launcher
    // has no use for serial numbers.
    UacLib::DriverLibrary::Options driver;
    driver.searchFolder = options.folder;
    driver.programFilesFallback = false;
    driver.serialNumbers = false;
    devices = std::make_unique<UacLib::UsbDevices> (driver);
    devices->addListener (this);

    launchForConnectedDevices (commandLine);

    for (auto& argument : arguments)
    {
        if (argument == exitAll)
        {
            launchForConnectedDevices (commandLine);
            requestQuit();
        }
    }
}

bool Application::becomeOnlyInstance (const juce::StringArray& arguments)
{
    handover = std::make_unique<platform::HandoverChannel> (handoverName, options.handoverFolder);

    switch (handover->claim ([this] (const juce::StringArray& handed) { anotherInstanceStarted (handed); }))
    {
        case platform::HandoverChannel::Claim::primary:
            return true;

        case platform::HandoverChannel::Claim::otherInstance:
            if (! handover->handOver (arguments))
            {
                log ("Failed to hand the command line over to the running launcher");
                setApplicationReturnValue (1);
            }
            handover.reset();
            return false;

        case platform::HandoverChannel::Claim::unavailable:
            break;
    }

    // Without the channel this start still does its work, only a second one cannot reach it.
    log ("Single-instance channel unavailable: " + handover->getSocketFile().getFullPathName());
    handover.reset();
    return true;
}

void Application::shutdown()
{
    log ("Shutdown called");
    handover.reset();

    if (devices != nullptr)
        devices->removeListener (this);
    devices.reset();
}

void Application::anotherInstanceStarted (const juce::String& handedCommandLine)
{
    juce::StringArray arguments;
    arguments.addTokens (handedCommandLine, " ", "\"");
    arguments.removeEmptyStrings();
    for (auto& a : arguments)
        a = a.unquoted();

    anotherInstanceStarted (arguments);
}

void Application::anotherInstanceStarted (const juce::StringArray& arguments)
{
    log (asCommandLine (arguments));
    launchForConnectedDevices (arguments);

    if (arguments.size() == 1 && arguments[0] == exitAll)
    {
        launchForConnectedDevices (arguments);
        requestQuit();
    }
}

void Application::deviceAdded (UacLib::UsbDevice* device)
{
    if (device == nullptr)
        return;

    const auto pid = device->getProductId();
    log ("deviceAdded: " + juce::String (pid));

    juce::String path;
    for (auto& entry : LauncherConfig::load (options.folder))
    {
        if (entry.pid == pid)
        {
            path = entry.application;
            break;
        }
    }

    launchApplication (path, commandLine);
}

void Application::deviceRemoved (UacLib::UsbDevice* device)
{
    if (device != nullptr)
        log ("deviceRemoved: " + juce::String (device->getProductId()));
}

void Application::launchApplication (const juce::String& path, const juce::StringArray& parameters)
{
    if (path.isEmpty())
        return;

    // Joined as text, not normalised: what is checked is exactly what is executed.
    const auto fullPath = path.startsWithChar ('/') ? path
                                                     : options.folder.getFullPathName().trimCharactersAtEnd ("/") + "/" + path;

    std::vector<std::string> arguments;
    for (auto& p : parameters)
        arguments.push_back (p.toStdString());

    if (! isRegularFile (fullPath) || ! platform::ProcessStarter::start (fullPath.toStdString(), arguments))
        log ("Failed to execute: " + fullPath);
}

void Application::launchForConnectedDevices (const juce::StringArray& parameters)
{
    const auto entries = LauncherConfig::load (options.folder);

    juce::Array<int> connected;
    if (devices != nullptr)
        for (auto* device : devices->getAllDevices())
            connected.add (device->getProductId());

    for (auto& entry : entries)
        for (auto pid : connected)
            if (pid == entry.pid)
                launchApplication (entry.application, parameters);
}

void Application::requestQuit()
{
    if (options.quit)
        options.quit();
    else
        quit();
}
} // namespace launcher
