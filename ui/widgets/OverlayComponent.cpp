/*
 * Fades a coloured layer in and out over the buffered picture of another component. Showing first
 * takes a meter pause and buffers the content, then a timer moves the fade; when it reaches its
 * end the timer stops, the owner is told, and after a fade-out the holds are given back. Without
 * content there is no fade, and the owner is told at once. The content is not owned and may be
 * deleted at any time, so it is checked before each use.
 */
#include "ui/widgets/OverlayComponent.h"

#include "ui/widgets/MeterTimer.h"

namespace
{
juce::Path backArrow()
{
    juce::Path arrow;
    arrow.startNewSubPath (0.4f, 0.2f);
    arrow.lineTo (0.1f, 0.5f);
    arrow.lineTo (0.4f, 0.8f);
    // The shaft is a separate sub-path starting at the tip, so the head stays an open stroke.
    arrow.startNewSubPath (0.1f, 0.5f);
    arrow.lineTo (0.9f, 0.5f);
    return arrow;
}
} // namespace

OverlayComponent::OverlayComponent (juce::Component* contentComponent, juce::Colour colour)
    : juce::Component ("Overlay Component"),
      content (contentComponent),
      backButton ("Overlay Back Button", juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::white, 0),
      overlayColour (colour),
      ramp (juce::Colours::transparentBlack, 0.0f, 0.0f, colour, 1.0f, 0.0f, false)
{
    backButton.setIconPath (backArrow(), true);
    backButton.setIconStrokeThickness (2.0f);
    backButton.setClickingTogglesState (false);
    backButton.setDescription ("Toggle this button to return to the mixer window");
    backButton.setAlpha (0.0f);
    setOpaque (true);
}

OverlayComponent::~OverlayComponent()
{
    stopTimer();
    backButton.removeListener (this);
    releaseContent(); // an overlay destroyed while shown must not leave the meters frozen
}

void OverlayComponent::setOnBackButton (std::function<void()> function)
{
    onBackButton = std::move (function);
    // The listener list skips duplicates, so calling this again replaces the function without
    // causing double calls.
    backButton.addListener (this);
    backButton.setFrameColour (juce::Colours::transparentBlack);
    backButton.setBounds (10, 10, 40, 40);
    addAndMakeVisible (backButton);
}

void OverlayComponent::setOnVisibilityChanged (std::function<void (bool)> function)
{
    onVisibilityChanged = std::move (function);
}

void OverlayComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys&)
{
    if (button == &backButton && onBackButton)
        onBackButton();
}

void OverlayComponent::holdContent()
{
    if (! holdingPause)
    {
        // The flag limits this overlay to one pause, so showing it again during a fade-out does
        // not take a second that would never be released.
        MeterTimer::getInstance()->addPause();
        holdingPause = true;
    }

    if (content != nullptr && ! bufferedContent)
    {
        content->setBufferedToImage (true);
        bufferedContent = true;
    }
}

void OverlayComponent::releaseContent()
{
    // If the content was deleted meanwhile there is nothing to unbuffer, but the flag and the
    // pause must still be cleared.
    if (bufferedContent && content != nullptr)
        content->setBufferedToImage (false);
    bufferedContent = false;

    if (holdingPause)
        MeterTimer::releasePauseIfAlive();
    holdingPause = false;
}

void OverlayComponent::setOverlayVisible (bool shouldBeShown)
{
    if (shouldBeShown != shown)
    {
        shown = shouldBeShown;
        if (shown && content != nullptr)
            holdContent();
    }

    if (content != nullptr)
    {
        // Hiding keeps the holds until the fade-out ends, because paint needs the buffered picture
        // until then.
        startTimer (fadeIntervalMs);
        return;
    }

    if (! shown)
        releaseContent(); // the content went while the overlay showed: no fade to wait for
    repaint();
    if (onVisibilityChanged)
        onVisibilityChanged (shown);
}

void OverlayComponent::timerCallback()
{
    // Ten steps of 0.1 add up to just under 1.0 in doubles, so fading in from 0 takes an eleventh
    // step to about 1.1; that is why fade is limited to 0..1 wherever it is used. The following
    // tick ends the fade.
    const bool stepping = shown ? fade < 1.0 : fade > 0.0;

    if (stepping)
    {
        fade += shown ? fadeStep : -fadeStep;
        backButton.setAlpha ((float) juce::jlimit (0.0, 1.0, fade));
        repaint();
        return;
    }

    stopTimer();
    const juce::Component::BailOutChecker checker (this);
    if (onVisibilityChanged)
        onVisibilityChanged (shown);

    // The callback may have deleted the overlay or shown it again; in the second case the content
    // must stay held.
    if (! checker.shouldBailOut() && ! shown)
        releaseContent();
}

bool OverlayComponent::canPaintContent() const
{
    return content != nullptr && content->getCachedComponentImage() != nullptr && ! content->isParentOf (this);
}

void OverlayComponent::paint (juce::Graphics& g)
{
    if (content == nullptr)
    {
        g.fillAll (juce::Colours::black);
        return;
    }

    if (canPaintContent())
    {
        const juce::Graphics::ScopedSaveState saved (g);
        // Maps the content's top left corner into this component, so the picture lines up with the
        // real content.
        const auto origin = getLocalPoint (content, juce::Point<int>());
        g.setOrigin (origin);
        content->getCachedComponentImage()->paint (g);
    }
    else
    {
        g.fillAll (juce::Colours::black); // nothing safe to show behind the page
    }

    g.fillAll (ramp.getColourAtPosition (juce::jlimit (0.0, 1.0, fade)));
}
