/*
 * Shows one stereo pair's mix as a strip that moves between a collapsed name bar and an expanded
 * view. Two tables hold the bounds, opacity and timing of the child components for the two states;
 * computeTables fills them, rebuildBatches turns them into animation batches, and applyState or
 * setActive puts one into effect. A press on the strip merely asks the owner, which answers with
 * setActive. While a layout animation runs, resized stands back. Model reports update the controls
 * without notification, and user input reaches the models through the slider, button and label
 * callbacks.
 */
#include "ui/panels/MixMasterComponent.h"

#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "products/ChannelLayoutEntry.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"

#include <cmath>

const char* const MixMasterComponent::allowedNameCharacters =
    "1234567890-=_+qwertyuiopQWERTYUIOPasdfghjklASDFGHJKL;:zxcvbnmZXCVBNM,./?!&*() ";

namespace
{
constexpr int soloSize = 34;
constexpr int stripWidth = MixMasterComponent::stripWidth;

// Returns null as soon as one link from channel to mixer to device to routing model is missing;
// callers must then do without the indicator.
std::unique_ptr<LoopBackIndicator> makeLoopBackIndicator (MixerOutputChannelModel& left, int group)
{
    auto* mixer = left.getMixerModel();
    auto* device = mixer != nullptr ? mixer->getDevice() : nullptr;
    auto* routing = device != nullptr ? device->getLoopBackRoutingModel() : nullptr;
    if (routing == nullptr)
        return {};

    // The main mix is routing source type 1, every other mix a cue mix (type 3).
    const int type = group == ChannelLayoutEntry::mainMix ? 1 : 3;
    // Routing counts stereo pairs, so the channel's place in its group is halved: channel 4 of a
    // group belongs to pair 2.
    return std::make_unique<LoopBackIndicator> (*routing, left.getIndexInGroup() / 2, type, left.getName());
}

// The square keeps its size even when the area is smaller, in which case it sticks out evenly on
// both sides.
juce::Rectangle<int> squareCentredIn (juce::Rectangle<int> area, int size)
{
    return { area.getCentreX() - size / 2, area.getCentreY() - size / 2, size, size };
}
} // namespace

MixMasterComponent::MixMasterComponent (MixerOutputChannelModel& l, MixerOutputChannelModel& r, MonitorControllerModel* m,
                                        OutputControlModel* o)
    : MixMasterComponent (l, r, m, o, Variant::fourChannelAndRack)
{
}

// The flags set here stay as they are for the strip's whole life and decide which children exist.
// A solo button needs a monitor controller and an output index above 0, so the first pair has
// none. A cue mix has a fader in any case; other groups need an output control for it, and a
// loop-back mix gets none even then.
MixMasterComponent::MixMasterComponent (MixerOutputChannelModel& l, MixerOutputChannelModel& r, MonitorControllerModel* m,
                                        OutputControlModel* o, Variant v)
    : variant (v),
      left (l),
      right (r),
      monitor (m),
      outputControl (o),
      collapsedHeight (v == Variant::eightChannel ? 80 : 100),
      group (l.getGroup()),
      outputIndex ((uint8_t) l.getOutputIndex()),
      activeAtConstruction (l.isActive()),
      dormantArtistMix (v == Variant::eightChannel && l.getGroup() == ChannelLayoutEntry::artistMix && ! l.isActive()),
      hasSolo (m != nullptr && (uint8_t) l.getOutputIndex() > 0),
      hasFader (l.getGroup() == ChannelLayoutEntry::cueMix || (o != nullptr && l.getGroup() != ChannelLayoutEntry::loopBackMix)),
      nameLabel (v == Variant::eightChannel ? "MASTER MIX" : "MIX MASTER", l.getName())
{
    // The main mix starts out expanded. No animation is needed for that, since applyState places
    // the children directly at the end of the constructor.
    state = group == ChannelLayoutEntry::mainMix ? 1 : 0;
    const auto name = left.getName();

    nameLabel.setFont (juce::Font (isEightChannel() ? 18.0f : 20.0f, juce::Font::plain).withExtraKerningFactor (0.1f));
    nameLabel.setJustificationType (isEightChannel() ? juce::Justification::centred : juce::Justification::centredLeft);
    // A double click starts editing, a single click does not, and leaving the field keeps the
    // typed text.
    nameLabel.setEditable (false, true, false);
    nameLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    nameLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    nameLabel.setInputRestrictions (maximumNameLength, allowedNameCharacters);
    nameLabel.addListener (this);
    addAndMakeVisible (nameLabel);

    // The button is fully transparent and applyState makes it 5 by 5 pixels: it gives keyboard and
    // screen-reader users a way to activate the strip, while the mouse can press the strip itself.
    activateButton.setAlpha (0.0f);
    activateButton.onClick = [this] { requestActivation(); };
    addAndMakeVisible (activateButton);

    if (hasSolo)
    {
        soloButton.setButtonText (TRANS ("S"));
        soloButton.addListener (static_cast<ModifierKeyButton::Listener*> (this));
        addAndMakeVisible (soloButton);
    }

    // An artist mix that was off when the strip was built reads "MASTER MIX", not "ARTIST MIX".
    if (isEightChannel())
        typeLabel.setText (group == ChannelLayoutEntry::cueMix ? "CUE MASTER"
                           : group == ChannelLayoutEntry::artistMix && activeAtConstruction ? "ARTIST MIX"
                                                                                          : "MASTER MIX",
                           juce::dontSendNotification);
    else
        typeLabel.setText (group == ChannelLayoutEntry::cueMix ? "CUE MASTER" : "MIX MASTER", juce::dontSendNotification);
    typeLabel.setFont (isEightChannel() ? juce::Font (15.0f, juce::Font::bold)
                                        : juce::Font (12.0f, juce::Font::plain).withExtraKerningFactor (0.1f));
    typeLabel.setJustificationType (isEightChannel() ? juce::Justification::centred : juce::Justification::centredLeft);
    typeLabel.setEditable (false, false, false);
    typeLabel.setColour (juce::Label::textColourId, juce::Colour (0xff808080));
    typeLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    typeLabel.setAccessible (false);
    addAndMakeVisible (typeLabel);

    if (hasFader)
    {
        if (outputControl != nullptr)
            outputControl->addListener (this);
        levelSlider.addListener (this);
        addAndMakeVisible (levelSlider);
    }

    updateDescriptions (name);

    // Presses anywhere on the strip reach it.
    addMouseListener (this, true);
    left.addListener (this);
    right.addListener (this);
    if (monitor != nullptr)
        monitor->addListener (this);

    loopBackIndicator = makeLoopBackIndicator (left, group);
    if (loopBackIndicator != nullptr)
    {
        // Read before computeTables runs, because the name's width and the indicator's opacity in
        // the tables depend on it.
        loopBackShown = loopBackIndicator->isActive();
        loopBackIndicator->setOnActiveChanged ([this] (bool shown) { loopBackActiveChanged (shown); });
        addAndMakeVisible (*loopBackIndicator);
    }

    setSize (stripWidth, collapsedHeight);
    meterLeft.setName (name + " left");
    meterRight.setName (name + " right");
    addAndMakeVisible (meterLeft);
    addAndMakeVisible (meterRight);
    addAndMakeVisible (levelBar);
    addAndMakeVisible (historyMeter);
    readColours();
    // resized did nothing while the animation ran, so the layout for the final size is made up for
    // here.
    layoutAnimator.setOnFinished ([this] {
        animating = false;
        resized();
    });

    // The order matters: the batches refer to the tables, and applyState copies its bounds and
    // opacity from them.
    computeTables();
    rebuildBatches();
    applyState();
    setOpaque (true);
    // The timer carries the title colour to its end position and then sets the visibility of the
    // meters for the starting state.
    startTimer (titleStepMs);
}

MixMasterComponent::~MixMasterComponent()
{
    // Timer and animator both call back into this object, so they are stopped before anything else
    // is taken down.
    stopTimer();
    layoutAnimator.cancel();
    left.removeListener (this);
    right.removeListener (this);
    if (monitor != nullptr)
        monitor->removeListener (this);
    if (outputControl != nullptr)
        outputControl->removeListener (this);
}

// The section reads this right after setActive, so it must follow the new state at once, not the
// running animation. The 232 is where the expanded table puts the history meter, which an
// eight-channel strip built while its mix was off does not show.
int MixMasterComponent::getPreferredHeight()
{
    if (state == 0)
        return collapsedHeight;
    if (isEightChannel() && ! activeAtConstruction && left.isLinkable())
        return 232;
    return expandedHeight;
}

// Maps a table index to its component, or to null for a part this strip lacks. Whoever loops over
// the tables must skip the nulls.
juce::Component* MixMasterComponent::childAt (int index)
{
    switch (index)
    {
        case soloChild:       return hasSolo ? &soloButton : nullptr;
        case nameChild:       return &nameLabel;
        case typeChild:       return &typeLabel;
        case faderChild:      return hasFader ? &levelSlider : nullptr;
        case leftMeterChild:  return &meterLeft;
        case rightMeterChild: return &meterRight;
        case historyChild:    return &historyMeter;
        case levelBarChild:   return &levelBar;
        case loopBackChild:   return loopBackIndicator.get();
        default:              return nullptr;
    }
}

// The full width is 198; a solo button takes 34 of it and a shown loop-back indicator another 35,
// so a strip with both leaves 164 - 35 = 129.
int MixMasterComponent::nameWidth() const
{
    return (hasSolo ? 164 : 198) - (loopBackShown ? 35 : 0);
}

// Distance of the expanded indicator from x = 208. With a solo button it is 34 + 43 = 77, which
// puts the 30-pixel icon at 131 to 161, clear of the button at 174; without one it is 35, so the
// icon starts at 173.
int MixMasterComponent::loopBackColumn() const
{
    return group == ChannelLayoutEntry::mainMix || ! hasSolo ? 35 : juce::jmin (soloSize + 43, 198);
}

// Width of the band at the right edge in which the collapsed indicator is centred. With a solo
// button it is 68 + 58 = 126, leaving 52 pixels on each side of the 22-pixel icon; otherwise it is
// 52, leaving 15.
int MixMasterComponent::loopBackRegion() const
{
    return group == ChannelLayoutEntry::mainMix || ! hasSolo ? 52 : juce::jmin (soloSize * 2 + 58, stripWidth);
}

// Each entry holds bounds, opacity, delay and duration. On expanding, fader and meters wait 150 ms
// so that the strip has begun to open; on collapsing they fade at once. The result depends on
// loopBackShown, so a change of that flag calls for this method and then rebuildBatches.
void MixMasterComponent::computeTables()
{
    const int h = collapsedHeight;
    const int k = juce::jmin (loopBackRegion(), stripWidth);
    const float loopBackAlpha = loopBackShown ? 1.0f : 0.0f;
    auto& c = collapsedTable;
    auto& e = expandedTable;

    // Centres the button vertically: a height of 100 gives y = 23 + 10 = 33 and a middle of 50, a
    // height of 80 gives y = 23 and a middle of 40.
    c[soloChild] = hasSolo ? Target { { 174, (h - 54) / 2 + 10, soloSize, soloSize }, 1.0f, 0, 250 } : Target { {}, 0.0f, 0, 0 };
    e[soloChild] = { { 174, 10, soloSize, soloSize }, 1.0f, 0, 250 };
    c[nameChild] = { { 10, 35, nameWidth(), juce::jmax (0, h - 70) }, 1.0f, 0, 250 };
    e[nameChild] = { { 10, 10, nameWidth(), 34 }, 1.0f, 0, 250 };
    c[typeChild] = { { 10, 44, 198, 12 }, 0.0f, 0, 250 };
    e[typeChild] = { { 10, 44, 198, 12 }, 1.0f, 0, 400 };
    c[faderChild] = { { 36, 82, 110, 110 }, 0.0f, 0, 150 };
    e[faderChild] = { { 36, 82, 110, 110 }, 1.0f, 150, 400 };
    c[leftMeterChild] = { { 172, 56, 18, 163 }, 0.0f, 0, 250 };
    e[leftMeterChild] = { { 172, 56, 18, 163 }, 1.0f, 150, 400 };
    c[rightMeterChild] = { { 190, 56, 18, 163 }, 0.0f, 0, 250 };
    e[rightMeterChild] = { { 190, 56, 18, 163 }, 1.0f, 150, 400 };
    c[historyChild] = { { 0, h - juce::jmin (h, 21), stripWidth, juce::jmin (h, 21) }, 0.0f, 0, 250 };
    e[historyChild] = { { 0, 232, stripWidth, 21 }, 1.0f, 0, 250 };
    // The bar waits 250 ms, until the other parts have had their time to fade out.
    c[levelBarChild] = { { 0, h - 2, stripWidth, 2 }, 1.0f, 250, 250 };
    e[levelBarChild] = { { 0, h - 2, 12, 2 }, 0.0f, 0, 250 };
    c[loopBackChild] = { { (k - 22) / 2 + stripWidth - k, (h - 22) / 2, 22, 22 }, loopBackAlpha, 0, 250 };
    e[loopBackChild] = { { 208 - loopBackColumn(), 10, 30, 30 }, loopBackAlpha, 0, 250 };

    if (isEightChannel())
    {
        c[loopBackChild].bounds = { 178, 30, 20, 20 };
        e[loopBackChild].bounds = { 173, 10, 30, 30 };

        // Only a strip whose mix was on when it was built keeps a level history when expanded.
        if (! activeAtConstruction)
            e[historyChild].alpha = 0.0f;

        if (dormantArtistMix)
        {
            // Collapsed for good: a small fader beside the name, the history instead of the bar.
            if (hasFader)
            {
                // Name and fader share the name's full width. With a solo button that is 164: the
                // name runs from 10 to 110 and the 64-pixel fader from 110 to 174, where the
                // button begins.
                const int fullName = hasSolo ? 164 : 198;
                c[faderChild] = { { fullName - 54, 10, 64, 60 }, 1.0f, 0, 150 };
                c[nameChild].bounds.setWidth (juce::jmax (0, fullName - 64));
            }
            c[historyChild].alpha = 1.0f;
            c[levelBarChild].alpha = 0.0f;
            c[loopBackChild].alpha = 0.0f;
        }
    }
}

// The batches keep references to the tables' bounds but copies of opacity and timing. Bounds
// adjusted later by layOutCollapsed therefore reach the next collapse without a rebuild, whereas a
// changed opacity needs one. A running animation is cancelled before its entries are thrown away.
void MixMasterComponent::rebuildBatches()
{
    layoutAnimator.cancel();
    collapseBatch.clear();
    expandBatch.clear();

    for (int i = 0; i < numChildren; ++i)
        if (auto* child = childAt (i))
        {
            const auto& c = collapsedTable[(size_t) i];
            const auto& e = expandedTable[(size_t) i];
            collapseBatch.push_back ({ child, false, std::cref (c.bounds), c.alpha, c.delayMs, c.durationMs, 0.0, 0.0 });
            expandBatch.push_back ({ child, false, std::cref (e.bounds), e.alpha, e.delayMs, e.durationMs, 0.0, 0.0 });
        }
}

// Jumps straight to the current state without animation. Children with opacity 0 are also hidden,
// so they take no mouse clicks.
void MixMasterComponent::applyState()
{
    const auto& table = state == 1 ? expandedTable : collapsedTable;
    for (int i = 0; i < numChildren; ++i)
        if (auto* child = childAt (i))
        {
            const auto& target = table[(size_t) i];
            child->setBounds (target.bounds);
            child->setAlpha (target.alpha);
            child->setVisible (target.alpha > 0.0f);
        }

    nameLabel.setFont (titleFont (state == 1 || dormantArtistMix));
    activateButton.setBounds (0, 0, 5, 5);
    activateButton.setVisible (state == 0);
    activateButton.setAccessible (state == 0 && ! dormantArtistMix);
    levelSlider.setInterceptsMouseClicks (state == 1 || dormantArtistMix, state == 1 || dormantArtistMix);
}

juce::Font MixMasterComponent::titleFont (bool expanded) const
{
    if (expanded)
        return juce::Font (24.0f, juce::Font::bold).withExtraKerningFactor (0.05f);
    return juce::Font (18.0f, juce::Font::plain).withExtraKerningFactor (0.1f);
}

juce::Colour MixMasterComponent::titleColourAt (double position) const
{
    return titleStart.interpolatedWith (titleEnd, (float) juce::jlimit (0.0, 1.0, position));
}

void MixMasterComponent::readColours()
{
    background = CustomLookAndFeel::colourOr (*this, CustomColourIds::panelBackgroundColourId, juce::Colour (0xff1f2023));
    activeBackground = CustomLookAndFeel::colourOr (*this, CustomColourIds::darkBackgroundColourId, juce::Colour (0xff151618));
    titleStart = CustomLookAndFeel::colourOr (*this, CustomColourIds::secondaryTextColourId, juce::Colour (0xff808080));

    // Both channels of a pair share one colour: outputs 4 and 5 use the base identifier plus 2.
    const auto mixColour = CustomLookAndFeel::colourOr (*this, CustomColourIds::channelColourBaseId + outputIndex / 2, juce::Colours::white);
    if (isEightChannel())
    {
        typeLabel.setColour (juce::Label::textColourId, mixColour);
        levelSlider.setColour (juce::Slider::rotarySliderOutlineColourId,
                               CustomLookAndFeel::colourOr (*this, CustomColourIds::meterSegmentColourId, juce::Colour (0xff2f3032)));
    }
    else if (state == 1 && titleEnd != juce::Colours::white)
    {
        titleEnd = mixColour;
    }

    for (juce::Component* meter : { (juce::Component*) &meterLeft, (juce::Component*) &meterRight, (juce::Component*) &levelBar })
        meter->setColour (CustomColourIds::meterBackgroundColourId, activeBackground);

    // A dormant artist mix runs its title colour backwards, so that at rest, with t at 0, it shows
    // the end colour.
    nameLabel.setColour (juce::Label::textColourId, titleColourAt (dormantArtistMix ? 1.0 - t : t));
    repaint();
}

void MixMasterComponent::lookAndFeelChanged()
{
    readColours();
}

void MixMasterComponent::parentHierarchyChanged()
{
    // Moving to another parent can bring a different inherited look, so the stored colours are
    // read again.
    readColours();
}

void MixMasterComponent::updateDescriptions (const juce::String& name)
{
    nameLabel.setTooltip (RestrictableLabel::describe (name));
    activateButton.setTooltip ("Toggle this button to switch to " + name);
    activateButton.setDescription ("Toggle this button to switch to " + name);
    if (hasSolo)
        soloButton.setTooltip (name + " solo button");
    levelSlider.setTooltip (name + " master slider");
    meterLeft.setName (name + " left");
    meterRight.setName (name + " right");
    meterLeft.setChannelName (name + " left");
    meterRight.setChannelName (name + " right");
}

// Changes nothing in the strip itself: the owner decides and then calls setActive on the strips,
// which keeps exactly one expanded.
void MixMasterComponent::requestActivation()
{
    if (canBeActivated() && onActivateRequest != nullptr)
        onActivateRequest();
}

void MixMasterComponent::setActive (bool active)
{
    const int newState = active ? 1 : 0;
    // The section calls this for all strips at each switch; those whose state stays the same must
    // not restart their animation.
    if (newState == state)
        return;
    state = newState;

    if (active)
    {
        nameLabel.setFont (titleFont (true));
        if (! isEightChannel())
            titleEnd = CustomLookAndFeel::colourOr (*this, CustomColourIds::channelColourBaseId + outputIndex / 2, juce::Colours::white);
        // Set before the animation starts, because the section changes the strip's height at the
        // same time and each step calls resized, which would otherwise fight the animator over the
        // children's bounds.
        animating = true;
        layoutAnimator.animate (expandBatch);
        // A history meter whose target opacity is 0 is kept hidden rather than animated over the
        // other children.
        historyMeter.setVisible (expandedTable[historyChild].alpha > 0.0f);
        levelBar.setVisible (false);
        activateButton.setVisible (false);
        activateButton.setAccessible (false);
        // Moves screen-reader focus to the name, since the activate button that may have held it
        // has just been hidden. There may be no handler, for instance when no screen reader is in
        // use.
        if (auto* handler = nameLabel.getAccessibilityHandler())
            handler->grabFocus();
    }
    else
    {
        nameLabel.setFont (titleFont (dormantArtistMix));
        animating = true;
        layoutAnimator.animate (collapseBatch);
        levelBar.setVisible (! dormantArtistMix);
        activateButton.setVisible (true);
        activateButton.setAccessible (! dormantArtistMix);
    }

    // A collapsed strip's fader sits invisible under the name bar: it must not take the mouse.
    levelSlider.setInterceptsMouseClicks (active || dormantArtistMix, active || dormantArtistMix);
    // The level texts stay hidden while the strip moves; timerCallback brings them back when the
    // title fade ends.
    meterLeft.getLevelLabel().setVisible (false);
    meterRight.getLevelLabel().setVisible (false);
    // The strip gives up its opaque state for the length of the transition, and the last timer
    // step restores it.
    setOpaque (false);
    startTimer (titleStepMs);
}

void MixMasterComponent::timerCallback()
{
    const bool expanded = state == 1;
    t += expanded ? 0.1 : -0.1;
    // The tolerance is needed because 0.1 has no exact binary form: ten additions from 0 end just
    // below 1, and ten subtractions from 1 end just above 0. Without it the timer would run one
    // step too far. A switch halfway simply turns round at the current t.
    if ((expanded && t >= 1.0 - 1.0e-9) || (! expanded && t <= 1.0e-9))
    {
        t = expanded ? 1.0 : 0.0;
        for (auto* meter : { &meterLeft, &meterRight })
        {
            meter->getLevelLabel().setVisible (true);
            meter->setVisible (expanded);
        }
        if (isEightChannel())
            typeLabel.setVisible (expanded);
        // Faded out, the history meter (opaque) must not stay over the thin level bar.
        historyMeter.setVisible ((expanded ? expandedTable : collapsedTable)[historyChild].alpha > 0.0f);
        setOpaque (true);
        stopTimer();
    }

    nameLabel.setColour (juce::Label::textColourId, titleColourAt (dormantArtistMix ? 1.0 - t : t));
    repaint();
}

// Cuts the area from the outside in: the bar at the bottom, a margin of 10, the solo button, a
// dormant mix's fader, and the rest for the name. At 220 by 100 with a solo button the name gets
// 200 - 34 = 166, or 131 beside a shown indicator. The bounds go into the table as well as to the
// children, so that the next collapse ends at the fitted places.
void MixMasterComponent::layOutCollapsed()
{
    auto area = getLocalBounds();
    auto& c = collapsedTable;

    c[levelBarChild].bounds = area.removeFromBottom (juce::jmin (area.getHeight(), 2));
    levelBar.setBounds (c[levelBarChild].bounds);

    auto inner = area.reduced (10);
    inner.setSize (juce::jmax (0, inner.getWidth()), juce::jmax (0, inner.getHeight()));

    if (hasSolo && (! isEightChannel() || soloButton.isVisible()))
    {
        auto column = inner.removeFromRight (juce::jmin (soloSize, inner.getWidth()));
        // If the column is narrower than the button, it is widened to the left from its right
        // edge, so the button keeps its full size.
        c[soloChild].bounds = squareCentredIn (column.withX (column.getRight() - soloSize).withWidth (soloSize), soloSize);
        soloButton.setBounds (c[soloChild].bounds);
    }

    if (dormantArtistMix && hasFader)
        c[faderChild].bounds = inner.removeFromRight (juce::jmin (64, inner.getWidth()));

    auto nameArea = inner;
    if (loopBackShown && ! dormantArtistMix)
        nameArea.setWidth (juce::jmax (0, nameArea.getWidth() - 35));
    c[nameChild].bounds = nameArea;
    nameLabel.setBounds (nameArea);
    typeLabel.setBounds (c[typeChild].bounds);

    if (loopBackIndicator != nullptr)
    {
        // The eight-channel strip centres a 20-pixel icon in the last 60 pixels of its width,
        // which leaves 20 on either side; the other variant uses loopBackRegion.
        const int region = isEightChannel() ? juce::jmin (getWidth(), 60) : juce::jmin (loopBackRegion(), getWidth());
        const int size = isEightChannel() ? 20 : 22;
        c[loopBackChild].bounds = squareCentredIn (getLocalBounds().removeFromRight (region), size);
        loopBackIndicator->setBounds (c[loopBackChild].bounds);
        if (dormantArtistMix)
            loopBackIndicator->setVisible (false);
    }

    if (! isEightChannel())
        levelSlider.setAccessible (false);
    activateButton.setBounds (0, 0, 5, 5);
}

void MixMasterComponent::resized()
{
    // A flex item starts at height 0, for which there is nothing sensible to lay out. During an
    // animation the children belong to the animator, whose finish callback calls this again.
    if (animating || getHeight() == 0)
        return;

    // Expanded, only the parts that depend on fixed table bounds and may have moved are placed
    // again; fader and meters keep the bounds from the animation or applyState.
    if (state == 1)
    {
        if (loopBackIndicator != nullptr)
            loopBackIndicator->setBounds (expandedTable[loopBackChild].bounds);
        typeLabel.setBounds (expandedTable[typeChild].bounds);
        nameLabel.setBounds (expandedTable[nameChild].bounds);
        if (! isEightChannel())
        {
            typeLabel.setAccessible (false);
            levelSlider.setAccessible (true);
        }
        return;
    }

    layOutCollapsed();
}

void MixMasterComponent::paint (juce::Graphics& g)
{
    const auto base = hovering ? background.brighter (0.01f) : background;
    const float span = (float) (expandedHeight - collapsedHeight);
    // The background follows the real height, so it changes in step with the section's size
    // animation: halfway between the two heights gives an even mix of both colours.
    const float blend = juce::jlimit (0.0f, 1.0f, (float) (getHeight() - collapsedHeight) / span);
    g.fillAll (dormantArtistMix ? activeBackground : base.interpolatedWith (activeBackground, blend));

    g.setColour (juce::Colour (0x1f7f7f7f));
    g.drawHorizontalLine (0, 0.0f, (float) getWidth());
    g.setColour (juce::Colour (0x2f000000));
    g.drawHorizontalLine (getHeight() - 1, 0.0f, (float) getWidth());
}

void MixMasterComponent::mouseEnter (const juce::MouseEvent&)
{
    hovering = true;
    repaint();
}

void MixMasterComponent::mouseExit (const juce::MouseEvent&)
{
    hovering = false;
    repaint();
}

void MixMasterComponent::mouseDown (const juce::MouseEvent&)
{
    requestActivation();
}

void MixMasterComponent::outputChannelChanged (MixerOutputChannelModel* model, int parameter, const juce::var& value)
{
    const bool isLeft = model == &left;
    if (! isLeft && model != &right)
        return;

    switch (parameter)
    {
        case MixerOutputChannelModel::meterLevelParameter:
        {
            const auto level = (float) (double) value;
            // Bar and history show the louder channel and advance on the left channel's report,
            // using the right level remembered from before. With the right last at -12 and the
            // left now at -20, both get -12; a right report by itself moves its own meter alone,
            // so the history gains one entry per pair of reports.
            if (isLeft)
            {
                meterLeft.setLevel (level);
                levelBar.setLevel (juce::jmax (level, rightLevel));
                historyMeter.addLevel (juce::jmax (level, rightLevel));
            }
            else
            {
                rightLevel = level;
                meterRight.setLevel (level);
            }
            break;
        }
        case MixerOutputChannelModel::clipStateParameter:
            (isLeft ? meterLeft : meterRight).setClipState ((int) value);
            break;
        case MixerOutputChannelModel::gainParameter:
            // With an output control present the fader shows the unit's volume, handled in
            // outputControlChanged, and the mixer's gain must not overwrite it.
            if (isLeft && outputControl == nullptr && hasFader)
                levelSlider.setValue ((double) value, juce::dontSendNotification);
            break;
        case MixerOutputChannelModel::nameParameter:
            // The left channel's name stands for the pair, so a change on the right one is
            // ignored.
            if (isLeft)
            {
                nameLabel.setText (value.toString(), juce::dontSendNotification);
                updateDescriptions (value.toString());
            }
            break;
        // The comparison is with the state the strip was built for, so a report that merely
        // repeats it does not cause a rebuild.
        case MixerOutputChannelModel::activeParameter:
            // The KIV 8's artist mix came or went: the section builds its strips again.
            if (isLeft && isEightChannel() && (bool) value != activeAtConstruction && secondaryCallback != nullptr)
                secondaryCallback();
            break;
        default:
            break;
    }
}

void MixMasterComponent::monitorControllerIndexedChanged (int parameter, int index, const juce::var& value)
{
    // Solo sources are counted from the second output pair: index 0 is output 2 and index 2 is
    // output 6. This is the reverse of the sum in modifierKeyButtonClicked.
    if (parameter == 12 && hasSolo && index * 2 + 2 == (int) outputIndex)
        soloButton.setToggleState ((bool) value, juce::dontSendNotification);
}

void MixMasterComponent::outputControlChanged (OutputControlModel*, int parameter, int channel, const juce::var& value)
{
    // What the interface holds, shown without writing it back.
    if (parameter == OutputControlModel::volume && channel == (int) outputIndex && hasFader)
        levelSlider.setValue ((double) (int) value / 256.0, juce::dontSendNotification);
}

void MixMasterComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &levelSlider)
        return;

    if (outputControl != nullptr)
    {
        // The unit takes whole decibels: write the value truncated toward zero and show that.
        const double whole = std::trunc (levelSlider.getValue());
        // A fader at -12.7 becomes -12 and is sent as -3072. The fader is then moved to -12
        // without notification, as otherwise this callback would run again.
        outputControl->setParameter (OutputControlModel::volume, outputIndex, (int) whole * 256);
        levelSlider.setValue (whole, juce::dontSendNotification);
    }
    else
    {
        // Without an output control the fader sets the mixer's gain, and both channels get the
        // same value so that the pair keeps its balance.
        left.setGain (levelSlider.getValue());
        right.setGain (levelSlider.getValue());
    }
}

void MixMasterComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys&)
{
    if (button != &soloButton || ! hasSolo || monitor == nullptr)
        return;

    const bool on = soloButton.getToggleState();
    // Output 2 gives source 0 and output 6 gives source 2. The first pair would give -1, but it
    // has no solo button and has already returned above.
    monitor->setMonitorSource (outputIndex / 2 - 1, on, false);
    AccessibilityAnnouncer::announce (*this, getMixName() + (on ? " soloed" : " un soloed"),
                                      AccessibilityAnnouncer::Priority::high);
}

void MixMasterComponent::labelTextChanged (juce::Label* label)
{
    // Writes the left channel alone; tooltips and meter names change when the model reports the
    // name back to outputChannelChanged.
    if (label == &nameLabel)
        left.setName (nameLabel.getText());
}

void MixMasterComponent::loopBackActiveChanged (bool shown)
{
    if (loopBackIndicator == nullptr)
        return;

    // Announced on the change from hidden to shown, not when the same state is reported again.
    if (shown && ! loopBackShown)
        loopBackIndicator->announceSource();

    // The flag has to change before the tables are computed, as the name gains or loses 35 pixels
    // by it.
    loopBackShown = shown;
    computeTables();
    rebuildBatches();
    // rebuildBatches has just cancelled any running layout animation. With the flag still set, the
    // call to resized below would return without placing anything.
    animating = false;
    if (state == 1)
        nameLabel.setBounds (expandedTable[nameChild].bounds);
    resized();

    const bool visible = shown && ! (dormantArtistMix);
    // Made visible even when it is about to go, so that the fade-out can be seen. For a dormant
    // artist mix the target opacity stays 0 whatever the routing says.
    loopBackIndicator->setVisible (true);
    juce::Desktop::getInstance().getAnimator().animateComponent (loopBackIndicator.get(), loopBackIndicator->getBounds(),
                                                                 visible ? 1.0f : 0.0f, 250, false, 0.0, 0.0);
}
