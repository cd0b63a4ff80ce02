// The look base: own colours, painter properties, the cached look pointer through look
// changes and reparenting, the plain framework look, and the announcer.

#include "tests/support/MouseEvents.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/support/RecordingLookAndFeel.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/SketchLookAndFeel.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/PainterProperties.h"

#include <gtest/gtest.h>

using namespace testsupport;

// Only the first of two values for one id sticks: red is set, so the later blue is dropped, while
// the id nobody has set takes green.
TEST (LookBase, SetColourIfUnsetKeepsAColourAlreadySet)
{
    RecordingLookAndFeel look;
    look.setColour (CustomColourIds::backgroundColourId, juce::Colours::red);
    look.setColourIfUnset (CustomColourIds::backgroundColourId, juce::Colours::blue);
    look.setColourIfUnset (CustomColourIds::meterRedColourId, juce::Colours::green);
    EXPECT_EQ (look.findColour (CustomColourIds::backgroundColourId), juce::Colours::red);
    EXPECT_EQ (look.findColour (CustomColourIds::meterRedColourId), juce::Colours::green);

    // The sketch look fills its own colours only where a caller has not.
    SketchLookAndFeel sketch;
    // No caller gave this id a colour, so the value read back is the one the sketch look filled in
    // itself.
    EXPECT_EQ (sketch.findColour (CustomColourIds::meterGreenColourId), juce::Colour (0xff1bc388));
}

// The child has neither a colour nor a look of its own, so each answer comes from further up:
// first the fallback, then the parent's colour, then the parent's look.
TEST (LookBase, ColourOrReadsTheComponentThenItsLookAndFallsBackWhenNeitherHasIt)
{
    juce::LookAndFeel_V3 plain;
    juce::Component parent, child;
    parent.addChildComponent (child);
    parent.setLookAndFeel (&plain);
    // juce::LookAndFeel::findColour gives black for an id it does not know, so getting pink shows
    // that the fallback was taken and not that black.
    EXPECT_EQ (CustomLookAndFeel::colourOr (child, CustomColourIds::meterRedColourId, juce::Colours::pink), juce::Colours::pink);
    parent.setColour (CustomColourIds::meterRedColourId, juce::Colours::red);
    EXPECT_EQ (CustomLookAndFeel::colourOr (child, CustomColourIds::meterRedColourId, juce::Colours::pink), juce::Colours::red);
    // A different id from the one set on the parent, so green can come only from the look.
    plain.setColour (CustomColourIds::meterGreenColourId, juce::Colours::green);
    EXPECT_EQ (CustomLookAndFeel::colourOr (child, CustomColourIds::meterGreenColourId, juce::Colours::pink), juce::Colours::green);
    parent.setLookAndFeel (nullptr);
}

// Style is the one default compared across component types: 1 for a slider, 0 for a button.
TEST (LookBase, PainterPropertiesHaveTheirDefaults)
{
    juce::Slider slider;
    juce::TextButton button;
    const auto s = PainterProperties::read (slider);
    const auto b = PainterProperties::read (button);
    EXPECT_EQ (s.styleValue, 1);
    EXPECT_EQ (b.styleValue, 0);
    EXPECT_EQ (b.ticksValue, 0);
    EXPECT_EQ (b.scaleFromEdgeValue, 0.0);
    EXPECT_FALSE (b.halfSegValue);
    EXPECT_EQ (b.chamferValue, 2.0);
    EXPECT_EQ (b.shadowValue, 5.0);
    EXPECT_EQ (b.ptrValue, 0.75);
    EXPECT_FALSE (b.ignoreTextValue);
    EXPECT_EQ (b.aspectValue, 1.0);
    EXPECT_EQ (b.fontWeightValue, 0.0);

    // The values come from the component's own property set under these names. Types are converted
    // on reading: the int 1 under "halfSeg" becomes true and the int 2 under "fontWeight" becomes
    // 2.0.
    auto& props = button.getProperties();
    props.set ("style", 3);
    props.set ("ticks", 1);
    props.set ("halfSeg", 1);
    props.set ("ignoreText", true);
    props.set ("aspect", 1.5);
    props.set ("fontWeight", 2);
    const auto set = PainterProperties::read (button);
    EXPECT_EQ (set.styleValue, 3);
    EXPECT_EQ (set.ticksValue, 1);
    EXPECT_TRUE (set.halfSegValue);
    EXPECT_TRUE (set.ignoreTextValue);
    EXPECT_EQ (set.aspectValue, 1.5);
    EXPECT_EQ (set.fontWeightValue, 2.0);
}

// One meter passes through three looks, and the counts show which of them painted each snapshot.
// The looks are declared outside the inner scope so that they outlive the components that point to
// them.
TEST (LookBase, LookSwitchesAndReparentingReachTheCachedPainter)
{
    RecordingLookAndFeel first, second, third;
    juce::LookAndFeel::setDefaultLookAndFeel (&first);
    {
        juce::Component window;
        window.setSize (40, 100);
        ModernMeterComponent meter;
        meter.setBounds (0, 0, 10, 66);
        window.addAndMakeVisible (meter);
        // JUCE sends a change of the default look only to components on the desktop and their
        // children, so without this the meter would not hear of the switch below.
        ScopedOnDesktop onScreen (window);

        // A snapshot paints at once, without the message loop, so the count can be checked on the
        // next line.
        meter.createComponentSnapshot (meter.getLocalBounds());
        EXPECT_EQ (first.count ("drawModernMeter"), 1);

        // The default look changes under a mounted component.
        juce::LookAndFeel::setDefaultLookAndFeel (&second);
        meter.createComponentSnapshot (meter.getLocalBounds());
        EXPECT_EQ (second.count ("drawModernMeter"), 1);
        EXPECT_EQ (second.count ("prepareMeterImage"), 1) << "the new look prepares its own picture";

        // A new parent with its own look.
        juce::Component other;
        other.setLookAndFeel (&third);
        // Adding the meter here also takes it out of the window. JUCE reports such a move through
        // parentHierarchyChanged and not through lookAndFeelChanged, so a cached look pointer has
        // to be renewed on that path as well.
        other.addAndMakeVisible (meter);
        meter.createComponentSnapshot (meter.getLocalBounds());
        EXPECT_EQ (third.count ("drawModernMeter"), 1);
        EXPECT_EQ (third.count ("prepareMeterImage"), 1) << "a reparenting counts as a look change";

        window.addAndMakeVisible (meter);
        meter.createComponentSnapshot (meter.getLocalBounds());
        // The window has no look of its own, so the meter is back under the default one: its count
        // goes from 1 to 2.
        EXPECT_EQ (second.count ("drawModernMeter"), 2);
        // Reset while the looks still exist, so that the default does not point to a destroyed
        // object.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
}

// The recording look is the default and the plain one belongs to the parent. A widget that used
// the default instead of its parent's look would therefore leave a recorded call.
TEST (LookBase, UnderThePlainFrameworkLookNoPainterIsCalled)
{
    ScopedDefaultLook<RecordingLookAndFeel> recording;
    juce::LookAndFeel_V3 plain;
    {
        juce::Component parent;
        parent.setLookAndFeel (&plain);
        parent.setSize (400, 300);

        ModernMeterComponent meter;
        ModernCombinedMeterComponent combined;
        MeterGroupComponent group (2);
        HistoryMeter history;
        ModernSliderWithMeter knob ("knob", 1);
        CustomScaledFader fader ("fader");
        // The fader has no parent yet and still resolves to the recording look here, so the final
        // check covers this step too.
        fader.setScalePoints ({ -60.0, -6.0, 0.0 });
        for (auto* c : std::initializer_list<juce::Component*> { &meter, &combined, &group, &history, &knob, &fader })
        {
            // Added before it is sized, so that the resize already happens under the plain look.
            parent.addAndMakeVisible (c);
            c->setBounds (0, 0, 60, 200);
        }

        // Levels, clip state and timer ticks are driven by hand because no message loop runs in
        // this test. Each is a path that could reach a painter besides painting itself.
        combined.setClipState (2);
        meter.setLevel (-3.0f);
        meter.meterTimerTick();
        history.timerCallback();
        knob.setValue (0.5);
        knob.timerCallback();
        const auto image = parent.createComponentSnapshot (parent.getLocalBounds());
        EXPECT_TRUE (image.isValid());
        EXPECT_FALSE (fader.getScaleImage().isValid());
        // The message after << is evaluated only on failure, so front() is never called on an
        // empty list.
        EXPECT_TRUE (recording->calls.empty()) << recording->calls.front().name;
        // This comes after the check because it puts the widgets back under the recording look,
        // which may then record calls.
        parent.setLookAndFeel (nullptr);
    }
}

TEST (LookBase, TheViewportFadeDrawsNothingUnlessALookPaintsIt)
{
    SketchLookAndFeel sketch;
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    image.clear (image.getBounds(), juce::Colours::blue);
    {
        // The graphics context ends with this scope, before the pixel is read.
        juce::Graphics g (image);
        static_cast<ViewPortFadeOverlay::LookAndFeelMethods&> (sketch)
            .drawViewPortFadeOverlay (g, juce::ColourGradient::vertical (juce::Colours::black, 0.0f, juce::Colours::white, 10.0f));
    }
    // Halfway down a black to white gradient of height 10 a painted fade would be grey, so blue
    // means nothing was drawn.
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::blue);
}

TEST (Announcer, AnnouncesOnlyForAComponentWithAnAccessibilityHandler)
{
    std::vector<std::pair<juce::String, AccessibilityAnnouncer::Priority>> said;
    // The sink receives the announcements in place of the system, and only for this scope.
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& t, AccessibilityAnnouncer::Priority p) { said.push_back ({ t, p }); });

    juce::Component c;
    c.setSize (20, 20);
    // JUCE gives a component no accessibility handler until it is in a desktop window.
    EXPECT_FALSE (AccessibilityAnnouncer::announce (c, "off screen"));

    {
        ScopedOnDesktop window (c);
        EXPECT_TRUE (AccessibilityAnnouncer::announce (c, "hello", AccessibilityAnnouncer::Priority::high));
        // The component is still on the desktop, so the accessible flag is the only thing that
        // differs from the call that succeeded.
        c.setAccessible (false);
        EXPECT_FALSE (AccessibilityAnnouncer::announce (c, "not accessible"));
    }
    // One entry shows that the two refused calls did not reach the sink. It is an ASSERT because
    // the next lines index the list.
    ASSERT_EQ (said.size(), 1u);
    EXPECT_EQ (said[0].first, "hello");
    EXPECT_EQ (said[0].second, AccessibilityAnnouncer::Priority::high);
}
