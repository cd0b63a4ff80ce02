// The KIV 4 control panel on the real models of a simulated KIV 4: what each user action
// writes, what the interface's own changes show (and that they write nothing back), the
// Trim Wise states, and the few pixels that matter.

#include "tests/support/MouseEvents.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/ui/panels/PresetPageTestSupport.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/look/QoroModernLookAndFeel.h"
#include "tests/support/PixelFacts.h"

using namespace presetpagetests;
using modeltests::Write;

namespace
{
// Opens the panel on a simulated KIV 4 for each test, works its controls as a user would and
// compares the logged writes exactly. In the other direction frontPanel() changes a value in the
// simulation and polls the models, which pass it on to the panel. Selector 5 of the input unit
// holds the Trim Wise state, and entering a knob mode writes 0 to it, so that write turns up in
// many expected lists. The later tests put the panel in a window or give it a look, then judge
// snapshots, bounds and repaint counts.
constexpr int inputUnit = InputControlModel::unitId;
constexpr int outputUnit = OutputControlModel::unitId;
constexpr int blendUnit = BlendMixerModel::unitId;

// Read as entity, selector, channel and value, the same order as the arguments of frontPanel().
const Write trimWiseOff { inputUnit, 5, 0, 0 };

/** A user's turn of a knob: a press shows its value, then the knob moves. */
void turn (ModernSliderWithMeter& knob, double value)
{
    // Setting the knob to the value it already has changes no number. The turn itself goes through
    // the inner slider with a synchronous notification, so its writes are in the log when turn()
    // returns.
    knob.setValue (knob.getValue());
    knob.getSlider().setValue (value, juce::sendNotificationSync);
}

struct Kiv4Panel
{
    // A unit id given here is left out of the simulated interface, and the device then has no
    // model for it; 0 leaves nothing out.
    explicit Kiv4Panel (int withoutUnit = 0) : kiv ("kiv4", withoutUnit)
    {
        panel = std::make_unique<KivSystemComponent> (*kiv.device);
    }

    std::vector<Write> writes() const { return modeltests::writes (kiv); }

    /** The writes to the units the panel works: the mixer's own follow-ups are not its. */
    std::vector<Write> panelWrites() const
    {
        auto all = writes();
        // remove_if keeps the order of the writes that stay, so the result can be compared with a
        // list in the order of sending.
        all.erase (std::remove_if (all.begin(), all.end(),
                                   [] (const Write& w) { return w.entity != inputUnit && w.entity != outputUnit && w.entity != blendUnit; }),
                   all.end());
        return all;
    }

    /** The interface changes a four-byte control itself; the models poll it in. */
    void frontPanel (int unit, int selector, int channel, int32_t value)
    {
        // This changes only the simulation. The panel learns of it through the poll that follows.
        modeltests::FrontPanel (kiv).setInt (unit, selector, channel, value);
        poll();
    }

    void poll()
    {
        // A model is null when the interface lacks its unit, so each one is checked before it is
        // polled.
        if (auto* ic = kiv.device->getInputControlModel())
            ic->poll();
        // The timer callbacks are called directly, so a test needs neither a running message loop
        // nor any waiting.
        if (auto* oc = kiv.device->getOutputControlModel())
            oc->timerCallback();
        if (auto* bm = kiv.device->getBlendMixerModel())
            bm->timerCallback();
    }

    // Members are destroyed in reverse order: the panel goes first, while the device it was given
    // by reference still exists. Moving the panel above kiv would break that.
    presettests::PresetFolder folder;
    producttests::ConnectedProduct kiv;
    std::unique_ptr<KivSystemComponent> panel;
};
} // namespace

TEST (KivSystemPanel, OpensSquareWithItsControlsAndWritesOnlyTheTrimWiseReset)
{
    Kiv4Panel p;
    auto& panel = *p.panel;

    EXPECT_EQ (panel.getName(), "KivSystemComponent");
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 653, 653));
    EXPECT_TRUE (panel.isAspectConstrained());
    EXPECT_EQ (panel.getConstrainer().getMinimumWidth(), 400);
    EXPECT_EQ (panel.getConstrainer().getMaximumHeight(), 980);
    EXPECT_EQ (panel.getKnobMode(), KivSystemComponent::outputVolumeMode);
    EXPECT_TRUE (panel.getOutVolButton().getToggleState());
    EXPECT_EQ (panel.getBigKnob().getName(), "BigKnob");
    EXPECT_EQ (panel.getBigKnob().getSlider().getMinimum(), -128.0);
    EXPECT_EQ (panel.getBigKnob().getSlider().getInterval(), 0.5);
    EXPECT_EQ (panel.getNumInputs(), p.kiv.device->getInputControlModel()->getNumInputs());
    // Later lines use input 1, so the test stops here if there are fewer than two inputs.
    ASSERT_GE (panel.getNumInputs(), 2);
    EXPECT_EQ (panel.getGainSlider (1).getName(), "Input Gain Slider 1");
    EXPECT_EQ (panel.getGainSlider (1).getSlider().getMaximum(), 50.0);
    EXPECT_EQ (panel.getGainLabel (0).getName(), "Mic 1 Gain Label ");
    EXPECT_EQ (panel.getGainLabel (0).getText(), "1");
    EXPECT_EQ (panel.getPhantomButton (0).getName(), "Phantom Button 0");
    EXPECT_EQ (panel.getPhantomButton (0).getButtonText(), "48V");
    EXPECT_EQ (panel.getMuteButton (1).getName(), "Mute Button 1");
    EXPECT_EQ (panel.getArmButton (1).getName(), "TW Arm Button 1");
    EXPECT_FALSE (panel.getArmButton (1).isVisible());
    ASSERT_NE (panel.getLinkButton (0), nullptr);
    EXPECT_EQ (panel.getLinkButton (0)->getName(), "Link");
    EXPECT_FALSE (panel.getPresetPages().isVisible());

    // The radio group: the three mode buttons and Trim Wise, not the output mute.
    for (auto* b : { &panel.getOutVolButton(), &panel.getDawMixButton(), &panel.getTrimWiseButton() })
        EXPECT_EQ (b->getRadioGroupId(), 1) << b->getName();
    // Lighting one button of a radio group puts out the others, so a mute inside the group would
    // switch off the current mode's button.
    EXPECT_EQ (panel.getOutMuteButton().getRadioGroupId(), 0);

    // The replayed automatic-gain state 0 enters the knob mode once.
    EXPECT_EQ (p.writes(), std::vector<Write> { trimWiseOff });
}

TEST (KivSystemPanel, EachUserActionMakesItsExactWrite)
{
    struct Case
    {
        const char* action;
        std::function<void (KivSystemComponent&)> act;
        std::vector<Write> written;
    };

    // Gains and the volume are sent as decibels times 256, blend and pan as they are. Input gain
    // 23 gives 23 * 256 = 5888. The volume drops its half decibel towards zero: -20.5 becomes -20
    // * 256 = -5120, and -0.5 becomes 0. The mode buttons send the Trim Wise reset first, then the
    // knob sends its value.
    const Case cases[] = {
        { "volume to -20.5 dB", [] (auto& p) { turn (p.getBigKnob(), -20.5); }, { { outputUnit, 0, 0, -5120 } } },
        { "volume to -0.5 dB", [] (auto& p) { turn (p.getBigKnob(), -0.5); }, { { outputUnit, 0, 0, 0 } } },
        { "DAW mix, blend to 64",
          [] (auto& p) { clickButton (p.getDawMixButton()); turn (p.getBigKnob(), 64); },
          { trimWiseOff, { blendUnit, 0, 0, 64 } } },
        { "Alt+DAW mix, monitor pan to 30",
          [] (auto& p) { clickButton (p.getDawMixButton(), juce::ModifierKeys::altModifier); turn (p.getBigKnob(), 30); },
          { trimWiseOff, { blendUnit, 1, 0, 30 } } },
        { "gain of input 1 to 23 dB", [] (auto& p) { turn (p.getGainSlider (1), 23); }, { { inputUnit, 1, 1, 5888 } } },
        { "48V of input 0", [] (auto& p) { clickButton (p.getPhantomButton (0)); }, { { inputUnit, 0, 0, 1 } } },
        { "M of input 1", [] (auto& p) { clickButton (p.getMuteButton (1)); }, { { inputUnit, 2, 1, 1 } } },
        { "SEL of input 1 during the pick", [] (auto& p) { clickButton (p.getArmButton (1)); }, { { inputUnit, 4, 1, 1 } } },
        { "Link", [] (auto& p) { clickButton (p.getLinkButton (0)->getButton()); }, { { inputUnit, 3, 0, 1 } } },
        { "out vol button", [] (auto& p) { clickButton (p.getOutVolButton()); }, { trimWiseOff } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.action);
        // A new panel for each case, so no mode or link carries over from the case before.
        Kiv4Panel p;
        // The case's name also acts as a switch: only a text containing "pick" puts Trim Wise into
        // state 1 first, where the arm buttons are shown and enabled. Rewording that text would
        // change what is tested.
        if (juce::String (c.action).contains ("pick"))
            p.frontPanel (inputUnit, 5, 0, 1);
        // Drops the write made on opening and anything caused by entering the pick.
        p.kiv.clearLog();
        c.act (*p.panel);
        EXPECT_EQ (p.writes(), c.written);
    }
}

TEST (KivSystemPanel, TheVolumeKnobShowsTheWholeDecibelsWritten)
{
    Kiv4Panel p;
    turn (p.panel->getBigKnob(), -20.5);
    EXPECT_EQ (p.panel->getBigKnob().getValue(), -20.0);
    // The inner slider has to move as well: it could rest on -20.5 with its step of 0.5, but the
    // value sent was -20.
    EXPECT_EQ (p.panel->getBigKnob().getSlider().getValue(), -20.0);
}

TEST (KivSystemPanel, OutputMuteWritesTheOppositeOfWhatTheInterfaceReports)
{
    // The unit holds the output's on flag: "M" is lit while it is 0 (muted), as every mute.
    Kiv4Panel p;
    EXPECT_FALSE (p.panel->getOutMuteButton().getToggleState()) << "the output is on from plug-in";
    for (int on : { 0, 1 })
    {
        // With 0 reported the button is lit and a click sends 1; with 1 reported it is dark and a
        // click sends 0.
        p.frontPanel (outputUnit, 1, 0, on);
        EXPECT_EQ (p.panel->getOutMuteButton().getToggleState(), on == 0);
        p.kiv.clearLog();
        clickButton (p.panel->getOutMuteButton());
        EXPECT_EQ (p.writes(), (std::vector<Write> { { outputUnit, 1, 0, on != 0 ? 0 : 1 } }));
    }
}

TEST (KivSystemPanel, TrimWiseClickWritesByStateAndArmedInputs)
{
    // From states 0 and 3 a click asks for 1, armed or not. From 1 and 5 it asks for 2 when an
    // input is armed and for 0 when none is. From 2 and 4, tried here with an armed input, it asks
    // for 0.
    const struct { int state; bool armed; int written; } cases[] = {
        { 0, false, 1 }, { 0, true, 1 },
        { 1, false, 0 }, { 1, true, 2 },
        { 5, false, 0 }, { 5, true, 2 },
        { 3, false, 1 }, { 3, true, 1 },
        { 2, true, 0 }, { 4, true, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("state ") + juce::String (c.state) + (c.armed ? " armed" : ""));
        Kiv4Panel p;
        // Arming comes before the state, so the state under test is the last thing the panel hears
        // before the click.
        if (c.armed)
            p.frontPanel (inputUnit, 4, 1, 1);
        p.frontPanel (inputUnit, 5, 0, c.state);
        p.kiv.clearLog();

        clickButton (p.panel->getTrimWiseButton());
        EXPECT_EQ (p.writes(), (std::vector<Write> { { inputUnit, 5, 0, c.written } }));
    }
}

TEST (KivSystemPanel, TrimWiseStatesDriveTheKnobAndThePick)
{
    Kiv4Panel p;
    auto& panel = *p.panel;

    // 1: the user picks inputs.
    p.frontPanel (inputUnit, 5, 0, 1);
    EXPECT_EQ (panel.getTrimWiseState(), 1);
    EXPECT_TRUE (panel.getTrimWiseButton().getToggleState());
    EXPECT_FALSE (panel.getOutVolButton().getToggleState());
    EXPECT_FALSE (panel.getBigKnob().isEnabled());
    EXPECT_FALSE (panel.getGainSlider (0).isEnabled());
    EXPECT_TRUE (panel.getArmButton (0).isVisible());
    EXPECT_TRUE (panel.getArmButton (0).isEnabled());

    // No knob writes anything while the state is not 0.
    p.kiv.clearLog();
    // Disabling a component stops the mouse but not a value set in code, so this turn gets past
    // the disabled knob and shows that the write itself is held back.
    turn (panel.getBigKnob(), -30.0);
    EXPECT_TRUE (p.writes().empty());

    // An armed input: the arm buttons stop blinking.
    EXPECT_EQ (panel.getArmButton (1).getFlashMode(), IlluminatedButton::noFlash);
    p.frontPanel (inputUnit, 4, 0, 1);
    EXPECT_TRUE (panel.getArmButton (0).getToggleState());
    p.frontPanel (inputUnit, 4, 0, 0);
    // The flag has to go to 1 and back before button 1 flashes; on merely entering the pick it did
    // not.
    EXPECT_EQ (panel.getArmButton (1).getFlashMode(), IlluminatedButton::flashWhileOff);

    // 3: busy; the knob shows the progress, 0.04 a tick, and wraps.
    p.frontPanel (inputUnit, 5, 0, 3);
    EXPECT_TRUE (panel.isTimerRunning());
    EXPECT_EQ (panel.getTrimWiseButton().getFlashMode(), IlluminatedButton::flashWhileOn);
    EXPECT_EQ (panel.getBigKnob().getValueStyle(), ModernSliderWithMeter::passiveValueStyle);
    EXPECT_FALSE (panel.getArmButton (0).isEnabled());
    EXPECT_TRUE (panel.getArmButton (0).isVisible());
    p.kiv.clearLog();
    // Ten ticks of 0.04 make 0.4. The steps add up in floating point, hence the tolerance instead
    // of an exact comparison.
    for (int i = 0; i < 10; ++i)
        panel.timerCallback();
    EXPECT_NEAR (panel.getProgress(), 0.4f, 1e-4f);
    EXPECT_NEAR (panel.getBigKnob().getValue(), 0.4, 1e-4);
    // 16 more make 26 ticks, and 26 * 0.04 = 1.04 is past the end of the range, so the progress
    // has started again near 0.
    for (int i = 0; i < 16; ++i)
        panel.timerCallback();
    EXPECT_LT (panel.getProgress(), 0.1f);
    // The progress moves the volume knob's value, and none of those movements may go out as a
    // volume.
    EXPECT_TRUE (p.writes().empty());

    // A mode change mid-run ends the pick and writes 0.
    clickButton (panel.getOutVolButton());
    EXPECT_EQ (p.writes(), std::vector<Write> { trimWiseOff });
    // No poll has run since the click, so the panel stops its timer and hides the arm buttons by
    // itself, without waiting for the interface to report 0.
    EXPECT_FALSE (panel.isTimerRunning());
    EXPECT_FALSE (panel.getArmButton (0).isVisible());

    // 0 reported: the knob mode comes back, with the one write.
    p.frontPanel (inputUnit, 5, 0, 1);
    p.kiv.clearLog();
    p.frontPanel (inputUnit, 5, 0, 0);
    EXPECT_EQ (p.writes(), std::vector<Write> { trimWiseOff });
    EXPECT_EQ (panel.getKnobMode(), KivSystemComponent::outputVolumeMode);
    EXPECT_TRUE (panel.getBigKnob().isEnabled());
    EXPECT_TRUE (panel.getGainSlider (0).isEnabled());
    EXPECT_TRUE (panel.getOutVolButton().getToggleState());
}

TEST (KivSystemPanel, ALinkedKnobWritesOnlyItsOwnInputAndMovesItsPartner)
{
    Kiv4Panel p;
    // Both flags are set by hand here; the next test has the interface carry the link over from
    // one input to the other.
    p.frontPanel (inputUnit, 3, 0, 1);
    p.frontPanel (inputUnit, 3, 1, 1);
    EXPECT_TRUE (p.panel->getLinkButton (0)->getToggleState());
    p.kiv.clearLog();

    turn (p.panel->getGainSlider (1), 23);

    EXPECT_EQ (p.writes(), (std::vector<Write> { { inputUnit, 1, 1, 5888 } }));
    // Nothing was polled after the turn, so the partner moved on this side and not because the
    // interface reported a new gain.
    EXPECT_EQ (p.panel->getGainSlider (0).getValue(), 23.0);
}

TEST (KivSystemPanel, ALinkClickedOnThePanelJoinsBothKnobsAndTheInterfaceFollows)
{
    Kiv4Panel p;
    auto& panel = *p.panel;
    // The two gains start apart, at 10 and 20 dB, so a partner that moves along can be told from
    // one that already stood there.
    p.frontPanel (inputUnit, 1, 0, 10 * 256);
    p.frontPanel (inputUnit, 1, 1, 20 * 256);
    const auto interfaceGain = [&p] (uint8_t input)
    {
        const auto bytes = testsupport::SimulatedInterfaces::control (p.kiv.serial, inputUnit, 1, input, 4);
        // Puts the four bytes together, lowest first, and turns them back into decibels: 00 1E 00
        // 00 is 0x1E00 = 7680, and 7680 / 256 = 30. A reply of another length gives -1000, which
        // matches none of the gains used here.
        return bytes.size() == 4 ? (int) (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24) / 256 : -1000;
    };

    p.kiv.clearLog();
    clickButton (panel.getLinkButton (0)->getButton());
    EXPECT_EQ (p.writes(), (std::vector<Write> { { inputUnit, 3, 0, 1 } })) << "the first input's flag only";
    p.poll();
    // Only input 0 was written, so the flag on input 1 comes from the interface itself.
    for (uint8_t input : { 0, 1 })
        EXPECT_EQ (testsupport::SimulatedInterfaces::control (p.kiv.serial, inputUnit, 3, input, 4), (std::vector<uint8_t> { 1, 0, 0, 0 }))
            << "the interface reads the link on input " << (int) input;
    EXPECT_TRUE (panel.getLinkButton (0)->getToggleState());

    // Either knob moves its partner on screen and writes its own input only; the interface
    // gives the gain to both, and both knobs then show what it reports.
    const struct { int input; double gain; } turns[] = { { 0, 30.0 }, { 1, 15.0 } };
    // Turning each side once shows that the link works in both directions. The second turn starts
    // from the joined 30 dB, so 15 is a real change for both knobs.
    for (auto& t : turns)
    {
        SCOPED_TRACE ("input " + std::to_string (t.input));
        const int partner = 1 - t.input;
        p.kiv.clearLog();
        turn (panel.getGainSlider (t.input), t.gain);
        // Checked before the poll, this is the panel's own movement; after the poll below, the
        // same value has to come from the interface.
        EXPECT_EQ (panel.getGainSlider (partner).getValue(), t.gain);
        // The cast applies to the gain before the multiplication: 30 * 256 = 7680. The gains are
        // whole numbers, so it cuts nothing off.
        EXPECT_EQ (p.writes(), (std::vector<Write> { { inputUnit, 1, t.input, (int64_t) t.gain * 256 } }));

        p.poll();
        for (int input : { 0, 1 })
        {
            EXPECT_EQ (interfaceGain ((uint8_t) input), (int) t.gain) << input;
            EXPECT_EQ (panel.getGainSlider (input).getValue(), t.gain) << input;
        }
    }
}

TEST (KivSystemPanel, TheBigKnobsMeterShowsTheLouderBlendChannelInEveryMode)
{
    Kiv4Panel p;
    auto& knob = p.panel->getBigKnob();
    // Blend channels 0 and 1 at about -20 and -6 dB; the others silent.
    modeltests::FrontPanel (p.kiv).setLevels (blendUnit, 0, { 6554, 32768, 0, 0, 0, 0 });

    // The modes are entered one after another on the same panel. The first needs no action because
    // the panel opens in it.
    const std::pair<const char*, std::function<void()>> modes[] = {
        { "output volume", [] {} },
        { "blend", [&p] { clickButton (p.panel->getDawMixButton()); } },
        { "monitor pan", [&p] { clickButton (p.panel->getDawMixButton(), juce::ModifierKeys::altModifier); } },
    };
    for (auto& [mode, enter] : modes)
    {
        SCOPED_TRACE (mode);
        enter();
        knob.timerCallback(); // the value display ends; the meter shows
        ASSERT_FALSE (knob.isValueDisplayActive());
        // The order matters: the poll brings the level to the knob, and meterStep() then takes it
        // into what is shown.
        p.poll();
        knob.meterStep();
        // 32768 is half of the 16-bit range, and 20 * log10 (0.5) is about -6.02, shown as -6. The
        // quieter channel's -20 must not win, nor may the two be added up.
        EXPECT_EQ (knob.getShownMeterLevel(), -6.0f);
    }
}

TEST (KivSystemPanel, KeysAndTheWheelOnAKnobShowingItsLevelChangeNothing)
{
    Kiv4Panel p;
    auto& panel = *p.panel;
    // One gain knob and the big knob, as the two write to different units.
    for (auto* knob : { &panel.getGainSlider (0), &panel.getBigKnob() })
    {
        SCOPED_TRACE (knob->getName());
        knob->timerCallback(); // the value display ends
        const auto before = knob->getSlider().getValue();
        p.kiv.clearLog();

        knob->getSlider().keyPressed (juce::KeyPress (juce::KeyPress::upKey));
        // The braces set every field to zero, so only the vertical movement given next has an
        // effect.
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = -0.5f;
        knob->getSlider().mouseWheelMove (testsupport::mouseEventAtCentre (knob->getSlider()), wheel);

        EXPECT_EQ (knob->getSlider().getValue(), before) << "the knob shows what the interface holds";
        // Only writes to the panel's own units count here; those to other units are filtered out.
        EXPECT_TRUE (p.panelWrites().empty());
    }
}

TEST (KivSystemPanel, FrontPanelChangesShowAndWriteNothingBack)
{
    Kiv4Panel p;
    auto& panel = *p.panel;
    p.kiv.clearLog();

    p.frontPanel (outputUnit, 0, 0, -2688); // -10.5 dB
    p.frontPanel (inputUnit, 1, 0, 5952);   // 23.25 dB
    p.frontPanel (inputUnit, 0, 1, 1);
    p.frontPanel (inputUnit, 2, 0, 1);

    EXPECT_EQ (panel.getBigKnob().getValue(), -10.5);
    // The panel's knob shows the quarter decibel as reported, although a turn by the user is
    // written in whole decibels.
    EXPECT_EQ (panel.getGainSlider (0).getValue(), 23.25);
    EXPECT_TRUE (panel.getPhantomButton (1).getToggleState());
    EXPECT_TRUE (panel.getMuteButton (0).getToggleState());
    EXPECT_TRUE (p.panelWrites().empty());
    // 80 F5 FF FF is 0xFFFFF580 = -2688, so the interface still holds -10.5 dB. Had the knob sent
    // its value back, the rounding to whole decibels would have left -10 dB there, which is 00 F6
    // FF FF.
    EXPECT_EQ (testsupport::SimulatedInterfaces::control (p.kiv.serial, outputUnit, 0, 0, 4),
               (std::vector<uint8_t> { 0x80, 0xF5, 0xFF, 0xFF }));

    // The blend mode's range clamps the knob: only the pick's reset is written.
    clickButton (panel.getDawMixButton());
    EXPECT_EQ (p.panelWrites(), std::vector<Write> { trimWiseOff });
    EXPECT_EQ (panel.getKnobMode(), KivSystemComponent::blendMode);
    EXPECT_TRUE (panel.areIconsShown());

    // Back on the volume the knob shows the interface's value again.
    p.kiv.clearLog();
    clickButton (panel.getOutVolButton());
    // The blend mode used the same knob with another range in between, so the volume has to be
    // fetched again and not taken from where the knob stood.
    EXPECT_EQ (panel.getBigKnob().getValue(), -10.5);
    EXPECT_FALSE (panel.areIconsShown());
    EXPECT_EQ (p.panelWrites(), std::vector<Write> { trimWiseOff });
}

TEST (KivSystemPanel, TheAltKeySwitchesBetweenBlendAndMonitorPan)
{
    Kiv4Panel p;
    auto& panel = *p.panel;
    clickButton (panel.getDawMixButton());
    // Called directly, as no real key is pressed. Holding Alt changes the mode without a new
    // click, and letting go changes it back.
    panel.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_EQ (panel.getKnobMode(), KivSystemComponent::monitorPanMode);
    // The knob's range changes with the mode, up to 100 for the pan and 127 for the blend, so the
    // maximum tells whether the knob itself followed.
    EXPECT_EQ (panel.getBigKnob().getSlider().getMaximum(), 100.0);
    panel.modifierKeysChanged (juce::ModifierKeys());
    EXPECT_EQ (panel.getKnobMode(), KivSystemComponent::blendMode);
    EXPECT_EQ (panel.getBigKnob().getSlider().getMaximum(), 127.0);

    // Not while Trim Wise runs.
    p.frontPanel (inputUnit, 5, 0, 1);
    // With Trim Wise in state 1 the key is ignored and the mode stays as it was.
    panel.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_EQ (panel.getKnobMode(), KivSystemComponent::blendMode);
}

TEST (KivSystemPanel, WithoutTheOutputUnitTheKnobStaysAtZeroDecibels)
{
    // The panel has to open with a null output model, and its inputs have to work all the same.
    Kiv4Panel p (OutputControlModel::unitId);
    ASSERT_EQ (p.kiv.device->getOutputControlModel(), nullptr);
    EXPECT_EQ (p.panel->getKnobMode(), KivSystemComponent::outputVolumeMode);
    EXPECT_EQ (p.panel->getBigKnob().getValue(), 0.0);
    EXPECT_GE (p.panel->getNumInputs(), 2);
}

//==============================================================================
namespace
{
struct DrawnKivSystemPanel : ::testing::Test
{
    DrawnKivSystemPanel()
    {
        // The window only borrows the panel, which still belongs to p; the second argument fits
        // the window to the panel's size.
        window.setContentNonOwned (p.panel.get(), true);
        window.setVisible (true);
    }

    // Takes the panel out before the members are destroyed, so the window holds no content by the
    // time the panel is deleted.
    ~DrawnKivSystemPanel() override { window.clearContentComponent(); }

    juce::Colour pixelAt (juce::Component& c, juce::Point<int> at)
    {
        // Each call takes a new snapshot, so the colour is that of the moment; the point is given
        // in the component's own coordinates and moved into the panel's.
        const auto image = p.panel->createComponentSnapshot (p.panel->getLocalBounds(), true, 1.0f);
        const auto inPanel = p.panel->getLocalPoint (&c, at);
        return image.getPixelAt (inPanel.x, inPanel.y);
    }

    // Declared first and so destroyed last, after the panel and the window that draw with it.
    testsupport::ScopedDefaultLook<KivLookAndFeel> look;
    Kiv4Panel p;
    TestWindow window;
};

int distance (juce::Colour a, juce::Colour b)
{
    // Adds up the differences of the three colour channels, from 0 for equal to 765 for black
    // against white. Alpha is left out.
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

/** The smallest distance of a pixel in the area to the colour. */
int closest (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Above the largest possible distance of 765, so the first pixel looked at replaces it. An
    // area without pixels returns this 1000.
    int best = 1000;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmin (best, distance (image.getPixelAt (x, y), colour));
    return best;
}

/** Lets the lit buttons finish fading. */
void settleFades (IlluminatedButton& b)
{
    // The limit of 20 ticks ends the loop even if a fade does not finish.
    for (int i = 0; i < 20 && b.isFading(); ++i)
        b.timerCallback();
}
} // namespace

TEST_F (DrawnKivSystemPanel, LitButtonsShowTheirColours)
{
    p.frontPanel (inputUnit, 0, 0, 1);  // 48V on input 0, not on input 1
    p.frontPanel (inputUnit, 5, 0, 1);  // Trim Wise on
    // A button caught in the middle of its fade would show a mixture of its two colours.
    for (auto* b : { &p.panel->getPhantomButton (0), &p.panel->getPhantomButton (1), &p.panel->getTrimWiseButton() })
        settleFades (*b);

    const auto image = p.panel->createComponentSnapshot (p.panel->getLocalBounds(), true, 1.0f);

    // Trim Wise is filled with its green.
    auto& trimWise = p.panel->getTrimWiseButton();
    // A sixth of the width from the left and at half height, the point lies in the filled part
    // beside the text.
    const auto inside = p.panel->getLocalPoint (&trimWise, juce::Point<int> (trimWise.getWidth() / 6, trimWise.getHeight() / 2));
    EXPECT_LE (distance (image.getPixelAt (inside.x, inside.y), juce::Colour (KivSystemComponent::trimWiseColour)), 3);

    // A lit 48V draws its frame in its red; an unlit one's frame is dark (the text is red on both,
    // so only the left edge, clear of the text, is looked at).
    const auto frameDistance = [&] (IlluminatedButton& b)
    {
        const auto edge = p.panel->getLocalArea (&b, b.getLocalBounds().withWidth (b.getWidth() / 5));
        return closest (image, edge, juce::Colour (KivSystemComponent::phantomOnColour));
    };
    // The two limits lie far apart, so smoothed edge pixels do not decide: a lit frame has a pixel
    // within 60 of the red, and an unlit one stays at least 200 away.
    EXPECT_LE (frameDistance (p.panel->getPhantomButton (0)), 60);
    EXPECT_GE (frameDistance (p.panel->getPhantomButton (1)), 200);
}

TEST_F (DrawnKivSystemPanel, TheOverlayDarkensThePanel)
{
    const juce::Point<int> corner (5, p.panel->getHeight() - 5);
    const auto before = pixelAt (*p.panel, corner);
    p.panel->showLoadPresetPage();
    auto& overlay = p.panel->getPresetPages().getOverlay();
    // The overlay fades in, so its ticks are run by hand before the second look; 40 is the most
    // that are allowed.
    for (int i = 0; i < 40 && overlay.isFading(); ++i)
        overlay.timerCallback();

    const auto after = pixelAt (*p.panel, corner);
    // The corner must fall to about half its brightness or less. The added 0.01 leaves room for
    // rounding: from 0.20 it has to drop below 0.11.
    EXPECT_LT (after.getBrightness(), before.getBrightness() * 0.5f + 0.01f);
    EXPECT_EQ (p.panel->getPresetPages().getBounds(), p.panel->getLocalBounds());
    EXPECT_TRUE (p.panel->getPresetPages().getOverlay().isVisible());
}

TEST_F (DrawnKivSystemPanel, TheBackgroundTakesTheLooksColour)
{
    const auto colour = look->findColour (CustomColourIds::backgroundColourId);
    EXPECT_EQ (p.panel->getBackground().getColour(), colour);
    // Checks the painted pixel as well as the stored colour, since the background could hold the
    // right one and still be covered.
    EXPECT_EQ (pixelAt (*p.panel, { 3, 3 }), colour);
}

TEST_F (DrawnKivSystemPanel, TheKnobIsCentredAtTheLargestSize)
{
    window.setSize (980, 980);
    // 980 is the largest size the panel's constrainer allows. The panel is sized directly too, so
    // its bounds are exact whatever share the window's frame takes.
    p.panel->setSize (980, 980);
    const auto knob = p.panel->getBigKnob().getBounds();
    EXPECT_NEAR (knob.getCentreX(), 490, 1);
    EXPECT_GT (knob.getWidth(), 300);
    const auto left = p.panel->getGainSlider (0).getBounds(), right = p.panel->getGainSlider (1).getBounds();
    // Centres that mirror each other about 490 add up to 980: 200 and 780, for example. Each may
    // be one pixel off through rounding, hence the 2.
    EXPECT_NEAR (left.getCentreX() + right.getCentreX(), 980, 2) << "the gain knobs lie symmetric";
}

TEST (KivSystemPanel, InTheModernLookThe48VAndMRowLeavesTheNumbersAndKnobLabelsFree)
{
    testsupport::ScopedDefaultLook<QoroModernLookAndFeel> look;
    Kiv4Panel p;
    auto& panel = *p.panel;
    const auto isInk = [] (juce::Colour c) { return c.getAlpha() > 40; };
    const auto inkIn = [&] (juce::Component& c, juce::Rectangle<int> area)
    {
        const auto picture = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        // The ink is measured inside the component and returned in the panel's coordinates, where
        // it can be compared with the buttons' bounds.
        return panel.getLocalArea (&c, testsupport::inkBounds (picture, area, isInk));
    };

    for (int input = 0; input < 2; ++input)
    {
        auto& knob = panel.getGainSlider (input);
        auto& number = panel.getGainLabel (input);
        // The knob's "∞" and "0" sit in its bottom rows, under the ring.
        const auto knobLabels = inkIn (knob, knob.getLocalBounds().removeFromBottom (14));
        const auto numberInk = inkIn (number, number.getLocalBounds());
        // Empty ink would intersect nothing and make the checks below pass without any text.
        ASSERT_FALSE (knobLabels.isEmpty()) << input;
        ASSERT_FALSE (numberInk.isEmpty()) << input;

        for (auto* button : { &panel.getPhantomButton (input), &panel.getMuteButton (input) })
        {
            // Widening the ink by 2 on each side demands a gap and not merely that nothing
            // overlaps.
            EXPECT_FALSE (button->getBounds().intersects (knobLabels.expanded (2))) << input << " " << button->getBounds().toString() << " " << knobLabels.toString();
            EXPECT_FALSE (button->getBounds().intersects (numberInk.expanded (2))) << input << " " << button->getBounds().toString() << " " << numberInk.toString();
            EXPECT_LE (button->getBottom(), panel.getLinkButton (0)->getBottom());
        }
    }
}

TEST_F (DrawnKivSystemPanel, AKnobShowingItsLevelLooksAsTheLookDrawsIt)
{
    // The knob under the meter is drawn once and kept: it must look as drawn afresh.
    p.frontPanel (inputUnit, 1, 0, 20 * 256);
    for (auto* knob : { &p.panel->getBigKnob(), &p.panel->getGainSlider (0) })
    {
        SCOPED_TRACE (knob->getName());
        // Ends the value display, so that the level set next is what the knob draws.
        knob->timerCallback();
        knob->setMeterLevel (-12.0f);
        knob->meterStep();
        ASSERT_FALSE (knob->isValueDisplayActive());

        const auto shown = knob->createComponentSnapshot (knob->getLocalBounds(), true, 1.0f);
        // Taken twice because the first snapshot may be the one that fills the kept picture, and
        // the second then draws from it. Both have to match.
        const auto shownAgain = knob->createComponentSnapshot (knob->getLocalBounds(), true, 1.0f);

        auto& slider = knob->getSlider();
        const auto area = knob->getRotaryArea();
        const auto rotary = slider.getRotaryParameters();
        juce::Image drawn (juce::Image::ARGB, knob->getWidth(), knob->getHeight(), true);
        {
            juce::Graphics g (drawn);
            // The reference is built in the order of the screen, the knob first and its meter on
            // top, with the area, angles and value taken from the knob under test.
            look->drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                    (float) slider.valueToProportionOfLength (slider.getValue()), rotary.startAngleRadians,
                                    rotary.endAngleRadians, slider);
            look->drawSliderMeter (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), knob->getShownMeterLevel(),
                                   rotary.startAngleRadians, rotary.endAngleRadians, slider);
        }

        // Two blank pictures would match as well, so the reference must be opaque at its centre.
        ASSERT_EQ (drawn.getPixelAt (area.getCentreX(), area.getCentreY()).getAlpha(), 255) << "the knob is drawn";
        int worst = 0;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                for (const auto& image : { shown, shownAgain })
                {
                    const auto a = image.getPixelAt (x, y), b = drawn.getPixelAt (x, y);
                    // Alpha is compared separately, because distance() looks at the colour
                    // channels only.
                    worst = juce::jmax (worst, distance (a, b), std::abs (a.getAlpha() - b.getAlpha()));
                }
        EXPECT_LE (worst, 6);
    }
}

TEST_F (DrawnKivSystemPanel, AKnobShowingItsLevelRepaintsOnlyWhenItsLitDotsChange)
{
    auto& knob = p.panel->getGainSlider (0);
    knob.timerCallback();
    knob.setMeterLevel (-40.0f);
    // Brings the meter to -40 dB before the counter is attached, so the first step below repeats
    // the level already shown.
    knob.meterStep();
    auto& repaints = testsupport::RepaintCounter::attach (knob.getSlider());

    // -40 and -37 dB light the same dots; -30 dB one more.
    const struct { float level; int repaints; } steps[] = { { -40.0f, 0 }, { -37.0f, 0 }, { -30.0f, 1 }, { -30.0f, 1 } };
    for (auto& s : steps)
    {
        knob.setMeterLevel (s.level);
        knob.meterStep();
        EXPECT_EQ (repaints.requests(), s.repaints) << s.level;
    }
    // The counter sits in the slider's cached image slot, and emptying the slot deletes it, so the
    // reference must not be used after this line.
    knob.getSlider().setCachedComponentImage (nullptr);
}
