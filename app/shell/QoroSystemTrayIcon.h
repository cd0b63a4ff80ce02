#pragma once

#include "app/shell/TrayActionQueue.h"
#include "app/shell/TrayManagerWatch.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

/** The application's notification-area icon. A double click opens the main window, any click
    brings the open windows forward, a right click shows the tray menu, which the owner builds
    on demand (its items are application commands, so the command manager performs them).

    The image is "Kiv-SysTray.png" beside the program; when that is missing or unreadable the
    icon shows a picture drawn here instead, so it can still be clicked. Without a tray manager
    on the desktop there is no icon at all, and the application runs on. The icon follows the
    tray manager: it docks when one starts later and leaves the desktop when it ends. */
class QoroSystemTrayIcon : public juce::SystemTrayIconComponent,
                           public juce::Timer
{
public:
    /** Builds a new tray menu, or gives null when there is none to show. */
    using MenuProvider = std::function<std::unique_ptr<juce::PopupMenu>()>;

    static constexpr const char* imageFileName = "Kiv-SysTray.png";

    explicit QoroSystemTrayIcon (MenuProvider menuProvider, const juce::File& imageFile = getDefaultImageFile());
    ~QoroSystemTrayIcon() override;

    static juce::File getDefaultImageFile();

    void setOnDoubleClick (std::function<void()> callback);
    void setOnMouseDown (std::function<void()> callback);
    /** Told after the icon has docked into, or left, the notification area. */
    void setOnDockingChanged (std::function<void()> callback);

    /** Told by the owner whenever the application's windows and dialogs open or all close. */
    void setHasOpenWindows (bool hasOpenWindows);

    /** Shows the tray menu once the application is in the foreground. */
    void showMenu();

    /** The image read from the file; null when the file is missing or unreadable. */
    const juce::Image& getIconImage() const { return iconImage; }
    /** What the icon shows: the file's image, else the drawn picture. */
    const juce::Image& getShownImage() const { return shownImage; }
    /** Whether the icon is in the notification area, where the user can reach it. */
    bool isInNotificationArea() const { return isOnDesktop(); }

    /** The picture shown when the image file cannot be read: the file's own design. */
    static juce::Image drawPicture (int size = 32);

    bool isHoldingMenu() const { return menu != nullptr; }
    std::size_t getNumQueuedActions() const { return actions.getNumQueued(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void timerCallback() override;

private:
    void displayMenu();
    /** Into the notification area, or off the desktop where it would be a stray window. */
    void dock (bool trayManagerPresent);
    void trayManagerChanged (bool present);

    MenuProvider menuProvider;
    juce::Image iconImage, shownImage, templateImage;
    TrayActionQueue actions;
    std::unique_ptr<juce::PopupMenu> menu;
    std::function<void()> onDoubleClick, onMouseDown, onDockingChanged;
    std::unique_ptr<TrayManagerWatch> watch;

    JUCE_DECLARE_NON_COPYABLE (QoroSystemTrayIcon)
};
