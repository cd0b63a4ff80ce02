/*
 * Extends the input channel strip with solo and mute buttons, a row of optional buttons and a
 * loop-back marker. A click sends the button's state to every channel of the strip, and a model's
 * change comes back through inputChannelChanged, which sets the button silently so that the two
 * cannot trigger each other endlessly. Channel 0 supplies the name and the initial state. Layout
 * cuts bands off the top in a fixed order, gives the rest to the flex box, and moves the marker
 * only after the knobs have their bounds.
 */
#include "ui/panels/MixerChannelStripComponent.h"

#include "models/TessmarInterface.h"
#include "ui/widgets/LoopBackIndicator.h"

namespace
{
/** The marker of the channel on the device's loop-back pair; none without the pair. */
std::unique_ptr<LoopBackIndicator> makeLoopBackIndicator (InputChannelModel& channel)
{
    // Any link from channel to routing model may be null, and each test passes that on to the
    // next.
    auto* mixer = channel.getMixerModel();
    auto* device = mixer != nullptr ? mixer->getDevice() : nullptr;
    auto* routing = device != nullptr ? device->getLoopBackRoutingModel() : nullptr;
    if (routing == nullptr)
        return {};

    // A microphone is a source of its own type; any other input is a direct channel.
    const bool microphone = channel.getGroup() == ChannelLayoutEntry::analogueInput;
    // The index counts within the channel's group, so a microphone and another input may both have
    // index 1; the type argument tells them apart.
    return std::make_unique<LoopBackIndicator> (*routing, channel.getIndexInGroup(), microphone ? 5 : 0, channel.getName());
}
} // namespace

// At least one channel is required, since the body reads channel 0. The vector is moved into the
// base, so the parameter is empty afterwards and channels must be reached through getChannel.
MixerChannelStripComponent::MixerChannelStripComponent (const juce::String& componentName, const juce::String& indicatorName,
                                                        int mixIndex, bool inputControlsVisible,
                                                        std::vector<InputChannelModel*> channelModels, bool soloMute,
                                                        const juce::String& soloText, const juce::String& muteText)
    : InputChannelStripComponent (componentName, indicatorName, mixIndex, inputControlsVisible, std::move (channelModels), -1),
      soloButton ("Solo Button", 2),
      muteButton ("mute Button", 1),
      showSoloMute (soloMute)
{
    const auto displayName = getChannel (0).getName();
    soloButton.setButtonText (soloText);
    muteButton.setButtonText (muteText);
    soloButton.setDescription (displayName + " solo button");
    muteButton.setDescription (displayName + " mute button");
    // The name is fetched again on each change, so the description follows a renamed channel,
    // unlike the copy taken above.
    soloButton.onStateChange = [this] { soloButton.setDescription (toggleDescription (getChannel (0).getName(), "solo", soloButton)); };
    muteButton.onStateChange = [this] { muteButton.setDescription (toggleDescription (getChannel (0).getName(), "mute", muteButton)); };
    group.layout = [this] (ResizableComponentGroup& g) { layOutFaderGroup (g); };

    if (showSoloMute)
    {
        soloButton.addListener (static_cast<ModifierKeyButton::Listener*> (this));
        muteButton.addListener (static_cast<ModifierKeyButton::Listener*> (this));
        addAndMakeVisible (soloButton);
        addAndMakeVisible (muteButton);
    }

    // Added hidden, so resized gives it no height until addOptionalControls shows it.
    addChildComponent (optionalRow);
    setLoopBackIndicator (makeLoopBackIndicator (getChannel (0)));

    // The strip heard its channels' state while its base registered; solo and mute now.
    soloButton.setToggleState (getChannel (0).isSoloed(), juce::dontSendNotification);
    // Virtual calls made while the base is constructed do not reach this class's override, so solo
    // and mute have to be read here.
    muteButton.setToggleState (getChannel (0).isMuted(), juce::dontSendNotification);
}

MixerChannelStripComponent::~MixerChannelStripComponent() = default;

void MixerChannelStripComponent::describe (IlluminatedButton& button, const juce::String& word)
{
    describeToggleButton (getChannel (0).getName(), word, button);
}

// The row takes over buttons that belong to the channel controls; a component has one parent, so
// adding them here removes them from any earlier one.
void MixerChannelStripComponent::addOptionalControls()
{
    for (auto* base : bases)
    {
        if (base->getChannel().hasGainBoost())
            optionalRow.addAndMakeVisible (base->getGainBoostButton());
        if (base->getChannel().hasPolarity())
            optionalRow.addAndMakeVisible (base->getPolarityButton());
    }

    // This must come before resized, which reserves the row's height only if it is visible. The
    // strip's own size has not changed, so resized has to be called by hand.
    optionalRow.setVisible (true);
    optionalRow.toBack();
    resized();
}

void MixerChannelStripComponent::inputChannelChanged (InputChannelModel* channel, int parameter, const juce::var& value)
{
    if (indexOf (channel) < 0)
        return;

    if (parameter == InputChannelModel::muteParameter || parameter == InputChannelModel::soloParameter)
    {
        const bool mute = parameter == InputChannelModel::muteParameter;
        auto& button = mute ? muteButton : soloButton;
        button.setToggleState ((bool) value, juce::dontSendNotification);
        describe (button, mute ? "mute" : "solo");
        // Solo and mute end here and are not passed to the base.
        return;
    }

    InputChannelStripComponent::inputChannelChanged (channel, parameter, value);
}

void MixerChannelStripComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers)
{
    if (button == &soloButton)
    {
        const bool on = soloButton.getToggleState();
        // Ctrl is passed on with the first channel only. For a pair soloed with Ctrl held, the
        // calls are setSolo (true, true) and then setSolo (true, false).
        for (size_t i = 0; i < channels.size(); ++i)
            channels[i]->setSolo (on, i == 0 && modifiers.isCtrlDown());
    }
    else if (button == &muteButton)
    {
        const bool on = muteButton.getToggleState();
        for (auto* c : channels)
            c->setMute (on);
    }
}

void MixerChannelStripComponent::resized()
{
    auto r = getLocalBounds();
    layOutHeader (r);

    for (auto& item : flexBox.items)
        item.width = (float) getWidth();

    if (optionalRow.isVisible())
    {
        optionalRow.setBounds (r.removeFromTop (optionalRowHeight));
        layOutOptionalRow (optionalRow.getLocalBounds());
    }

    const auto panBand = r.removeFromTop (panBandHeight);
    layOutPanBand (panBand);

    setLinkRowY (r.getY());
    r.removeFromTop (linkRowHeight);

    if (showSoloMute)
    {
        // The row is half the band high, 28 pixels, and four fifths of the strip wide. A strip of
        // 94 gives a row of 75: solo gets 37 and mute the remaining 38. Without these buttons the
        // flex box gets the 57 pixels.
        auto band = r.removeFromTop (57);
        auto row = band.withSizeKeepingCentre ((int) (getWidth() * 0.8), band.getHeight() / 2);
        soloButton.setBounds (row.removeFromLeft (row.getWidth() / 2));
        muteButton.setBounds (row);
    }

    placeLoopBackIndicator (isMono());
    keepLoopBackIndicatorOffTheKnobs (panBand);

    flexBox.performLayout (r);
}

// Shrinks and moves the marker into the space above the pan knobs if it touches a ring or sticks
// into the band from above; otherwise its place is kept. Marker and slider bounds are compared
// directly, so they must share one coordinate space.
void MixerChannelStripComponent::keepLoopBackIndicatorOffTheKnobs (juce::Rectangle<int> panBand)
{
    auto* marker = getLoopBackIndicator();
    if (marker == nullptr || marker->getBounds().isEmpty())
        return;

    constexpr int margin = 2;
    const auto bounds = marker->getBounds();
    // Starting at the band's bottom leaves the whole band free if no knob has a usable ring.
    int ringTop = panBand.getBottom();
    bool covers = false;

    for (size_t i = 0; i < channels.size(); ++i)
    {
        // The looks draw a knob's ring 10 pixels inside its bounds.
        const auto ring = getChannelControls ((int) i).getPanSlider().getBounds().reduced (10).toFloat();
        // A slider of 20 pixels or less in either direction has no ring left and is ignored.
        if (ring.isEmpty())
            continue;
        const auto radius = juce::jmin (ring.getWidth(), ring.getHeight()) / 2.0f;
        const auto centre = ring.getCentre();
        // Clamping the centre to the marker's rectangle gives its nearest point, or the centre
        // itself if that lies inside. A 50 pixel knob has a radius of 15, so a marker closer than
        // 17 counts as covering it.
        const auto nearest = juce::Point<float> (juce::jlimit ((float) bounds.getX(), (float) bounds.getRight(), centre.x),
                                                 juce::jlimit ((float) bounds.getY(), (float) bounds.getBottom(), centre.y));
        covers = covers || nearest.getDistanceFrom (centre) < radius + (float) margin;
        ringTop = juce::jmin (ringTop, (int) (centre.y - radius));
    }

    // Reaching into the band from above, it would also cover the name or the optional row.
    const bool straddles = bounds.getY() < panBand.getY() && bounds.getBottom() > panBand.getY();
    if (! covers && ! straddles)
        return;

    // With the band's top at 100 and the highest ring at 130, the space runs from 102 to 128, so a
    // 30 pixel marker shrinks to 26. The jmax keeps the height from going negative; without room
    // the marker ends up with size 0.
    const auto space = juce::Rectangle<int>::leftTopRightBottom (bounds.getX(), panBand.getY() + margin, bounds.getRight(),
                                                                 juce::jmax (panBand.getY() + margin, ringTop - margin));
    const int side = juce::jmin (bounds.getWidth(), bounds.getHeight(), space.getHeight());
    marker->setBounds (juce::Rectangle<int> (side, side).withCentre ({ bounds.getCentreX(), space.getCentreY() }));
}
