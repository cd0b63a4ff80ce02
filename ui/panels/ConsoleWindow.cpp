/*
 * Hosts the classic or the modern mixer content in a natively framed window and keeps the window's
 * size in step with it. Width limits arrive through setWidthLimits, are remembered without the
 * frame, and reach the constrainer with the native frame added. They are applied again when the
 * frame changes or an animation ends. The content is held both as the owned component and as a
 * WindowContent pointer to the same object, so the two are set and cleared together. Saved state
 * combines the content's own data with the window's bounds.
 */
#include "ui/panels/ConsoleWindow.h"

#include "models/TessmarInterface.h"
#include "products/ProductDefinition.h"
#include "products/ProductResources.h"
#include "ui/panels/ClassicWindowContent.h"
#include "ui/panels/ModernWindowContent.h"
#include "ui/panels/WindowPlacement.h"

#include <cstring>

namespace
{
constexpr int minimiseAndClose = juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton;

/** The product family's word, "KIV", from the definition's text resource. */
juce::String familyWord (const ProductDefinition& definition)
{
    const auto& resource = definition.getResource (ProductResources::familyName);
    if (resource.isEmpty())
        return {};

    const auto* text = static_cast<const char*> (resource.data);
    // The text need not end in a zero byte: strnlen stops at the first zero or at the resource's
    // size, whichever comes first, so nothing past the data is read.
    return juce::String::fromUTF8 (text, (int) strnlen (text, resource.size));
}
} // namespace

ConsoleWindow::ConsoleWindow (TessmarInterface& deviceToShow, ProductFactory& factoryToUse, juce::MenuBarModel* menuModel,
                              int lookNumber, int windowNumber, const WindowDescriptor& descriptor,
                              std::function<void()> onCloseToCall)
    : StatefulDocumentWindow (windowNumber, descriptor.title, juce::Colour (background), minimiseAndClose),
      device (deviceToShow),
      factory (factoryToUse),
      look (lookNumber),
      onClose (std::move (onCloseToCall))
{
    if (descriptor.showsMenuBar)
        setMenuBar (menuModel);

    setUsingNativeTitleBar (true);
    setResizable (true, false);

    if (look == 0)
    {
        auto classic = std::make_unique<ClassicWindowContent> (device, factory, *this);
        // Taken before the move below, which leaves the local pointer empty.
        content = classic.get();
        contentComponent = std::move (classic);
    }
    else
    {
        auto modern = std::make_unique<ModernWindowContent> (device, factory, *this,
                                                             [this] (const juce::String& name) { showPresetName (name); });
        content = modern.get();
        contentComponent = std::move (modern);
    }
    // The window only refers to the content; contentComponent owns it. The false keeps the window
    // from resizing itself whenever the content changes size.
    setContentNonOwned (contentComponent.get(), false);

    content->showTalkbackChannels();

    centreWithSize (contentComponent->getWidth(), contentComponent->getHeight() + menuBarHeight());

    setConstrainer (&constrainer);
    applyHeightLimits();

    setWidthLimits (content->getMinimumWidth(), content->getMaximumWidth(), false);

    animator.addChangeListener (this);
    setVisible (true);
}

ConsoleWindow::~ConsoleWindow()
{
    removeFromDesktop();
    // Unregistered before the animations are cancelled, so that stopping them cannot call back
    // into a window that is being torn down.
    animator.removeChangeListener (this);
    animator.cancelAllAnimations (false);
    // The constrainer and the content are members and go before the base window does, so the base
    // must let go of both first.
    setConstrainer (nullptr);
    clearContentComponent();
    contentComponent.reset();
    content = nullptr;
    setMenuBar (nullptr);
}

void ConsoleWindow::applyWidthLimits()
{
    // Remembered so that followFrame can tell when the native frame has changed. With limits of
    // 200 and 200 and a frame of 4 on each side, both constrainer widths become 208.
    appliedFrame = WindowPlacement::frameOf (*this);
    constrainer.setMinimumWidth (lastMinWidth + appliedFrame.getLeftAndRight());
    constrainer.setMaximumWidth (lastMaxWidth + appliedFrame.getLeftAndRight());
}

void ConsoleWindow::applyHeightLimits()
{
    // The classic content has one height: the window's is fixed to it, menu bar and frame included.
    if (look == 0)
    {
        const int height = content->getContentHeight() + menuBarHeight() + WindowPlacement::frameOf (*this).getTopAndBottom();
        constrainer.setMinimumHeight (height);
        constrainer.setMaximumHeight (height);
        return;
    }

    constrainer.setMinimumHeight (minimumHeight);
    constrainer.setMaximumHeight (maximumHeight);
}

void ConsoleWindow::followFrame()
{
    // Left alone during an animation, because applying the limits now would bring in the narrowing
    // that setWidthLimits holds back; changeListenerCallback applies them at the end.
    if (isVisible() && getPeer() != nullptr && ! animator.isAnimating() && WindowPlacement::frameOf (*this) != appliedFrame)
    {
        applyWidthLimits();
        applyHeightLimits();
    }
}

void ConsoleWindow::moved()
{
    StatefulDocumentWindow::moved();
    followFrame();
}

void ConsoleWindow::resized()
{
    StatefulDocumentWindow::resized();
    followFrame();
}

bool ConsoleWindow::setWidthLimits (int minWidth, int maxWidth, bool animate)
{
    if (! isVisible())
        return false;

    lastMinWidth = minWidth;
    lastMaxWidth = maxWidth;

    const bool hasPeer = getPeer() != nullptr;
    if (hasPeer)
    {
        const int frame = WindowPlacement::frameOf (*this).getLeftAndRight();

        if (! animate)
            applyWidthLimits();
        else
        {
            // Only widen now; narrowing follows when the animation ends.
            if (maxWidth + frame > constrainer.getMaximumWidth())
                constrainer.setMaximumWidth (maxWidth + frame);
            if (minWidth + frame < constrainer.getMinimumWidth())
                constrainer.setMinimumWidth (minWidth + frame);
        }
    }

    const int height = contentComponent->getHeight();
    bool resized = false;

    // The component's width excludes the native frame, so it is compared with the plain content
    // limits. A window 1200 wide with a new maximum of 1000 shrinks to 1000. As long as the
    // minimum is not above the maximum, at most one of the two tests holds.
    if (maxWidth < getWidth())
    {
        setContentSize (maxWidth, height, animate);
        resized = true;
    }

    if (minWidth > getWidth())
    {
        setContentSize (minWidth, height, animate);
        resized = true;
    }

    // Without a resize no new animation was started whose end would apply the limits, so any
    // narrowing held back above is applied here.
    if (hasPeer && ! resized)
        applyWidthLimits();

    return resized;
}

void ConsoleWindow::setContentSize (int width, int height, bool animate)
{
    height += menuBarHeight();

    // Stopped where it is, not moved to its target, so a new animation continues from the width
    // now on screen.
    if (animator.isAnimating())
        animator.cancelAllAnimations (false);

    if (animate)
        animator.animateComponent (this, { getX(), getY(), width, height }, 1.0f, widthAnimationMs, false, 0.0, 0.0);
    else
        setSize (width, height);
}

void ConsoleWindow::showPresetName (const juce::String& presetName)
{
    const auto family = familyWord (device.getProductDefinition());
    setName (presetName.isEmpty() ? family : presetName + " - " + family);
}

void ConsoleWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}

std::unique_ptr<juce::XmlElement> ConsoleWindow::saveState()
{
    auto state = std::make_unique<juce::XmlElement> ("state");
    content->saveState (*state);
    writeBounds (*state, menuBarHeight());
    return state;
}

void ConsoleWindow::restoreState (const juce::XmlElement& state)
{
    const auto position = storedPosition (state);

    // Must come before setBounds, which reads the width and height the content leaves behind.
    content->restoreState (state);

    // The content chose the size; a damaged one is brought within the limits and the screen.
    setBounds (WindowPlacement::place (position, { getWidth(), getHeight() }, WindowPlacement::limitsOf (*this),
                                       WindowPlacement::desktopLayout()));
}

void ConsoleWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The animator reports starts as well as ends; the isAnimating test lets only the ends
    // through, and the final limits then take effect.
    if (source == &animator && ! animator.isAnimating() && getPeer() != nullptr)
        applyWidthLimits();
}
