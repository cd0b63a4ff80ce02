/*
 * Claims the single launcher instance, then keeps a list of the connected USB interfaces and
 * starts the configured applications for them. Launches are triggered by the start itself, by an
 * added device or by arguments from a second start, and they all end in launchApplication. The
 * configuration is loaded again for each trigger, so an edit takes effect without a restart. The
 * claim has to come first: a start that does not get it quits without creating the device list.
 */
#include "launcher/Application.h"

#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDevice.h"
#include "launcher/LauncherConfig.h"
#include "platform/DebugOutput.h"
#include "platform/ExecutableLocation.h"
#include "platform/ProcessStarter.h"
#include "platform/handover/SingleInstance.h"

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

// stat follows symbolic links, so a link to a regular file passes; a folder, a device node or a
// path that cannot be examined does not.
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

    // Stored before the device list exists, because deviceAdded hands this member to the
    // applications it starts.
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
    const auto outcome = platform::SingleInstance::claim (handover, handoverName, options.handoverFolder, arguments,
                                                          [this] (const juce::StringArray& handed) { anotherInstanceStarted (handed); });
    // The exit code tells whoever started this process that its arguments did not reach the
    // running launcher.
    if (outcome == platform::SingleInstance::Outcome::handOverFailed)
        setApplicationReturnValue (1);

    return outcome == platform::SingleInstance::Outcome::run;
}

void Application::shutdown()
{
    log ("Shutdown called");
    // The channel goes before the device list, because the callback given to the claim reads
    // devices through launchForConnectedDevices.
    handover.reset();

    // devices is still null when this start never became the running instance.
    if (devices != nullptr)
        devices->removeListener (this);
    devices.reset();
}

void Application::anotherInstanceStarted (const juce::String& handedCommandLine)
{
    anotherInstanceStarted (platform::SingleInstance::splitCommandLine (handedCommandLine));
}

void Application::anotherInstanceStarted (const juce::StringArray& arguments)
{
    log (platform::SingleInstance::joinArguments (arguments));
    launchForConnectedDevices (arguments);

    // Only a hand-over that consists of the switch alone ends the launcher; with a second argument
    // beside it, the arguments just go to the applications and the launcher keeps running.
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
    // The first entry with the product id wins here, whereas launchForConnectedDevices starts
    // every matching entry. Without a match the path stays empty and nothing is started.
    for (auto& entry : LauncherConfig::load (options.folder))
    {
        if (entry.pid == pid)
        {
            path = entry.application;
            break;
        }
    }

    // These are the arguments of the launcher's own start, not those a later start handed over.
    launchApplication (path, commandLine);
}

void Application::deviceRemoved (UacLib::UsbDevice* device)
{
    if (device != nullptr)
        log ("deviceRemoved: " + juce::String (device->getProductId()));
}

// The trimming matters when the folder is the root: "/" becomes empty, so "bin/tool" gives
// "/bin/tool" and not "//bin/tool".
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

    // The file check runs first, so a missing file or a folder is logged without any attempt to
    // start a process.
    if (! isRegularFile (fullPath) || ! platform::ProcessStarter::start (fullPath.toStdString(), arguments))
        log ("Failed to execute: " + fullPath);
}

void Application::launchForConnectedDevices (const juce::StringArray& parameters)
{
    const auto entries = LauncherConfig::load (options.folder);

    // Duplicates are kept on purpose of the count: two interfaces with the same product id start a
    // matching entry's application twice. Without a device list the array stays empty and nothing
    // starts.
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
