#pragma once

#include "ui/panels/ChannelBaseComponent.h"
#include "ui/panels/ResizableComponentGroup.h"
#include "ui/widgets/ChannelIndicatorColour.h"
#include "ui/widgets/ChannelStripName.h"
#include "ui/widgets/MeterGroupComponent.h"
#include "ui/widgets/ModernChannelStripComponent.h"

#include <vector>

/** What the mono, stereo and talkback strips share: the colour bar of the active mix, the
    editable name, one set of channel controls and one meter per channel, and the lower flex
    column with the fader group. Name and meters follow the first channel's model (the meters
    of both channels on a pair). */
class InputChannelStripComponent : public ModernChannelStripComponent,
                                   public InputChannelModel::Listener,
                                   public juce::Label::Listener,
                                   public ModifierKeyButton::Listener
{
public:
    static constexpr int nameHeight = 55, optionalRowHeight = 30, panBandHeight = 132, linkRowHeight = 25;
    static constexpr int bottomMargin = 8, indicatorBottom = 80;

    /** Colour bar and channel controls on the mix; the name's caption of the type (the first
        channel's group when negative); the meters named after the channels, with suffix
        appended. */
    InputChannelStripComponent (const juce::String& componentName, const juce::String& indicatorName, int mixIndex,
                                bool inputControlsVisible, std::vector<InputChannelModel*> channels,
                                int nameType, const juce::String& meterSuffix = {});
    ~InputChannelStripComponent() override;

    void setActiveMix (int mixIndex) override;
    void setTypeLabelsShown (bool shown) override;

    int getActiveMix() const noexcept { return activeMix; }
    int getNumChannels() const noexcept { return (int) channels.size(); }
    InputChannelModel& getChannel (int index) const { return *channels[(size_t) index]; }
    ChannelBaseComponent& getChannelControls (int index) const { return *bases[index]; }
    ChannelStripName& getNameLabel() noexcept { return name; }
    ChannelIndicatorColour& getColourIndicator() noexcept { return indicator; }
    MeterGroupComponent& getMeters() noexcept { return meters; }
    ResizableComponentGroup& getFaderGroup() noexcept { return group; }

    // InputChannelModel::Listener: name, meters and clip of the channels
    void inputChannelChanged (InputChannelModel* channel, int parameter, const juce::var& value) override;
    // juce::Label::Listener: a name typed in goes to the first channel
    void labelTextChanged (juce::Label* label) override;

    void paint (juce::Graphics& g) override;

protected:
    /** Colour bar and name from the top of r; what is left stays in r. */
    void layOutHeader (juce::Rectangle<int>& r);

    /** A square of side min(area width, area height, limit) - 8 centred in the area. */
    static juce::Rectangle<int> knobSquare (juce::Rectangle<int> area, int limit);

    /** The channel whose notification it is, as its index; -1 for another. */
    int indexOf (const InputChannelModel* channel) const;

    std::vector<InputChannelModel*> channels;
    ChannelStripName name;
    ChannelIndicatorColour indicator;
    juce::OwnedArray<ChannelBaseComponent> bases;
    MeterGroupComponent meters;
    ResizableComponentGroup group;
    int activeMix;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputChannelStripComponent)
};
