/*
 * Drives the two moving parts of a channel strip: an input control that collapses inside a flex
 * column, and a loop-back marker that fades. Showing or hiding the control takes two stages joined
 * by a one-shot timer: the slot opens and then the control fades in, or the control fades out and
 * then the slot closes. inputControlsVisible holds the wanted direction and is read again when the
 * timer fires. Button descriptions for screen readers are also put together here.
 */
#include "ui/widgets/ModernChannelStripComponent.h"

#include "modules/utility/FlexItemAnimator.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/widgets/LoopBackIndicator.h"

namespace
{
// This animator is shared by the whole desktop, so a strip cancels animations for its own
// components one by one and must not cancel them all.
juce::ComponentAnimator& desktopAnimator()
{
    return juce::Desktop::getInstance().getAnimator();
}
} // namespace

ModernChannelStripComponent::ModernChannelStripComponent (const juce::String& componentName, bool controlsVisible)
    : juce::Component (componentName),
      flexBox (juce::FlexBox::Direction::column, juce::FlexBox::Wrap::noWrap, juce::FlexBox::AlignContent::flexStart,
               juce::FlexBox::AlignItems::flexStart, juce::FlexBox::JustifyContent::flexStart),
      inputControlsVisible (controlsVisible)
{
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
}

ModernChannelStripComponent::~ModernChannelStripComponent()
{
    stopTimer();

    // The flex-item animator holds the box by weak reference; the desktop's animator does not
    // need to move what goes with this strip.
    if (inputControl != nullptr)
        desktopAnimator().cancelAnimation (inputControl.get(), false);
    if (loopBackIndicator != nullptr)
        desktopAnimator().cancelAnimation (loopBackIndicator.get(), false);
}

// The component must already have its full size when handed over, because its height at that
// moment becomes the height the slot opens to. Null leaves the present control in place.
void ModernChannelStripComponent::setInputControlComponent (std::unique_ptr<juce::Component> component)
{
    if (component == nullptr)
        return;

    const bool replacing = inputControl != nullptr;
    if (replacing)
        desktopAnimator().cancelAnimation (inputControl.get(), false);

    inputControl = std::move (component);
    inputControlHeight = inputControl->getHeight();

    auto item = juce::FlexItem (*inputControl)
                    .withWidth ((float) getWidth())
                    .withHeight (inputControlsVisible ? (float) inputControlHeight : 0.0f);

    // The animations address the slot as item 1. A replacement has to overwrite that item, which
    // still refers to the component just destroyed; a first control is inserted before later
    // items, and with one item present add() also lands on index 1.
    if (replacing && flexBox.items.size() >= 2)
        flexBox.items.set (1, item);
    else if (flexBox.items.size() >= 2)
        flexBox.items.insert (1, item);
    else
        flexBox.items.add (item);

    addAndMakeVisible (*inputControl);
    resized();

    // The fade-in runs from the current alpha, so a hidden control has to start at 0.
    if (! inputControlsVisible)
        inputControl->setAlpha (0.0f);
}

void ModernChannelStripComponent::setInputControlVisible (bool show)
{
    if (show == inputControlsVisible)
        return;

    // Stored even without a control, so that one set later gets the right slot height.
    inputControlsVisible = show;

    if (inputControl == nullptr)
        return;

    if (show)
    {
        utility::FlexItemAnimator::getInstance()->animateItem (flexBox, 1, (float) getWidth(), (float) inputControlHeight,
                                                               slotMs, 0.0, 0.0);
        // Starting the timer again drops a stage still pending: a hide during the slotMs of a show
        // leads to one callback, which closes the slot.
        startTimer (slotMs);
    }
    else
    {
        // Without a proxy, so the strip's own alpha is what fades.
        desktopAnimator().animateComponent (inputControl.get(), inputControl->getBounds(), 0.0f, fadeMs, false, 1.0, 1.0);
        startTimer (fadeMs);
    }
}

void ModernChannelStripComponent::timerCallback()
{
    stopTimer();

    if (inputControl == nullptr)
        return;

    if (inputControlsVisible)
    {
        desktopAnimator().animateComponent (inputControl.get(), inputControl->getBounds().withHeight (inputControlHeight),
                                            1.0f, fadeMs, false, 1.0, 1.0);
        return;
    }

    auto* animator = utility::FlexItemAnimator::getInstance();
    const auto slot = flexBox.items.size() >= 2 ? flexBox.items.getReference (1) : juce::FlexItem();
    // Closing needs a height to start from, so an unassigned one is first set from
    // inputControlHeight.
    if (slot.height == juce::FlexItem::notAssigned)
        animator->setItemHeight (flexBox, 1, 0.0f, (float) inputControlHeight, (float) inputControlHeight);

    animator->animateItem (flexBox, 1, (float) getWidth(), 0.0f, slotMs, 0.0, 0.0);
}

void ModernChannelStripComponent::describeAndAnnounce (juce::Button& button, const juce::String& text)
{
    button.setDescription (text);
    AccessibilityAnnouncer::announce (button, text);
}

void ModernChannelStripComponent::describeToggleButton (const juce::String& displayName, const juce::String& word,
                                                        juce::Button& button)
{
    describeAndAnnounce (button, toggleDescription (displayName, word, button));
}

// Reads the toggle state at the time of the call, so the button must have changed first. "Mic 1"
// and "mute" on a lit button give "Mic 1 mute button, on".
juce::String ModernChannelStripComponent::toggleDescription (const juce::String& displayName, const juce::String& word,
                                                             const juce::Button& button)
{
    return displayName + " " + word + " button, " + (button.getToggleState() ? "on" : "off");
}

void ModernChannelStripComponent::setLoopBackIndicator (std::unique_ptr<LoopBackIndicator> indicator)
{
    loopBackIndicator = std::move (indicator);
    if (loopBackIndicator == nullptr)
        return;

    // The indicator heard the routing while it was made, before it had a callback.
    loopBackActive = loopBackIndicator->isActive();
    // Set directly and before the callback exists, so a loop-back already active shows at once,
    // with no fade.
    loopBackIndicator->setAlpha (loopBackActive ? 1.0f : 0.0f);
    loopBackIndicator->setOnActiveChanged ([this] (bool active) { loopBackActiveChanged (active); });
    addAndMakeVisible (*loopBackIndicator);
}

void ModernChannelStripComponent::loopBackActiveChanged (bool active)
{
    // Compared before loopBackActive is overwritten, so a repeated active report is not announced
    // again.
    if (active && ! loopBackActive)
        loopBackIndicator->announceSource();

    loopBackActive = active;
    desktopAnimator().animateComponent (loopBackIndicator.get(), loopBackIndicator->getBounds(), active ? 1.0f : 0.0f,
                                        loopBackFadeMs, false, 1.0, 1.0);
}

void ModernChannelStripComponent::placeLoopBackIndicator (bool mono)
{
    if (loopBackIndicator == nullptr)
        return;

    // A running fade would keep restoring the bounds it was started with. Passing true jumps to
    // its final alpha, so the marker is not left half faded.
    if (desktopAnimator().isAnimating (loopBackIndicator.get()))
        desktopAnimator().cancelAnimation (loopBackIndicator.get(), true);

    // The area goes in as the strip's bounds and comes back as the marker's place; on false the
    // marker stays where it was.
    auto area = getLocalBounds();
    if (loopBackIndicator->getPainterButtonArea (area, mono))
        loopBackIndicator->setBounds (area);
}
