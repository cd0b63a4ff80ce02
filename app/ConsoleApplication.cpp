/*
 * Brings the program up and down around one message loop. Start-up first claims the single
 * instance, then builds the command manager, the window manager and the update manager; shutdown
 * stops the sources of events before it deletes what they call. Quit requests from the command
 * line, a signal or a second start go to the window manager, which can put them off, and end the
 * loop directly when there is none. A later start of the program hands its arguments to this
 * object, which quits, hides or shows the windows.
 */
#include "app/ConsoleApplication.h"

#include "app/CommandLine.h"
#include "app/presets/PresetStore.h"
#include "app/shell/MessageLoopQuit.h"
#include "app/update/AppcaspParserTests.h"
#include "app/update/UpdateManager.h"
#include "models/ProductDictionary.h"
#include "platform/DebugOutput.h"
#include "platform/handover/SingleInstance.h"
#include "platform/power/PowerEvents.h"
#include "products/CommandIds.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactories.h"

#include <atomic>
#include <csignal>
#include <typeinfo>

namespace tessmar
{
namespace
{
// Set in the signal handler and read by the timer on the message thread; a handler may do very
// little, so the real work waits for the next tick.
std::atomic<bool> terminationRequested { false };

extern "C" void onTerminationSignal (int) { terminationRequested = true; }

void log (const juce::String& line)
{
    platform::DebugOutput::write (line.toStdString());
}

} // namespace

ConsoleApplication::ConsoleApplication()
    : ConsoleApplication (Options())
{
}

ConsoleApplication::ConsoleApplication (Options o)
    : options (std::move (o))
{
}

ConsoleApplication::~ConsoleApplication()
{
    juce::Logger::setCurrentLogger (nullptr);
    // The window manager uses the command manager in its destructor. Left to the members' reverse
    // order of destruction, the command manager would go first. After a normal shutdown this is
    // already null.
    windowManager.reset();
    updateManager.reset();
}

void ConsoleApplication::initialise (const juce::String&)
{
    // The framework's single line quotes arguments with spaces and nothing else.
    initialise (getCommandLineParameterArray());
}

void ConsoleApplication::initialise (const juce::StringArray& arguments)
{
    // Nothing below exists when another instance keeps running, so shutdown and the callbacks have
    // to cope with null managers.
    if (! becomeOnlyInstance (arguments))
    {
        quitNow();
        return;
    }

    // Before anything can show a box: a termination request during start-up is then a quit
    // request like any other.
    if (options.systemEvents)
    {
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset (&action.sa_mask);
        sigaction (SIGTERM, &action, nullptr);
        sigaction (SIGHUP, &action, nullptr);
        startTimer (100);

        powerEvents = std::make_unique<platform::PowerEvents> ([this] { suspended(); }, [this] { resumed(); });
    }

    ProductFactories::registerAll();

    commandManager = std::make_unique<juce::ApplicationCommandManager>();

    const auto commandLine = CommandLine::parse (arguments);

    for (int i = 0; i < commandLine.testRuns; ++i)
    {
        // The appcast parser's test registers itself; naming it keeps it in the program.
        juce::ignoreUnused (typeid (AppcaspParserTests));
        juce::UnitTestRunner runner;
        runner.runAllTests (0);
    }

    // Written before the window manager connects, since connecting reads the look from the stored
    // state. With both words given, the later one overwrites the earlier.
    for (auto& word : commandLine.guiTypes)
        storeGuiTypeForAllProducts (word);

    auto wmOptions = options.windowManager;
    wmOptions.quit = [this] { quitNow(); };
    windowManager = std::make_unique<WindowManager> (*commandManager, wmOptions);
    // Both values must be in place before monitoring starts: that call connects an interface
    // already plugged in and loads its settings at once.
    windowManager->setPresetFile (commandLine.presetText);
    windowManager->setClockCorrection (commandLine.clockCorrection);
    windowManager->startDeviceMonitoring();

    updateManager = std::make_unique<UpdateManager> (UpdateManager::getAppcastAddress());

    if (commandLine.exitAll)
        requestQuit();
}

bool ConsoleApplication::becomeOnlyInstance (const juce::StringArray& arguments)
{
    const auto outcome = platform::SingleInstance::claim (handover, handoverName, options.handoverFolder, arguments,
                                                          [this] (const juce::StringArray& handed) { anotherInstanceStarted (handed); });
    // A failed hand-over ends the process with exit code 1; the other outcomes leave the code as
    // it was.
    if (outcome == platform::SingleInstance::Outcome::handOverFailed)
        setApplicationReturnValue (1);

    return outcome == platform::SingleInstance::Outcome::run;
}

void ConsoleApplication::shutdown()
{
    // The timer, the power events and the hand-over channel call into the window manager, so they
    // end before it does.
    stopTimer();
    powerEvents.reset();
    handover.reset();

    // The member is empty before deletion begins, so a call that comes in meanwhile finds null
    // instead of a half-destroyed object. The command manager follows, as the destructor still
    // uses it.
    auto* wm = windowManager.release();
    delete wm;
    commandManager.reset();
}

void ConsoleApplication::anotherInstanceStarted (const juce::String& handedCommandLine)
{
    anotherInstanceStarted (platform::SingleInstance::splitCommandLine (handedCommandLine));
}

void ConsoleApplication::anotherInstanceStarted (const juce::StringArray& arguments)
{
    log ("Another instance started: " + platform::SingleInstance::joinArguments (arguments));

    if (windowManager == nullptr || commandManager == nullptr)
        return;

    // The two words count only when they stand alone. Beside other arguments they are not looked
    // at, and the start just shows the windows.
    if (arguments.size() == 1 && arguments[0] == "-exitall")
        requestQuit();
    else if (arguments.size() == 1 && arguments[0] == "-hide")
        commandManager->invokeDirectly (CommandIds::close, true);
    else
    {
        // Reopens the windows marked open in the stored state; the next call has an effect only if
        // nothing is open and no icon is docked.
        windowManager->restoreWindows();
        windowManager->openMainWindowWithoutTray();
    }
}

void ConsoleApplication::systemRequestedQuit()
{
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
    {
        log ("Quit request ignored while a dialog is open");
        return;
    }

    requestQuit();
}

void ConsoleApplication::requestQuit()
{
    if (windowManager != nullptr)
        windowManager->requestQuit();
    else
        quitNow();
}

void ConsoleApplication::quitNow()
{
    if (options.quit)
        options.quit();
    else
        MessageLoopQuit::request();
}

void ConsoleApplication::suspended()
{
    if (windowManager != nullptr)
        windowManager->saveState();
}

void ConsoleApplication::resumed()
{
    // Applies the settings again after waking: those of a preset from the command line if one is
    // still set, otherwise the stored ones.
    if (windowManager != nullptr)
        windowManager->reloadState();
}

void ConsoleApplication::timerCallback()
{
    // Reads and clears in one step, so several signals between two ticks make one request and a
    // later one is not lost. A request refused because of an open dialog is not repeated.
    if (terminationRequested.exchange (false))
    {
        log ("Termination signal received");
        systemRequestedQuit();
    }
}

void ConsoleApplication::storeGuiTypeForAllProducts (const juce::String& word)
{
    juce::Array<const ProductDefinition*> products;
    ProductDictionary::getInstance()->getProducts (products);

    for (auto* product : products)
    {
        auto gui = PresetStore::loadStateGui (*product);
        if (gui == nullptr)
            continue;

        gui->setAttribute ("gui-type", word);
        // A null device element keeps the stored one.
        if (! PresetStore::saveState (nullptr, std::move (gui), *product))
            log ("Failed to write the state file " + PresetStore::getStateFile (*product).getFullPathName());
    }
}
} // namespace tessmar
