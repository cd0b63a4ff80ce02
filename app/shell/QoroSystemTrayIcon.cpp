#include "app/shell/QoroSystemTrayIcon.h"

#include "app/shell/SystemTrayProbe.h"
#include "platform/ExecutableLocation.h"

QoroSystemTrayIcon::QoroSystemTrayIcon (MenuProvider provider, const juce::File& imageFile)
    : menuProvider (std::move (provider)),
      iconImage (juce::ImageFileFormat::loadFrom (imageFile)),
      shownImage (iconImage.isValid() ? iconImage : drawPicture()),
      actions ({ [] { return juce::Process::isForegroundProcess(); },
                 [this] { displayMenu(); },
                 [this] (int intervalMs) { startTimer (intervalMs); },
                 [this] { stopTimer(); } })
{
    const bool trayManager = SystemTrayProbe::hasTrayManager();
    dock (trayManager);
    watch = std::make_unique<TrayManagerWatch> (trayManager, [] { return SystemTrayProbe::hasTrayManager(); },
                                                [this] (bool present) { trayManagerChanged (present); });

    actions.start();
}

QoroSystemTrayIcon::~QoroSystemTrayIcon()
{
    watch.reset();
    stopTimer();
}

void QoroSystemTrayIcon::dock (bool trayManagerPresent)
{
    // The framework makes the icon's window and, given an image, shows it whether or not a
    // notification area takes it in; without one it would be a stray undecorated window, so
    // then the window is taken away again. An icon without an image would be docked but
    // invisible, hence the drawn picture.
    if (trayManagerPresent)
    {
        setIconImage (shownImage, templateImage);
        return;
    }

    setIconImage (juce::Image(), juce::Image());
    removeFromDesktop();
}

void QoroSystemTrayIcon::trayManagerChanged (bool present)
{
    dock (present);
    if (onDockingChanged != nullptr)
        onDockingChanged();
}

juce::Image QoroSystemTrayIcon::drawPicture (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) size / 32.0f));

    // Three level bars on a rounded dark tile, the middle one lit.
    const juce::Colour tile (0xff1d2127), edge (0xff3a4049), bar (0xff8a939e), lit (0xff36c2b4);
    g.setColour (tile);
    g.fillRoundedRectangle (1.0f, 1.0f, 30.0f, 30.0f, 6.0f);
    g.setColour (edge);
    g.drawRoundedRectangle (1.0f, 1.0f, 30.0f, 30.0f, 6.0f, 1.0f);

    g.setColour (bar);
    g.fillRoundedRectangle (7.0f, 13.0f, 4.0f, 12.0f, 1.0f);
    g.fillRoundedRectangle (21.0f, 10.0f, 4.0f, 15.0f, 1.0f);
    g.setColour (lit);
    g.fillRoundedRectangle (14.0f, 6.0f, 4.0f, 19.0f, 1.0f);
    g.fillEllipse (14.8f, 26.3f, 2.4f, 2.4f);

    return image;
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

void QoroSystemTrayIcon::setOnDockingChanged (std::function<void()> callback)
{
    onDockingChanged = std::move (callback);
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
