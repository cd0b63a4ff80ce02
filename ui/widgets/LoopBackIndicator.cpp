/*
 * Compares each routing the model reports with two accepted sources and shows a private copy of
 * the look's picture while one matches. The copy is renewed when the look changes and refitted on
 * every resize.
 */
#include "ui/widgets/LoopBackIndicator.h"

#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/look/CustomLookAndFeel.h"

LoopBackIndicator::LoopBackIndicator (RoutingModel& routingModel, int channelIndex, int sourceType, const juce::String& name)
    : CustomLookAndFeelComponent ("LB Indicator component"),
      routing (routingModel),
      source { sourceType, channelIndex },
      alternative (sourceType == 0 ? QoroTypes::RoutingSource { 0, channelIndex - 1 } : QoroTypes::RoutingSource { -1, channelIndex }),
      channelName (name)
{
    copyDrawable();
    routing.addListener (this); // tells us the current routing at once
}

LoopBackIndicator::~LoopBackIndicator()
{
    // The model is held by reference, so it must outlive this component.
    routing.removeListener (this);
}

void LoopBackIndicator::setOnActiveChanged (std::function<void (bool)> function)
{
    onActiveChanged = std::move (function);
}

void LoopBackIndicator::copyDrawable()
{
    // The look keeps its own picture; a copy can take this component's transform without affecting
    // other users.
    drawable.reset();
    if (customLookAndFeel != nullptr)
        if (auto* picture = customLookAndFeel->getChannelStripButtonDrawable())
            drawable = picture->createCopy();
    // A new copy has no fit yet, and no resize may follow.
    resized();
}

void LoopBackIndicator::announceSource()
{
    if (active)
        AccessibilityAnnouncer::announce (*this, "New loopback source is " + channelName);
}

bool LoopBackIndicator::getPainterButtonArea (juce::Rectangle<int>& area, bool mono)
{
    if (customLookAndFeel == nullptr)
        return false;

    area = customLookAndFeel->getChannelStripButtonArea (mono, area);
    return true;
}

void LoopBackIndicator::routingChanged (RoutingModel* model)
{
    if (model != &routing)
        return;

    const auto& current = routing.getSource();
    active = current == source || current == alternative;

    // Runs even if the flag stayed the same. A function set after construction misses the first
    // report, so its owner should read isActive.
    if (onActiveChanged)
        onActiveChanged (active);
    repaint();
}

void LoopBackIndicator::paint (juce::Graphics& g)
{
    if (active && drawable != nullptr)
        drawable->draw (g, 1.0f);
}

void LoopBackIndicator::resized()
{
    if (drawable != nullptr && ! getLocalBounds().isEmpty())
        drawable->setTransformToFit (getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

void LoopBackIndicator::lookAndFeelChanged()
{
    CustomLookAndFeelComponent::lookAndFeelChanged();
    copyDrawable();
    repaint();
}
