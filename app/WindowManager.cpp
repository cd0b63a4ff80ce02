/*
 * Holds the session with one connected interface: its device object and factory, the windows, the
 * look, the stored state, and the update and registration flows. An arrival runs deviceAdded,
 * connectDevice and startSession, which loads the settings and reopens windows; a removal saves,
 * closes the windows and drops the session. "device" tells whether an interface is connected, and
 * "gui" is the working copy of the stored window state. Messages keep running while a modal box
 * shows, so code checks the device again after one. Work that would delete its own caller is
 * posted through callAsyncWhileAlive.
 */
#include "app/WindowManager.h"

#include "app/AppMessageBox.h"
#include "app/CommandLine.h"
#include "app/DesktopOpener.h"
#include "app/MenuBuilder.h"
#include "app/WindowManagerCommands.h"
#include "ui/panels/PanelCommandManager.h"
#include "app/presets/PresetStore.h"
#include "app/registration/ProductRegistrationDialogue.h"
#include "app/shell/MessageLoopQuit.h"
#include "app/shell/QoroSystemTrayIcon.h"
#include "app/update/ReleaseFeed.h"
#include "app/update/UpdateSourceDialogueWindow.h"
#include "app/update/WaitingBox.h"
#include "device/PollingTimer.h"
#include "device/UacClockSource.h"
#include "device/UacTopology.h"
#include "device/UsbDevice.h"
#include "models/ProductDictionary.h"
#include "models/TessmarInterface.h"
#include "platform/DebugOutput.h"
#include "platform/NumberText.h"
#include "products/CommandIds.h"
#include "products/Defaults.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactory.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/look/QoroLookAndFeel.h"
#include "ui/look/QoroModernLookAndFeel.h"
#include "ui/panels/PresetManagmentInterface.h"
#include "ui/panels/StatefulDocumentWindow.h"

#include <cstdio>

namespace
{
// These numbers are keys into the product's window descriptors and also the ids written to the
// stored state, so changing one would part a window from its stored entry.
constexpr int mainWindow = 0;
constexpr int presetWindow = 3;

void log (const juce::String& line)
{
    platform::DebugOutput::write (line.toStdString());
}

// The words go into the stored "gui-type" attribute and lookNumber reads them back, so both
// functions must change together. A number other than 0 and 2 is written as "modern".
const char* lookName (int look)
{
    switch (look)
    {
        case 0:  return "classic";
        case 2:  return "kiv";
        default: return "modern";
    }
}

// A missing or unknown word gives the caller's fallback, so a state without a usable entry does
// not force a look.
int lookNumber (const juce::String& name, int otherwise)
{
    if (name == "classic") return 0;
    if (name == "modern")  return 1;
    if (name == "kiv")     return 2;
    return otherwise;
}

std::unique_ptr<juce::LookAndFeel> makeLook (int look)
{
    switch (look)
    {
        case 0:  return std::make_unique<QoroLookAndFeel>();
        case 2:  return std::make_unique<KivLookAndFeel>();
        default: return std::make_unique<QoroModernLookAndFeel>();
    }
}

/** Release numbers compare as signed 16-bit values. */
int asSigned16 (int value) { return (int) (juce::int16) (juce::uint16) value; }

// Compares the low 16 bits, the width of a USB vendor ID, so whatever stands in the higher bits of
// either value does not matter.
bool isMakersVendorId (int vendorId) { return (vendorId & 0xffff) == (KIV_VENDOR_ID & 0xffff); }
} // namespace

//==============================================================================
WindowManager::WindowManager (juce::ApplicationCommandManager& manager, Options o)
    : commandManager (manager), options (std::move (o)), self (std::make_shared<WindowManager*> (this))
{
    // Stands in until connectDevice loads a product's stored state, so there is an element to read
    // from the start.
    gui = std::make_unique<juce::XmlElement> ("gui");

    lookObject = makeLook (look);
    juce::LookAndFeel::setDefaultLookAndFeel (lookObject.get());

    // The manual's command exists only when the manual was there at start-up.
    manual = WindowManagerCommands::manualFile (juce::File::getCurrentWorkingDirectory());
    if (! manual.existsAsFile())
        manual = juce::File();

    setApplicationCommandManagerToWatch (&commandManager);
    // The window contents and panels register their own commands with the same manager.
    PanelCommandManager::set (&commandManager);
    if (auto* app = juce::JUCEApplication::getInstance())
        commandManager.registerAllCommandsForTarget (app);
    commandManager.registerAllCommandsForTarget (this);
    // As first target this object is asked before others; a command it does not perform goes on to
    // getNextCommandTarget.
    commandManager.setFirstCommandTarget (this);

    if (options.createTrayIcon)
    {
        // The menu is built when the icon asks for it, so it shows the connection and the windows
        // of that moment.
        trayIcon = std::make_unique<QoroSystemTrayIcon> ([this] { return createTrayMenu(); },
                                                         options.trayImageFile != juce::File() ? options.trayImageFile
                                                                                               : QoroSystemTrayIcon::getDefaultImageFile());
        trayIcon->setOnDoubleClick ([this] { openWindow (mainWindow, false); });
        trayIcon->setOnMouseDown ([this] { bringWindowsForward(); });
        // The menu bar offers the tray menu's windows and registration only while no icon is docked.
        trayIcon->setOnDockingChanged ([this] { commandsChanged(); });
    }
}

WindowManager::~WindowManager()
{
    *self = nullptr;

    if (device != nullptr)
        device->close();

    setApplicationCommandManagerToWatch (nullptr);
    // A target set by someone else in the meantime is left in place.
    if (commandManager.getFirstCommandTarget (0) == this)
        commandManager.setFirstCommandTarget (nullptr);

    // The registration page reports its closing into the state; it goes before the last save.
    deleteRegistrationPage();
    // Needs the device object, the product and "gui", since without any one of them no file is
    // written; so it runs before they are released below.
    saveState();

    if (devices != nullptr)
        devices->removeListener (this);

    // Everything drawn in the look goes before it: the windows and the firmware dialogues
    // (a dialogue still writing the interface waits for its worker when deleted).
    windows.clear();
    if (firmwareDialog != nullptr)
        firmwareDialog->removeListener (this);
    firmwareDialog.reset();
    updateSourceDialog.reset();
    if (PanelCommandManager::get() == &commandManager)
        PanelCommandManager::set (nullptr);

    // The default is withdrawn before its object is deleted, so nothing is left pointing at it.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    lookObject.reset();
    gui.reset();
    // The factory was made from the device object and that from the topology, so the three go in
    // the reverse order.
    factory.reset();
    trayIcon.reset();
    deviceObject.reset();
    topology.reset();
}

//==============================================================================
void WindowManager::startDeviceMonitoring()
{
    devices = options.devices != nullptr ? options.devices : UacLib::UsbDevices::getInstance();
    devices->addListener (this);
    // Looks for an interface that is already plugged in. The null is harmless: deviceAdded ignores
    // its argument and connectDevice searches the list itself.
    deviceAdded (nullptr);
    openMainWindowWithoutTray();
    tellWhenWaitingForInterface();
}

void WindowManager::setPresetFile (const juce::String& text)
{
    // Resolved at once, so a later change of the working directory has no effect. Whether the file
    // exists is tested when it is used.
    presetFile = tessmar::CommandLine::resolvePresetFile (text, juce::File::getCurrentWorkingDirectory());
}

bool WindowManager::isFirmwareUpdating() const
{
    return firmwareDialog != nullptr && firmwareDialog->isUpdating();
}

bool WindowManager::hasAnythingOpen() const
{
    // Windows waiting to reopen after an update count as open, although the map is empty during
    // the transfer.
    return ! windows.empty() || reopenAfterUpdate || openDialogs > 0;
}

juce::Component* WindowManager::getWindow (int number) const
{
    auto it = windows.find (number);
    return it != windows.end() ? it->second.get() : nullptr;
}

void WindowManager::requestQuit()
{
    if (isFirmwareUpdating())
    {
        log ("Quit deferred until the firmware update has ended");
        // firmwareUpdateDialogueClosed picks this up and calls requestQuit again once the dialogue
        // is gone.
        quitPending = true;
        return;
    }

    // The program ends: nothing may open from here on, and the registration page's browser
    // (a child process and a thread) ends before anything else goes.
    ending = true;
    deleteRegistrationPage();

    // ConsoleApplication puts its own quitNow here before it creates this object.
    if (options.quit)
        options.quit();
    else
        MessageLoopQuit::request();
}

void WindowManager::updateTrayIcon()
{
    if (trayIcon != nullptr)
        trayIcon->setHasOpenWindows (hasAnythingOpen());
}

void WindowManager::openDialogueCounted (bool opened)
{
    // Calls with true and false have to pair up. The floor keeps a surplus false from hiding a
    // later dialog: at 0 it stays 0, and the next true gives 1 instead of 0.
    openDialogs = juce::jmax (0, openDialogs + (opened ? 1 : -1));
    updateTrayIcon();
    if (! opened)
        tellWhenWaitingForInterface();
}

void WindowManager::invokeAsync (juce::CommandID command)
{
    // The second argument posts the command, so it runs after the current call has returned.
    commandManager.invokeDirectly (command, true);
}

// The message holds a weak pointer to a shared cell that contains this object's address, and the
// destructor sets that address to null. A call delivered after deletion is therefore dropped. Use
// it for work that deletes the object whose callback is still running.
void WindowManager::callAsyncWhileAlive (std::function<void (WindowManager&)> call)
{
    juce::MessageManager::callAsync ([weak = std::weak_ptr<WindowManager*> (self), call = std::move (call)]
    {
        if (auto alive = weak.lock(); alive != nullptr && *alive != nullptr)
            call (**alive);
    });
}

void WindowManager::bringWindowsForward()
{
    for (auto& [number, window] : windows)
    {
        // Switching always-on-top on and off again raises the window without leaving it pinned
        // above other programs.
        window->setAlwaysOnTop (true);
        window->setWantsKeyboardFocus (true);
        window->setAlwaysOnTop (false);
    }
}

bool WindowManager::hasNotificationArea() const
{
    // Only an icon that is really there is a way in.
    return options.hasNotificationArea ? options.hasNotificationArea() : trayIcon != nullptr && trayIcon->isInNotificationArea();
}

void WindowManager::openMainWindowWithoutTray()
{
    if (hasAnythingOpen())
        return;

    // Without an icon the user could reach, the main window is the way in.
    if (! hasNotificationArea() && deviceObject != nullptr && windows.empty())
        openWindow (mainWindow, false);
}

void WindowManager::tellWhenWaitingForInterface()
{
    // Looked at once the current message has run: a quit, a box or a reconnection that it
    // still brings counts.
    callAsyncWhileAlive ([] (WindowManager& wm) { wm.tellIfLeftWaiting(); });
}

bool WindowManager::isLeftWaiting() const
{
    // Windows kept to reopen after an update do not count: they come back with the interface.
    return device == nullptr && ! hasNotificationArea() && windows.empty() && openDialogs == 0 && ! firmwareFlowOpen()
        && ! checkRunning && ! updateStarted && registration == nullptr && ! ending && ! quitPending
        && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

void WindowManager::tellIfLeftWaiting()
{
    // Without an interface, a window or an icon nothing shows that the program runs: a user
    // who started it from a terminal gets told, once each time it is left so.
    if (device != nullptr || hasNotificationArea())
    {
        // Being reachable again resets the notice, so the next time the program is left waiting it
        // is printed once more.
        toldWaiting = false;
        return;
    }

    if (toldWaiting || ! isLeftWaiting())
        return;

    toldWaiting = true;
    std::fprintf (stderr, "No KIV interface connected: waiting for one; Ctrl+C to quit\n");
    std::fflush (stderr);
}

// Compares addresses and never follows the expected pointer, so it may be asked about a device
// that is already gone. Null gives false: a flow begun without an interface never counts as still
// connected.
bool WindowManager::deviceStillConnected (UacLib::UsbDevice* expected) const
{
    return expected != nullptr && device == expected;
}

//==============================================================================
bool WindowManager::connectDevice()
{
    if (devices == nullptr)
        return false;

    juce::Array<const ProductDefinition*> products;
    ProductDictionary::getInstance()->getProducts (products);

    // The first product in dictionary order that has a device in the list wins, and only the first
    // of its devices is tried. The product is stored here even if a later step fails, so the menus
    // can still refer to the one last tried.
    UacLib::UsbDevice* candidate = nullptr;
    for (auto* definition : products)
    {
        auto found = devices->getDevices (definition->getVendorId(), definition->getProductId());
        if (! found.isEmpty())
        {
            product = definition;
            candidate = found.getFirst();
            break;
        }
    }

    if (candidate == nullptr)
        return false;

    auto configuration = candidate->getConfigurationDescriptor (0);
    // Such a device is turned down before it is opened and without a message, unlike a failed
    // opening below.
    if (configuration == nullptr || ! isMakersVendorId (candidate->getVendorId())
        || ! UacLib::isAudioDevice (*configuration))
        return false;

    bool opened = false;
    // Three tries with half a second after each failure. An interface that never opens therefore
    // holds up the message thread for 1.5 seconds besides the tries themselves.
    for (int attempt = 0; attempt < 3 && ! opened; ++attempt)
    {
        opened = candidate->open() == 0;
        if (! opened)
            juce::Thread::sleep (500);
    }

    if (! opened || ! UacLib::isAudioDevice (candidate))
    {
        AppMessageBox::run (TRANS ("Connection error"),
                            TRANS ("Cannot connect, please powercycle your Tessmar audio interface."), look);
        return false;
    }

    // Set only after the opening has succeeded. A failure above leaves it null, so the next
    // arrival can try again; once it is set, deviceAdded ignores further arrivals.
    device = candidate;
    toldWaiting = false;
    topology = std::make_unique<UacLib::UacTopology> (device);

    gui = PresetStore::loadStateGui (*product);
    if (gui == nullptr)
        gui = std::make_unique<juce::XmlElement> ("gui");

    // The stored word beats the registered product's default, which beats the current look. The
    // product has the last say: a stored "kiv" gives 2, but if look 2 is not supported the
    // product's default is taken.
    auto* registered = ProductDictionary::getInstance()->findProductForDevice (device);
    auto chosen = registered != nullptr ? registered->getDefaultGuiType() : look;
    chosen = lookNumber (gui->getStringAttribute ("gui-type"), chosen);
    if (! product->supportsGuiType (chosen))
        chosen = product->getDefaultGuiType();
    setGuiType (chosen);

    UacLib::PollingTimer::getInstance()->startPolling();

    // A missing attribute counts as true, so a product with no stored choice gets the registration
    // page. Its opening is posted and does not hold up the connection.
    showRegistration = gui->getBoolAttribute ("show-product-reg", true);
    if (showRegistration)
        invokeAsync (CommandIds::registerProduct);

    commandsChanged();
    return true;
}

bool WindowManager::firmwareBelowMinimum() const
{
    // Both numbers are compared as signed 16-bit values. A revision of 0xFFFF becomes -1 and so
    // lies below a minimum of 0x0100, which is 256.
    return device != nullptr && product != nullptr
        && asSigned16 (device->getRevision()) < asSigned16 (product->getMinimumFirmwareRelease());
}

void WindowManager::showFirmwareRequired()
{
    AppMessageBox::run (TRANS ("Firmware Update Required"),
                        TRANS ("Your ") + product->getName()
                            + TRANS (" requires a firmware update to operate correctly with this application. Click 'OK' to continue."),
                        look);
}

void WindowManager::deviceAdded (UacLib::UsbDevice*)
{
    // During an update the interface comes back while the dialogue still shows. It is not picked
    // up here but when the dialogue has closed.
    if (device != nullptr || firmwareDialog != nullptr)
        return;

    if (! connectDevice())
        return;

    startSession (true);
}

void WindowManager::startSession (bool restore)
{
    auto* connected = device;

    // Firmware that is too old gets no device object and no factory, and without them openWindow
    // refuses, so the update is what remains on offer.
    if (firmwareBelowMinimum())
    {
        showFirmwareRequired();
        // The interface may have gone while the box showed.
        if (deviceStillConnected (connected))
            checkForUpdates();
        updateTrayIcon();
        return;
    }

    createSession();

    // Read after createSession on purpose: reloadState clears the preset file when it cannot be
    // loaded, and windows are then restored as if none had been given.
    const bool usePreset = presetFile.existsAsFile();
    // Noted before windows open, because storing a window's state creates this element.
    const bool firstRun = gui->getChildByName ("windows") == nullptr;

    if (restore && ! usePreset && product->getWindowDescriptors().count (mainWindow) != 0)
        restoreWindows();
    else
        updateTrayIcon();

    // A first connection opens the main window: there is nothing stored to reopen yet.
    if (firstRun && ! usePreset && deviceObject != nullptr && windows.empty())
        openWindow (mainWindow, false);
}

void WindowManager::createSession()
{
    // Each step needs the one before: the device object works on the topology, the factory on the
    // device object, and reloadState returns at once without both.
    deviceObject = std::make_unique<TessmarInterface> (*topology, *product, &commandManager);
    factory = product->createFactory (*deviceObject);
    reloadState();

    // Zero means no correction was given. Otherwise it goes to the clock sources with ID 41 and is
    // then reset, so a reconnection does not send it a second time.
    if (clockCorrection != 0.0f)
    {
        for (int i = 0; i < topology->getNumClockSources(); ++i)
            if (auto* clock = topology->getClockSource (i); clock != nullptr && clock->getId() == 41)
                clock->setVendorFloat (clockCorrection);

        clockCorrection = 0.0f;
    }
}

void WindowManager::reloadState()
{
    // Settings come from the first source that applies: a loadable preset file, then the stored
    // device settings, then the factory's defaults. A preset that loads but has no "device"
    // element leads to the defaults, not to the stored settings.
    if (deviceObject == nullptr || factory == nullptr || product == nullptr)
        return;

    std::unique_ptr<juce::XmlElement> element;
    bool fromPreset = false;
    if (presetFile.existsAsFile())
    {
        std::unique_ptr<juce::XmlElement> preset;
        const auto result = PresetStore::readPresetFile (presetFile, *product, preset);
        fromPreset = result.wasLoaded();
        if (fromPreset)
        {
            // Copied, because the preset owns this child and goes out of scope before the settings
            // are read.
            if (auto* settings = preset->getChildByName ("device"))
                element = std::make_unique<juce::XmlElement> (*settings);
        }
        else
        {
            // A wrong or unreadable file from the command line must not cost the stored
            // settings: it is reported and the program goes on as if none had been given.
            log ("Preset not loaded: " + presetFile.getFullPathName() + ": " + result.message);
            // Forgotten, so later reloads do not try and report it again. The box is posted
            // because its modal loop would otherwise run in the middle of creating the session.
            presetFile = juce::File();
            callAsyncWhileAlive ([reason = result.reason] (WindowManager& wm)
            {
                wm.openDialogueCounted (true);
                AppMessageBox::run (TRANS ("Preset not loaded"), reason, wm.look, false, 1);
                wm.openDialogueCounted (false);
            });
        }
    }

    if (! fromPreset)
        element = PresetStore::loadStateDeviceSettings (*product);

    if (element != nullptr)
    {
        if (auto reader = factory->createSettingsDeserialiser())
            reader->read (*element);
    }
    else if (auto defaults = factory->createDefaults())
    {
        defaults->apply();
    }
}

void WindowManager::setGuiType (int newLook)
{
    if (newLook == look)
        return;

    // Changed before the windows close, so the save made while closing already stores the new
    // look. Windows drawn with the old look go first, then the default is switched, and only the
    // assignment after that frees the old object.
    look = newLook;
    auto newLookObject = makeLook (newLook);
    const bool anyClosed = closeAllWindows();
    juce::LookAndFeel::setDefaultLookAndFeel (newLookObject.get());
    lookObject = std::move (newLookObject);
    commandsChanged();

    // The save inside closeAllWindows marked the windows as open before they went, which is what
    // brings them back here.
    if (anyClosed)
        restoreWindows();
}

void WindowManager::commandsChanged()
{
    commandManager.commandStatusChanged();
    menuItemsChanged();
}

//==============================================================================
bool WindowManager::openWindow (int number, bool toggle)
{
    if (deviceObject == nullptr || factory == nullptr)
        return false;

    // Windows opened now would be torn down under the firmware transfer.
    if (firmwareDialog != nullptr || updateSourceDialog != nullptr)
        return false;

    // A window that is already open is closed when toggling and otherwise left alone. Both give
    // false, since true stands for a newly opened window.
    if (windows.count (number) != 0)
    {
        if (toggle)
            closeWindow (number);
        return false;
    }

    // The main window needs the software mixer mode. Declining the question leaves both the mode
    // and the window as they were; accepting sets the mode before the window is made.
    if (number == mainWindow && ! deviceObject->isSoftwareMixerModeTicked())
    {
        auto* connected = device;
        const auto answer = AppMessageBox::run (
            TRANS ("Warning"),
            TRANS ("The software mixer will load your previous settings which will override the value of the monitor mix knob, do you wish to continue?"),
            look, true, 1);

        // Anything may have happened while the question showed: the interface gone, an update
        // begun, the same window opened from the tray.
        if (! answer.ok || ! deviceStillConnected (connected) || deviceObject == nullptr || factory == nullptr
            || firmwareDialog != nullptr || updateSourceDialog != nullptr || windows.count (number) != 0)
            return false;

        deviceObject->setSoftwareMixerMode (true);
    }

    const auto& descriptors = product->getWindowDescriptors();
    auto entry = descriptors.find (number);
    // Numbers read from the stored state arrive here unchecked, so a window the product does not
    // list is turned down at this point.
    if (entry == descriptors.end() || ! entry->second.canOpen)
        return false;

    // The close button's call must return before its window goes.
    auto onClose = [this, number] { callAsyncWhileAlive ([number] (WindowManager& wm) { wm.closeWindow (number); }); };
    auto window = factory->createWindow (number, entry->second, this, look, onClose);

    if (window == nullptr)
        return false;

    // The saved state is the first child of the "window" entry with this id. An entry without a
    // child is skipped, and the window stays as the factory made it.
    if (auto* stored = gui->getChildByName ("windows"))
        for (auto* w : stored->getChildWithTagNameIterator ("window"))
            if (platform::NumberText::intAttribute (*w, "id", -1) == number && w->getFirstChildElement() != nullptr)
                window->restoreState (*w->getFirstChildElement());

    // Lets the command manager's keyboard shortcuts work while this window has the focus.
    window->addKeyListener (commandManager.getKeyMappings());
    windows[number] = std::move (window);
    // With a window open nothing is waiting to reopen any more, so a later removal may end the
    // program again.
    reopenAfterUpdate = false;
    updateTrayIcon();
    commandsChanged();
    return true;
}

bool WindowManager::closeWindow (int number)
{
    auto it = windows.find (number);
    if (it == windows.end())
        return false;

    storeWindowState (number);
    // Taken out of the map before it is destroyed, so code that runs during its destruction
    // already finds it closed.
    auto window = std::move (it->second);
    windows.erase (it);
    window.reset();
    updateTrayIcon();
    commandsChanged();
    return true;
}

bool WindowManager::closeAllWindows()
{
    // Saved while the windows are still in the map, so they are recorded as open and
    // restoreWindows can bring them back. The preset window is the exception: the save closes it,
    // so it does not count in the result.
    saveState();

    bool any = false;
    // The numbers are copied because closeWindow erases from the map that would otherwise be
    // iterated.
    std::vector<int> numbers;
    for (auto& entry : windows)
        numbers.push_back (entry.first);

    // The call must stay on the left of the "or". On the right it would be skipped after the first
    // success and the remaining windows would stay open.
    for (auto number : numbers)
        any = closeWindow (number) || any;

    return any;
}

void WindowManager::storeWindowState (int number)
{
    auto it = windows.find (number);
    if (it == windows.end() || gui == nullptr)
        return;

    auto state = it->second->saveState();
    if (state == nullptr)
        return;

    auto* stored = gui->getChildByName ("windows");
    if (stored == nullptr)
        stored = gui->createNewChildElement ("windows");

    for (auto* w : stored->getChildWithTagNameIterator ("window"))
    {
        if (platform::NumberText::intAttribute (*w, "id", -1) == number && w->getFirstChildElement() != nullptr)
        {
            // Replaced in place, so repeated saves do not pile up entries for one window. The XML
            // element takes ownership of the new child, hence the release.
            w->replaceChildElement (w->getFirstChildElement(), state.release());
            return;
        }
    }

    auto* w = stored->createNewChildElement ("window");
    w->setAttribute ("id", number);
    w->addChildElement (state.release());
}

void WindowManager::saveState()
{
    // Closed before the marks below are written, so the preset window is stored as closed and does
    // not return with the next restore.
    closeWindow (presetWindow);

    if (deviceObject == nullptr || product == nullptr || gui == nullptr)
        return;

    // Stays null without a factory, and a null element makes the store keep the device settings it
    // already has.
    std::unique_ptr<juce::XmlElement> deviceElement;
    if (factory != nullptr)
    {
        deviceElement = std::make_unique<juce::XmlElement> ("device");
        if (auto writer = factory->createSettingsSerialiser())
            writer->write (*deviceElement);
    }

    // Clears attributes only. The "windows" child stays, so the state of windows that are closed
    // at the moment is kept.
    gui->removeAllAttributes();
    for (auto& entry : windows)
        storeWindowState (entry.first);

    // Marks each stored entry by whether its window is in the map now. This has to follow the loop
    // above, which may add entries.
    if (auto* stored = gui->getChildByName ("windows"))
        for (auto* w : stored->getChildWithTagNameIterator ("window"))
            w->setAttribute ("window-open", windows.count (platform::NumberText::intAttribute (*w, "id", -1)) != 0 ? 1 : 0);

    gui->setAttribute ("gui-type", lookName (look));
    gui->setAttribute ("show-product-reg", showRegistration ? 1 : 0);

    // A copy is handed over because the store takes ownership, while this object goes on working
    // with its own element.
    if (! PresetStore::saveState (std::move (deviceElement), std::make_unique<juce::XmlElement> (*gui), *product))
        log ("Failed to write the state file " + PresetStore::getStateFile (*product).getFullPathName());
}

void WindowManager::restoreWindows()
{
    if (device == nullptr || firmwareDialog != nullptr || updateSourceDialog != nullptr)
        return;

    if (firmwareBelowMinimum())
    {
        showFirmwareRequired();
        invokeAsync (CommandIds::checkForUpdates);
        return;
    }

    commandsChanged();

    if (factory == nullptr)
    {
        log ("Device Factory not present");
        return;
    }

    // Collected first, because opening a window can run a modal box, and the stored elements may
    // change or be replaced while it shows.
    juce::Array<int> toOpen;
    if (auto* stored = gui->getChildByName ("windows"))
        for (auto* w : stored->getChildWithTagNameIterator ("window"))
            if (w->getBoolAttribute ("window-open"))
                toOpen.add (platform::NumberText::intAttribute (*w, "id", -1));

    for (auto number : toOpen)
        openWindow (number, false);

    updateTrayIcon();
}

void WindowManager::showPresetPage (bool load)
{
    // The result is ignored: the window may be open already, or the product may have none. In the
    // second case the other windows are searched for one whose content is the preset panel, and if
    // there is none nothing happens.
    openWindow (presetWindow, false);

    auto presetsOf = [] (StatefulDocumentWindow& window)
    {
        return dynamic_cast<PresetManagmentInterface*> (window.getContentComponent());
    };

    PresetManagmentInterface* presets = nullptr;
    if (auto it = windows.find (presetWindow); it != windows.end())
        presets = presetsOf (*it->second);

    for (auto it = windows.begin(); presets == nullptr && it != windows.end(); ++it)
        presets = presetsOf (*it->second);

    if (presets == nullptr)
        return;

    if (load)
        presets->showLoadPresetPage();
    else
        presets->showSavePresetPage();
}

//==============================================================================
void WindowManager::checkForUpdates()
{
    // A second check while one waits for the feed or the chooser shows would run its boxes
    // and delete the chooser under the first one's modal loops.
    if (firmwareDialog != nullptr || updateSourceDialog != nullptr || product == nullptr || checkRunning)
        return;

    // Resets the flag at each of the returns below, also when the check is cancelled.
    const juce::ScopedValueSetter<bool> endOfCheck (checkRunning, true, false);

    // Noted before the first box. After each wait the flow compares this address with the current
    // device and stops if the interface has gone or been replaced.
    auto* connected = device;
    const auto productName = product->getName();
    const auto componentName = product->getFirmwareComponentName();
    bool offer = false;

    // The feed is read once per check, on a thread of its own behind a box with Cancel.
    juce::var feed;
    bool feedRead = false;
    auto readFeed = [&]
    {
        openDialogueCounted (true);
        feedRead = WaitingBox::run (TRANS ("Checking for updates..."), TRANS ("Asking the Tessmar website for the latest firmware."),
                                    look, [&feed] { feed = fetchProductFeed(); });
        openDialogueCounted (false);
        return feedRead;
    };

    if (device != nullptr)
    {
        if (! readFeed() || ! deviceStillConnected (connected))
            return;

        const auto latest = ReleaseFeed::releaseNumberOf (ReleaseFeed::findRelease (feed, productName, componentName));
        // A latest number of 0xFFFF offers the update whatever the interface reports. Otherwise
        // the signed values decide: revision 0x0120 (288) against 0x0130 (304) is offered, equal
        // numbers are not.
        offer = latest == 0xFFFF || asSigned16 (device->getRevision()) < asSigned16 (latest);
    }

    if (! offer)
    {
        openDialogueCounted (true);
        const auto answer = AppMessageBox::run (TRANS ("Firmware is up to date"),
                                                TRANS ("Your firmware is already up to date."), look);
        openDialogueCounted (false);

        // Holding Ctrl while clicking OK goes on to the chooser although the firmware is current.
        // The mask picks out that one key, so others held with it do not matter.
        if (! (answer.ok && (answer.modifierFlags & juce::ModifierKeys::ctrlModifier) != 0))
            return;
        if (! deviceStillConnected (connected))
            return;
    }

    if (! feedRead && (! readFeed() || ! deviceStillConnected (connected)))
        return;

    // Has to be noted before the windows close and the map is empty. From here on a removal does
    // not end the program by itself.
    reopenAfterUpdate = ! windows.empty();
    updateSourceDialog = std::make_unique<UpdateSourceDialogueWindow> (productName, componentName, look,
                                                                       ReleaseFeed::findRelease (feed, productName, componentName));
    openDialogueCounted (true);
    // The chooser already exists at this point, so openWindow refuses and no window can come back
    // while it shows.
    closeAllWindows();
    const auto path = updateSourceDialog->getFirmwareFile (TRANS ("Firmware Source"), nullptr);
    updateSourceDialog.reset();
    openDialogueCounted (false);

    // Unplugged while the chooser showed: nothing left to update.
    if (! deviceStillConnected (connected))
    {
        abandonUpdateFlow();
        return;
    }

    // Created first just to ask whether the file is supported. It becomes the member only when
    // accepted, because a set firmwareDialog blocks windows, further checks and new connections.
    auto dialog = std::make_unique<FirmwareUpdateDialogue> (path, device, look, product->restoresFactoryImageFirst(),
                                                            product->requiresFirmwareMagic());
    dialog->setTiming (options.firmwareTiming);

    if (path.isNotEmpty() && dialog->isFileSupported())
    {
        // Stays counted after this function returns; firmwareUpdateDialogueClosed takes it back.
        openDialogueCounted (true);
        AppMessageBox::run (TRANS ("Warning"), TRANS ("Please Quit any applications currently using the interface."), look);

        if (! deviceStillConnected (connected))
        {
            openDialogueCounted (false);
            abandonUpdateFlow();
            return;
        }

        firmwareDialog = std::move (dialog);
        firmwareDialog->addToDesktop();
        firmwareDialog->setVisible (true);
        firmwareDialog->addListener (this);
        return;
    }

    dialog.reset();
    openDialogueCounted (true);
    AppMessageBox::run (TRANS ("Error"), path.isEmpty() ? TRANS ("No file found.") : TRANS ("The specified file is not supported."),
                        look);
    openDialogueCounted (false);

    // The flow ended without an update, so the main window is asked for again. Its opening also
    // clears the flag.
    if (reopenAfterUpdate)
        invokeAsync (CommandIds::showWindow0);
}

void WindowManager::abandonUpdateFlow()
{
    // No windows can reopen without the interface: a removal that did not end the program
    // because of them ends it now.
    const bool removalPutOff = reopenAfterUpdate;
    reopenAfterUpdate = false;
    updateTrayIcon();
    if (removalPutOff && device == nullptr && ! updateStarted && firmwareDialog == nullptr)
        requestQuit();
}

void WindowManager::firmwareUpdateStarting()
{
    // The handle is closed and the device object deleted before the transfer; the windows that
    // used it were closed in checkForUpdates. "device" itself stays set, and updateStarted keeps
    // the removal during the restart from ending the program.
    if (device != nullptr)
        device->close();
    deviceObject.reset();
    updateStarted = true;
}

void WindowManager::firmwareUpdateDialogueClosed()
{
    // Deleted after the dialogue's own call has returned.
    callAsyncWhileAlive ([] (WindowManager& wm)
    {
        if (wm.firmwareDialog != nullptr)
            wm.firmwareDialog->removeListener (&wm);
        wm.firmwareDialog.reset();
        wm.openDialogueCounted (false);

        // A quit that was put off during the transfer comes first, so the program does not connect
        // again just to end.
        if (wm.quitPending)
        {
            wm.quitPending = false;
            wm.requestQuit();
            return;
        }

        // Three endings are told apart: after a started update the interface is connected anew,
        // one that has gone meanwhile ends the program, and with nothing written the main window
        // comes back.
        if (wm.updateStarted)
        {
            wm.updateStarted = false;

            // The interface rebooted: a new device handle, maybe a new release.
            wm.factory.reset();
            wm.topology.reset();
            wm.device = nullptr;

            // The same gate as at any connection: the new image may still be too old.
            if (wm.connectDevice())
                wm.startSession (wm.reopenAfterUpdate);
            wm.updateTrayIcon();
        }
        else if (wm.device == nullptr)
        {
            // Unplugged while the dialogue showed, with nothing written: the removal that
            // the dialogue put off ends the program now.
            wm.reopenAfterUpdate = false;
            wm.updateTrayIcon();
            wm.requestQuit();
            return;
        }
        else if (wm.reopenAfterUpdate)
        {
            wm.invokeAsync (CommandIds::showWindow0);
        }
    });
}

void WindowManager::deviceRemoved (UacLib::UsbDevice* removed)
{
    // Other devices on the bus are reported here too; only the connected one matters.
    if (removed == nullptr || removed != device)
        return;

    log ("Interface removed: " + product->getName());

    // A removal that ends the program closes the registration page first, so its choice is
    // in the state saved below.
    const bool endsProgram = ! updateStarted && ! reopenAfterUpdate && firmwareDialog == nullptr;
    if (endsProgram)
        deleteRegistrationPage();

    // Must come before the session is dropped, because the save it makes writes nothing without a
    // device object.
    closeAllWindows();
    deviceObject.reset();
    factory.reset();
    topology.reset();
    // The product stays set, so the menus still refer to the one last connected.
    device = nullptr;
    commandsChanged();

    if (endsProgram)
        requestQuit();
    tellWhenWaitingForInterface();
}

void WindowManager::updateCheckFinished (int state)
{
    openDialogueCounted (false);
    // When an update is available the flow stops here; the other states go on to the firmware
    // check.
    if (state != UpdateManager::updateAvailable)
        checkForUpdates();
}

//==============================================================================
void WindowManager::openRegistrationPage()
{
    // The opening was asked for earlier (at connection); the interface must still be there
    // now. The device list drops a removed interface before the removal is reported here.
    if (device == nullptr || product == nullptr || ending || devices == nullptr
        || ! devices->getAllDevices().contains (device))
        return;

    // The stored choice wins over the member, which serves as the fallback when the attribute is
    // missing.
    if (gui != nullptr)
        showRegistration = platform::NumberText::intAttribute (*gui, "show-product-reg", showRegistration ? 1 : 0) != 0;

    // Keeps it to one page: an earlier one is deleted and its count taken back before the new one
    // is counted.
    deleteRegistrationPage();

    ProductRegistrationDialogue::BrowserFactory makeBrowser;
    if (options.makeRegistrationBrowser)
        makeBrowser = options.makeRegistrationBrowser;

    registration = std::make_unique<ProductRegistrationDialogue> (
        ! showRegistration, [this] (bool dontShow, bool deleteRequest) { registrationClosed (dontShow, deleteRequest); },
        makeBrowser);
    openDialogueCounted (true);
    registration->show (device->getSerialNumber(), product->getName());
}

void WindowManager::registrationClosed (bool dontShowAgain, bool deleteRequest)
{
    // The page calls back both to report its closing and to ask for its deletion. The deletion is
    // posted, because the page is still inside this call.
    if (deleteRequest)
    {
        callAsyncWhileAlive ([] (WindowManager& wm) { wm.registration.reset(); });
        return;
    }

    showRegistration = ! dontShowAgain;
    openDialogueCounted (false);
    saveState();
}

void WindowManager::deleteRegistrationPage()
{
    if (registration == nullptr)
        return;

    // Its closing is recorded here, not through the callback of an owner that is going.
    showRegistration = ! registration->getDontShowAgain();
    // Detached before deletion, so the page cannot reach registrationClosed from here, which would
    // lower the count again and save once more.
    registration->detachOnClosed();
    registration.reset();
    openDialogueCounted (false);
}

//==============================================================================
void WindowManager::showAbout()
{
    openDialogueCounted (true);
    AppMessageBox::run (WindowManagerCommands::aboutTitle(), WindowManagerCommands::aboutText(), look);
    openDialogueCounted (false);
}

//==============================================================================
MenuBuilder::Context WindowManager::menuContext() const
{
    // "Connected" follows the device, not the device object: an interface with firmware that is
    // too old is connected but has no object.
    MenuBuilder::Context context { commandManager, product, device != nullptr, deviceObject.get(), factory.get(), look };
    context.notificationArea = hasNotificationArea();
    return context;
}

juce::StringArray WindowManager::getMenuBarNames()
{
    return MenuBuilder::getMenuBarNames (menuContext());
}

juce::PopupMenu WindowManager::getMenuForIndex (int index, const juce::String& name)
{
    // The name decides, since View and Setup come and go and shift the positions behind them.
    juce::ignoreUnused (index);
    return MenuBuilder::getMenu (menuContext(), name);
}

std::unique_ptr<juce::PopupMenu> WindowManager::createTrayMenu()
{
    return MenuBuilder::createTrayMenu (menuContext());
}

juce::ApplicationCommandTarget* WindowManager::getNextCommandTarget()
{
    // The main window's content is asked first when it can take commands, otherwise the device
    // object. A null result ends this chain.
    if (auto it = windows.find (mainWindow); it != windows.end())
        if (auto* content = dynamic_cast<juce::ApplicationCommandTarget*> (it->second->getContentComponent()))
            return content;

    return deviceObject.get();
}

void WindowManager::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    WindowManagerCommands::getAllCommands (commands, manual != juce::File());
}

void WindowManager::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    // Filled from the state of the moment. A change to any of these values shows in menus and
    // buttons only after commandsChanged has been called.
    WindowManagerCommands::State state;
    state.product = product;
    state.connected = device != nullptr;
    state.look = look;
    state.anyWindowOpen = ! windows.empty();
    state.isWindowOpen = [this] (int number) { return isWindowOpen (number); };
    state.firmwareFlowOpen = firmwareFlowOpen();
    WindowManagerCommands::getCommandInfo (id, info, state);
}

bool WindowManager::perform (const InvocationInfo& info)
{
    // A negative number means this is no window command. Window commands toggle, except that of
    // the main window, which only opens. A refused one still returns true, as false would pass the
    // command to the next target.
    if (const auto window = WindowManagerCommands::windowForCommand (info.commandID); window >= 0)
    {
        // Not while the interface's firmware is being replaced: the window would go with it.
        if (! firmwareFlowOpen())
            openWindow (window, window != mainWindow);
        return true;
    }

    switch (info.commandID)
    {
        case CommandIds::open:            showPresetPage (true); return true;
        case CommandIds::save:            showPresetPage (false); return true;
        case CommandIds::close:           closeAllWindows(); return true;
        case CommandIds::quit:            requestQuit(); return true;
        case CommandIds::checkForUpdates: checkForUpdates(); return true;
        case CommandIds::about:           showAbout(); return true;
        case CommandIds::classicLook:     setGuiType (0); return true;
        case CommandIds::modernLook:      setGuiType (1); return true;
        case CommandIds::restoreState:    reloadState(); return true;

        case CommandIds::openManual:
            // Tested again because the file may have been removed since start-up.
            if (manual.existsAsFile())
                DesktopOpener::open (manual.getFullPathName());
            else
                log ("The manual " + manual.getFullPathName() + " is gone");
            return true;

        case CommandIds::visitTessmarKnowledgeBase:
            // The argument keeps the query part of the address.
            DesktopOpener::open (WindowManagerCommands::makersKnowledgeBase().toString (true));
            return true;

        case CommandIds::visitProductKnowledgeBase:
            if (product != nullptr)
                DesktopOpener::open (product->getSupportUrl().toString (true));
            return true;

        case CommandIds::registerProduct:
            if (! firmwareFlowOpen())
                openRegistrationPage();
            return true;

        default:
            // Hands the command on to the next target in the chain.
            return false;
    }
}
