/*
 * Builds a window around content from the product factory and keeps its bounds in line with the
 * desktop. The constructor sizes and shows the window before attachContent() runs, since the frame
 * is read from the window itself. After that, resized() and moved() go through followFrame(),
 * which attaches again when the frame differs from the remembered one. saveState() writes the
 * bounds that restoreState() later fits to the current limits and displays.
 */
#include "ui/panels/FixedSizeWindow.h"

#include "platform/NumberText.h"
#include "products/ProductFactory.h"
#include "ui/panels/ConstrainedWindowComponent.h"
#include "ui/panels/WindowPlacement.h"

namespace
{
constexpr int minimiseAndClose = juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton;

juce::Colour defaultBackground()
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
}
} // namespace

FixedSizeWindow::FixedSizeWindow (ProductFactory& factoryToUse, juce::MenuBarModel* menuModel, int windowType,
                                  const WindowDescriptor& descriptor, std::function<void()> onCloseToCall)
    : StatefulDocumentWindow (windowType, descriptor.title, defaultBackground(), minimiseAndClose),
      factory (factoryToUse),
      onClose (std::move (onCloseToCall))
{
    if (descriptor.showsMenuBar)
        setMenuBar (menuModel);

    setUsingNativeTitleBar (true);
    setResizable (true, false);

    content = factory.createWindowContent (windowType);
    if (content == nullptr) // a window number the product has no content for: an empty window
    {
        content = std::make_unique<WindowContentComponent>();
        content->setSize (400, 300);
    }

    centreWithSize (content->getWidth(), content->getHeight() + menuBarHeight());
    // The member keeps ownership and the window only borrows the content, so the destructor has to
    // detach it.
    setContentNonOwned (content.get(), true);
    setVisible (true);
    attachContent();
}

void FixedSizeWindow::attachContent()
{
    // Recorded before attaching, so a resize caused by attachToWindow() finds an unchanged frame
    // and does not attach again.
    attachedFrame = WindowPlacement::frameOf (*this);

    if (auto* constrained = dynamic_cast<ConstrainedWindowComponent*> (content.get()))
        constrained->attachToWindow (*this);
}

void FixedSizeWindow::followFrame()
{
    // Resizes can arrive while the constructor runs, before there is any content.
    if (content != nullptr && isVisible() && WindowPlacement::frameOf (*this) != attachedFrame)
        attachContent();
}

void FixedSizeWindow::resized()
{
    StatefulDocumentWindow::resized();
    followFrame();
}

FixedSizeWindow::~FixedSizeWindow()
{
    // Members are destroyed before the base class, so the window must let go of everything it
    // borrows here.
    setConstrainer (nullptr);
    setMenuBar (nullptr);
    clearContentComponent();
}

void FixedSizeWindow::closeButtonPressed()
{
    setMenuBar (nullptr);

    // This stays last: the callback may delete the window, so no member may be touched after it.
    if (onClose)
        onClose();
}

void FixedSizeWindow::moved()
{
    StatefulDocumentWindow::moved();
    followFrame();

    const auto layout = WindowPlacement::desktopLayout(); // the display found points into it
    const auto* display = WindowPlacement::displayFor (getPosition(), layout);
    if (display == nullptr)
        return;

    const int top = display->userArea.getY() + WindowPlacement::edgeMargin;
    // This calls moved() again; the second pass finds the top edge on the line and stops.
    if (getY() < top)
        setTopLeftPosition (getX(), top);
}

void FixedSizeWindow::restoreState (const juce::XmlElement& state)
{
    const juce::Point<int> size (platform::NumberText::intAttribute (state, "window-width", getWidth()),
                                 platform::NumberText::intAttribute (state, "window-height", getHeight()));

    setBounds (WindowPlacement::place (storedPosition (state), size, WindowPlacement::limitsOf (*this), WindowPlacement::desktopLayout()));
}

std::unique_ptr<juce::XmlElement> FixedSizeWindow::saveState()
{
    auto state = std::make_unique<juce::XmlElement> ("state");
    writeBounds (*state);
    return state;
}
