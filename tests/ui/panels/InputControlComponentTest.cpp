// The preamp strip and the stereo pair on real input-control models over simulated
// interfaces: what the controls write, what a poll shows, and the layout.

#include "tests/support/PixelFacts.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/look/QoroModernLookAndFeel.h"
#include "ui/panels/InputControlComponent.h"
#include "ui/panels/StereoInputControlComponent.h"

#include <gtest/gtest.h>

using namespace panelstests;

namespace
{
// Works preamp strips through their own controls and compares the four-byte values that reach a
// simulated interface; in the other direction a value is changed in the simulation, poll() fetches
// it, and the strip is read back. The log is cleared just before the step under test, so what it
// then holds comes from that step. Later tests check the bounds of strips and pairs, and the last
// ones paint them in a given look and measure where the text lands.
constexpr int unit = InputControlModel::unitId;

struct Kiv8Preamp : ::testing::Test
{
    ConnectedInterface kiv { "kiv8" };
};
} // namespace

TEST_F (Kiv8Preamp, GainKnobWritesWholeDecibelsTimes256)
{
    InputControlComponent strip (&kiv.inputControl(), 0, 0);
    auto& knob = strip.getGainKnob();
    EXPECT_EQ (knob.getName(), "Mic 1 Gain slider");
    EXPECT_EQ (knob.getMinimum(), -8.0);
    EXPECT_EQ (knob.getMaximum(), 50.0);
    EXPECT_EQ (knob.getInterval(), 1.0);

    // Decibels times 256 as a signed number, low byte first: 23 * 256 = 5888 = 0x1700 gives 00 17
    // 00 00, and -3 * 256 = -768 = 0xFFFFFD00 gives 00 FD FF FF. The negative case shows that the
    // sign reaches the top bytes.
    const struct { double value; std::vector<uint8_t> bytes; } cases[] = {
        { 23.0, { 0x00, 0x17, 0x00, 0x00 } },
        { -3.0, { 0x00, 0xFD, 0xFF, 0xFF } },
        { 50.0, { 0x00, 0x32, 0x00, 0x00 } },
    };
    for (auto& c : cases)
    {
        kiv.clearLog();
        // The synchronous notification runs the knob's listeners before setValue returns, so the
        // write can be checked without a message loop.
        knob.setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (kiv.bytesWritten (unit, 1, 0), c.bytes) << c.value;
        // Right bytes sent twice would pass the check above, so the number of writes counts as
        // well.
        EXPECT_EQ (kiv.writes().size(), 1u) << c.value;
    }
}

TEST_F (Kiv8Preamp, FrontPanelGainShowsAfterThePollAndSendsNothing)
{
    InputControlComponent strip (&kiv.inputControl(), 1, 0);
    modeltests::FrontPanel (kiv).setInt (unit, 1, 1, 5952); // 23.25 dB
    // Cleared after the change and before the poll, so that an echo sent in answer to the poll
    // would be seen.
    kiv.clearLog();

    kiv.inputControl().poll();

    // 5952 / 256 = 23.25 lies between the knob's steps of 1 dB and shows as 23.
    EXPECT_EQ (strip.getGainKnob().getValue(), 23.0);
    EXPECT_TRUE (kiv.writes().empty());
}

TEST_F (Kiv8Preamp, PhantomPowerWritesTheOppositeAndLightsOnlyAfterThePoll)
{
    std::vector<juce::String> announced;
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, auto) { announced.push_back (text); });

    InputControlComponent strip (&kiv.inputControl(), 0, 0);
    auto& button = strip.getPhantomButton();
    EXPECT_EQ (button.getButtonText(), "48V");
    EXPECT_EQ (button.getDescription(), "Mic 1 phantom power off");

    click (button);

    EXPECT_EQ (kiv.bytesWritten (unit, 0, 0), (std::vector<uint8_t> { 1, 0, 0, 0 }));
    // The description follows the request at once, while the light waits for the interface's
    // report.
    EXPECT_EQ (button.getDescription(), "Mic 1 phantom power on");
    EXPECT_FALSE (button.getToggleState()) << "lit before the interface reported it";

    kiv.clearLog();
    kiv.inputControl().poll();
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (kiv.writes().empty());

    click (button);
    EXPECT_EQ (kiv.bytesWritten (unit, 0, 0), (std::vector<uint8_t> { 0, 0, 0, 0 }));
    EXPECT_EQ (button.getDescription(), "Mic 1 phantom power off");
}

TEST_F (Kiv8Preamp, NoInstrumentSwitchOnTheEightChannelModel)
{
    InputControlComponent strip (&kiv.inputControl(), 0, 0);
    // The getter gives null when a strip has no such switch, so callers have to check it.
    EXPECT_EQ (strip.getInstrumentButton(), nullptr);
}

TEST_F (Kiv8Preamp, AnInputTheModelDoesNotHaveGivesAnEmptyStrip)
{
    // 4 follows directly on input 3, which the stereo pair uses on this model. -1 is below the
    // instrument count of 2, so a mere "less than the count" test would give it a switch.
    for (int input : { 4, 9, -1 })
    {
        InputControlComponent strip (&kiv.inputControl(), input, 2);
        EXPECT_FALSE (strip.hasModel()) << input;
        EXPECT_EQ (strip.getNumChildComponents(), 0) << input;
        // An empty strip keeps the full size of 100 x 70.
        EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 100, 70)) << input;
    }

    InputControlComponent none (nullptr, 0, 0);
    EXPECT_EQ (none.getNumChildComponents(), 0);
}

TEST (Kiv16Preamp, InstrumentSwitchBelowTheInstrumentCountLightsFromFlagBit1)
{
    ConnectedInterface kiv ("kiv16");
    // The last argument is the number of instrument inputs: with 2, inputs 0 and 1 have the
    // switch, so input 1 is the last with it and input 2 the first without.
    InputControlComponent mic2 (&kiv.inputControl(), 1, 2);
    InputControlComponent mic3 (&kiv.inputControl(), 2, 2);
    ASSERT_NE (mic2.getInstrumentButton(), nullptr);
    EXPECT_EQ (mic3.getInstrumentButton(), nullptr);
    EXPECT_EQ (mic2.getInstrumentButton()->getButtonText(), "INST");

    const modeltests::FrontPanel panel (kiv);
    // Bit 1 is worth 2, so 2 and 3 light the switch; 1 shows that bit 0 alone does not. The
    // expected state changes at every step, so a switch that ignored a poll would fail.
    const struct { int flags; bool lit; } cases[] = { { 2, true }, { 1, false }, { 3, true }, { 0, false } };
    for (auto& c : cases)
    {
        panel.setInt (unit, 4, 1, c.flags);
        kiv.inputControl().poll();
        EXPECT_EQ (mic2.getInstrumentButton()->getToggleState(), c.lit) << c.flags;
    }

    // The switch sets bit 1 of the flags it last heard (3 here stays 3 with bit 1 set).
    panel.setInt (unit, 4, 1, 1);
    // The model has to hear the 1 before the click. The switch then sends 1 | 2 = 3, where a plain
    // 2 would clear bit 0.
    kiv.inputControl().poll();
    kiv.clearLog();
    click (*mic2.getInstrumentButton());
    EXPECT_EQ (kiv.bytesWritten (unit, 4, 1), (std::vector<uint8_t> { 3, 0, 0, 0 }));
}

TEST (StereoPreamp, TwoStripsSideBySideTheRightTakingTheOddPixel)
{
    ConnectedInterface kiv ("kiv8");
    StereoInputControlComponent pair (&kiv.inputControl(), 2, 0);
    EXPECT_EQ (pair.getWidth(), 200);
    EXPECT_EQ (pair.getHeight(), 70);
    EXPECT_EQ (pair.getLeft().getInput(), 2);
    EXPECT_EQ (pair.getRight().getInput(), 3);

    // Half of 201 is 100 in whole pixels: the left strip gets 100, and the right one starts there
    // and takes the remaining 101, so no column stays uncovered.
    pair.setSize (201, 70);
    EXPECT_EQ (pair.getLeft().getBounds(), juce::Rectangle<int> (0, 0, 100, 70));
    EXPECT_EQ (pair.getRight().getBounds(), juce::Rectangle<int> (100, 0, 101, 70));
}

TEST (PreampLayout, ButtonsLeftKnobRightLabelUnderTheKnob)
{
    ConnectedInterface kiv ("kiv16");
    InputControlComponent withInst (&kiv.inputControl(), 0, 2);
    InputControlComponent plain (&kiv.inputControl(), 4, 2);

    EXPECT_EQ (withInst.getPhantomButton().getBounds(), juce::Rectangle<int> (7, 0, 35, 35));
    EXPECT_EQ (withInst.getInstrumentButton()->getBounds(), juce::Rectangle<int> (7, 35, 35, 35));
    // Without an instrument switch the larger button sits at the knob's height: 7 + 23 = 30, the
    // middle of the 60-pixel knob.
    EXPECT_EQ (plain.getPhantomButton().getBounds(), juce::Rectangle<int> (4, 7, 46, 46));

    for (auto* strip : { &withInst, &plain })
    {
        // Label and knob share a centre line: 50 + 23 = 73 and 43 + 30 = 73.
        EXPECT_EQ (strip->getGainLabel().getBounds(), juce::Rectangle<int> (50, 60, 46, 10));
        EXPECT_EQ (strip->getGainKnob().getBounds(), juce::Rectangle<int> (43, 0, 60, 60));
        EXPECT_EQ (strip->getGainLabel().getText(), "GAIN");
        EXPECT_FALSE (strip->getGainLabel().isAccessible());
    }
}

TEST (PreampLook, TheButtonTextsKeepAMarginInsideTheirCircles)
{
    // Declared before the strips, so it is destroyed after them.
    testsupport::ScopedDefaultLook<KivLookAndFeel> look;
    ConnectedInterface kiv ("kiv16");
    InputControlComponent withInst (&kiv.inputControl(), 0, 2);
    InputControlComponent plain (&kiv.inputControl(), 4, 2);

    // The product look's circles: 25 across in the 35-pixel buttons, 36 in the 46-pixel one.
    const struct { IlluminatedButton* button; float diameter; } cases[] = {
        { &withInst.getPhantomButton(), 25.0f },
        { withInst.getInstrumentButton(), 25.0f },
        { &plain.getPhantomButton(), 36.0f },
    };
    for (auto& c : cases)
    {
        auto& button = *c.button;
        ASSERT_FALSE (button.getToggleState());
        const auto fill = button.findColour (CustomColourIds::buttonFrameOffColourId);
        // Painted over the unlit frame's own colour, the circle melts into the ground and the text
        // is left as ink. This holds only for an unlit button, hence the assertion above.
        const auto picture = testsupport::paintedOver (button, fill);
        const auto isInk = [fill] (juce::Colour colour) { return testsupport::differsFrom (colour, fill, 8); };

        // Clear of the circle all round, and three and a half pixels or more from it at the
        // sides, as the S, M and TB circles are.
        const auto circle = juce::Rectangle<float> (c.diameter, c.diameter)
                                .withCentre (button.getLocalBounds().toFloat().getCentre() + juce::Point<float> (0.5f, 0.5f));
        juce::Path inside;
        inside.addEllipse (circle.reduced (2.5f));
        const auto ink = testsupport::inkBounds (picture, picture.getBounds(), isInk);
        // A blank picture has no ink outside the circle either, so it must fail here.
        EXPECT_FALSE (ink.isEmpty()) << button.getButtonText();
        EXPECT_EQ (testsupport::inkOutside (picture, inside, isInk), 0) << button.getButtonText() << " " << c.diameter;
        // In a 35-pixel button the centre is 17.5 + 0.5 = 18 and the circle runs from 5.5 to 30.5,
        // so the ink has to lie between 9 and 27.
        EXPECT_GE ((float) ink.getX(), circle.getX() + 3.5f) << button.getButtonText() << " " << c.diameter;
        EXPECT_LE ((float) ink.getRight(), circle.getRight() - 3.5f) << button.getButtonText() << " " << c.diameter;
    }
}

TEST (PreampLook, TheGainCaptionStaysClearOfTheKnobsLabels)
{
    testsupport::ScopedDefaultLook<QoroModernLookAndFeel> look;
    ConnectedInterface kiv ("kiv16");
    InputControlComponent strip (&kiv.inputControl(), 0, 2);
    auto& knob = strip.getGainKnob();
    auto& caption = strip.getGainLabel();

    // The knob's "∞" and "0" are the only ink in its bottom fifth.
    const auto knobPicture = knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f);
    const auto isInk = [] (juce::Colour c) { return c.getAlpha() > 40; };
    // Both ink areas are moved into the strip's coordinates; measured inside their own components
    // they could not be compared.
    const auto labels = testsupport::inkBounds (knobPicture, knob.getLocalBounds().removeFromBottom (knob.getHeight() / 5), isInk)
                            .translated (knob.getX(), knob.getY());
    const auto captionPicture = caption.createComponentSnapshot (caption.getLocalBounds(), true, 1.0f);
    const auto text = testsupport::inkBounds (captionPicture, captionPicture.getBounds(), isInk).translated (caption.getX(), caption.getY());

    // An empty rectangle intersects nothing, so missing text would pass the check below.
    ASSERT_FALSE (labels.isEmpty());
    ASSERT_FALSE (text.isEmpty());
    EXPECT_FALSE (labels.intersects (text)) << "knob labels " << labels.toString() << ", caption " << text.toString();
    EXPECT_LE (text.getBottom(), strip.getHeight());
}
