#pragma once

#include "app/MenuBuilder.h"
#include "app/update/FirmwareUpdateDialogue.h"
#include "app/update/UpdateManager.h"
#include "device/UsbDevices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

class FirmwareUpdateDialogue;
class ProductDefinition;
class ProductFactory;
class ProductRegistrationDialogue;
class QoroSystemTrayIcon;
class RegistrationBrowser;
class StatefulDocumentWindow;
class TessmarInterface;
class UpdateSourceDialogueWindow;

namespace UacLib
{
class UacTopology;
class UsbDevice;
} // namespace UacLib

/** The hub of the running application: the one listener of the device list, the owner of
    everything that exists for the connected interface (topology, device object, product
    factory), of the current look, the open windows and the notification-area icon, and the
    keeper of the stored GUI state ("gui" in the state file). Message thread only. */
class WindowManager : public juce::MenuBarModel,
                      public juce::ApplicationCommandTarget,
                      public FirmwareUpdateDialogue::Listener,
                      public UacLib::UsbDevices::Listener,
                      public UpdateManager::Listener
{
public:
    struct Options
    {
        /** Ends the program; the framework's quit unless replaced. */
        std::function<void()> quit;

        /** Whether the desktop has a notification area; without one window 0 opens where
            the tray icon's double click would otherwise be the only way to it, and the menu
            bar offers what only the tray menu would. */
        std::function<bool()> hasNotificationArea;

        /** Whether to put an icon into the notification area. */
        bool createTrayIcon = true;

        /** The icon's image file; the one beside the program when empty. */
        juce::File trayImageFile;

        /** The registration page's browser; the embedded web browser when empty. */
        std::function<std::unique_ptr<RegistrationBrowser>()> makeRegistrationBrowser;

        /** The firmware worker's pacing. */
        FirmwareUpdateDialogue::Timing firmwareTiming;

        /** The device list; the process-wide one when null. */
        UacLib::UsbDevices* devices = nullptr;
    };

    WindowManager (juce::ApplicationCommandManager& commandManager, Options options);
    ~WindowManager() override;

    //==============================================================================
    void startDeviceMonitoring();
    void setPresetFile (const juce::String& text);
    void setClockCorrection (float value) { clockCorrection = value; }

    bool openWindow (int number, bool toggle);
    bool closeWindow (int number);
    bool closeAllWindows();
    void restoreWindows();
    void saveState();
    void reloadState();
    void setGuiType (int newLook);
    void checkForUpdates();
    void openRegistrationPage();
    /** The About box: modal, counted as an open dialogue while it shows. */
    void showAbout();

    /** The load (true) or save page of the preset window, else of the first open window whose
        content manages presets. */
    void showPresetPage (bool load);

    /** Without a notification area, opens the main window when nothing else is open: the
        tray icon's double click, the only other way to it, does not exist. */
    void openMainWindowWithoutTray();

    /** Once the current message has run: when the program is left waiting for an interface
        with nothing to show that it runs (no notification area, window or box, no update
        and no quit under way), says so on the standard error output, once each time it is
        left so. */
    void tellWhenWaitingForInterface();

    /** Quits now, or when a running firmware transfer has ended (the dialogue must not go
        while it writes the interface). */
    void requestQuit();

    //==============================================================================
    // What the application and the tests look at.
    int getLook() const noexcept { return look; }
    bool isConnected() const noexcept { return device != nullptr; }
    bool isWindowOpen (int number) const { return windows.count (number) != 0; }
    int getNumOpenWindows() const noexcept { return (int) windows.size(); }
    juce::Component* getWindow (int number) const;
    TessmarInterface* getDeviceObject() const noexcept { return deviceObject.get(); }
    const ProductDefinition* getProduct() const noexcept { return product; }
    UacLib::UsbDevice* getDevice() const noexcept { return device; }
    const juce::XmlElement& getGuiState() const noexcept { return *gui; }
    FirmwareUpdateDialogue* getFirmwareUpdateDialogue() const noexcept { return firmwareDialog.get(); }
    ProductRegistrationDialogue* getRegistrationDialogue() const noexcept { return registration.get(); }
    QoroSystemTrayIcon* getTrayIcon() const noexcept { return trayIcon.get(); }
    bool isFirmwareUpdating() const;
    bool isQuitPending() const noexcept { return quitPending; }
    bool hasAnythingOpen() const;
    /** The manual found at start-up (its command is registered); a non-existent file when none was. */
    const juce::File& getManual() const noexcept { return manual; }

    //==============================================================================
    // juce::MenuBarModel (the full menus and the tray menu are the command table's)
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int, int) override {}
    std::unique_ptr<juce::PopupMenu> createTrayMenu();

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    // Listeners
    void deviceAdded (UacLib::UsbDevice* device) override;
    void deviceRemoved (UacLib::UsbDevice* device) override;
    void firmwareUpdateDialogueClosed() override;
    void firmwareUpdateStarting() override;
    void updateCheckFinished (int state) override;

private:
    bool connectDevice();
    void createSession();
    /** After a connection: the firmware gate, then the device object and the windows. */
    void startSession (bool restoreStoredWindows);
    void storeWindowState (int number);
    void bringWindowsForward();
    void updateTrayIcon();
    void invokeAsync (juce::CommandID command);
    /** Runs the call later on the message thread, unless this object has gone by then. */
    void callAsyncWhileAlive (std::function<void (WindowManager&)> call);
    void openDialogueCounted (bool opened);
    /** The interface went while the update flow waited for the user. */
    void abandonUpdateFlow();
    bool firmwareBelowMinimum() const;
    bool hasNotificationArea() const;
    bool isLeftWaiting() const;
    void tellIfLeftWaiting();
    void showFirmwareRequired();
    bool deviceStillConnected (UacLib::UsbDevice* expected) const;
    void registrationClosed (bool dontShowAgain, bool deleteRequest);
    bool firmwareFlowOpen() const noexcept { return firmwareDialog != nullptr || updateSourceDialog != nullptr; }
    void commandsChanged();
    /** What the menus are built from now. */
    MenuBuilder::Context menuContext() const;
    void deleteRegistrationPage();

    juce::ApplicationCommandManager& commandManager;
    Options options;

    int look = 1;
    float clockCorrection = 0.0f;
    bool reopenAfterUpdate = false;
    bool updateStarted = false;
    bool quitPending = false;
    /** Set once the program is told to end. */
    bool ending = false;
    bool toldWaiting = false;
    bool checkRunning = false;
    std::unique_ptr<UpdateSourceDialogueWindow> updateSourceDialog;
    std::unique_ptr<FirmwareUpdateDialogue> firmwareDialog;
    UacLib::UsbDevices* devices = nullptr;
    UacLib::UsbDevice* device = nullptr;
    const ProductDefinition* product = nullptr;
    std::unique_ptr<UacLib::UacTopology> topology;
    std::unique_ptr<TessmarInterface> deviceObject;
    std::unique_ptr<QoroSystemTrayIcon> trayIcon;
    std::unique_ptr<ProductFactory> factory;
    std::map<int, std::unique_ptr<StatefulDocumentWindow>> windows;
    std::unique_ptr<juce::XmlElement> gui;
    std::unique_ptr<juce::LookAndFeel> lookObject;
    std::unique_ptr<ProductRegistrationDialogue> registration;
    bool showRegistration = true;
    int openDialogs = 0;
    juce::File presetFile;
    juce::File manual;

    /** Lets asynchronous calls find out that this object is gone. */
    std::shared_ptr<WindowManager*> self;

    JUCE_DECLARE_NON_COPYABLE (WindowManager)
};
