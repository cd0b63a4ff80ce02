#pragma once

#include "products/WindowDescriptor.h"
#include "ui/panels/StatefulDocumentWindow.h"

#include <functional>
#include <memory>

class ProductFactory;
class TessmarInterface;
class WindowContent;

/** The mixer window: it shows the mixer content, keeps the window's width inside the limits
    the content computes from its strips, animates width changes over 800 ms, bounds the
    height and stores its position and size with the content's own state. */
class ConsoleWindow : public StatefulDocumentWindow,
                      public juce::ChangeListener
{
public:
    /** The height limits of the modern looks; the classic look's height is fixed to its content's. */
    static constexpr int minimumHeight = 560, maximumHeight = 1080;
    static constexpr int widthAnimationMs = 800;
    static constexpr juce::uint32 background = 0xff5b5b5b;

    /** look: 0 classic, 1 modern, 2 product look. */
    ConsoleWindow (TessmarInterface& device, ProductFactory& factory, juce::MenuBarModel* menuModel, int look,
                   int windowNumber, const WindowDescriptor& descriptor, std::function<void()> onClose);
    ~ConsoleWindow() override;

    /** Content widths (frame excluded) the window may take; narrows or widens the window
        when it lies outside them. Nothing is stored or changed while the window is hidden.
        Animated, a narrower maximum or wider minimum takes effect when the animation ends.
        Returns whether the window's size was changed. */
    bool setWidthLimits (int minWidth, int maxWidth, bool animate);

    /** Sizes the content area; the height excludes the menu bar. */
    void setContentSize (int width, int height, bool animate);

    /** Names the window after a preset just loaded or saved: "<name> - KIV", or the family
        word alone for an empty name. */
    void showPresetName (const juce::String& presetName);

    WindowContent& getWindowContent() const noexcept { return *content; }
    juce::ComponentAnimator& getAnimator() noexcept { return animator; }
    juce::ComponentBoundsConstrainer& getWindowConstrainer() noexcept { return constrainer; }
    int getLastMinimumWidth() const noexcept { return lastMinWidth; }
    int getLastMaximumWidth() const noexcept { return lastMaxWidth; }
    int getLook() const noexcept { return look; }
    int getMenuBarHeight() { return menuBarHeight(); }

    /** Calls the close callback when there is one; the owner then deletes the window. */
    void closeButtonPressed() override;

    void restoreState (const juce::XmlElement& state) override;
    std::unique_ptr<juce::XmlElement> saveState() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** A window manager reports the native frame after the window is mapped; the limits,
        which count it, follow. */
    void moved() override;
    void resized() override;

private:
    void followFrame();

    /** Sets the constrainer's widths to the last limits plus the native frame. */
    void applyWidthLimits();

    /** Sets the constrainer's heights: the fixed range of the modern looks, or the classic
        content's one height plus the menu bar and the native frame. */
    void applyHeightLimits();

    TessmarInterface& device;
    ProductFactory& factory;
    const int look;
    std::function<void()> onClose;

    std::unique_ptr<juce::Component> contentComponent;
    WindowContent* content = nullptr;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentAnimator animator;
    int lastMinWidth = 200, lastMaxWidth = 200;
    juce::BorderSize<int> appliedFrame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConsoleWindow)
};
