#pragma once

#include "products/WindowDescriptor.h"
#include "ui/panels/StatefulDocumentWindow.h"
#include "ui/panels/WindowContentComponent.h"

#include <functional>
#include <memory>

class ProductFactory;

/** A window around one content that the product factory builds for its window number
    (the compact model's control panel and preset window, the rack model's system panel).
    A content that constrains its window gives it its limits and aspect ratio; the window
    keeps its native title bar below the top of the screen. */
class FixedSizeWindow : public StatefulDocumentWindow
{
public:
    FixedSizeWindow (ProductFactory& factory, juce::MenuBarModel* menuModel, int windowType,
                     const WindowDescriptor& descriptor, std::function<void()> onClose);
    ~FixedSizeWindow() override;

    WindowContentComponent& getContent() const noexcept { return *content; }

    /** Takes the menu bar away, then tells the creator, which may delete the window. */
    void closeButtonPressed() override;

    /** A top edge less than the margin below the user area's top goes back to that line. */
    void moved() override;

    /** The frame a window manager reports after mapping counts in the content's aspect. */
    void resized() override;

    void restoreState (const juce::XmlElement& state) override;
    std::unique_ptr<juce::XmlElement> saveState() override;

private:
    ProductFactory& factory;
    std::unique_ptr<WindowContentComponent> content;
    std::function<void()> onClose;
    juce::BorderSize<int> attachedFrame;

    void attachContent();
    void followFrame();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixedSizeWindow)
};
