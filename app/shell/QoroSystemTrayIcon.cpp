#include "app/shell/QoroSystemTrayIcon.h"

#include "app/shell/SystemTrayProbe.h"
#include "platform/ExecutableLocation.h"

QoroSystemTrayIcon::QoroSystemTrayIcon (MenuProvider provider, const juce::File& imageFile)
    : menuProvider (std::move (provider)),
      iconImage (juce::ImageFileFormat::loadFrom (imageFile)),
      actions ({ [] { return juce::Process::isForegroundProcess(); },
                 [this] { displayMenu(); },
                 [this] (int intervalMs) { startTimer (intervalMs); },
                 [this] { stopTimer(); } })
{
    // The framework makes the icon's window and, given an image, shows it whether or not a
    // notification area takes it in; without one it would be a stray undecorated window, so
    // then the window is taken away again.
    if (iconImage.isValid() && SystemTrayProbe::hasTrayManager())
        setIconImage (iconImage, templateImage);
    else
        removeFromDesktop();

    actions.start();
}

QoroSystemTrayIcon::~QoroSystemTrayIcon()
{
    stopTimer();
}

juce::File QoroSystemTrayIcon::getDefaultImageFile()
{
    return juce::File (juce::String (platform::ExecutableLocation::folder())).getChildFile (imageFileName);
}

void QoroSystemTrayIcon::setOnDoubleClick (std::function<void()> callback)
{
    onDoubleClick = std::move (callback);
}

void QoroSystemTrayIcon::setOnMouseDown (std::function<void()> callback)
{
    onMouseDown = std::move (callback);
}

void QoroSystemTrayIcon::setHasOpenWindows (bool hasOpenWindows)
{
    actions.setHasOpenWindows (hasOpenWindows);
}

void QoroSystemTrayIcon::showMenu()
{
    actions.requestMenu (false);
}

void QoroSystemTrayIcon::mouseDown (const juce::MouseEvent& event)
{
    // A click on the icon is the user's own: the menu opens at once whatever window is active.
    juce::Component::SafePointer<QoroSystemTrayIcon> self (this);
    if (event.mods.isRightButtonDown())
        actions.requestMenu (true);

    if (self != nullptr && onMouseDown != nullptr)
        onMouseDown();
}

void QoroSystemTrayIcon::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick != nullptr)
        onDoubleClick();
}

void QoroSystemTrayIcon::timerCallback()
{
    actions.timerCallback();
}

void QoroSystemTrayIcon::displayMenu()
{
    menu.reset();
    if (menuProvider != nullptr)
        menu = menuProvider();

    if (menu == nullptr)
        return;

    // The menu may outlive the icon; it finds the icon again only while the icon exists.
    juce::Component::SafePointer<QoroSystemTrayIcon> self (this);
    menu->showMenuAsync (juce::PopupMenu::Options(), [self] (int) {
        if (auto* icon = self.getComponent())
            icon->menu.reset();
    });
}
