/*
 * Lets an announcement through only for a component with an accessibility handler, then hands it
 * to the sink kept in one function-local static, or to the framework while that sink is empty.
 * Both entry points belong to the message thread.
 */
#include "ui/look/AccessibilityAnnouncer.h"

namespace
{
AccessibilityAnnouncer::Sink& currentSink()
{
    static AccessibilityAnnouncer::Sink sink;
    return sink;
}
} // namespace

bool AccessibilityAnnouncer::announce (juce::Component& component, const juce::String& text, Priority priority)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (component.getAccessibilityHandler() == nullptr)
        return false;

    if (auto& sink = currentSink())
        sink (text, priority);
    else
        juce::AccessibilityHandler::postAnnouncement (text, priority);
    return true;
}

AccessibilityAnnouncer::Sink AccessibilityAnnouncer::setSink (Sink sink)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return std::exchange (currentSink(), std::move (sink));
}
