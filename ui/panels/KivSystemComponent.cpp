/*
 * Runs a square panel whose one large knob serves in turn as output volume, blend, monitor pan and
 * progress display, with gain knobs and switches for the inputs around it. User actions write to
 * the input, output and blend models, and the listener methods turn the models' reports back into
 * button states and knob values. The fields outputVolume, blend and monitorPan cache what was
 * reported, so enterKnobMode can reload the knob at once. updatingView marks changes the view
 * makes itself, and a trimWiseState other than 0 stops the large knob from writing. Controls are
 * built before the panel listens to their model and before the grid refers to them.
 */
#include "ui/panels/KivSystemComponent.h"

#include "models/TessmarInterface.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/PainterProperties.h"
#include "ui/panels/KivSystemAssets.h"

namespace
{
/** The outline of an embedded drawing, placed in the given part of the unit square. */
juce::Path iconOutline (const void* data, size_t size, juce::Rectangle<float> placement)
{
    auto drawable = juce::Drawable::createFromImageData (data, size);
    // Data that can't be parsed gives an empty path, so the button has no icon and the caller
    // needs no check.
    if (drawable == nullptr)
        return {};
    auto path = drawable->getOutlineAsPath();
    // The flag keeps the drawing's proportions. A placement of 0.35, 0.35, 0.3, 0.3 leaves 0.35
    // free on every side of the unit square, so the icon sits in the centre at under a third of
    // the button's width.
    path.applyTransform (path.getTransformToScaleToFit (placement, true));
    return path;
}

/** An embedded drawing whose white takes the colour. */
std::unique_ptr<juce::Drawable> iconDrawing (const void* data, size_t size, juce::Colour colour)
{
    auto drawable = juce::Drawable::createFromImageData (data, size);
    // Parts drawn in another colour than white keep it. Data that can't be parsed comes back as
    // null.
    if (drawable != nullptr)
        drawable->replaceColour (juce::Colours::white, colour);
    return drawable;
}

juce::Colour lookColour (int colourId, juce::Colour fallback)
{
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    // Asks first whether the colour is registered, because findColour asserts on an id that the
    // look doesn't know.
    return look.isColourSpecified (colourId) ? look.findColour (colourId) : fallback;
}

/** A grid line pair where an end equal to the start means one track. */
juce::GridItem placed (juce::Component& c, int rowStart, int columnStart, int rowEnd, int columnEnd)
{
    return juce::GridItem (c).withArea (rowStart, columnStart, juce::jmax (rowEnd, rowStart + 1),
                                        juce::jmax (columnEnd, columnStart + 1));
}

juce::GridItem centred (juce::GridItem item)
{
    return item.withAlignSelf (juce::GridItem::AlignSelf::center).withJustifySelf (juce::GridItem::JustifySelf::center);
}

void setUpSquareButton (IlluminatedButton& button, const juce::String& text)
{
    button.setButtonText (text);
    // A click must not flip the button by itself: the click handlers read the toggle state as the
    // current state and request the opposite, and the lit state follows when the model reports the
    // change.
    button.setClickingTogglesState (false);
    button.getProperties().set (PainterProperties::aspect, 1);
}
} // namespace

KivSystemComponent::KivSystemComponent (TessmarInterface& device)
    : inputControl (device.getInputControlModel()),
      outputControl (device.getOutputControlModel()),
      blendMixer (device.getBlendMixerModel()),
      outVolButton ("out vol btn", juce::Colour (buttonOffColour), 0),
      outMuteButton ("out mute btn", juce::Colour (buttonOffColour), 0),
      dawMixButton ("DAW mix btn", juce::Colour (buttonOffColour), 0),
      trimWiseButton ("Trim Wise Button", 0),
      micIcon ("Microphone Icon", juce::DrawableButton::ImageFitted),
      screenIcon ("Screen Icon", juce::DrawableButton::ImageFitted)
{
    setName ("KivSystemComponent");

    // 1. Size and its limits.
    constrainer.setSizeLimits (minimumSize, minimumSize, maximumSize, maximumSize);
    constrainAspect = true;

    // 2. The backdrop and the preset pages over it.
    background = std::make_unique<ComponentBackground> (lookColour (CustomColourIds::backgroundColourId, juce::Colour (0xff1b1b1b)));
    // The background comes first because the preset pages receive a pointer to it, and because the
    // controls built below become its children. The pages are added after it, so they lie in
    // front, hidden until asked for.
    addAndMakeVisible (*background);
    presetPages = std::make_unique<FileManagementComponent> (device, nullptr, background.get());
    addChildComponent (*presetPages);

    // 3. Output controls.
    bigKnob.setMeterDecay (8.0f);
    if (outputControl != nullptr)
    {
        // Whole pairs: an odd output left over isn't counted, so 5 outputs give 2 pairs.
        numOutputPairs = outputControl->getNumOutputs() / 2;
        buildOutputControls();
        outputControl->addListener (this);
    }
    if (blendMixer != nullptr)
        blendMixer->addListener (this);

    // 4. The knob starts on the output volume.
    updatingView = true;
    // setKnob sets updatingView itself and restores the value it found, here true, so the guard
    // also holds for the lines that follow until it is cleared by hand.
    setKnob (3, -128.0, 0.0, 0.5, 4.0, outputVolume);
    bigKnob.setEnabled (true);
    knobMode = outputVolumeMode;
    outVolButton.setToggleState (true, juce::dontSendNotification);
    updatingView = false;

    // 5. Input controls (their model replays its state, the automatic-gain state included).
    if (inputControl != nullptr)
    {
        // The order matters: inputControlChanged checks a channel against numInputs and then
        // indexes the button and knob lists without a further check, so count and controls must
        // exist before the replay starts. The knob mode must be set as well, since a replayed
        // automatic-gain state of 0 enters it again.
        numInputs = inputControl->getNumInputs();
        buildInputControls();
        inputControl->addListener (this);
    }

    // 8. The blend mode's icons, the layout.
    const auto iconColour = lookColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    // The button keeps its own copies of the images, so the temporary drawings may go at the end
    // of the statement.
    micIcon.setImages (iconDrawing (KivSystemAssets::kiv_microphone_svg, KivSystemAssets::kiv_microphone_svgSize, iconColour).get());
    screenIcon.setImages (iconDrawing (KivSystemAssets::kiv_screen_svg, KivSystemAssets::kiv_screen_svgSize, iconColour).get());
    for (auto* icon : { &micIcon, &screenIcon })
    {
        // The icons are signs, not controls: clicks pass through to whatever lies beneath. They
        // start hidden, and showIcons has the animator bring them in.
        icon->setInterceptsMouseClicks (false, false);
        background->addChildComponent (*icon);
        iconAnimator.addComponent (icon);
    }

    // The grid items refer to the controls, so all of them must exist by now. setSize comes last
    // because it triggers resized, which lays out this grid.
    setUpGrid();
    setSize (defaultSize, defaultSize);
}

KivSystemComponent::~KivSystemComponent()
{
    // The timer and the listener registrations go first, so that no callback reaches a panel whose
    // members are being destroyed. The models belong to the device side and aren't deleted here.
    stopTimer();
    if (inputControl != nullptr)
        inputControl->removeListener (this);
    if (outputControl != nullptr)
        outputControl->removeListener (this);
    if (blendMixer != nullptr)
        blendMixer->removeListener (this);
}

//==============================================================================
void KivSystemComponent::buildOutputControls()
{
    // Called when there is an output model. Without one the large knob is neither shown nor
    // connected, and the mute handler below can use outputControl without a null check.
    bigKnob.onValueChange = [this] { knobTurned(); };
    bigKnob.onValueDisplayChanged = [this] (bool showing) { knobValueDisplayChanged (showing); };
    background->addAndMakeVisible (bigKnob);

    setUpSquareButton (outVolButton, {});
    outVolButton.setIconPath (iconOutline (KivSystemAssets::kiv_volume_svg, KivSystemAssets::kiv_volume_svgSize, { 0.35f, 0.35f, 0.3f, 0.3f }), false);
    outVolButton.setIconStrokeThickness (0.0f);
    // This button, the mix button and the input section's trimWiseButton share one radio group:
    // lighting one puts the other two out. JUCE applies radio groups among siblings, so all three
    // must stay children of the background.
    outVolButton.setRadioGroupId (trimWiseRadioGroup);
    outVolButton.setToggleState (true, juce::dontSendNotification);
    outVolButton.onClickWithModifiers = [this] (const juce::ModifierKeys&) { enterKnobMode (outputVolumeMode); };

    // "M" is lit while the output is off (muted), as every other mute: a click turns the
    // output on when lit, off when dark.
    setUpSquareButton (outMuteButton, "M");
    outMuteButton.onClickWithModifiers = [this] (const juce::ModifierKeys&)
    { outputControl->setParameter (OutputControlModel::on, 0, outMuteButton.getToggleState() ? 1 : 0); };

    setUpSquareButton (dawMixButton, {});
    dawMixButton.setIconPath (iconOutline (KivSystemAssets::kiv_monitor_mix_svg, KivSystemAssets::kiv_monitor_mix_svgSize, { 0.35f, 0.35f, 0.3f, 0.3f }), false);
    dawMixButton.setIconStrokeThickness (0.0f);
    dawMixButton.setRadioGroupId (trimWiseRadioGroup);
    // The mix button leads to two modes: a plain click selects the blend, a click with Alt held
    // the monitor pan. modifierKeysChanged later swaps between the two as Alt goes down or up.
    dawMixButton.onClickWithModifiers = [this] (const juce::ModifierKeys& mods)
    { enterKnobMode (mods.isAltDown() ? monitorPanMode : blendMode); };

    for (auto* b : { &outVolButton, &outMuteButton, &dawMixButton })
        background->addAndMakeVisible (*b);
}

IlluminatedButton& KivSystemComponent::addInputButton (std::vector<std::unique_ptr<IlluminatedButton>>& buttons,
                                                       const juce::String& name, const juce::String& text)
{
    // The list holds pointers, so the returned reference, which the click handlers capture, stays
    // valid when the list grows and moves its entries.
    auto& button = *buttons.emplace_back (std::make_unique<IlluminatedButton> (name, juce::Colour (buttonOffColour), 0));
    setUpSquareButton (button, text);
    background->addAndMakeVisible (button);
    return button;
}

void KivSystemComponent::buildInputControls()
{
    // Every pass adds one knob, label, phantom, mute and arm button, so these lists share the
    // input's index. The link buttons don't: there is one for each pair.
    for (int i = 0; i < numInputs; ++i)
    {
        const int n = i + 1;

        auto& knob = *gainSliders.emplace_back (std::make_unique<ModernSliderWithMeter> ("Input Gain Slider " + juce::String (i), 1));
        knob.setRange (-8.0, 50.0, 1.0);
        knob.setSkewFactor (1.0);
        knob.setSliderColour (juce::Slider::backgroundColourId, juce::Colour (gainKnobColour));
        knob.onValueChange = [this, i, &knob]
        {
            if (updatingView)
                return;
            // The model takes gain in 256ths of a decibel. The cast applies before the
            // multiplication, so whole decibels are sent: 12 dB goes out as 3072, and
            // inputControlChanged divides by 256 to get 12 again.
            inputControl->setParameter (InputControlModel::preampGain, i, (int) knob.getValue() * 256);
            if (inputControl->getParameter (InputControlModel::stereoLink, i) != 0)
            {
                // Inputs pair up as 0 and 1, 2 and 3 and so on: an even index has its partner
                // above, an odd one below. With three inputs, index 2 would look for partner 3,
                // which the range check rejects.
                const int partner = (i % 2 != 0) ? i - 1 : i + 1;
                if (juce::isPositiveAndBelow (partner, (int) gainSliders.size()))
                    gainSliders[(size_t) partner]->setValue (knob.getValue()); // shown only: not written
            }
        };
        background->addAndMakeVisible (knob);

        auto& label = *gainLabels.emplace_back (std::make_unique<juce::Label> ("Mic " + juce::String (n) + " Gain Label ", juce::String (n)));
        label.setJustificationType (juce::Justification::centred);
        label.setFont (juce::Font (32.0f));
        label.setInterceptsMouseClicks (false, false);
        background->addAndMakeVisible (label);

        auto& phantom = addInputButton (phantomButtons, "Phantom Button " + juce::String (i), "48V");
        // Both text colours are the same, so the "48V" lettering keeps its colour whether phantom
        // power is on or off.
        phantom.setColour (IlluminatedButton::onColourId, juce::Colour (phantomOnColour));
        phantom.setColour (IlluminatedButton::textOnColourId, juce::Colour (phantomOnColour));
        phantom.setColour (IlluminatedButton::textOffColourId, juce::Colour (phantomOnColour));
        phantom.onClickWithModifiers = [this, i, &phantom] (const juce::ModifierKeys&)
        { inputControl->setParameter (InputControlModel::phantomPower, i, phantom.getToggleState() ? 0 : 1); };

        auto& mute = addInputButton (muteButtons, "Mute Button " + juce::String (i), "M");
        mute.onClickWithModifiers = [this, i, &mute] (const juce::ModifierKeys&)
        { inputControl->setParameter (InputControlModel::mute, i, mute.getToggleState() ? 0 : 1); };

        auto& arm = addInputButton (armButtons, "TW Arm Button " + juce::String (i), "SEL");
        // Bit 0 is also the one inputControlChanged reads from instrumentFlags to light this
        // button and update the armed mask.
        arm.onClickWithModifiers = [this, i, &arm] (const juce::ModifierKeys&)
        { inputControl->setParameterBit (i, 0, ! arm.getToggleState()); };
        // Arm buttons appear while inputs are being picked or processed. enterInputPick shows them
        // and enterKnobMode hides them again.
        arm.setVisible (false);
        arm.setEnabled (false);

        // The odd input completes a pair and brings its link button. Input 1 creates
        // linkButtons[0], which writes to channel 0, the even one of the pair; an unpaired last
        // input gets no link.
        if (i % 2 != 0)
        {
            auto& link = *linkButtons.emplace_back (std::make_unique<AnimatedLinkButton> ("Link", juce::Colours::white));
            link.setName ("Link");
            link.onClick = [this, i, &link]
            { inputControl->setParameter (InputControlModel::stereoLink, i - 1, link.getToggleState() ? 0 : 1); };
            background->addAndMakeVisible (link);
        }
    }

    trimWiseButton.setButtonText ({});
    trimWiseButton.setColour (juce::TextButton::buttonColourId, juce::Colour (trimWiseColour));
    trimWiseButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (trimWiseColour));
    trimWiseButton.setColour (IlluminatedButton::offColourId, juce::Colour (trimWiseColour));
    trimWiseButton.setColour (IlluminatedButton::onColourId, juce::Colour (trimWiseColour));
    trimWiseButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    trimWiseButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff00ff00));
    trimWiseButton.setColour (IlluminatedButton::textOffColourId, juce::Colours::white);
    trimWiseButton.setColour (IlluminatedButton::textOnColourId, juce::Colour (0xff00ff00));
    trimWiseButton.setFrameColour (juce::Colour (trimWiseColour));
    trimWiseButton.setClickingTogglesState (false);
    // Joins the group of the volume and mix buttons, so a running automatic gain puts their lights
    // out. When it ends, enterKnobMode lights the one that fits the current mode.
    trimWiseButton.setRadioGroupId (trimWiseRadioGroup);
    trimWiseButton.setIconPath (iconOutline (KivSystemAssets::kiv_trimwise_svg, KivSystemAssets::kiv_trimwise_svgSize, { 0.2f, 0.2f, 0.6f, 0.6f }), false);
    trimWiseButton.setIconStrokeThickness (0.0f);
    trimWiseButton.onClickWithModifiers = [this] (const juce::ModifierKeys&) { trimWiseClicked(); };
    background->addAndMakeVisible (trimWiseButton);
}

AnimatedLinkButton* KivSystemComponent::getLinkButton (int pair) const
{
    // Takes the pair's index, not the input's: inputs 2 and 3 belong to pair 1. Null for a pair
    // that doesn't exist, which callers must check.
    return juce::isPositiveAndBelow (pair, (int) linkButtons.size()) ? linkButtons[(size_t) pair].get() : nullptr;
}

//==============================================================================
void KivSystemComponent::setUpGrid()
{
    using Fr = juce::Grid::Fr;
    using Track = juce::Grid::TrackInfo;
    grid.justifyContent = juce::Grid::JustifyContent::spaceEvenly;
    grid.autoFlow = juce::Grid::AutoFlow::column;
    grid.rowGap = grid.columnGap = juce::Grid::Px (0);
    // Fractions share the height in proportion to their sum, 73. A layout area 730 pixels high
    // gives rows of 400, 20, 120, 20, 80 and 90 pixels. The columns are nine equal ones, so their
    // lines run from 1 to 10.
    grid.templateRows = { Track (Fr (40)), Track (Fr (2)), Track (Fr (12)), Track (Fr (2)), Track (Fr (8)), Track (Fr (9)) };
    for (int i = 0; i < 9; ++i)
        grid.templateColumns.add (Track (Fr (1)));

    using Margin = juce::GridItem::Margin;
    grid.items.add (centred (placed (micIcon, 1, 1, 3, 1)).withSize (24, 24));
    if (outputControl != nullptr)
    {
        // Spans columns 3 to 7 in the upper two rows. The negative margin lets the knob grow 18
        // pixels beyond that area on each side.
        grid.items.add (centred (placed (bigKnob, 1, 3, 3, 8)).withMargin (Margin (-18)));
        grid.items.add (centred (placed (dawMixButton, 3, 4, 3, 4)).withMargin (Margin (1)));
        grid.items.add (centred (placed (outMuteButton, 3, 5, 3, 5)).withMargin (Margin (1)));
        grid.items.add (centred (placed (outVolButton, 3, 6, 3, 6)).withMargin (Margin (1)));
    }
    grid.items.add (centred (placed (screenIcon, 1, 9, 3, 9)).withSize (24, 24));

    // The compact model has two microphone inputs: further ones get no place.
    const int sides[2][2] = { { 1, 3 }, { 8, 10 } };
    for (int i = 0; i < juce::jmin (2, numInputs); ++i)
    {
        // The first input takes columns 1 and 2, the second columns 8 and 9, leaving the middle to
        // the large knob and its buttons. Within a side, phantom has the left column and mute the
        // right.
        const int first = sides[i][0], last = sides[i][1];
        grid.items.add (placed (*gainSliders[(size_t) i], 2, first, 5, last).withMargin (Margin (-8)));
        grid.items.add (placed (*gainLabels[(size_t) i], 4, first, 4, last)
                            .withJustifySelf (juce::GridItem::JustifySelf::start)
                            .withAlignSelf (juce::GridItem::AlignSelf::center)
                            .withMargin (Margin (-8)));
        // 8 pixels lower than the row (same size), so the knob's end labels and the number above stay free.
        grid.items.add (placed (*phantomButtons[(size_t) i], 5, first, 5, first).withMargin (Margin (9, 1, -7, 1)));
        grid.items.add (placed (*muteButtons[(size_t) i], 5, first + 1, 5, first + 1).withMargin (Margin (9, 1, -7, 1)));
    }
    if (numInputs > 0)
        grid.items.add (placed (trimWiseButton, 5, 4, 5, 7)
                            .withAlignSelf (juce::GridItem::AlignSelf::center)
                            .withMargin (Margin (10, 1, 10, 1)));
    // Just the first pair's link has a place, matching the two inputs laid out above.
    if (! linkButtons.empty())
        grid.items.add (placed (*linkButtons[0], 6, 2, 6, 9));
}

void KivSystemComponent::resized()
{
    background->setBounds (getLocalBounds());

    auto area = getLocalBounds();
    const int h = area.getHeight();
    const int top = juce::jmin (h, 6) + 28;
    // Leaves 44 pixels at the left and right, 34 at the top and 28 at the bottom. A panel of 400
    // by 400 gets a grid of 312 by 338 starting at 44, 34. The limits at 0 keep a tiny panel from
    // producing a negative size.
    area = juce::Rectangle<int> (area.getX() + 44, area.getY() + top, juce::jmax (0, area.getWidth() - 88),
                                 juce::jmax (0, h - (juce::jmin (h, 6) + 56)));
    grid.performLayout (area);

    // Arm buttons aren't grid items. They take the middle of their gain knob, so the grid must
    // have placed the knobs first: a knob 100 pixels wide gives up 20 on each side and leaves a
    // button of 60.
    for (size_t i = 0; i < juce::jmin ((size_t) 2, armButtons.size()); ++i)
    {
        const auto knob = gainSliders[i]->getBounds();
        armButtons[i]->setBounds (knob.reduced (knob.getWidth() / 5, knob.getHeight() / 5));
    }

    // Hidden pages are skipped here, which is why the two show methods set the bounds themselves
    // before opening a page.
    if (presetPages->isVisible())
        presetPages->setBounds (getLocalBounds());
}

//==============================================================================
void KivSystemComponent::showLoadPresetPage()
{
    presetPages->setBounds (getLocalBounds());
    presetPages->showLoadPresetPage();
}

void KivSystemComponent::showSavePresetPage()
{
    presetPages->setBounds (getLocalBounds());
    presetPages->showSavePresetPage();
}

//==============================================================================
void KivSystemComponent::setKnob (int style, double minimum, double maximum, double interval, double skew, double value)
{
    // Handlers that run while this flag is set return without writing to a model. The setter
    // restores the earlier value, not false, so nested uses work. The range goes in before the
    // value, which is meant for the new range and might not fit the old one.
    const juce::ScopedValueSetter<bool> quiet (updatingView, true);
    bigKnob.setStyle (style);
    bigKnob.setRange (minimum, maximum, interval);
    bigKnob.setSkewFactor (skew);
    bigKnob.setValue (value);
}

void KivSystemComponent::enterKnobMode (int mode)
{
    // Stored before the switch, so that callbacks during the change see the new mode. Each case
    // loads the value its listener cached, which may have changed while the knob showed something
    // else. Any mode without a case of its own falls back to the output volume.
    knobMode = mode;
    switch (mode)
    {
        case blendMode:
            setKnob (6, 0.0, 127.0, 1.0, 1.0, blend);
            bigKnob.setEnabled (true);
            dawMixButton.setToggleState (true, juce::dontSendNotification);
            showIcons (true);
            break;
        case monitorPanMode:
            setKnob (5, 0.0, 100.0, 1.0, 1.0, monitorPan);
            bigKnob.setEnabled (true);
            dawMixButton.setToggleState (true, juce::dontSendNotification);
            showIcons (false);
            break;
        default:
            setKnob (3, -128.0, 0.0, 0.5, 4.0, outputVolume);
            bigKnob.setEnabled (true);
            outVolButton.setToggleState (true, juce::dontSendNotification);
            showIcons (false);
            break;
    }

    // The input pick ends.
    stopTimer();
    // Undoes enterInputPick: the gain knobs work again and the arm buttons go away.
    for (auto& knob : gainSliders)
        knob->setEnabled (true);
    for (auto& arm : armButtons)
    {
        arm->setVisible (false);
        arm->setEnabled (false);
    }
    // Choosing a knob mode also ends the automatic gain in the model. trimWiseState isn't changed
    // here: it follows when the model reports the new state.
    if (inputControl != nullptr)
        inputControl->setParameter (InputControlModel::automaticGain, 0, 0);
}

void KivSystemComponent::knobTurned()
{
    // While the automatic gain is active the large knob may be showing progress from 0 to 1, which
    // must not reach the model as a volume or blend.
    if (updatingView || trimWiseState != 0)
        return;

    const auto value = bigKnob.getValue();
    switch (knobMode)
    {
        case outputVolumeMode:
        {
            if (outputControl == nullptr)
                return;
            // The unit takes whole decibels: the knob shows what it was given.
            const int wholeDb = (int) value;
            // The cast drops the fraction towards zero: a turn to -20.5 sends -20 * 256 = -5120,
            // and the knob is then moved to -20. That correction runs under updatingView, so it
            // isn't taken for another turn.
            outputControl->setParameter (OutputControlModel::volume, 0, wholeDb * 256);
            outputVolume = wholeDb;
            if (value != (double) wholeDb)
            {
                const juce::ScopedValueSetter<bool> quiet (updatingView, true);
                bigKnob.setValue (wholeDb);
            }
            break;
        }
        case blendMode:
            // Unlike the volume, the cached blend and pan aren't set here. They change when the
            // mixer reports back through blendMixerChanged.
            if (blendMixer != nullptr)
                blendMixer->setBlend ((int) value);
            break;
        case monitorPanMode:
            if (blendMixer != nullptr)
                blendMixer->setMonitorPan ((int) value);
            break;
        default:
            break;
    }
}

void KivSystemComponent::knobValueDisplayChanged (bool showing)
{
    // The microphone and screen icons mark the two ends of the blend, so they stay hidden in other
    // modes and while the knob is disabled.
    showIcons (showing && knobMode == blendMode && bigKnob.isEnabled());
}

void KivSystemComponent::showIcons (bool shouldShow)
{
    // A repeated request leaves a running animation alone instead of starting it again.
    if (shouldShow == iconsShown)
        return;
    iconsShown = shouldShow;
    iconAnimator.start (shouldShow);
}

void KivSystemComponent::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // enterKnobMode writes 0 to the automatic gain, so without this check a mere press of Alt
    // could cancel it. In volume mode Alt changes nothing.
    if (trimWiseState != 0)
        return;
    if (modifiers.isAltDown() && knobMode == blendMode)
        enterKnobMode (monitorPanMode);
    else if (! modifiers.isAltDown() && knobMode == monitorPanMode)
        enterKnobMode (blendMode);
}

//==============================================================================
void KivSystemComponent::trimWiseClicked()
{
    if (inputControl == nullptr)
        return;

    int value = 0;
    // A click requests the next state and leaves the view to trimWiseStateChanged. From 0 it asks
    // for 1, the input pick. From 1 or 5 it asks for 2 if at least one input is armed, otherwise
    // back to 0. From 3 it returns to the pick, and from the remaining states to 0.
    switch (trimWiseState)
    {
        case 0: value = 1; break;
        case 1:
        case 5: value = armed != 0 ? 2 : 0; break;
        case 3:
            trimWiseButton.setColour (IlluminatedButton::textOnColourId, juce::Colour (0xff00ff00));
            value = 1;
            break;
        default: value = 0; break;
    }
    inputControl->setParameter (InputControlModel::automaticGain, 0, value);
}

void KivSystemComponent::enterInputPick()
{
    // The pick can follow a run, so the flashing and the progress timer of state 3 have to stop
    // here. Disabling the gain knobs leaves the arm buttons, which lie over them, as what the user
    // can operate.
    bigKnob.setEnabled (false);
    bigKnob.repaint();
    trimWiseButton.setFlashMode (IlluminatedButton::noFlash);
    showIcons (false);
    stopTimer();
    for (auto& knob : gainSliders)
        knob->setEnabled (false);
    for (auto& arm : armButtons)
    {
        arm->setVisible (true);
        arm->setEnabled (true);
    }
}

void KivSystemComponent::trimWiseStateChanged (int state)
{
    // Stored before anything else, because the knob and timer handlers called from here on decide
    // by it. Lighting the button for any state but 0 also puts out its radio group partners.
    trimWiseState = state;
    trimWiseButton.setToggleState (state != 0, juce::dontSendNotification);

    const auto setTextColours = [this] (juce::Colour off, juce::Colour on)
    {
        trimWiseButton.setColour (IlluminatedButton::textOffColourId, off);
        trimWiseButton.setColour (IlluminatedButton::textOnColourId, on);
    };

    switch (state)
    {
        case 0:
            setTextColours (juce::Colours::white, juce::Colour (0xff00ff00));
            trimWiseButton.setFlashMode (IlluminatedButton::noFlash);
            // Enters the mode that was active before: this brings back the range and value that
            // the progress display replaced, lights the matching button and hides the arm buttons.
            enterKnobMode (knobMode);
            break;
        case 1:
            enterInputPick();
            break;
        case 3:
            trimWiseButton.setColour (IlluminatedButton::textOnColourId, juce::Colour (0xffff0000));
            // The knob becomes a progress display from 0 to 1, starting empty on each run. The arm
            // buttons stay visible to show which inputs take part, but can't be changed meanwhile.
            progress = 0.0f;
            setKnob (ModernSliderWithMeter::passiveValueStyle, 0.0, 1.0, 0.0, 1.0, 0.0);
            bigKnob.setEnabled (true);
            trimWiseButton.setFlashMode (IlluminatedButton::flashWhileOn);
            for (auto& arm : armButtons)
            {
                arm->setVisible (true);
                arm->setEnabled (false);
            }
            startTimer (busyIntervalMs);
            break;
        case 4:
            bigKnob.setEnabled (false);
            setTextColours (juce::Colours::black, juce::Colour (0xff00ff00));
            break;
        case 5:
            bigKnob.setEnabled (false);
            setTextColours (juce::Colours::black, juce::Colour (0xffff0000));
            // Back to picking inputs, now with red text while lit. A click from here behaves as in
            // state 1.
            enterInputPick();
            break;
        default:
            break;
    }
}

void KivSystemComponent::timerCallback()
{
    // The timer may still tick after the state has moved on, for state 4 doesn't stop it. Such
    // ticks must not move the knob.
    if (trimWiseState != 3)
        return;
    // The movement comes from the ticks alone, not from a measurement: the knob fills step by step
    // and starts over once it passes 1.
    progress += busyStep;
    if (progress > 1.0f)
        progress = 0.0f;
    const juce::ScopedValueSetter<bool> quiet (updatingView, true);
    bigKnob.setValue (progress);
}

void KivSystemComponent::updateArmFlashing()
{
    // With no input armed all arm buttons flash to ask for a choice; the first one armed stops the
    // flashing on all of them.
    const int mode = armed == 0 ? IlluminatedButton::flashWhileOff : IlluminatedButton::noFlash;
    for (auto& arm : armButtons)
        arm->setFlashMode (mode);
}

//==============================================================================
void KivSystemComponent::outputControlChanged (OutputControlModel*, int parameter, int channel, const juce::var& value)
{
    // The panel controls output channel 0, the one it also writes to.
    if (channel != 0)
        return;

    if (parameter == OutputControlModel::volume)
    {
        // The model's 256ths become decibels again: -5120 gives -20. The cache is updated in every
        // mode, but the knob moves just when it is showing the volume, so a report can't disturb
        // the blend or the progress display.
        outputVolume = (double) (int) value / 256.0;
        if (knobMode == outputVolumeMode && trimWiseState == 0)
        {
            const juce::ScopedValueSetter<bool> quiet (updatingView, true);
            bigKnob.setValue (outputVolume);
        }
    }
    else if (parameter == OutputControlModel::on)
    {
        outMuteButton.setToggleState ((int) value == 0, juce::dontSendNotification);
    }
}

void KivSystemComponent::blendMixerChanged (int parameter, const juce::var& value)
{
    // Moving the knob to a reported value must not send that value back to the mixer.
    const juce::ScopedValueSetter<bool> quiet (updatingView, true);
    if (parameter == BlendMixerModel::blend)
    {
        blend = (int) value;
        if (knobMode == blendMode && trimWiseState == 0)
            bigKnob.setValue (blend);
    }
    else if (parameter == BlendMixerModel::monitorPan)
    {
        monitorPan = (int) value;
        if (knobMode == monitorPanMode && trimWiseState == 0)
            bigKnob.setValue (monitorPan);
    }
}

void KivSystemComponent::blendMixerLevelChanged (int parameter, int channel, const juce::var& level)
{
    if (parameter != BlendMixerModel::channelLevel || ! juce::isPositiveAndBelow (channel, (int) blendLevels.size()))
        return;

    // The knob's meter shows the louder of the blend's two channels.
    blendLevels[(size_t) channel] = (float) (double) level;
    bigKnob.setMeterLevel (juce::jmax (blendLevels[0], blendLevels[1]));
}

void KivSystemComponent::inputControlChanged (InputControlModel*, int parameter, int channel, const juce::var& value)
{
    // This one check covers the lists indexed by input. Links are looked up by pair and checked
    // for null separately.
    if (! juce::isPositiveAndBelow (channel, numInputs))
        return;

    const auto index = (size_t) channel;
    switch (parameter)
    {
        case InputControlModel::phantomPower:
            phantomButtons[index]->setToggleState ((int) value != 0, juce::dontSendNotification);
            break;
        case InputControlModel::preampGain:
        {
            const juce::ScopedValueSetter<bool> quiet (updatingView, true);
            gainSliders[index]->setValue ((double) (int) value / 256.0);
            break;
        }
        case InputControlModel::mute:
            muteButtons[index]->setToggleState ((int) value != 0, juce::dontSendNotification);
            break;
        case InputControlModel::stereoLink:
            // The division maps both channels of a pair to its button: channels 2 and 3 give link
            // 1.
            if (auto* link = getLinkButton (channel / 2))
                link->setToggleState ((int) value != 0, juce::dontSendNotification);
            break;
        case InputControlModel::instrumentFlags:
        {
            // The armed inputs are kept as bits of a 32-bit mask, and shifting by 32 or more would
            // be undefined.
            if (channel >= 32)
                break;
            const bool bit = ((int) value & 1) != 0;
            const auto mask = 1u << (juce::uint32) channel;
            // A report that leaves bit 0 as it was, for instance because another flag changed,
            // ends here.
            if (bit == ((armed & mask) != 0))
                break;
            // With armed at 1 (input 0), arming channel 2 uses mask 4 and gives 5; disarming it
            // gives 1 again.
            armed = bit ? (armed | mask) : (armed & ~mask);
            armButtons[index]->setToggleState (bit, juce::dontSendNotification);
            updateArmFlashing();
            break;
        }
        case InputControlModel::automaticGain:
            // There is one automatic-gain state for all inputs, written and read on channel 0.
            if (channel == 0)
                trimWiseStateChanged ((int) value);
            break;
        case InputControlModel::inputMeterLevel:
            if (channel < 2)
                gainSliders[index]->setMeterLevel ((float) (double) value);
            break;
        default:
            break;
    }
}
