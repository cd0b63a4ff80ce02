/*
 * Runs one channel strip whose extra button drives the monitor controller's talkback switch. A
 * click sends the button's state to the controller; a talkback notification from it then sets the
 * button and recolours the picture, without counting as a new click. The mix index is boiled down
 * to notMainMix, which both showMixControls and the group's layout function read, so it has to be
 * current before either runs. The resized method cuts the strip from the top down, with the input
 * controls taken from the bottom, and leaves the rest to the group.
 */
#include "ui/panels/TalkbackChannelComponent.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/panels/PanelAssets.h"

TalkbackChannelComponent::TalkbackChannelComponent (int mixIndex, bool inputControlsVisible, InputChannelModel& channel,
                                                    MonitorControllerModel& monitorController)
    : InputChannelStripComponent ("Talkback Channel Component", "Talkback Channel Colour Indicator", mixIndex,
                                  inputControlsVisible, { &channel }, ChannelStripName::talkback, " talkback"),
      monitor (monitorController),
      talkbackLabel ("Talkback Label", "TALKBACK"),
      talkbackButton ("Talkback Button", 15),
      icon (juce::Drawable::createFromImageData (PanelAssets::talkback_svg, PanelAssets::talkback_svgSize)),
      notMainMix (mixIndex != 0)
{
    auto& controls = getChannelControls (0);

    talkbackLabel.setFont (juce::Font (10.0f).withExtraKerningFactor (0.1f));
    talkbackLabel.setJustificationType (juce::Justification::centredTop);
    updateLabelColour();
    addAndMakeVisible (talkbackLabel);

    talkbackButton.setButtonText ("TB");
    talkbackButton.addListener (static_cast<ModifierKeyButton::Listener*> (this));
    addAndMakeVisible (talkbackButton);

    // Visibility follows what the channel offers, but resized takes the row's height in either
    // case, so the controls below stay at the same place.
    if (channel.hasPolarity())
        addAndMakeVisible (controls.getPolarityButton());
    if (channel.hasGainBoost())
        addAndMakeVisible (controls.getGainBoostButton());

    // Both are added hidden, since showMixControls decides on their visibility. The fader becomes
    // a child of the group because the layout function below gives its bounds in the group's
    // coordinates.
    addChildComponent (controls.getPanSlider());
    group.addChildComponent (controls.getFader());

    // The drawing is null when the picture data can't be parsed, hence the check at each use.
    // iconLit starts true to match the white artwork and turns false once the off colour is in.
    if (icon != nullptr)
    {
        icon->replaceColour (juce::Colours::white, juce::Colour (iconOffColour));
        iconLit = false;
        addChildComponent (*icon);
    }

    // The preamp strip's slot sits under a spacer that takes the rest of the column.
    flexBox.items.set (0, juce::FlexItem().withFlex (1.0f));
    // On a mix other than the main one the fader takes its share first and the meter gets what is
    // left. A group 90 wide in a strip 100 wide gives the fader 51, leaves 39 (under the cap of
    // 45), loses 3 as a gap and centres a meter 27 wide in the remaining 36.
    group.layout = [this] (ResizableComponentGroup& g) {
        auto area = g.getLocalBounds();
        const int w = area.getWidth(), stripWidth = getWidth();
        getChannelControls (0).getFader().setBounds (area.removeFromRight (juce::jmin (w, (int) (w * 0.57))));

        if (notMainMix)
        {
            const int p = juce::jmin (area.getWidth(), (int) (stripWidth * 0.45));
            auto slice = area.removeFromLeft (p);
            slice.removeFromLeft (juce::jmin (p, 3));
            meters.setBounds (slice.withSizeKeepingCentre ((int) (slice.getWidth() * 0.75), slice.getHeight()));
        }
        else
        {
            // The fader is hidden on the main mix: the meter is centred in the whole group.
            const auto whole = g.getLocalBounds();
            // A group and strip both 100 wide give an inset of 20, a slice of 60 and a meter 45
            // wide. The lower bound of 0 keeps a group narrower than both insets from yielding a
            // negative width.
            const int inset = (int) (stripWidth * 0.2);
            const int p = juce::jmax (0, whole.getWidth() - 2 * inset);
            auto slice = whole.withTrimmedLeft (inset).withWidth (p);
            meters.setBounds (slice.withSizeKeepingCentre ((int) (p * 0.75), slice.getHeight()));
        }
    };

    monitor.addListener (this);
    showMixControls();
    // Setting the size calls resized at once, so the flex spacer and the group's layout function
    // must be in place by now.
    setSize (defaultWidth, defaultHeight);
    setName ("Talkback Channel");
}

TalkbackChannelComponent::~TalkbackChannelComponent()
{
    monitor.removeListener (this);
}

// A colour set on the label is a fixed value that doesn't follow the look and feel. It is
// therefore looked up again whenever the look or the parent changes.
void TalkbackChannelComponent::updateLabelColour()
{
    talkbackLabel.setColour (juce::Label::textColourId, CustomLookAndFeel::colourOr (*this, CustomColourIds::secondaryTextColourId,
                                                                                     juce::Colour (0xff6d6e70)));
}

void TalkbackChannelComponent::lookAndFeelChanged()
{
    updateLabelColour();
}

void TalkbackChannelComponent::parentHierarchyChanged()
{
    updateLabelColour();
}

void TalkbackChannelComponent::setActiveMix (int mixIndex)
{
    InputChannelStripComponent::setActiveMix (mixIndex);
    notMainMix = mixIndex != 0;
    showMixControls();
    resized();
}

void TalkbackChannelComponent::showMixControls()
{
    auto& controls = getChannelControls (0);
    controls.getFader().setVisible (notMainMix);
    controls.getPanSlider().setVisible (notMainMix);
    if (icon != nullptr)
        icon->setVisible (! notMainMix);
}

// The picture isn't touched here; it changes when the controller reports the new value.
void TalkbackChannelComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys&)
{
    if (button == &talkbackButton)
        monitor.setTalkback (talkbackButton.getToggleState());
}

void TalkbackChannelComponent::monitorControllerChanged (int parameter, const juce::var& value)
{
    if (parameter != MonitorControllerModel::talkback || ! value.isBool())
        return;

    const bool on = (bool) value;
    // Sending no notification keeps a change reported by the controller from being handled as a
    // click and written back.
    talkbackButton.setToggleState (on, juce::dontSendNotification);

    if (icon != nullptr && on != iconLit)
    {
        const juce::Colour off (iconOffColour);
        // Only exact matches are replaced, so the first colour must be the one now in the picture:
        // off colour to white when switching on, the reverse when switching off. iconLit records
        // which one that is.
        icon->replaceColour (on ? off : juce::Colours::white, on ? juce::Colours::white : off);
        iconLit = on;
    }
    repaint();
}

void TalkbackChannelComponent::resized()
{
    auto r = getLocalBounds();
    layOutHeader (r);
    auto& controls = getChannelControls (0);

    auto buttonRow = r.removeFromTop (optionalRowHeight);
    controls.getPolarityButton().setBounds (buttonRow.removeFromRight (buttonRow.getWidth() / 2));
    controls.getGainBoostButton().setBounds (buttonRow);

    if (getInputControlComponent() != nullptr)
    {
        // The flex items carry explicit widths, so they are refreshed before each layout or they
        // would keep the width of an earlier size.
        for (auto& item : flexBox.items)
            item.width = (float) getWidth();
        flexBox.performLayout (r.removeFromBottom (juce::jmin (getInputControlHeight(), r.getHeight())));
    }

    const auto band = r.removeFromTop (panBandHeight);
    if (icon != nullptr)
        icon->setTransformToFit (band.withSizeKeepingCentre (50, 50).toFloat(), juce::RectanglePlacement::centred);
    // The pan knob may share the picture's band because showMixControls never shows both.
    controls.getPanSlider().setBounds (knobSquare (band, band.getHeight()));

    setLinkRowY (r.getY());
    r.removeFromTop (linkRowHeight);
    // The label is placed from the link row's position instead of being cut from r, so its height
    // of 50 takes no room from the bands below.
    talkbackLabel.setBounds (0, getLinkRowY() + 3, getWidth(), 50);

    const auto buttonBand = r.removeFromTop (58);
    // A strip 100 wide gets a button of 40 by 29, centred in the band of 58.
    talkbackButton.setBounds (buttonBand.withSizeKeepingCentre ((int) (getWidth() * 0.8) / 2, 29));

    group.setBounds (r);
}
