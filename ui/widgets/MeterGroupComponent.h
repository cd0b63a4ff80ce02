#pragma once

#include "ui/look/CustomLookAndFeelComponent.h"
#include "ui/widgets/ModernCombinedMeterComponent.h"

#include <functional>

/** One combined meter per channel, side by side over a background the look draws. */
class MeterGroupComponent : public CustomLookAndFeelComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawMeterGroupBackground (juce::Graphics& g, juce::Component& group, juce::Rectangle<int> area) = 0;
    };

    static constexpr int margin = 3;

    MeterGroupComponent (int numChannels, std::function<void()> clipReset = {}, const juce::StringArray& channelNames = {});

    /** Forward to the channel's meter; a channel out of range is ignored. */
    void setLevel (int channel, float levelDb);
    void setClipState (int channel, int state);

    int getNumChannels() const noexcept { return meters.size(); }
    ModernCombinedMeterComponent* getMeter (int channel) const noexcept { return meters[channel]; }
    juce::Rectangle<int> getBackgroundArea() const noexcept { return backgroundArea; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::OwnedArray<ModernCombinedMeterComponent> meters;
    juce::Rectangle<int> backgroundArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterGroupComponent)
};
