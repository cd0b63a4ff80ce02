/*
 * Shows the strips that fit the modes of one channel or a pair and rebuilds them when those modes
 * change. A click on the link button only writes new modes to the channels; their reports reach
 * inputChannelChanged, StripContainerState turns them into a state, and relink builds the strips
 * for it. Going between the pair and the stereo strip slides the two halves apart or together over
 * the stereo strip, so the outgoing strips stay alive until their slot is next filled. The
 * container owns its strips but only refers to the channels, which must outlive it.
 */
#include "ui/panels/ChannelStripContainer.h"

#include "products/ProductFactory.h"
#include "ui/panels/StripContainerState.h"

ChannelStripContainer::ChannelStripContainer (InputChannelModel& firstChannel, InputChannelModel* partnerChannel,
                                              MonitorControllerModel* monitorController, ProductFactory& productFactory,
                                              std::function<void()> widthChanged)
    : juce::Component ("Channel Strip Container"),
      first (firstChannel),
      partner (partnerChannel),
      modes (firstChannel, partnerChannel),
      monitor (monitorController),
      factory (productFactory)
{
    linkButton.setClickingTogglesState (true);
    linkButton.setBounds (linkButtonX, linkButtonY, linkButtonSize, linkButtonSize);
    linkButton.addListener (this);
    addChildComponent (linkButton);

    const int initial = modes.initial();
    // A pair is two strips wide, 200, whatever its modes; a single channel takes 100 as talkback
    // and 0 otherwise. The size comes before relink because the strips take their height from it.
    const int width = partner != nullptr ? 2 * stripWidth : initial == singleTalkback ? stripWidth : 0;
    setSize (width, stripHeight);

    relink (initial);

    // Told of width changes from now on, not of the first strips.
    onWidthChanged = std::move (widthChanged);

    // Registering replays each channel's mode; a mode already seen builds nothing again.
    first.addListener (this);
    if (partner != nullptr)
        partner->addListener (this);
}

ChannelStripContainer::~ChannelStripContainer()
{
    first.removeListener (this);
    if (partner != nullptr)
        partner->removeListener (this);

    animator.cancelAllAnimations (false);
    linkButton.removeListener (this);
}

void ChannelStripContainer::placePair (bool slideIn)
{
    const int h = getHeight();
    // Sliding in, the left strip starts at -100 and moves by +100 to 0, the right one starts at
    // 200 and moves by -100 to 100. Without a slide they are put at 0 and 100 at once.
    int x = slideIn ? -stripWidth : 0;

    for (auto* strip : { left.get(), right.get() })
    {
        if (strip != nullptr)
        {
            strip->setBounds (x, 0, stripWidth, h);
            addAndMakeVisible (*strip);
            if (slideIn)
            {
                strip->setAccessible (true);
                const int step = x < 0 ? stripWidth : -stripWidth;
                animator.animateComponent (strip, strip->getBounds().translated (step, 0), 1.0f, slideMs, false, 0.0, 0.0);
            }
        }
        // Set even when the left strip is missing, so the right one keeps its own half.
        x = slideIn ? 2 * stripWidth : stripWidth;
    }

    if (slideIn && stereoStrip != nullptr)
        stereoStrip->setAccessible (false);
}

void ChannelStripContainer::showLinkButton (bool on)
{
    // The button's y comes from the strip that will lie under it; without a strip or a property it
    // falls back to 217.
    auto* rowStrip = on ? stereoStrip.get() : left.get();
    const auto rowY = rowStrip != nullptr ? rowStrip->getProperties().getWithDefault (linkRowProperty, linkButtonY)
                                          : juce::var (linkButtonY);
    linkButton.setTopLeftPosition (linkButtonX, (int) rowY);
    linkButton.setToggleState (on, juce::dontSendNotification);
    linkButton.setVisible (true);
    linkButton.setAccessible (true);
}

void ChannelStripContainer::hideLinkButton()
{
    linkButton.setToggleState (false, juce::dontSendNotification);
    linkButton.setVisible (false);
    linkButton.setAccessible (false);
}

void ChannelStripContainer::becomeWidth (int width)
{
    setSize (width, getHeight());
    if (onWidthChanged)
        onWidthChanged();
}

void ChannelStripContainer::relink (int newState)
{
    // Kept before it is overwritten, since only a pair coming from stereo slides in.
    const int previous = state;
    state = newState;

    // Strips replaced below are taken off the animator first.
    const auto replace = [this] (std::unique_ptr<juce::Component>& slot, std::unique_ptr<juce::Component> strip) {
        if (slot != nullptr)
            animator.cancelAnimation (slot.get(), false);
        // The new strip has been made before the old one is destroyed here; a destroyed component
        // leaves its parent by itself.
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
            replace (left, newState == talkbackAndMono ? factory.createClassicTalkbackStrip (first)
                                                       : factory.createClassicMonoStrip (first));
            replace (right, newState == monoAndTalkback ? factory.createClassicTalkbackStrip (*partner)
                                                        : factory.createClassicMonoStrip (*partner));
            placePair (previous == stereo);

            if (newState == twoMono)
                showLinkButton (false);
            else
                hideLinkButton();
            break;
        }

        case stereo:
        {
            if (partner == nullptr)
                break;
            replace (stereoStrip, factory.createClassicStereoStrip (first, *partner));
            if (stereoStrip != nullptr)
            {
                stereoStrip->setBounds (0, 0, 2 * stripWidth, getHeight());
                // Index 0 is the back, so the mono strips stay in front and uncover the stereo
                // strip as they slide from 0 to -100 and from 100 to 200.
                addChildComponent (*stereoStrip, 0);
                stereoStrip->setVisible (true);
                stereoStrip->setAccessible (true);
            }

            if (left != nullptr)
            {
                animator.animateComponent (left.get(), left->getBounds().translated (-stripWidth, 0), 1.0f, slideMs, false, 0.0, 0.0);
                left->setAccessible (false);
            }
            if (right != nullptr)
            {
                animator.animateComponent (right.get(), right->getBounds().translated (stripWidth, 0), 1.0f, slideMs, false, 0.0, 0.0);
                right->setAccessible (false);
            }

            showLinkButton (true);
            break;
        }

        case singleTalkback:
        {
            replace (left, factory.createClassicTalkbackStrip (first));
            hideLinkButton();
            if (left != nullptr)
            {
                left->setBounds (0, 0, stripWidth, getHeight());
                addAndMakeVisible (*left);
            }
            becomeWidth (stripWidth);
            break;
        }

        case noStrip:
        {
            // An empty slot and zero width: the container stays in its row but takes no room.
            replace (left, nullptr);
            hideLinkButton();
            becomeWidth (0);
            break;
        }

        default:
            break;
    }

    // Strips added above would otherwise cover the button; false leaves the keyboard focus where
    // it is.
    linkButton.toFront (false);
}

void ChannelStripContainer::buttonClicked (juce::Button* button)
{
    if (button != &linkButton || partner == nullptr)
        return;

    // The click has already flipped the toggle: on while not stereo asks for a link, off while
    // stereo asks for a split.
    if (linkButton.getToggleState() && state != stereo)
    {
        partner->setChannelMode (InputChannelModel::linkedRight);
        first.setChannelMode (InputChannelModel::linkedLeft);
    }
    else if (state != twoMono)
    {
        partner->setChannelMode (InputChannelModel::mono);
        first.setChannelMode (InputChannelModel::mono);
    }

    // Until the models report the new modes the button shows the current state.
    linkButton.setToggleState (state == stereo, juce::dontSendNotification);
}

void ChannelStripContainer::inputChannelChanged (InputChannelModel* channel, int parameter, const juce::var& value)
{
    if (parameter != InputChannelModel::modeParameter || (channel != &first && channel != partner))
        return;

    // A negative result means the report calls for no rebuild.
    const int next = modes.modeReported (*channel, (int) value);
    if (next >= 0)
        relink (next);
}

void ChannelStripContainer::resized()
{
    const int h = getHeight();
    // Only sizes are set, so a slide in progress keeps its position.
    for (auto* strip : { left.get(), right.get() })
        if (strip != nullptr)
            strip->setSize (stripWidth, h);
    if (stereoStrip != nullptr)
        stereoStrip->setSize (2 * stripWidth, h);
}
