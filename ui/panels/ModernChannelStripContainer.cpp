/*
 * Shows one or two input channels as mono, talkback or stereo strips and rebuilds them when a
 * channel's mode changes. A click on the link button only writes new modes to the channel models;
 * their reports arrive in inputChannelChanged(), where StripContainerState turns them into a state
 * for relink(). Strips that slide out stay owned and are replaced the next time their slot is
 * built. The mix index and the input control visibility are kept here so that strips built later
 * start with the current values.
 */
#include "ui/panels/ModernChannelStripContainer.h"

#include "products/ProductFactory.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/panels/StripContainerState.h"

ModernChannelStripContainer::ModernChannelStripContainer (int mixIndex, InputChannelModel& firstChannel,
                                                          InputChannelModel* partnerChannel,
                                                          MonitorControllerModel* monitorController,
                                                          ProductFactory& productFactory, std::function<void()> widthChanged,
                                                          bool linkButtonWanted, bool controlsVisible)
    : juce::Component ("Stereo Channel Container"),
      first (firstChannel),
      partner (partnerChannel),
      modes (firstChannel, partnerChannel),
      monitor (monitorController),
      factory (productFactory),
      linkButton (firstChannel.getDefaultName(), partnerChannel != nullptr ? partnerChannel->getName() : juce::String()),
      hasLinkButton (linkButtonWanted && partnerChannel != nullptr),
      activeMix (mixIndex),
      inputControlsVisible (controlsVisible),
      onWidthChanged (std::move (widthChanged))
{
    // Added without being shown: relink() decides on visibility and text, and moves the button
    // from this provisional row to the row of a real strip.
    if (hasLinkButton)
    {
        linkButton.setBounds (0, ModernChannelStripComponent::initialLinkRowY, 2 * stripWidth, linkButtonHeight);
        linkButton.getButton().setButtonText ("STEREO");
        linkButton.getButton().addListener (static_cast<ModifierKeyButton::Listener*> (this));
        addChildComponent (linkButton);
    }

    // The strips must exist before the listeners are added, because registering already reports
    // modes. The state is still -1 here, so nothing slides in. An initial single state calls
    // onWidthChanged before the constructor has returned.
    relink (modes.initial());

    // Registering replays each channel's mode; a mode already seen builds nothing again.
    first.addListener (this);
    if (partner != nullptr)
        partner->addListener (this);

    // The strips were built while the container had no size; this change of width runs resized(),
    // which sizes them again.
    setSize (partner != nullptr ? 2 * stripWidth : stripWidth, getHeight());
}

ModernChannelStripContainer::~ModernChannelStripContainer()
{
    first.removeListener (this);
    if (partner != nullptr)
        partner->removeListener (this);

    // Passing false leaves the strips where they are instead of moving them to their end
    // positions.
    animator.cancelAllAnimations (false);
}

std::unique_ptr<ModernChannelStripComponent> ModernChannelStripContainer::makeMono (InputChannelModel& channel)
{
    return factory.createChannelStrip (activeMix, inputControlsVisible, channel, nullptr);
}

std::unique_ptr<ModernChannelStripComponent> ModernChannelStripContainer::makeTalkback (InputChannelModel& channel)
{
    // Without a monitor controller no talkback strip can work: the channel shows as mono.
    if (monitor == nullptr)
        return makeMono (channel);
    return factory.createTalkbackStrip (activeMix, inputControlsVisible, channel);
}

// Places the left and right strips side by side, either at once or by sliding them in over the
// stereo strip. Missing strips are skipped.
void ModernChannelStripContainer::placePair (bool slideIn)
{
    const int h = getHeight();
    for (auto* strip : { left.get(), right.get() })
        if (strip != nullptr)
            strip->setSize (stripWidth, h);

    if (slideIn)
    {
        if (left != nullptr)
        {
            // Both strips start just outside the container and move one strip width inwards: with
            // a width of 100, the left goes from x = -100 to 0 and the right from 200 to 100.
            left->setTopLeftPosition (-stripWidth, 0);
            addAndMakeVisible (*left);
            left->setAccessible (true);
            animator.animateComponent (left.get(), left->getBounds().translated (stripWidth, 0), 1.0f, slideMs, false, 0.0, 0.0);
        }
        if (right != nullptr)
        {
            right->setTopLeftPosition (2 * stripWidth, 0);
            addAndMakeVisible (*right);
            right->setAccessible (true);
            animator.animateComponent (right.get(), right->getBounds().translated (-stripWidth, 0), 1.0f, slideMs, false, 0.0, 0.0);
        }
        // The stereo strip stays in place behind the arriving pair, so only its accessibility is
        // switched off to keep it from being read out as well.
        if (stereoStrip != nullptr)
            stereoStrip->setAccessible (false);
        return;
    }

    if (left != nullptr)
    {
        left->setTopLeftPosition (0, 0);
        addAndMakeVisible (*left);
    }
    if (right != nullptr)
    {
        right->setTopLeftPosition (stripWidth, 0);
        addAndMakeVisible (*right);
    }
}

void ModernChannelStripContainer::hideLinkButton()
{
    linkButton.setVisible (false);
    linkButton.setAccessible (false);
}

// Narrows the container to one strip. The left strip must not be null, and the size is set before
// onWidthChanged so that the callback sees the new width.
void ModernChannelStripContainer::becomeSingle()
{
    hideLinkButton();
    left->setSize (stripWidth, getHeight());
    left->setTopLeftPosition (0, 0);
    addAndMakeVisible (*left);
    setSize (stripWidth, getHeight());
    if (onWidthChanged)
        onWidthChanged();
}

void ModernChannelStripContainer::relink (int newState)
{
    // The old state decides whether the pair slides in. The new one is stored before any strip is
    // built, because becomeSingle() can run resized(), which reads it.
    const int previous = state;
    state = newState;

    // Strips replaced below are taken off the animator first.
    const auto replace = [this] (std::unique_ptr<ModernChannelStripComponent>& slot, std::unique_ptr<ModernChannelStripComponent> strip) {
        // Assigning to the slot destroys the old strip, so its animation has to end before that.
        if (slot != nullptr)
            animator.cancelAnimation (slot.get(), false);
        slot = std::move (strip);
    };

    switch (newState)
    {
        case twoMono:
        case talkbackAndMono:
        case monoAndTalkback:
        {
            if (partner == nullptr)
                break;
            replace (left, newState == talkbackAndMono ? makeTalkback (first) : makeMono (first));
            replace (right, newState == monoAndTalkback ? makeTalkback (*partner) : makeMono (*partner));
            if (left == nullptr || right == nullptr)
                break;
            // The pair slides only when it splits a stereo strip. Coming from another pair state,
            // or on first building, it is placed directly.
            placePair (previous == stereo);

            if (newState == twoMono && hasLinkButton)
            {
                linkButton.setTopLeftPosition (0, left->getLinkRowY());
                linkButton.setVisible (true);
                linkButton.setAccessible (true);
                linkButton.getButton().setButtonText ("MONO");
                linkButton.applyMonoDescription();
            }
            else if (newState != twoMono)
            {
                hideLinkButton();
            }
            break;
        }

        case stereo:
        {
            if (partner == nullptr)
                break;
            replace (stereoStrip, factory.createChannelStrip (activeMix, inputControlsVisible, first, partner));
            if (stereoStrip == nullptr)
                break;
            stereoStrip->setBounds (0, 0, 2 * stripWidth, getHeight());
            // Index 0 puts the stereo strip behind its siblings, so the mono strips uncover it as
            // they slide away.
            addChildComponent (*stereoStrip, 0);
            stereoStrip->setVisible (true);
            stereoStrip->setAccessible (true);

            if (left != nullptr)
            {
                // Mirrors the slide in placePair(): the left strip goes from x = 0 to -100 and the
                // right from 100 to 200, where the container's bounds clip them. They stay
                // allocated but are no longer accessible.
                animator.animateComponent (left.get(), left->getBounds().translated (-stripWidth, 0), 1.0f, slideMs, false, 0.0, 0.0);
                left->setAccessible (false);
            }
            if (right != nullptr)
            {
                animator.animateComponent (right.get(), right->getBounds().translated (stripWidth, 0), 1.0f, slideMs, false, 0.0, 0.0);
                right->setAccessible (false);
            }

            if (hasLinkButton)
            {
                linkButton.setVisible (true);
                linkButton.setAccessible (true);
                linkButton.getButton().setButtonText ("STEREO");
                linkButton.applyStereoDescription();
            }
            break;
        }

        case singleTalkback:
        case singleMono:
        {
            replace (left, newState == singleTalkback ? makeTalkback (first) : makeMono (first));
            if (left != nullptr)
                becomeSingle();
            break;
        }

        default:
            break;
    }

    // Strips added above would cover the button. Passing false raises it without taking the
    // keyboard focus.
    linkButton.toFront (false);
}

void ModernChannelStripContainer::setActiveMix (int mixIndex)
{
    if (mixIndex == activeMix)
        return;

    // Remembered for strips that relink() builds later; the present ones are told directly,
    // including any that have slid out of view.
    activeMix = mixIndex;
    for (auto* strip : { stereoStrip.get(), left.get(), right.get() })
        if (strip != nullptr)
            strip->setActiveMix (mixIndex);
}

void ModernChannelStripContainer::setInputControlsVisible (bool visible)
{
    // No check for an unchanged value is needed, since each strip ignores a repeated one itself.
    inputControlsVisible = visible;
    for (auto* strip : { stereoStrip.get(), left.get(), right.get() })
        if (strip != nullptr)
            strip->setInputControlVisible (visible);
}

void ModernChannelStripContainer::setTypeLabelsShown (bool shown)
{
    for (auto* strip : { stereoStrip.get(), left.get(), right.get() })
        if (strip != nullptr)
            strip->setTypeLabelsShown (shown);
}

// The area must be in the parent's coordinates, as getBounds() is. A container that is only partly
// inside counts as not accessible.
void ModernChannelStripContainer::updateAccessibility (juce::Rectangle<int> visibleArea)
{
    setAccessible (visibleArea.contains (getBounds()));
}

void ModernChannelStripContainer::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys&)
{
    if (button != &linkButton.getButton() || partner == nullptr)
        return;

    // Only the modes are written here. Changing the strips directly as well would bypass the state
    // tracking in modes.
    if (state == stereo)
    {
        partner->setChannelMode (InputChannelModel::mono);
        first.setChannelMode (InputChannelModel::mono);
    }
    else
    {
        partner->setChannelMode (InputChannelModel::linkedRight);
        first.setChannelMode (InputChannelModel::linkedLeft);
    }
}

void ModernChannelStripContainer::inputChannelChanged (InputChannelModel* channel, int parameter, const juce::var& value)
{
    if (parameter != InputChannelModel::modeParameter || (channel != &first && channel != partner))
        return;

    // A negative result means that this report calls for no rebuilding, so the present strips
    // stay.
    const int next = modes.modeReported (*channel, (int) value);
    if (next >= 0)
        relink (next);
}

void ModernChannelStripContainer::resized()
{
    const int h = getHeight();
    // Only sizes are set, not positions, so a strip that has slid out stays outside.
    for (auto* strip : { left.get(), right.get() })
        if (strip != nullptr)
            strip->setSize (stripWidth, h);
    if (stereoStrip != nullptr)
        stereoStrip->setSize (2 * stripWidth, h);

    // The strips' link row moves with their height; the link button goes with it.
    auto* rowStrip = state == stereo ? stereoStrip.get() : left.get();
    // The talkback and single states hide the button, so it is moved only for twoMono and stereo.
    if (hasLinkButton && rowStrip != nullptr && (state == stereo || state == twoMono))
        linkButton.setTopLeftPosition (0, rowStrip->getLinkRowY());
}

void ModernChannelStripContainer::paint (juce::Graphics& g)
{
    g.setColour (CustomLookAndFeel::colourOr (*this, CustomColourIds::outlineColourId, juce::Colour (0xff2f3032)));
    // Draws a divider in the last pixel column, x = 199 for a pair and x = 99 for a single strip.
    g.drawVerticalLine (getWidth() - 1, 0.0f, (float) getHeight());
}
