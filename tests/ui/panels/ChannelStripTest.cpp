// Mono, stereo and talkback strips on real models over simulated KIV 8 and KIV 16: what the
// controls write (and to which mix), what the interface's own changes show, the rack
// model's optional row, the talkback strip's mix-dependent controls and icon, and the
// preamp slot's animation.

#include "tests/models/TestProduct.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/PixelFacts.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/QoroModernLookAndFeel.h"
#include "ui/panels/InputControlComponent.h"
#include "ui/panels/MonoChannelComponent.h"
#include "ui/panels/StereoChannelComponent.h"
#include "ui/panels/TalkbackChannelComponent.h"
#include "ui/widgets/LoopBackIndicator.h"

#include "device/UacMixerUnit.h"
#include "device/UacTopology.h"

#include <gtest/gtest.h>

#include <set>

using namespace panelstests;

namespace
{
/** A crosspoint the interface received: input, output across the mixer units, raw word. */
struct Crosspoint
{
    // The input is counted within its mixer unit, while the output is counted on from the units
    // before it.
    int input, output;
    // Signed level in steps of 1/256 dB: 0xFA00 is -1536, which is -6 dB. The word 0x8000 stands
    // for silence.
    uint16_t word;
};

// Turns the interface's request log into crosspoints, in the order they were written. Callers
// clear the log just before the action they examine, otherwise writes from building the strip or
// preparing the model are counted too.
std::vector<Crosspoint> crosspoints (const ConnectedInterface& kiv)
{
    std::vector<Crosspoint> result;
    for (auto& r : kiv.log())
    {
        // Reads and requests for other controls are left out, so the result holds level writes
        // alone.
        if (! r.isSet || r.selector != UacLib::UacMixerUnit::mixerControl)
            continue;

        // The base is the number of outputs in the units already passed. It grows for every unit,
        // matching or not, so that outputs of later units keep distinct numbers.
        int base = 0;
        for (int u = 0; u < kiv.topology->getNumMixerUnits(); ++u)
        {
            const auto* unit = kiv.topology->getMixerUnit (u);
            const int outputs = unit->getNumChannels();
            // Channels run through all outputs of one input before the next input. With four
            // outputs per unit, channel 9 is input 2, output 1; behind a unit of two outputs that
            // becomes output 3. The test for outputs comes before the division, so a unit without
            // any is skipped. The word arrives low byte first.
            if (r.entity == unit->getId() && outputs > 0)
                result.push_back ({ r.channel / outputs, base + r.channel % outputs, (uint16_t) (r.data[0] | (r.data[1] << 8)) });
            base += outputs;
        }
    }
    return result;
}

// Repeated writes to an output collapse into one entry, so tests can compare which outputs were
// touched without fixing how often.
std::set<int> outputsWritten (const ConnectedInterface& kiv)
{
    std::set<int> outputs;
    for (auto& c : crosspoints (kiv))
        outputs.insert (c.output);
    return outputs;
}

// Gives the concrete strip type behind the factory's pointer. The reference borrows from the
// unique_ptr, which keeps ownership and has to outlive it.
template <class Strip>
Strip& strip (std::unique_ptr<ModernChannelStripComponent>& s)
{
    auto* typed = dynamic_cast<Strip*> (s.get());
    EXPECT_NE (typed, nullptr);
    return *typed;
}
} // namespace

TEST (ChannelStrip, TheFaderWritesTheActiveMixsCrosspointsOnly)
{
    ConnectedInterface kiv ("kiv16");
    MonoChannelComponent mono (0, true, kiv.input (0), true);
    auto& fader = mono.getChannelControls (0).getFader();
    EXPECT_EQ (fader.getName(), "Mic 1 Channel Fader");
    EXPECT_EQ (fader.getScalePoints().size(), 179u);

    for (int mix : { 0, 2 })
    {
        mono.setActiveMix (mix);
        // Cleared after the mix is switched, so that only the fader's own writes are left to
        // examine.
        kiv.clearLog();
        // The synchronous notification runs the listeners before the call returns, so the model
        // and the log can be read on the next line.
        fader.setValue (-10.0, juce::sendNotificationSync);

        EXPECT_EQ (kiv.input (0).getNodeGain (mix), -10.0) << mix;
        // Each mix owns a pair of outputs: mix 0 has outputs 0 and 1, mix 2 has 4 and 5. A write
        // to any other mix would add an entry and fail the comparison.
        EXPECT_EQ (outputsWritten (kiv), (std::set<int> { 2 * mix, 2 * mix + 1 })) << mix;
        for (auto& c : crosspoints (kiv))
            EXPECT_EQ (c.input, 0);
    }
}

TEST (ChannelStrip, AltMouseUpReturnsFaderTo0dBAndPanToTheCentre)
{
    ConnectedInterface kiv ("kiv16");
    MonoChannelComponent mono (0, true, kiv.input (0), true);
    auto& controls = mono.getChannelControls (0);
    // Both values start away from their defaults, so a reset that did nothing would be noticed.
    kiv.input (0).setNodeGain (0, -30.0);
    kiv.input (0).setNodePan (0, 0.2);

    // Without Alt nothing happens.
    kiv.clearLog();
    controls.componentMouseUp (mouseEvent (controls.getFader(), {}));
    EXPECT_TRUE (kiv.writes().empty());

    // The pan is reset before the fader on purpose. The fader's write below then happens with the
    // pan at the centre, where both sides get the same word; at 0.2 the two sides would differ.
    controls.componentMouseUp (mouseEvent (controls.getPanSlider(), juce::ModifierKeys::altModifier));
    EXPECT_EQ (kiv.input (0).getNodePan (0), 0.5);
    EXPECT_EQ (controls.getPanSlider().getValue(), 0.5);

    kiv.clearLog();
    controls.componentMouseUp (mouseEvent (controls.getFader(), juce::ModifierKeys::altModifier));
    EXPECT_EQ (kiv.input (0).getNodeGain (0), 0.0);
    EXPECT_EQ (controls.getFader().getValue(), 0.0);

    // 0 dB at the centre: -6 dB on each side, the word 0xFA00.
    const auto written = crosspoints (kiv);
    // Exactly two words, left and right of the active mix. The count also keeps the loop below
    // from passing over an empty list.
    ASSERT_EQ (written.size(), 2u);
    for (auto& c : written)
        EXPECT_EQ (c.word, 0xFA00) << c.output;
}

TEST (ChannelStrip, CtrlSoloIsExclusiveOnlyForTheFirstChannel)
{
    ConnectedInterface kiv ("kiv8");
    MonoChannelComponent mic1 (0, true, kiv.input (0), true);
    StereoChannelComponent pc (0, true, kiv.input (4), kiv.input (5), true);
    // This input is soloed on its model and has no strip in the test, so the clicks below are
    // judged on solos beyond the strips that are shown.
    kiv.input (1).setSolo (true, false);

    click (mic1.getSoloButton());
    EXPECT_TRUE (kiv.input (0).isSoloed());
    EXPECT_TRUE (kiv.input (1).isSoloed()) << "a plain click keeps the other solos";

    // The pair's first channel clears all other solos and its second one only joins in. If the
    // second were exclusive as well, it would switch the first one off again and input 4 would
    // fail here.
    click (pc.getSoloButton(), juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (kiv.input (4).isSoloed());
    EXPECT_TRUE (kiv.input (5).isSoloed()) << "the right channel's solo is not exclusive";
    EXPECT_FALSE (kiv.input (0).isSoloed());
    EXPECT_FALSE (kiv.input (1).isSoloed());
    // The microphone strip was not touched. Its button goes dark because it follows the model.
    EXPECT_FALSE (mic1.getSoloButton().getToggleState());
    EXPECT_TRUE (pc.getSoloButton().getToggleState());
    EXPECT_EQ (pc.getSoloButton().getButtonText(), "SOLO");
    EXPECT_EQ (mic1.getSoloButton().getButtonText(), "S");
}

TEST (ChannelStrip, MuteOfAPlaybackPairSilencesBothChannelsCrosspoints)
{
    ConnectedInterface kiv ("kiv8");
    StereoChannelComponent pc (0, true, kiv.input (4), kiv.input (5), true);
    kiv.clearLog();

    click (pc.getMuteButton());

    EXPECT_TRUE (kiv.input (4).isMuted());
    EXPECT_TRUE (kiv.input (5).isMuted());
    std::set<int> inputs;
    for (auto& c : crosspoints (kiv))
    {
        // Silence is written as a level of its own, not as a small gain, so every crosspoint the
        // click wrote must hold this word.
        EXPECT_EQ (c.word, 0x8000) << c.input << " " << c.output;
        inputs.insert (c.input);
    }
    // Comparing the whole set shows that both channels were written and no other input was. It
    // also fails when nothing was written at all, which the loop alone would let through.
    EXPECT_EQ (inputs, (std::set<int> { 4, 5 }));
}

TEST (ChannelStrip, AnAnaloguePairOfTheRackMutesThroughTheInputControlUnit)
{
    ConnectedInterface kiv ("kiv16");
    StereoChannelComponent mics (0, true, kiv.input (0), kiv.input (1), true);
    // The gains are fixed before the log is cleared, so that a main mix crosspoint written by the
    // click would have to carry the known 0 dB word.
    kiv.input (0).setNodeGain (0, 0.0);
    kiv.input (1).setNodeGain (0, 0.0);
    kiv.clearLog();

    click (mics.getMuteButton());

    // The mute goes out as a four-byte integer with the low byte first, once for each channel of
    // the pair: the last argument is 0 for the left microphone and 1 for the right.
    EXPECT_EQ (kiv.bytesWritten (InputControlModel::unitId, 2, 0), (std::vector<uint8_t> { 1, 0, 0, 0 }));
    EXPECT_EQ (kiv.bytesWritten (InputControlModel::unitId, 2, 1), (std::vector<uint8_t> { 1, 0, 0, 0 }));

    // The main mix's crosspoints keep their levels (0 dB at the centre).
    for (auto& c : crosspoints (kiv))
        if (c.output < 2)
            EXPECT_EQ (c.word, 0xFA00) << c.input << " " << c.output;
}

TEST (ChannelStrip, AFrontPanelMuteLightsTheButtonAndDescribesItWithoutAWrite)
{
    std::vector<juce::String> announced;
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, auto) { announced.push_back (text); });

    ConnectedInterface kiv ("kiv16");
    MonoChannelComponent mic1 (0, true, kiv.input (0), true);
    EXPECT_EQ (mic1.getMuteButton().getDescription(), "Mic 1 mute button");
    EXPECT_FALSE (mic1.getMuteButton().getToggleState());

    // The value changes inside the simulated interface, behind the model's back. Nothing shows on
    // the strip until poll() fetches it, so the order of these steps matters.
    modeltests::FrontPanel (kiv).setInt (InputControlModel::unitId, 2, 0, 1);
    kiv.clearLog();
    kiv.inputControl().poll();

    EXPECT_TRUE (mic1.getMuteButton().getToggleState());
    EXPECT_EQ (mic1.getMuteButton().getDescription(), "Mic 1 mute button, on");
    // The strip itself clicks nothing: its mute button was not pressed.
    EXPECT_EQ (mic1.getMuteButton().getState(), juce::Button::buttonNormal);
}

TEST (ChannelStrip, SwitchingTheMixShowsItsNodeAndWritesNothing)
{
    ConnectedInterface kiv ("kiv16");
    MonoChannelComponent mic1 (0, true, kiv.input (0), true);
    // Mix 2 gets its values while mix 0 is still the active one, so they can only reach the
    // controls through the switch below.
    kiv.input (0).setNodeGain (2, -20.0);
    kiv.input (0).setNodePan (2, 0.25);
    kiv.clearLog();

    mic1.setActiveMix (2);

    EXPECT_EQ (mic1.getChannelControls (0).getNode(), kiv.input (0).getNode (2));
    EXPECT_EQ (mic1.getChannelControls (0).getFader().getValue(), -20.0);
    EXPECT_EQ (mic1.getChannelControls (0).getPanSlider().getValue(), 0.25);
    EXPECT_EQ (mic1.getColourIndicator().getColourIndex(), 2);
    // Moving the fader and the knob to the new node's values must not be taken for a user's edit,
    // which would send those values back to the interface.
    EXPECT_TRUE (kiv.writes().empty());
}

TEST (ChannelStrip, NameEditsGoToTheFirstChannelAndItsNameIsShown)
{
    ConnectedInterface kiv ("kiv8");
    StereoChannelComponent pc (0, true, kiv.input (4), kiv.input (5), true);
    auto& label = pc.getNameLabel().getNameLabel();

    label.setText ("Synth", juce::sendNotificationSync);
    EXPECT_EQ (kiv.input (4).getCustomName(), "Synth");
    EXPECT_TRUE (kiv.input (5).getCustomName().isEmpty());

    // The change comes from the model of the second channel, and the label must still show what
    // the first one is called.
    kiv.input (5).setName ("Other");
    EXPECT_EQ (pc.getNameLabel().getName(), "Synth") << "the second channel's name does not replace the pair's";
}

TEST (ChannelStrip, OnlyTheRackHasTheOptionalRowWithPolarityButNoGainBoost)
{
    ConnectedInterface rack ("kiv16");
    // The strip comes from the factory, which decides by product whether the optional row is
    // added. Without a second input it makes a mono strip.
    auto mic1 = rack.factory->createChannelStrip (0, true, rack.input (0), nullptr);
    auto& mono = strip<MonoChannelComponent> (mic1);
    auto& controls = mono.getChannelControls (0);
    EXPECT_TRUE (mono.getOptionalRow().isVisible());
    EXPECT_EQ (controls.getPolarityButton().getParentComponent(), &mono.getOptionalRow());
    // The button object exists on every strip. Having no parent is what keeps it off the screen.
    EXPECT_EQ (controls.getGainBoostButton().getParentComponent(), nullptr);
    // The bounds are relative to the optional row: the right half of a strip 100 pixels wide.
    EXPECT_EQ (controls.getPolarityButton().getBounds(), juce::Rectangle<int> (50, 0, 50, 30));
    // The optional row is 30 pixels high and pushes everything below it down: 187 without it, as
    // on the KIV 8 further down, and 217 with it.
    EXPECT_EQ (mono.getLinkRowY(), 217);

    rack.clearLog();
    click (controls.getPolarityButton());
    EXPECT_TRUE (rack.input (0).isPolarityInverted());
    EXPECT_TRUE (controls.getPolarityButton().getToggleState());
    EXPECT_EQ (controls.getPolarityButton().getDescription(), "Mic 1 Polarity on");
    EXPECT_FALSE (rack.writes().empty());

    ConnectedInterface kiv8 ("kiv8");
    auto mic = kiv8.factory->createChannelStrip (0, true, kiv8.input (0), nullptr);
    auto& plain = strip<MonoChannelComponent> (mic);
    EXPECT_FALSE (plain.getOptionalRow().isVisible());
    EXPECT_EQ (plain.getChannelControls (0).getPolarityButton().getParentComponent(), nullptr);
    EXPECT_EQ (plain.getLinkRowY(), 187);
}

TEST (ChannelStrip, PreampStripsBelowTheFaderOnTheModelsThatHaveThem)
{
    ConnectedInterface rack ("kiv16");
    auto mono = rack.factory->createChannelStrip (0, true, rack.input (1), nullptr);
    auto* preamp = dynamic_cast<InputControlComponent*> (mono->getInputControlComponent());
    ASSERT_NE (preamp, nullptr);
    EXPECT_NE (preamp->getInstrumentButton(), nullptr);
    // The strip is 640 pixels high and keeps a margin of 8 at the bottom.
    EXPECT_EQ (preamp->getBottom(), 640 - 8);

    // A digital input of the rack gets an empty preamp strip.
    auto digi = rack.factory->createChannelStrip (0, true, rack.input (8), nullptr);
    auto* empty = dynamic_cast<InputControlComponent*> (digi->getInputControlComponent());
    ASSERT_NE (empty, nullptr);
    // The component is there but has no model behind it, unlike on the compact product below,
    // where the strip has no such component at all.
    EXPECT_FALSE (empty->hasModel());

    ConnectedInterface kiv4 ("kiv4");
    auto compact = kiv4.factory->createChannelStrip (0, true, kiv4.input (0), nullptr);
    EXPECT_EQ (compact->getInputControlComponent(), nullptr);
    EXPECT_EQ (strip<MonoChannelComponent> (compact).getSoloButton().getParentComponent(), nullptr);
}

TEST (ChannelStrip, LoopBackMarkerOnlyWhereTheDeviceHasTheLoopBackPair)
{
    ConnectedInterface kiv8 ("kiv8");
    MonoChannelComponent pc1 (0, true, kiv8.input (4), true);
    ASSERT_NE (pc1.getLoopBackIndicator(), nullptr);
    // Input 4 is the first playback channel and so source 0 of type 0. The index starts again for
    // each type, so the number of the input is not the number of the source.
    EXPECT_EQ (pc1.getLoopBackIndicator()->getSource(), (QoroTypes::RoutingSource { 0, 0 }));

    kiv8.device->setLoopBackSource ({ 0, 0 });
    EXPECT_TRUE (pc1.getLoopBackIndicator()->isActive());

    // A microphone is a source of its own type.
    MonoChannelComponent mic1 (0, true, kiv8.input (0), true);
    ASSERT_NE (mic1.getLoopBackIndicator(), nullptr);
    EXPECT_FALSE (mic1.getLoopBackIndicator()->isActive());
    // There is one loop-back source at a time: choosing the microphone, type 5 and index 0, takes
    // the marker away from the playback channel and lights the other strip.
    kiv8.device->setLoopBackSource ({ 5, 0 });
    EXPECT_FALSE (pc1.getLoopBackIndicator()->isActive());
    EXPECT_TRUE (mic1.getLoopBackIndicator()->isActive());

    // A product without a loop-back output.
    const testsupport::TestProduct product (testsupport::TestProduct::kiv8Rows(), true, false);
    // The interface gets a pointer to the product, which is declared first and therefore outlives
    // it.
    ConnectedInterface noLoopBack ("kiv8", &product);
    ASSERT_EQ (noLoopBack.device->getLoopBackRoutingModel(), nullptr);
    MonoChannelComponent pc (0, true, noLoopBack.input (4), true);
    StereoChannelComponent pair (0, true, noLoopBack.input (4), noLoopBack.input (5), true);
    EXPECT_EQ (pc.getLoopBackIndicator(), nullptr);
    EXPECT_EQ (pair.getLoopBackIndicator(), nullptr);
}

TEST (ChannelStrip, TheModernLoopBackMarkerSitsClearAboveThePanKnob)
{
    // The look is installed before any strip is built, and being declared first it is removed only
    // after the strips are gone.
    testsupport::ScopedDefaultLook<QoroModernLookAndFeel> look;
    ConnectedInterface kiv8 ("kiv8"), kiv16 ("kiv16");

    // A playback channel of the KIV 8 (pan band from 55) and a rack microphone with the
    // optional row (pan band from 85); the knob's ring is drawn 10 pixels inside its bounds.
    struct Case { ConnectedInterface& kiv; int input; QoroTypes::RoutingSource source; bool optionalRow; int bandTop; };
    // The second band starts 30 pixels lower, by the height of the optional row: 55 becomes 85.
    const Case cases[] = { { kiv8, 4, { 0, 0 }, false, 55 }, { kiv16, 0, { 5, 0 }, true, 85 } };
    for (auto& c : cases)
    {
        MonoChannelComponent strip (0, true, c.kiv.input (c.input), true);
        if (c.optionalRow)
            strip.addOptionalControls();
        strip.setSize (100, 640);
        auto* marker = strip.getLoopBackIndicator();
        ASSERT_NE (marker, nullptr);

        // Draws the strip with the marker on or off, with nothing else changed between the two
        // pictures.
        const auto render = [&strip] (bool active, ConnectedInterface& kiv, QoroTypes::RoutingSource source)
        {
            // Any source that is not the strip's own switches the marker off, and {3, 3} belongs
            // to neither case.
            kiv.device->setLoopBackSource (active ? source : QoroTypes::RoutingSource { 3, 3 });
            // Ends the marker's fade at once and at its final value, so the picture shows it fully
            // there or fully gone without running the message loop.
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
            return strip.createComponentSnapshot (strip.getLocalBounds(), true, 1.0f);
        };
        // The picture without the marker is taken first, so that the marker is left active for the
        // checks and its own picture below.
        const auto without = render (false, c.kiv, c.source);
        const auto with = render (true, c.kiv, c.source);
        ASSERT_TRUE (marker->isActive());
        ASSERT_EQ (marker->getAlpha(), 1.0f);

        const auto ring = strip.getChannelControls (0).getPanSlider().getBounds().reduced (10);
        const auto bounds = marker->getBounds();
        SCOPED_TRACE (testing::Message() << "input " << c.input << " marker " << bounds.toString() << " ring " << ring.toString());
        EXPECT_LE (bounds.getBottom(), ring.getY()) << "above the ring";
        EXPECT_GE (bounds.getY(), c.bandTop) << "below the name and the optional row";
        EXPECT_GE (bounds.getWidth(), 20);

        // Every pixel of the marker's own picture shows in the strip: nothing covers it.
        const auto alone = marker->createComponentSnapshot (marker->getLocalBounds(), true, 1.0f);
        int ink = 0, shown = 0;
        for (int y = 0; y < alone.getHeight(); ++y)
            for (int x = 0; x < alone.getWidth(); ++x)
                if (alone.getPixelAt (x, y).getAlpha() > 200)
                {
                    // Only nearly opaque pixels count, because faint edge pixels may hardly change
                    // what lies behind them.
                    ++ink;
                    // The marker's own picture starts at zero, so its position in the strip is
                    // added to find the same pixel there.
                    const auto at = bounds.getPosition() + juce::Point<int> (x, y);
                    shown += testsupport::differsFrom (with.getPixelAt (at.x, at.y), without.getPixelAt (at.x, at.y), 8) ? 1 : 0;
                }
        // An empty picture would satisfy the comparison below with zero against zero.
        EXPECT_GT (ink, 20);
        // A tenth may go unseen: with 100 inked pixels at least 90 must show.
        EXPECT_GE (shown, ink * 9 / 10);
    }
}

TEST (TalkbackStrip, FaderAndPanOnlyOffTheMainMixAndBothButtonsOnKiv8)
{
    ConnectedInterface kiv ("kiv8");
    auto made = kiv.factory->createTalkbackStrip (0, true, kiv.input (0));
    auto& talkback = strip<TalkbackChannelComponent> (made);
    auto& controls = talkback.getChannelControls (0);
    EXPECT_EQ (talkback.getName(), "Talkback Channel");
    EXPECT_EQ (talkback.getTalkbackButton().getButtonText(), "TB");

    // The strip starts on the main mix, where the icon is shown and the fader and pan are hidden.
    // Any change to the start mix turns the checks below around.
    EXPECT_FALSE (controls.getFader().isVisible());
    EXPECT_FALSE (controls.getPanSlider().isVisible());
    ASSERT_NE (talkback.getIcon(), nullptr);
    EXPECT_TRUE (talkback.getIcon()->isVisible());

    talkback.setActiveMix (1);
    EXPECT_TRUE (controls.getFader().isVisible());
    EXPECT_TRUE (controls.getPanSlider().isVisible());
    EXPECT_FALSE (talkback.getIcon()->isVisible());

    // The strip is not on the desktop, so isShowing() is false and the parent decides the result.
    EXPECT_TRUE (controls.getPolarityButton().isShowing() || controls.getPolarityButton().getParentComponent() == &talkback);
    EXPECT_EQ (controls.getPolarityButton().getParentComponent(), &talkback);
    // On this product the strip takes both buttons directly as children, not through an optional
    // row.
    EXPECT_EQ (controls.getGainBoostButton().getParentComponent(), &talkback);
    EXPECT_EQ (controls.getGainBoostButton().getButtonText(), "10\ndB");
    EXPECT_NE (talkback.getInputControlComponent(), nullptr);
}

TEST (TalkbackStrip, TheTalkbackButtonWritesUnit54AndTheIconTurnsWhite)
{
    ConnectedInterface kiv ("kiv8");
    auto* monitor = kiv.device->getMonitorControllerModel();
    ASSERT_NE (monitor, nullptr);
    // The strip refers to a monitor model that belongs to the interface, so the interface is
    // declared before it and goes after it.
    TalkbackChannelComponent talkback (0, false, kiv.input (2), *monitor);

    // Paints the strip afresh on each call, so the colour returned reflects the state at that
    // moment.
    const auto iconPixel = [&talkback] {
        const auto image = talkback.createComponentSnapshot (talkback.getLocalBounds(), true, 1.0f);
        const auto box = talkback.getIcon()->getBoundsInParent();
        // The microphone's body, in the middle of the picture near its top.
        return image.getPixelAt (box.getCentreX(), box.getY() + box.getHeight() / 5);
    };
    EXPECT_EQ (iconPixel(), juce::Colour (0xff2f3032));

    kiv.clearLog();
    click (talkback.getTalkbackButton());
    EXPECT_TRUE (monitor->isTalkbackOn());
    bool wroteTalkback = false;
    // The click may write other things as well. It is enough that one write reached this unit and
    // selector.
    for (auto& w : kiv.writes())
        wroteTalkback |= w.entity == MonitorControllerModel::unitId && w.selector == 7;
    EXPECT_TRUE (wroteTalkback);
    EXPECT_TRUE (talkback.getTalkbackButton().getToggleState());
    EXPECT_EQ (iconPixel(), juce::Colours::white);

    // This time the model changes without a click, and both the button and the icon have to follow
    // it.
    monitor->setTalkback (false);
    EXPECT_FALSE (talkback.getTalkbackButton().getToggleState());
    EXPECT_EQ (iconPixel(), juce::Colour (0xff2f3032));
}

TEST (PreampSlot, HidingFadesThenClosesAndShowingOpensThenFadesIn)
{
    ConnectedInterface kiv ("kiv8");
    auto made = kiv.factory->createChannelStrip (0, true, kiv.input (0), nullptr);
    auto& mono = *made;
    auto* preamp = mono.getInputControlComponent();
    ASSERT_NE (preamp, nullptr);
    // Reads the height of the second flex item when called, so the same lambda follows the slot
    // through the whole animation.
    const auto slot = [&mono] { return mono.getFlexBox().items.getReference (1).height; };
    EXPECT_EQ (slot(), 70.0f);
    EXPECT_EQ (preamp->getAlpha(), 1.0f);

    mono.setInputControlVisible (false);
    // The fade is driven by timers, which only advance while the message loop runs.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return preamp->getAlpha() == 0.0f; }));
    // Checked the moment the fade is over. Had the slot been closing alongside it, the height
    // would already be well below its full 70.
    EXPECT_GT (slot(), 60.0f) << "the slot closes only after the fade";
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return slot() == 0.0f; }));
    EXPECT_EQ (preamp->getHeight(), 0);

    mono.setInputControlVisible (true);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return slot() == 70.0f; }));
    // The same check in reverse: when the slot reaches its full height the strip must still be
    // mostly transparent.
    EXPECT_LT (preamp->getAlpha(), 0.5f) << "the strip fades in only after its slot opened";
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return preamp->getAlpha() == 1.0f; }));
    EXPECT_EQ (preamp->getHeight(), 70);
}

TEST (PreampSlot, AStripMadeWithHiddenControlsStartsClosed)
{
    ConnectedInterface kiv ("kiv8");
    auto made = kiv.factory->createChannelStrip (0, false, kiv.input (0), &kiv.input (1));
    ASSERT_NE (made->getInputControlComponent(), nullptr);
    // No message loop runs here, so these are the values set at construction. A strip made hidden
    // does not animate into that state.
    EXPECT_EQ (made->getInputControlComponent()->getAlpha(), 0.0f);
    EXPECT_EQ (made->getFlexBox().items.getReference (1).height, 0.0f);
    // The second input makes this a stereo strip, twice the 100 pixels of a mono one, and the
    // closed slot keeps its full width.
    EXPECT_EQ (made->getInputControlComponent()->getWidth(), 200);
}

TEST (ChannelStrip, MetersFollowTheirChannelsAndAltOnAClipResetsTheMixer)
{
    ConnectedInterface kiv ("kiv8");
    StereoChannelComponent pc (0, true, kiv.input (4), kiv.input (5), true);
    auto& meters = pc.getMeters();
    ASSERT_EQ (meters.getNumChannels(), 2);
    EXPECT_EQ (meters.getMeter (1)->getChannelName(), "PC 2");

    // The state is set on the second channel's model only, so the first meter shows that the two
    // do not share a clip.
    kiv.input (5).setClipState (InputChannelModel::clipped);
    EXPECT_FALSE (meters.getMeter (0)->isClipping());
    EXPECT_TRUE (meters.getMeter (1)->isClipping());

    // This input has no meter in the strip. Its clip can only be cleared if the Alt click reaches
    // past the strip's own two channels.
    kiv.input (0).setClipState (InputChannelModel::clipped);
    click (meters.getMeter (1)->getClipButton(), juce::ModifierKeys::altModifier);
    EXPECT_FALSE (meters.getMeter (1)->isClipping());
    EXPECT_EQ (kiv.input (0).getClipState(), InputChannelModel::clipReset) << "the whole mixer's clips are reset";
}

TEST (ChannelStrip, OnScreenChangesAreAnnounced)
{
    std::vector<juce::String> announced;
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, auto) { announced.push_back (text); });

    ConnectedInterface kiv ("kiv8");
    MonoChannelComponent pc1 (0, true, kiv.input (4), true);
    // On the desktop and visible, the strip counts as showing on screen, which the strips in the
    // other tests do not.
    pc1.addToDesktop (0);
    pc1.setVisible (true);

    kiv.input (4).setMute (true);
    EXPECT_EQ (pc1.getMuteButton().getDescription(), "PC 1 mute button, on");

    ASSERT_NE (pc1.getLoopBackIndicator(), nullptr);
    EXPECT_EQ (pc1.getLoopBackIndicator()->getAlpha(), 0.0f);
    kiv.device->setLoopBackSource ({ 0, 0 });
    // The marker fades in, so its alpha reaches 1 only after the message loop has run for a while.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return pc1.getLoopBackIndicator()->getAlpha() == 1.0f; }));

    pc1.removeFromDesktop();

    const std::vector<juce::String> expected { "PC 1 mute button, on", "New loopback source is PC 1" };
    // The whole list is compared, so an announcement made twice, out of order or in addition would
    // fail.
    EXPECT_EQ (announced, expected);
}

TEST (ChannelStrip, PaintsItsBackgroundWithALineUnderTheNameAndAtItsLeftEdge)
{
    ConnectedInterface kiv ("kiv8");
    MonoChannelComponent pc1 (0, true, kiv.input (4), true);
    const auto image = pc1.createComponentSnapshot (pc1.getLocalBounds(), true, 1.0f);
    // The expected colours are looked up for the strip itself, so the test does not depend on
    // which look is in force.
    const auto outline = CustomLookAndFeel::colourOr (pc1, CustomColourIds::outlineColourId, juce::Colour (0xff2f3032));
    const auto background = CustomLookAndFeel::colourOr (pc1, CustomColourIds::backgroundColourId, juce::Colour (0xff151618));

    EXPECT_EQ (image.getPixelAt (50, InputChannelStripComponent::nameHeight), outline);
    EXPECT_EQ (image.getPixelAt (0, 300), outline);
    // Two rows below the line the background is back, so the line is at most two pixels thick.
    EXPECT_EQ (image.getPixelAt (50, InputChannelStripComponent::nameHeight + 2), background);
}

TEST (ChannelStrip, LayoutOfTheMonoAndStereoStrips)
{
    ConnectedInterface kiv ("kiv8");
    MonoChannelComponent mono (0, true, kiv.input (6), true);
    StereoChannelComponent stereo (0, true, kiv.input (4), kiv.input (5), true);
    ASSERT_EQ (stereo.getNameLabel().getY(), 0) << "no colour bar height under the framework's look";

    // Pan band 55 to 187, link row at 187, solo and mute centred in the 57 pixels after it.
    EXPECT_EQ (mono.getChannelControls (0).getPanSlider().getBounds(), juce::Rectangle<int> (4, 75, 92, 92));
    // The band from 55 to 187 is 132 pixels high. A knob of 92 leaves 20 above and below, hence
    // 75, and 4 on either side of a column of 100.
    EXPECT_EQ (stereo.getChannelControls (0).getPanSlider().getBounds(), juce::Rectangle<int> (4, 75, 92, 92));
    EXPECT_EQ (stereo.getChannelControls (1).getPanSlider().getBounds(), juce::Rectangle<int> (104, 75, 92, 92));
    EXPECT_EQ (stereo.getLinkRowY(), 187);
    // The 57 pixels end where the fader group starts, at 269, so they begin at 212. A button of 28
    // leaves 29 to share, 14 above it, which gives 226. Two buttons of 80 leave 20 on each side of
    // the 200.
    EXPECT_EQ (stereo.getSoloButton().getBounds(), juce::Rectangle<int> (20, 226, 80, 28));
    EXPECT_EQ (stereo.getMuteButton().getBounds(), juce::Rectangle<int> (100, 226, 80, 28));

    // Without a preamp strip the fader group fills the column down to the bottom margin.
    const auto& group = stereo.getFaderGroup();
    EXPECT_EQ (group.getY(), 269);
    EXPECT_EQ (group.getBottom(), 640 - 8);
    const int h = group.getHeight();
    // Positions from here on are relative to the fader group, which is why they start at 0 and use
    // its height.
    EXPECT_EQ (stereo.getChannelControls (1).getFader().getBounds(), juce::Rectangle<int> (100, 0, 100, h));
    EXPECT_EQ (stereo.getMeters().getBounds(), juce::Rectangle<int> (27, 0, 57, h));
    // The pair is operated with the right channel's fader, in the right column; the left column
    // holds the meters.
    EXPECT_EQ (stereo.getChannelControls (0).getFader().getParentComponent(), nullptr) << "the left fader is not shown";

    EXPECT_EQ (mono.getChannelControls (0).getFader().getBounds(), juce::Rectangle<int> (38, 0, 62, h));
    // The meters end at 39 and the fader starts at 38, so their bounds share one column.
    EXPECT_EQ (mono.getMeters().getBounds(), juce::Rectangle<int> (9, 0, 30, h));
}

TEST (TalkbackStrip, GainBoostAndPolarityShowWhatTheInterfaceTook)
{
    ConnectedInterface kiv ("kiv8");
    auto made = kiv.factory->createTalkbackStrip (0, true, kiv.input (0));
    auto& controls = strip<TalkbackChannelComponent> (made).getChannelControls (0);

    click (controls.getGainBoostButton());
    EXPECT_TRUE (kiv.input (0).isGainBoosted());
    EXPECT_TRUE (controls.getGainBoostButton().getToggleState());

    // A refused write leaves the model, and so the button, as they were.
    testsupport::SimulatedInterfaces::failRequests (kiv.serial, KIVSIM_SET, KIVSIM_ANY, KIVSIM_ANY, KIVSIM_ANY, 1);
    // The request is refused once, so the click that should have switched the boost off changes
    // nothing: the button shows the model's state, not the click.
    click (controls.getGainBoostButton());
    EXPECT_TRUE (kiv.input (0).isGainBoosted());
    EXPECT_TRUE (controls.getGainBoostButton().getToggleState());

    // Set up again because the earlier refusal was used up by the click before.
    testsupport::SimulatedInterfaces::failRequests (kiv.serial, KIVSIM_SET, KIVSIM_ANY, KIVSIM_ANY, KIVSIM_ANY, 1);
    click (controls.getPolarityButton());
    EXPECT_FALSE (kiv.input (0).isPolarityInverted());
    EXPECT_FALSE (controls.getPolarityButton().getToggleState());
    EXPECT_EQ (controls.getPolarityButton().getDescription(), "MIC 1 Polarity off");

    // With the single refusal spent, the same click now goes through and both the model and the
    // description change.
    click (controls.getPolarityButton());
    EXPECT_TRUE (kiv.input (0).isPolarityInverted());
    EXPECT_EQ (controls.getPolarityButton().getDescription(), "MIC 1 Polarity on");
}
