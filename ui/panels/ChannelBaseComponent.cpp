/*
 * Keeps the gain boost, polarity, pan and fader controls of one channel in step with two models:
 * the channel itself and its node in the chosen mix. User input goes from the widgets through the
 * listener callbacks into the models, and the models' reports come back through mixerNodeChanged
 * and inputChannelChanged to set the widgets silently. setActiveMix swaps the node that both
 * directions use; while there is none, pan and fader input is dropped. The destructor leaves the
 * models and the mouse relay before the members go.
 */
#include "ui/panels/ChannelBaseComponent.h"

#include "ui/widgets/ModernChannelStripComponent.h"

namespace
{
std::vector<double> makeFaderScalePoints()
{
    // Whole steps of the decimal table, each point the nearest double of its decimal form.
    std::vector<double> points { -128.0 };
    // Counting in whole hundredths reaches the inclusive end exactly, which repeated adding of 0.2
    // as a double could miss. Each range starts one of its own steps past the end of the one
    // before, so no point appears twice: -500 gives -5.0, and the next range opens with -480, or
    // -4.8.
    const auto addRange = [&points] (int fromHundredths, int toHundredths, int stepHundredths) {
        for (int v = fromHundredths; v <= toHundredths; v += stepHundredths)
            points.push_back (v / 100.0);
    };
    addRange (-12200, -5000, 600);
    addRange (-4900, -4000, 100);
    addRange (-3950, -2000, 50);
    addRange (-1975, -500, 25);
    addRange (-480, 600, 20);
    return points;
}
} // namespace

const std::vector<double>& ChannelBaseComponent::getFaderScalePoints()
{
    static const std::vector<double> points = makeFaderScalePoints();
    return points;
}

ChannelBaseComponent::ChannelBaseComponent (InputChannelModel& inputChannel, int mixIndex)
    : channel (inputChannel),
      gainBoostButton ("Gain Button", 15),
      polarityButton (inputChannel.getDefaultName() + " Polarity"),
      panSlider (inputChannel.getDefaultName() + " Pan Slider", 0),
      fader (inputChannel.getDefaultName() + " Channel Fader")
{
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The range has to be set before setActiveMix below: the replayed gain would otherwise be
    // clipped to the slider's default range of 0 to 10.
    fader.setRange (MixerNode::minimumGain, MixerNode::maximumGain, 0.0);
    fader.setScalePoints (getFaderScalePoints());
    fader.setSliderSnapsToMousePosition (false);

    fader.addListener (this);
    panSlider.addListener (this);
    fader.addMouseListener (&mouseEvents, true);
    panSlider.addMouseListener (&mouseEvents, true);
    mouseEvents.addListener (this);

    if (channel.hasPolarity())
    {
        polarityButton.addListener (static_cast<ModifierKeyButton::Listener*> (this));
        polarityButton.onStateChange = [this] { polarityButton.setDescription (polarityDescription()); };
    }

    if (channel.hasGainBoost())
    {
        gainBoostButton.setButtonText ("10\ndB");
        gainBoostButton.addListener (static_cast<ModifierKeyButton::Listener*> (this));
    }

    channel.addListener (this);
    setActiveMix (mixIndex);
}

ChannelBaseComponent::~ChannelBaseComponent()
{
    if (node != nullptr)
        node->removeListener (this);
    channel.removeListener (this);
    // mouseEvents is declared last and so destroyed first; the sliders must forget it while it
    // still exists.
    fader.removeMouseListener (&mouseEvents);
    panSlider.removeMouseListener (&mouseEvents);
}

void ChannelBaseComponent::setActiveMix (int mixIndex)
{
    if (node != nullptr)
        node->removeListener (this);

    // The pointer changes before registering, because mixerNodeChanged ignores reports from a node
    // other than this one and would drop the replayed values.
    node = channel.getNode (mixIndex);

    if (node != nullptr)
        node->addListener (this);
}

juce::String ChannelBaseComponent::polarityDescription()
{
    return channel.getDefaultName() + " Polarity " + (polarityButton.getToggleState() ? "on" : "off");
}

void ChannelBaseComponent::describePolarity()
{
    ModernChannelStripComponent::describeAndAnnounce (polarityButton, polarityDescription());
}

void ChannelBaseComponent::mixerNodeChanged (MixerNode* changed, int parameter, double value)
{
    if (changed != node)
        return;

    if (parameter == MixerNode::gainParameter)
        fader.setValue (value, juce::dontSendNotification);
    else if (parameter == MixerNode::panParameter)
        panSlider.setValue (value, juce::dontSendNotification);
}

void ChannelBaseComponent::inputChannelChanged (InputChannelModel* changed, int parameter, const juce::var& value)
{
    if (changed != &channel)
        return;

    if (parameter == InputChannelModel::polarityParameter)
    {
        polarityButton.setToggleState ((bool) value, juce::dontSendNotification);
        describePolarity();
    }
    else if (parameter == InputChannelModel::gainBoostParameter)
    {
        gainBoostButton.setToggleState ((bool) value, juce::dontSendNotification);
    }
}

void ChannelBaseComponent::sliderValueChanged (juce::Slider* slider)
{
    if (node == nullptr)
        return;

    if (slider == &panSlider)
        node->setPan (panSlider.getValue());
    else if (slider == &fader)
        node->setGain (fader.getValue());
}

bool ChannelBaseComponent::isWithin (const juce::Component* component, const juce::Component& ancestor)
{
    // The relay also hears nested children, so the event may come from a part inside the slider;
    // isParentOf finds it at any depth.
    return component == &ancestor || (component != nullptr && ancestor.isParentOf (component));
}

void ChannelBaseComponent::componentMouseUp (const juce::MouseEvent& e)
{
    if (node == nullptr || ! e.mods.isAltDown())
        return;

    // Only the node is written; the slider moves when the node reports the value back.
    if (isWithin (e.eventComponent, panSlider))
        node->setPan (0.5);
    else if (isWithin (e.eventComponent, fader))
        node->setGain (0.0);
}

void ChannelBaseComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys&)
{
    // A refused write leaves the model as it was; the button shows the model, not the click.
    if (button == &polarityButton)
    {
        channel.setPolarity (polarityButton.getToggleState());
        polarityButton.setToggleState (channel.isPolarityInverted(), juce::dontSendNotification);
        // The text is built from the button's toggle state, so it has to follow the correction
        // above.
        describePolarity();
    }
    else if (button == &gainBoostButton)
    {
        channel.setGainBoost (gainBoostButton.getToggleState());
        gainBoostButton.setToggleState (channel.isGainBoosted(), juce::dontSendNotification);
    }
}
