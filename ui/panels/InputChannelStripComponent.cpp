/*
 * Keeps a strip's widgets and its channel models in step. Model notifications enter through
 * inputChannelChanged(), where indexOf() turns the sender into the index that picks its meter. A
 * name typed into the label travels the other way, through labelTextChanged() to the first
 * channel. The strip holds plain pointers to the models and unregisters from them in its
 * destructor, so they must outlive it.
 */
#include "ui/panels/InputChannelStripComponent.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"

namespace
{
// The names are read once, at construction; a later rename reaches the name label but not the
// meters.
juce::StringArray meterNames (const std::vector<InputChannelModel*>& channels, const juce::String& suffix)
{
    juce::StringArray names;
    for (auto* c : channels)
        names.add (c->getName() + suffix);
    return names;
}
} // namespace

// The list needs at least one channel, as front() is read without a test. The channels member is
// declared before name and meters, so it is already filled when their initialisers use it.
InputChannelStripComponent::InputChannelStripComponent (const juce::String& componentName, const juce::String& indicatorName,
                                                        int mixIndex, bool inputControlsVisible,
                                                        std::vector<InputChannelModel*> channelModels, int nameType,
                                                        const juce::String& meterSuffix)
    : ModernChannelStripComponent (componentName, inputControlsVisible),
      channels (std::move (channelModels)),
      name ("Scribble Strip", nameType >= 0 ? nameType : channels.front()->getGroup()),
      indicator (indicatorName, mixIndex),
      meters ((int) channels.size(), [this] { channels.front()->resetClipIndicators(); }, meterNames (channels, meterSuffix)),
      activeMix (mixIndex)
{
    // An opaque component has to cover its whole area itself, which is why paint() begins with
    // fillAll().
    setOpaque (true);

    for (auto* c : channels)
        bases.add (new ChannelBaseComponent (*c, mixIndex));

    // Added before the name so that it lies behind it: its bounds reach down to indicatorBottom,
    // past the name's band.
    addAndMakeVisible (indicator);
    addAndMakeVisible (name);
    name.getNameLabel().addListener (this);
    group.addAndMakeVisible (meters);
    addAndMakeVisible (group);

    flexBox.items.add (juce::FlexItem (group).withWidth (100.0f).withHeight (150.0f).withFlex (1.0f));

    // Registered once the controls and meters exist, so that a notification finds them ready.
    for (auto* c : channels)
        c->addListener (this);

    indicator.setColourIndex (mixIndex, true);
    name.setTypeLabelShown (false);
}

InputChannelStripComponent::~InputChannelStripComponent()
{
    for (auto* c : channels)
        c->removeListener (this);
    name.getNameLabel().removeListener (this);
}

int InputChannelStripComponent::indexOf (const InputChannelModel* channel) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i] == channel)
            return (int) i;
    return -1;
}

void InputChannelStripComponent::setActiveMix (int mixIndex)
{
    activeMix = mixIndex;
    indicator.setColourIndex (mixIndex, true);
    for (auto* base : bases)
        base->setActiveMix (mixIndex);
}

void InputChannelStripComponent::setTypeLabelsShown (bool shown)
{
    name.setTypeLabelShown (shown);
}

void InputChannelStripComponent::inputChannelChanged (InputChannelModel* channel, int parameter, const juce::var& value)
{
    const int index = indexOf (channel);
    if (index < 0)
        return;

    switch (parameter)
    {
        case InputChannelModel::nameParameter:
            // A pair is named by its first channel; the second's own name would hide the pair name.
            if (index == 0)
                name.setName (value.toString());
            break;
        case InputChannelModel::meterLevelParameter:
            meters.setLevel (index, (float) (double) value);
            break;
        case InputChannelModel::clipStateParameter:
            meters.setClipState (index, (int) value);
            break;
        default:
            break;
    }
}

void InputChannelStripComponent::labelTextChanged (juce::Label* label)
{
    if (label == &name.getNameLabel())
        channels.front()->setName (label->getText());
}

void InputChannelStripComponent::layOutHeader (juce::Rectangle<int>& r)
{
    r.removeFromBottom (bottomMargin);
    indicator.setBounds (getLocalBounds().withBottom (indicatorBottom));
    // Bar and name together take nameHeight: a bar of 6 leaves 49 for the name, and a bar of 55 or
    // more leaves it none. With r starting at the top, the name thus ends on the line that paint()
    // draws.
    const int d = indicator.getIndicatorHeight();
    r.removeFromTop (d);
    name.setBounds (r.removeFromTop (juce::jmax (0, nameHeight - d)));
}

juce::Rectangle<int> InputChannelStripComponent::knobSquare (juce::Rectangle<int> area, int limit)
{
    // An area of 60 by 90 with limit 80 gives a side of 52; one narrower than 8 gives 0, not a
    // negative size.
    const int side = juce::jmax (0, juce::jmin (area.getWidth(), area.getHeight(), limit) - 8);
    return area.withSizeKeepingCentre (side, side);
}

void InputChannelStripComponent::paint (juce::Graphics& g)
{
    g.fillAll (CustomLookAndFeel::colourOr (*this, CustomColourIds::backgroundColourId, juce::Colour (0xff151618)));
    g.setColour (CustomLookAndFeel::colourOr (*this, CustomColourIds::outlineColourId, juce::Colour (0xff2f3032)));
    g.drawHorizontalLine (nameHeight, 0.0f, (float) getWidth());
    g.drawVerticalLine (0, 0.0f, (float) getHeight());
}
