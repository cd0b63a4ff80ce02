#pragma once

#include "models/RoutingModel.h"
#include "ui/look/CustomLookAndFeelComponent.h"

#include <functional>
#include <memory>

/** Marks the channel that is the loop-back source: it follows the loop-back routing pair and
    shows the look's strip-button picture while the pair's source is this channel. A direct
    channel also matches a source on the channel before it (the pair's first channel). */
class LoopBackIndicator : public CustomLookAndFeelComponent, public RoutingModel::Listener
{
public:
    LoopBackIndicator (RoutingModel& routingModel, int channelIndex, int sourceType, const juce::String& channelName);
    ~LoopBackIndicator() override;

    /** Called with the active flag on every routing change. */
    void setOnActiveChanged (std::function<void (bool)> function);

    bool isActive() const noexcept { return active; }

    /** Announces the channel as the new loop-back source, when active. */
    void announceSource();

    /** The two sources that mean this channel. */
    const QoroTypes::RoutingSource& getSource() const noexcept { return source; }
    const QoroTypes::RoutingSource& getAlternativeSource() const noexcept { return alternative; }

    /** Puts into area where the look places a strip's header button; false under a look
        without the painter. */
    bool getPainterButtonArea (juce::Rectangle<int>& area, bool mono);

    bool hasDrawable() const noexcept { return drawable != nullptr; }

    // RoutingModel::Listener
    void routingChanged (RoutingModel* model) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    void copyDrawable();

    RoutingModel& routing;
    QoroTypes::RoutingSource source, alternative;
    bool active = false;
    std::unique_ptr<juce::Drawable> drawable;
    juce::String channelName;
    std::function<void (bool)> onActiveChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopBackIndicator)
};
