/*
 * Tests the name strip, labels, text field, indicators and frames that draw through the current
 * look, as well as the forwarding of mouse events. Look installs a KitTestLook as the default for
 * a scope, and a snapshot makes a widget paint so that either its pixels or the arguments recorded
 * by the look can be checked. Animations and fades are moved on by hand, through the animator or
 * by calling timerCallback, so no test waits for real time. Where clicks matter, a ScreenPointer
 * drives the component.
 */
#include "tests/ui/widgets/KitTestLook.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/ScreenPointer.h"
#include "ui/widgets/ChannelIndicatorColour.h"
#include "ui/widgets/ChannelStripName.h"
#include "ui/widgets/ComponentMouseEvent.h"
#include "ui/widgets/IndicatorLED.h"
#include "ui/widgets/ModernGroupComponent.h"
#include "ui/widgets/ModernToggleButton.h"
#include "ui/widgets/TextEditorWithPlaceholder.h"
#include "ui/widgets/ViewPortFadeOverlay.h"

#include <gtest/gtest.h>

#include <set>

using Look = testsupport::ScopedDefaultLook<kittests::KitTestLook>;
using testsupport::ScreenPointer;

namespace
{
/** The text an editor of the label holds after typing. */
juce::String typeInto (juce::Label& label, const juce::String& typed)
{
    // The text editor exists only while the label is being edited, so it has to be opened before
    // anything can be typed.
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    // The marker matches none of the expected texts, so a missing editor shows up as a failed
    // comparison instead of a crash.
    if (editor == nullptr)
        return "<no editor>";
    // Characters go in one at a time, as keystrokes do, so each is accepted or refused on its own.
    for (auto c : typed)
        editor->insertTextAtCaret (juce::String::charToString (c));
    return editor->getText();
}

// Looks at alpha alone, whatever colour a pixel has, and stops at the first one that is not fully
// clear. An image without pixels counts as transparent.
bool allTransparent (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}
} // namespace

//==============================================================================
TEST (ChannelStripName, TheNameEditorTakesSixteenCharactersFromItsSet)
{
    // A refused character is dropped without ending the input: in "Kick#2" the # is lost and the 2
    // after it is still taken, giving "Kick2".
    struct Case
    {
        const char* typed;
        const char* kept;
    } const cases[] = {
        { "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP" }, // a 17th character is refused
        { "Vox \"1\"", "Vox 1" },
        { "Kick#2", "Kick2" },
        { "me@home", "mehome" },
        { "Gtr (L) -6/+6 ok!", "Gtr (L) -6/+6 ok" }, // its set, space included, up to 16
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // A new strip for every row, so text typed in one cannot carry over into the next.
        ChannelStripName name ("Channel 1", ChannelStripName::analogue);
        name.setSize (100, 60);
        EXPECT_EQ (typeInto (name.getNameLabel(), c.typed), c.kept);
    }
}

TEST (ChannelStripName, NameTitleAndLabelSettings)
{
    ChannelStripName name ("Channel 1", ChannelStripName::digital);
    // One call has to update the component name, the accessible title and the label's description
    // together.
    name.setName ("Snare");
    EXPECT_EQ (name.getName(), "Snare");
    EXPECT_EQ (name.getTitle(), "Snare");
    EXPECT_EQ (name.getNameLabel().getDescription(), "Toggle this object to change Snare labelling");
    EXPECT_TRUE (name.getNameLabel().isEditableOnDoubleClick());
    EXPECT_FALSE (name.getNameLabel().isEditableOnSingleClick());
    name.setSize (100, 60);
    // The colours are read from the live editor, since that is the object the user sees while
    // typing.
    name.getNameLabel().showEditor();
    auto* editor = name.getNameLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colours::white);
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), juce::Colours::transparentBlack);
    // Discards the edit and deletes the editor, so the pointer above must not be used after this.
    name.getNameLabel().hideEditor (true);

    // The caption text is already in place while the label is hidden; only its zero alpha and its
    // accessibility flag keep it from the user.
    EXPECT_EQ (name.getTypeLabel().getText(), "DIGITAL");
    EXPECT_EQ (name.getTypeLabel().getAlpha(), 0.0f);
    EXPECT_FALSE (name.getTypeLabel().isAccessible());

    EXPECT_EQ (ChannelStripName::captionFor (0), "ANALOGUE");
    EXPECT_EQ (ChannelStripName::captionFor (2), "DAW");
    EXPECT_EQ (ChannelStripName::captionFor (3), "TALKBACK");
    EXPECT_EQ (ChannelStripName::captionFor (4), "");
}

TEST (ChannelStripName, TheCaptionAnimatesInOnceAndOutOnce)
{
    ChannelStripName name ("Channel 1", ChannelStripName::daw);
    name.setSize (100, 60);
    auto& animator = name.getAnimator();
    // With the caption hidden the name takes the full height.
    EXPECT_EQ (name.getNameLabel().getBounds(), juce::Rectangle<int> (0, 0, 100, 60));

    name.setTypeLabelShown (true);
    EXPECT_TRUE (animator.isAnimating (&name.getTypeLabel()));
    EXPECT_TRUE (animator.isAnimating (&name.getNameLabel()));
    // The caption becomes accessible as soon as showing starts, not when the animation ends.
    EXPECT_TRUE (name.getTypeLabel().isAccessible());
    // Passing true moves the components to their final bounds and alpha instead of leaving them
    // midway.
    animator.cancelAllAnimations (true); // lands at the end

    EXPECT_EQ (name.getTypeLabel().getAlpha(), 1.0f);
    // The 60 pixel height is split 60 to 40: 36 for the name and 24 for the caption that starts
    // right below it.
    EXPECT_EQ (name.getNameLabel().getBounds(), juce::Rectangle<int> (0, 0, 100, 36));
    EXPECT_EQ (name.getTypeLabel().getBounds(), juce::Rectangle<int> (0, 36, 100, 24));

    // Asking for the state already in effect must leave the animator idle, otherwise repeated
    // calls would restart the movement.
    name.setTypeLabelShown (true);
    EXPECT_FALSE (animator.isAnimating()) << "showing again does not animate again";

    name.setTypeLabelShown (false);
    EXPECT_TRUE (animator.isAnimating (&name.getTypeLabel()));
    // Hiding is also animated, so it has to be finished by hand before the end state can be
    // checked.
    animator.cancelAllAnimations (true);
    EXPECT_EQ (name.getTypeLabel().getAlpha(), 0.0f);
    EXPECT_FALSE (name.getTypeLabel().isAccessible());
    EXPECT_EQ (name.getNameLabel().getBounds(), juce::Rectangle<int> (0, 0, 100, 60));

    name.setTypeLabelShown (false);
    EXPECT_FALSE (animator.isAnimating());
}

// A strip 60 pixels high has rows 0 to 59, so "bottomRow" hits the very last one. With the caption
// shown the name covers only rows 0 to 35, and the click at 20 is still inside it.
TEST (ChannelStripName, ADoubleClickAnywhereOnTheShownNameOpensEditing)
{
    struct Case
    {
        const char* name;
        bool captionShown;
        juce::Point<int> at;
        bool edits;
    } const cases[] = {
        { "upperHalf", false, { 50, 10 }, true },
        { "lowerHalf", false, { 50, 50 }, true },
        { "bottomRow", false, { 50, 59 }, true },
        { "nameAboveTheCaption", true, { 50, 20 }, true },
    };

    // Declared before the strips so that it is still the default look when they are destroyed.
    Look look;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChannelStripName name ("Channel 1", ChannelStripName::analogue);
        name.setName ("Kick");
        name.setSize (100, 60);
        if (c.captionShown)
        {
            name.setTypeLabelShown (true);
            // Finishes the move first, so that the clicks meet the final layout and not one in
            // transition.
            name.getAnimator().cancelAllAnimations (true);
        }

        ScreenPointer screen (name);
        screen.clickAt (c.at);
        // The second click at the same spot is what turns the pair into a double click.
        screen.clickAt (c.at);
        EXPECT_EQ (name.getNameLabel().isBeingEdited(), c.edits);
        // Closes the editor, if one is open, before the pointer and the strip go out of scope.
        name.getNameLabel().hideEditor (true);
    }
}

TEST (RestrictableLabel, TheDescriptionFollowsTheText)
{
    // Until the text changes, the description is built from the second argument, "Main", and not
    // from the first.
    RestrictableLabel label ("MIX MASTER", "Main");
    EXPECT_EQ (label.getDescription(), "Toggle this object to change Main labelling");
    // Sent synchronously, so whatever reacts to the change has finished before the check below.
    label.setText ("Phones", juce::sendNotificationSync);
    EXPECT_EQ (label.getDescription(), "Toggle this object to change Phones labelling");
}

// The focus handlers are called directly, so the test needs neither a window nor real keyboard
// focus.
TEST (TextEditorWithPlaceholder, ThePlaceholderComesBackWhenTheFieldIsLeftEmpty)
{
    TextEditorWithPlaceholder field ("Preset Name", "Enter a name");
    EXPECT_EQ (field.getText(), "Enter a name");
    // Grey sets the placeholder apart from text the user entered.
    EXPECT_EQ (field.findColour (juce::TextEditor::textColourId), juce::Colour (0xff808080));

    field.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (field.getText(), "");
    field.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (field.getText(), "Enter a name");

    field.focusGained (juce::Component::focusChangedDirectly);
    field.setText ("Live set");
    field.focusLost (juce::Component::focusChangedDirectly);
    field.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (field.getText(), "Live set") << "the user's own text stays";

    // The field recognises its placeholder by comparing text, so an entry that happens to be
    // identical is treated as the placeholder and removed on the next focus.
    field.setText ("Enter a name"); // typed by the user, equal to the placeholder
    field.focusLost (juce::Component::focusChangedDirectly);
    field.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (field.getText(), "");
}

//==============================================================================
TEST (IndicatorLED, AStateWithoutAColourDrawsATransparentLed)
{
    // The map ties state numbers to colours. State 5 is left out on purpose to reach the fallback,
    // which is transparent and not an error.
    IndicatorLED led ({ { 1, juce::Colours::red }, { 2, juce::Colours::green } });
    EXPECT_EQ (led.getName(), "Indicator LED Compoent");
    led.setSize (30, 30);

    led.setState (5);
    EXPECT_TRUE (allTransparent (led.createComponentSnapshot (led.getLocalBounds(), true, 1.0f)));
    EXPECT_EQ (led.getColourFor (5), juce::Colours::transparentBlack);

    led.setState (1);
    const auto image = led.createComponentSnapshot (led.getLocalBounds(), true, 1.0f);
    // The centre of the 30 by 30 component, where the lamp itself is opaque; the glow around it is
    // checked near the left edge.
    const auto lamp = image.getPixelAt (15, 15);
    EXPECT_GT (lamp.getRed(), 250) << "the lamp in the middle";
    EXPECT_EQ (lamp.getGreen(), 0);
    EXPECT_EQ (lamp.getAlpha(), 255);
    EXPECT_LT (image.getPixelAt (1, 15).getAlpha(), 30) << "the glow fades out toward the edge";
}

//==============================================================================
TEST (ChannelIndicatorColour, AnAnimatedChangePassesFourBlendsThenLands)
{
    Look look;
    ChannelIndicatorColour strip ("Indicator", 1);
    // Both start as true so that the expectation can only pass if the call has cleared them.
    bool self = true, children = true;
    strip.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    // Colour ids are a base plus the index: index 0 is 0x2000201, so index 1 is 0x2000202 and
    // index 3 is 0x2000204.
    const auto from = look->findColour (0x2000201 + 1);
    const auto to = look->findColour (0x2000201 + 3);
    EXPECT_EQ (strip.getCurrentColour(), from);
    EXPECT_EQ (strip.getIndicatorHeight(), 10);

    // An animated change takes five timer ticks. The first four show blends that equal neither
    // end, and the fifth sets the exact target and ends the fade.
    strip.setColourIndex (3, true);
    EXPECT_TRUE (strip.isFading());
    std::set<juce::uint32> blends;
    for (int tick = 1; tick <= 4; ++tick)
    {
        strip.timerCallback();
        const auto c = strip.getCurrentColour();
        EXPECT_NE (c, from);
        EXPECT_NE (c, to);
        // The glow has to follow the blend: its first stop is the current colour at a quarter of
        // full alpha.
        EXPECT_EQ (strip.getGlow().getColour (0), c.withAlpha (0.25f));
        blends.insert (c.getARGB());
    }
    // A set keeps equal colours once, so four entries prove that every tick gave a different
    // blend.
    EXPECT_EQ (blends.size(), 4u);
    EXPECT_TRUE (strip.isFading());

    strip.timerCallback();
    EXPECT_EQ (strip.getCurrentColour(), to);
    EXPECT_FALSE (strip.isFading());

    strip.setSize (20, 10);
    // Called only to make the strip paint; the returned pixel is ignored and the look's record is
    // checked instead.
    kittests::pixelAt (strip, 1, 1);
    EXPECT_EQ (look->lastIndicatorColour, to);

    // Without animation the new colour applies at once and no fade is left running.
    strip.setColourIndex (0, false);
    EXPECT_EQ (strip.getCurrentColour(), look->findColour (0x2000201));
    EXPECT_FALSE (strip.isFading());
}

TEST (LookDrawnFrames, GroupGetsItsFillTextAndLeftJustification)
{
    Look look;
    ModernGroupComponent group (true, "Group", "OUTPUTS");
    group.setSize (100, 50);
    // The snapshot makes the group paint, which fills in the fields read below.
    kittests::pixelAt (group, 1, 1);
    EXPECT_TRUE (look->lastGroupFill);
    EXPECT_EQ (look->lastGroupText, "OUTPUTS");
    EXPECT_EQ (look->lastGroupJustification, juce::Justification::left);
}

TEST (LookDrawnFrames, ViewPortFadeIsDrawnByTheLookOrNotAtAll)
{
    {
        // Each half has its own scope, so the first look is taken down before the second is
        // installed.
        Look look;
        ViewPortFadeOverlay fade;
        EXPECT_EQ (fade.getName(), "ViewPortFadeOverlay");
        bool self = true, children = true;
        fade.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
        fade.setSize (50, 20);
        const auto image = fade.createComponentSnapshot (fade.getLocalBounds(), true, 1.0f);
        // One snapshot means one paint, and so exactly one call to the look.
        EXPECT_EQ (look->fadeOverlayCalls, 1);
        EXPECT_LE (image.getPixelAt (0, 5).getAlpha(), 3) << "transparent at the edge";
        // The gradient has reached an alpha of about 0x70, which is 112, by x 30; two levels
        // either way are allowed for rounding.
        EXPECT_NEAR (image.getPixelAt (30, 5).getAlpha(), 0x70, 2);
    }
    {
        testsupport::ScopedDefaultLook<testsupport::SketchLookAndFeel> look; // keeps the empty default
        ViewPortFadeOverlay fade;
        fade.setSize (50, 20);
        EXPECT_TRUE (allTransparent (fade.createComponentSnapshot (fade.getLocalBounds(), true, 1.0f)));
    }
}

//==============================================================================
TEST (ComponentMouseEvent, ForwardsUpEnterAndExitLastListenerFirst)
{
    // Both recorders write to one shared log, so the order between listeners can be seen as well
    // as the events themselves.
    struct Recorder : ComponentMouseEvent::Listener
    {
        Recorder (std::vector<juce::String>& l, const juce::String& n) : log (l), name (n) {}
        void componentMouseUp (const juce::MouseEvent&) override { log.push_back (name + " up"); }
        void componentMouseEnter (const juce::MouseEvent&) override { log.push_back (name + " enter"); }
        void componentMouseExit (const juce::MouseEvent&) override { log.push_back (name + " exit"); }
        std::vector<juce::String>& log;
        juce::String name;
    };

    std::vector<juce::String> log;
    Recorder a (log, "a"), b (log, "b");
    ComponentMouseEvent events;
    events.addListener (&a);
    events.addListener (&b);
    // Adding a listener again or adding null changes nothing: four calls leave two listeners. The
    // repeat does not move "a" either, so the order stays a, b and is walked from the back.
    events.addListener (&a);
    events.addListener (nullptr);
    EXPECT_EQ (events.getNumListeners(), 2);

    juce::Component window, child;
    window.setSize (100, 100);
    child.setBounds (20, 20, 40, 40);
    window.addAndMakeVisible (child);
    // Passing true also asks for events from components nested inside the child.
    child.addMouseListener (&events, true);
    {
        ScreenPointer screen (window);
        // The child covers 20 to 59 on both axes of the window, so this move enters it and the one
        // to (90, 90) leaves it.
        screen.moveTo ({ 30, 30 });
        screen.clickAt ({ 30, 30 });
        screen.moveTo ({ 90, 90 });
    }
    child.removeMouseListener (&events);

    // The click also includes a mouse press, which has no entry because it is not forwarded.
    EXPECT_EQ (log, (std::vector<juce::String> { "b enter", "a enter", "b up", "a up", "b exit", "a exit" }));
}

TEST (LookDrawnFrames, UnderAnotherLookThePainterWidgetsDrawNothingOfTheirOwn)
{
    // A stock JUCE look has none of the painter functions these widgets use, and they must cope
    // with that by leaving their area clear.
    testsupport::ScopedDefaultLook<juce::LookAndFeel_V4> plain;
    ChannelIndicatorColour indicator ("Indicator", 2);
    ModernGroupComponent group (true, "Group", "OUTPUTS");
    ModernToggleButton toggle (juce::Colours::red, "Mono");
    ViewPortFadeOverlay fade;

    // The list type is spelled out because the four pointers have different types and could not be
    // deduced as one.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &indicator, &group, &toggle, &fade })
    {
        SCOPED_TRACE (c->getName().toStdString());
        c->setSize (40, 30);
        EXPECT_TRUE (allTransparent (c->createComponentSnapshot (c->getLocalBounds(), true, 1.0f)));
    }
    // The height comes from the look as well: 10 with the test look above, and 0 when the look
    // cannot supply it.
    EXPECT_EQ (indicator.getIndicatorHeight(), 0);
}
