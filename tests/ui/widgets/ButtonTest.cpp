/*
 * Checks how the kit's buttons report clicks, fade, blink, choose colours and paint. The tests run
 * without waiting for real time: they call the timer callbacks themselves and then read the
 * illumination, the progress or a painted pixel. Blinking buttons share one UiUpdateTimer, which
 * the FlashClock fixture deletes before and after its tests so that phase and registrations do not
 * leak. The default look and the current modifier keys are global too, and scoped objects put them
 * in place for a test. A look must outlive the buttons that use it, so it is declared before them.
 */
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/ScreenPointer.h"
#include "tests/ui/widgets/KitTestLook.h"
#include "ui/look/PainterProperties.h"
#include "ui/widgets/AnimatedLinkButton.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/ModernLinkButton.h"
#include "ui/widgets/ModernPolarityButton.h"
#include "ui/widgets/ModernToggleButton.h"
#include "ui/widgets/UiUpdateTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using Look = testsupport::ScopedDefaultLook<kittests::KitTestLook>;
using testsupport::ScreenPointer;
using kittests::pixelAt;

namespace
{
struct RecordingListener : ModifierKeyButton::Listener
{
    // Optional; when empty, the listener merely records.
    std::function<void (ModifierKeyButton*)> onClick;
    std::vector<juce::ModifierKeys> clicks;

    void modifierKeyButtonClicked (ModifierKeyButton* b, const juce::ModifierKeys& mods) override
    {
        // Recorded before the hook runs, because the hook may delete the button or change the
        // listener list.
        clicks.push_back (mods);
        if (onClick)
            onClick (b);
    }
};

/** Sets the modifier keys held for a click made in code. */
struct HeldModifiers
{
    // The old modifiers are saved in the initialiser, before the body overwrites the global value.
    // The destructor restores them, so a test that returns early does not leave a key held for the
    // next one.
    explicit HeldModifiers (juce::ModifierKeys mods) : saved (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = mods;
    }
    ~HeldModifiers() { juce::ModifierKeys::currentModifiers = saved; }
    juce::ModifierKeys saved;
};

/** Runs the fade timer until the illumination holds still; returns the steps that moved it. */
int settle (IlluminatedButton& b)
{
    // For a fade from 0 to 1 the result is 8: the ninth callback changes nothing and ends the
    // loop.
    int moves = 0;
    for (int i = 0; i < 40 && b.isFading(); ++i)
    {
        const auto before = b.getIllumination();
        b.timerCallback();
        // Under the pointer the timer keeps running while the illumination rests at its target, so
        // isFading() alone would not end the loop. A step without movement does.
        if (b.getIllumination() == before)
            break;
        ++moves;
    }
    return moves;
}

// Creates the clock if there is none. A test that asks whether the clock exists must therefore use
// getInstanceWithoutCreating() instead.
UiUpdateTimer& flashClock()
{
    return *UiUpdateTimer::getInstance();
}
} // namespace

//==============================================================================
TEST (ModifierKeyButton, ListenersHearTheClickLastFirstWithTheModifiersThenTheFunction)
{
    ModifierKeyButton button ("b");
    std::vector<int> order;
    RecordingListener first, second;
    first.onClick = [&] (ModifierKeyButton*) { order.push_back (1); };
    second.onClick = [&] (ModifierKeyButton*) { order.push_back (2); };
    // Listeners are called from the last added to the first, and onClickWithModifiers after them,
    // hence the expected order 2, 1, 3.
    button.addListener (&first);
    button.addListener (&second);
    button.onClickWithModifiers = [&] (const juce::ModifierKeys& mods)
    {
        EXPECT_TRUE (mods.isCtrlDown());
        order.push_back (3);
    };

    // Must stay in scope across the state change, since the modifiers are read from the global
    // value when the click is sent. Notification is synchronous, so the results can be checked
    // straight after.
    const HeldModifiers ctrl (juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    button.setToggleState (true, juce::sendNotification); // a notified change is a click too

    EXPECT_EQ (order, (std::vector<int> { 2, 1, 3 }));
    ASSERT_EQ (first.clicks.size(), 1u);
    EXPECT_TRUE (first.clicks[0].isCtrlDown());
}

TEST (ModifierKeyButton, AListenerThatDeletesTheButtonStopsTheRest)
{
    auto button = std::make_unique<ModifierKeyButton> ("doomed");
    RecordingListener earlier, deleter;
    bool functionCalled = false;
    // Destroys the button in the middle of its own notification. After this the loop may touch
    // neither the listener list nor the function member.
    deleter.onClick = [&] (ModifierKeyButton*) { button.reset(); };
    button->addListener (&earlier);
    // The order matters: added last, the deleter runs before the earlier listener, which must then
    // stay unheard.
    button->addListener (&deleter); // called first
    button->onClickWithModifiers = [&] (const juce::ModifierKeys&) { functionCalled = true; };

    button->setToggleState (true, juce::sendNotification);

    EXPECT_EQ (button, nullptr);
    EXPECT_TRUE (earlier.clicks.empty());
    EXPECT_FALSE (functionCalled);
}

TEST (ModifierKeyButton, DuplicateAndNullListenersAreIgnored)
{
    ModifierKeyButton button ("b");
    RecordingListener listener;
    button.addListener (&listener);
    button.addListener (&listener);
    // A bare nullptr would fit any addListener overload that takes a pointer; the cast names the
    // one meant here.
    button.addListener (static_cast<ModifierKeyButton::Listener*> (nullptr));
    EXPECT_EQ (button.getNumModifierKeyListeners(), 1);

    button.setToggleState (true, juce::sendNotification);
    EXPECT_EQ (listener.clicks.size(), 1u);

    button.removeListener (&listener);
    // Going back to off is a real change that sends a click, so an unchanged count shows that the
    // listener was removed.
    button.setToggleState (false, juce::sendNotification);
    EXPECT_EQ (listener.clicks.size(), 1u);
}

TEST (ModifierKeyButton, AListenerThatRemovesItselfAndAnotherKeepsTheLoopInBounds)
{
    ModifierKeyButton button ("b");
    RecordingListener a, b, c;
    // The list is a, b, c at indices 0 to 2, and c runs first. Once it has removed itself and b,
    // one entry is left, so the next index, 1, is out of range. The loop has to carry on with a at
    // index 0, and b must not be called.
    c.onClick = [&] (ModifierKeyButton* btn)
    {
        btn->removeListener (&c);
        btn->removeListener (&b);
    };
    button.addListener (&a);
    button.addListener (&b);
    button.addListener (&c);

    button.setToggleState (true, juce::sendNotification);

    EXPECT_EQ (c.clicks.size(), 1u);
    EXPECT_TRUE (b.clicks.empty());
    EXPECT_EQ (a.clicks.size(), 1u);
}

//==============================================================================
class FlashClock : public ::testing::Test
{
protected:
    // Gives each test a new clock whose phase is false and whose list is empty, whatever ran
    // before it.
    void SetUp() override { UiUpdateTimer::deleteInstance(); }
    // Runs after the test body's local buttons are gone, so they can still leave the clock they
    // registered with.
    void TearDown() override { UiUpdateTimer::deleteInstance(); }

    // A fixture member, so it exists before the body creates its buttons and outlives them.
    Look look;
};

TEST_F (FlashClock, TheFirstRegistrationStartsItAndTheLastRemovalStopsIt)
{
    IlluminatedButton a ("a", 0), b ("b", 0);
    // The visible flag is enough for registration; the buttons need no parent or window.
    a.setVisible (true);
    b.setVisible (true);

    a.setFlashMode (IlluminatedButton::flashWhileOn);
    ASSERT_NE (UiUpdateTimer::getInstanceWithoutCreating(), nullptr);
    EXPECT_TRUE (flashClock().isTimerRunning (UiUpdateTimer::flashTimerId));
    EXPECT_EQ (flashClock().getTimerInterval (UiUpdateTimer::flashTimerId), 500);

    b.setFlashMode (IlluminatedButton::flashWhileOff);
    // Turning on the flash mode has registered b already, so the count must stay at 2.
    flashClock().registerObject (&b); // present already: no second entry
    EXPECT_EQ (flashClock().getNumObjects(), 2);

    a.setFlashMode (IlluminatedButton::noFlash);
    EXPECT_TRUE (flashClock().isTimerRunning (UiUpdateTimer::flashTimerId));
    // Hiding b takes it off the clock although its flash mode is still set. As a has left through
    // noFlash, the list is now empty and the timer stops.
    b.setVisible (false);
    EXPECT_EQ (flashClock().getNumObjects(), 0);
    EXPECT_FALSE (flashClock().isTimerRunning (UiUpdateTimer::flashTimerId));
}

TEST_F (FlashClock, OnlyVisibleButtonsAreRegistered)
{
    // JUCE components start out invisible, so the flash mode below must not register the button
    // yet.
    IlluminatedButton button ("hidden", 0);
    button.setFlashMode (IlluminatedButton::flashWhileOn);
    EXPECT_FALSE (flashClock().isRegistered (&button));
    EXPECT_FALSE (flashClock().isTimerRunning (UiUpdateTimer::flashTimerId));

    button.setVisible (true);
    EXPECT_TRUE (flashClock().isRegistered (&button));
    button.setVisible (false);
    EXPECT_FALSE (flashClock().isRegistered (&button));
}

TEST_F (FlashClock, AllButtonsFlashInPhaseAndADestroyedButtonLeaves)
{
    auto a = std::make_unique<IlluminatedButton> ("a", 0);
    IlluminatedButton b ("b", 0);
    // Both buttons reach full illumination before they join the clock, so a later change comes
    // from the blinking and not from an unfinished fade.
    for (auto* button : { a.get(), &b })
    {
        button->setToggleState (true, juce::dontSendNotification);
        settle (*button);
        button->setVisible (true);
        button->setFlashMode (IlluminatedButton::flashWhileOn);
    }

    // The new clock starts with phase false. This tick flips it to true, the lit phase with
    // illumination 1.0, and the next one back to false, the dark phase with 0.0.
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    EXPECT_TRUE (flashClock().getPhase());
    EXPECT_EQ (a->getIllumination(), 1.0f);
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    EXPECT_EQ (a->getIllumination(), 0.0f);
    EXPECT_EQ (b.getIllumination(), 0.0f);

    flashClock().timerCallback (7); // another timer id changes nothing
    EXPECT_FALSE (flashClock().getPhase());

    // The destructor has to unregister the button, or the next tick would reach a dead object.
    a.reset();
    EXPECT_EQ (flashClock().getNumObjects(), 1);
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    EXPECT_EQ (b.getIllumination(), 1.0f);
}

TEST_F (FlashClock, ModeOneWaitsForTheButtonToBeOnAndModeZeroSnapsToTheSteadyColour)
{
    IlluminatedButton button ("b", 0);
    button.setVisible (true);
    button.setFlashMode (IlluminatedButton::flashWhileOn);

    // Two ticks pass through both phases, so the off button is checked in the lit phase as well as
    // the dark one.
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    EXPECT_EQ (button.getIllumination(), 0.0f) << "an off button in mode 1 keeps its look";

    button.setToggleState (true, juce::dontSendNotification);
    settle (button);
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    // Comparing two neighbouring ticks shows the blinking whatever phase the clock was in.
    const auto first = button.getIllumination();
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    EXPECT_NE (button.getIllumination(), first) << "an on button in mode 1 blinks";

    // Moves on to the dark phase if needed. From the lit phase the check below would see 1.0 even
    // if noFlash left the illumination alone.
    if (button.getIllumination() != 0.0f)
        flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    ASSERT_EQ (button.getIllumination(), 0.0f);
    // No timer step follows, so the change from 0.0 to 1.0 must happen inside setFlashMode and not
    // through a fade.
    button.setFlashMode (IlluminatedButton::noFlash);
    EXPECT_EQ (button.getIllumination(), 1.0f) << "mode 0 shows the steady on colour at once";
    EXPECT_FALSE (flashClock().isRegistered (&button));
}

TEST_F (FlashClock, ModeTwoBlinksAnOffButtonOnly)
{
    IlluminatedButton button ("b", 0);
    button.setVisible (true);
    button.setFlashMode (IlluminatedButton::flashWhileOff);

    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    EXPECT_EQ (button.getIllumination(), 1.0f);

    // The first tick left the phase true, so the tick below brings the dark one. A button that
    // still blinked would drop to 0.0 there; staying at 1.0 shows that being on ends the blinking
    // in this mode.
    button.setToggleState (true, juce::dontSendNotification);
    settle (button);
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    EXPECT_EQ (button.getIllumination(), 1.0f);
}

TEST_F (FlashClock, BlinkingPausesWhileThePointerIsOverTheButton)
{
    juce::Component window;
    window.setSize (200, 100);
    IlluminatedButton button ("b", 0);
    button.setBounds (40, 20, 100, 40);
    // Makes the button visible as well as a child, which the registration through setFlashMode
    // below depends on.
    window.addAndMakeVisible (button);
    button.setToggleState (true, juce::dontSendNotification);
    settle (button);
    button.setFlashMode (IlluminatedButton::flashWhileOn);
    ScreenPointer screen (window);
    ASSERT_TRUE (flashClock().isRegistered (&button));

    // The point lies inside the button, which spans x 40 to 140 and y 20 to 60 in the window.
    // Hovering takes the illumination to 0.5, a value neither blink phase produces, so any
    // blinking would show.
    screen.moveTo ({ 60, 30 });
    settle (button);
    ASSERT_EQ (button.getIllumination(), 0.5f);
    // One tick for each phase; the clock goes on while the hovered button holds its level.
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    EXPECT_EQ (button.getIllumination(), 0.5f);

    // After the pointer leaves, a single tick puts the button back in step with the shared phase,
    // without running the fade first.
    screen.moveTo ({ 5, 5 });
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    EXPECT_EQ (button.getIllumination(), flashClock().getPhase() ? 1.0f : 0.0f);
}

TEST_F (FlashClock, ABlinkingIconDimsToAThirdInItsDarkPhase)
{
    // The transparent background leaves the icon as the only source of colour in the pixels read
    // below.
    IlluminatedButton button ("icon", juce::Colours::transparentBlack, 0);
    button.setColour (IlluminatedButton::textOnColourId, juce::Colour (0xffc0c0c0));
    juce::Path square;
    // Filled and scaled, the unit square covers the whole 20 by 20 button, so pixel (10, 10) is
    // sure to lie in the icon.
    square.addRectangle (0.0f, 0.0f, 1.0f, 1.0f);
    button.setIconPath (square, true);
    button.setIconStrokeThickness (0.0f);
    button.setSize (20, 20);
    button.setToggleState (true, juce::dontSendNotification);
    settle (button);
    button.setVisible (true);
    button.setFlashMode (IlluminatedButton::flashWhileOn);

    // Ticks until the lit phase, so the next tick is the dark one.
    while (! flashClock().getPhase())
        flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    EXPECT_EQ (kittests::pixelAt (button, 10, 10), juce::Colour (0xffc0c0c0));
    flashClock().timerCallback (UiUpdateTimer::flashTimerId);
    // JUCE's darker (2.0f) divides each channel by 1 + 2, so 0xc0, or 192, becomes about 64.
    EXPECT_EQ (kittests::pixelAt (button, 10, 10), juce::Colour (0xffc0c0c0).darker (2.0f));
}

TEST_F (FlashClock, ADestroyedButtonDoesNotMakeTheClockAgainAfterItWasDeleted)
{
    auto button = std::make_unique<IlluminatedButton> ("late", 0);
    button->setVisible (true);
    button->setFlashMode (IlluminatedButton::flashWhileOn);
    ASSERT_NE (UiUpdateTimer::getInstanceWithoutCreating(), nullptr);

    // The clock goes while the button is still registered. The button's destructor must cope with
    // there being no clock, and must not ask for one in a way that creates it.
    UiUpdateTimer::deleteInstance(); // as at shutdown
    button.reset();

    // Asking through flashClock() would create the very instance whose absence is checked.
    EXPECT_EQ (UiUpdateTimer::getInstanceWithoutCreating(), nullptr);
}

//==============================================================================
struct FadeCase
{
    const char* what;
    bool startOn;
    // May end in the middle of a fade; the test settles the button before it compares.
    std::function<void (ScreenPointer&, IlluminatedButton&)> act;
    // The illumination once the fade has come to rest: 0.0 off, 1.0 on, 0.5 hovered, whichever
    // side the hover started from.
    float expected;
};

TEST (IlluminatedButtonFade, HoverClicksAndLeavingAsOneTable)
{
    const juce::Point<int> inside { 60, 30 }, outside { 5, 5 };

    const FadeCase cases[] = {
        { "hovering an on button", true, [&] (ScreenPointer& s, IlluminatedButton&) { s.moveTo (inside); }, 0.5f },
        { "hovering an off button", false, [&] (ScreenPointer& s, IlluminatedButton&) { s.moveTo (inside); }, 0.5f },
        { "a click to off under the pointer", true,
          [&] (ScreenPointer& s, IlluminatedButton& b)
          {
              s.moveTo (inside);
              settle (b);
              // The click turns the button off, and it goes right down to 0.0 although the pointer
              // is still over it. The hover level of 0.5 is not taken up again until the pointer
              // has left and come back, as the next case shows.
              s.clickAt (inside);
          },
          0.0f },
        { "leaving and re-entering after the click", true,
          [&] (ScreenPointer& s, IlluminatedButton& b)
          {
              s.clickAt (inside);
              settle (b);
              s.moveTo (outside);
              settle (b);
              // The button is off by now, so 0.5 here is the hover level approached from 0.0.
              s.moveTo (inside);
          },
          0.5f },
        { "leaving an on button", true,
          [&] (ScreenPointer& s, IlluminatedButton& b)
          {
              s.moveTo (inside);
              settle (b);
              s.moveTo (outside);
          },
          1.0f },
    };

    Look look;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The window, button and pointer are new for every case, so no hover or click state
        // carries over.
        juce::Component window;
        window.setSize (200, 100);
        IlluminatedButton button ("fade", 0);
        button.setBounds (40, 20, 100, 40);
        window.addAndMakeVisible (button);
        ScreenPointer screen (window);

        button.setToggleState (c.startOn, juce::dontSendNotification);
        settle (button);
        // Confirms the starting level first; otherwise a case could reach its expected value by
        // chance from a wrong start.
        ASSERT_EQ (button.getIllumination(), c.startOn ? 1.0f : 0.0f);

        c.act (screen, button);
        settle (button);
        EXPECT_EQ (button.getIllumination(), c.expected);
    }
}

TEST (IlluminatedButtonFade, ZeroToOneTakesEightStepsAndTheSameStateDoesNothing)
{
    Look look;
    IlluminatedButton button ("b", 0);

    button.setToggleState (true, juce::dontSendNotification);
    // The change of state starts the timer at once, before any callback.
    ASSERT_TRUE (button.isFading());
    EXPECT_FALSE (button.isHoverMode());
    for (int step = 1; step <= 8; ++step)
    {
        button.timerCallback();
        EXPECT_FLOAT_EQ (button.getIllumination(), (float) step * 0.125f);
    }
    // The eighth step reaches the target but leaves the timer running. The ninth finds nothing to
    // move and stops it, so code that waits for the end of a fade needs one callback more than
    // there are moves.
    EXPECT_TRUE (button.isFading());
    button.timerCallback();
    EXPECT_FALSE (button.isFading()) << "the timer stops at the target without the pointer over it";

    // Asking for the current state must not restart the timer.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (button.isFading());
    EXPECT_EQ (button.getIllumination(), 1.0f);
}

//==============================================================================
TEST (IlluminatedButtonColours, EachConstructorBuildsItsRampsAndAColourChangeRebuildsThem)
{
    Look look;
    // Four different greys, so a colour taken from the look can be told apart from the others and
    // from those passed to a constructor.
    look->setColour (IlluminatedButton::offColourId, juce::Colour (0xff101010));
    look->setColour (IlluminatedButton::onColourId, juce::Colour (0xff202020));
    look->setColour (IlluminatedButton::textOffColourId, juce::Colour (0xff303030));
    look->setColour (IlluminatedButton::textOnColourId, juce::Colour (0xff404040));

    const juce::Colour red (0xffff0000), blue (0xff0000ff), white (0xffffffff);

    struct Case
    {
        const char* what;
        std::unique_ptr<IlluminatedButton> button;
        juce::Colour off, on, textOff, textOn;
    } cases[] = {
        { "off, on, text", std::make_unique<IlluminatedButton> ("a", red, blue, white, 0), red, blue, juce::Colour (0xff303030), white },
        { "text, colour", std::make_unique<IlluminatedButton> ("b", white, red, 0), red, red.brighter (0.4f), white, white },
        { "off", std::make_unique<IlluminatedButton> ("c", red, 0), red, juce::Colour (0xff202020), juce::Colour (0xff303030),
          juce::Colour (0xff404040) },
        { "look's", std::make_unique<IlluminatedButton> ("d", 0), juce::Colour (0xff101010), juce::Colour (0xff202020),
          juce::Colour (0xff303030), juce::Colour (0xff404040) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& b = *c.button;
        EXPECT_EQ ((int) b.getProperties()[PainterProperties::style], 0);
        EXPECT_TRUE (b.getClickingTogglesState());
        // Read before the toggle, while the illumination is 0, so these are the off ends of the
        // ramps; after settling, the same getters give the on ends.
        EXPECT_EQ (b.getCurrentButtonColour(), c.off);
        EXPECT_EQ (b.getCurrentTextColour(), c.textOff);
        b.setToggleState (true, juce::dontSendNotification);
        settle (b);
        EXPECT_EQ (b.getCurrentButtonColour(), c.on);
        EXPECT_EQ (b.getCurrentTextColour(), c.textOn);
    }

    // A colour change rebuilds from the four colours: the brightened stop goes.
    auto& second = *cases[1].button;
    // The button is still on from the loop, so both getters read the on ends. Its background goes
    // from the brightened red back to plain red, although just a text colour was set.
    second.setColour (IlluminatedButton::textOnColourId, blue);
    EXPECT_EQ (second.getCurrentButtonColour(), red);
    EXPECT_EQ (second.getCurrentTextColour(), blue);
}

TEST (IlluminatedButtonColours, ALookChangeRebuildsTheRampsFromTheNewLook)
{
    Look first;
    first->setColour (IlluminatedButton::onColourId, juce::Colour (0xff112233));
    // Black is given for the off colour alone, so the on colour has to come from whichever look
    // applies.
    IlluminatedButton button ("b", juce::Colours::black, 0);
    button.setToggleState (true, juce::dontSendNotification);
    settle (button);
    EXPECT_EQ (button.getCurrentButtonColour(), juce::Colour (0xff112233));

    kittests::KitTestLook second;
    second.setColour (IlluminatedButton::onColourId, juce::Colour (0xff445566));
    button.setLookAndFeel (&second);
    EXPECT_EQ (button.getCurrentButtonColour(), juce::Colour (0xff445566));
    // Clearing the button's own look brings back the default one. It is needed for the panel too,
    // since a look set on the button itself would take precedence over the parent's.
    button.setLookAndFeel (nullptr);
    EXPECT_EQ (button.getCurrentButtonColour(), juce::Colour (0xff112233));

    // A parent with its own look brings it without a look change of the button.
    juce::Component panel;
    panel.setLookAndFeel (&second);
    panel.addAndMakeVisible (button);
    EXPECT_EQ (button.getCurrentButtonColour(), juce::Colour (0xff445566));
    // The second look is declared after the button and so destroyed before it. Taking the button
    // out and clearing the panel's look leaves neither of them pointing at it.
    panel.removeChildComponent (&button);
    panel.setLookAndFeel (nullptr);
}

TEST (IlluminatedButtonPainting, TheLookDrawsTheTextInTheRampColourAndAnIconOnlyButtonDrawsItsText)
{
    Look look;
    IlluminatedButton lit ("lit", juce::Colours::black, juce::Colours::black, juce::Colour (0xff00ff00), 0);
    lit.setSize (60, 30);
    lit.setToggleState (true, juce::dontSendNotification);
    settle (lit);
    // The pixel value is dropped on purpose; the call is there to paint the button, which makes
    // the look record the text colour it was given.
    pixelAt (lit, 0, 0);
    EXPECT_EQ (look->lastIlluminatedTextColour, juce::Colour (0xff00ff00));

    // Draw as icon without a path: only the text, in the off text colour, no painter call.
    IlluminatedButton text ("text", juce::Colours::black, 0);
    text.setColour (IlluminatedButton::textOffColourId, juce::Colours::white);
    text.setButtonText ("W");
    text.setIconPath ({}, true);
    text.setSize (60, 60);
    // Counted just before the snapshot, so the comparison afterwards covers this one paint.
    const auto calls = look->illuminatedTextCalls;
    const auto snapshot = text.createComponentSnapshot (text.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (look->illuminatedTextCalls, calls);
    EXPECT_EQ (snapshot.getPixelAt (2, 2).getAlpha(), 0) << "no background";
    int lit_pixels = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            lit_pixels += snapshot.getPixelAt (x, y).getBrightness() > 0.9f && snapshot.getPixelAt (x, y).getAlpha() > 200 ? 1 : 0;
    EXPECT_GT (lit_pixels, 20) << "the text is drawn";
}

TEST (IlluminatedButtonPainting, AnIconIsStrokedInUnitCoordinatesScaledToTheSquare)
{
    Look look;
    IlluminatedButton button ("icon", juce::Colours::transparentBlack, 0);
    button.setColour (IlluminatedButton::textOffColourId, juce::Colours::white);
    juce::Path bar;
    // The icon's square spans x 25 to 75, so the bar fills that width from y = 0.4 * 50 = 20 down
    // to 30. Pixel (50, 25) is inside it, (20, 25) is left of the square and (50, 5) is above the
    // bar.
    bar.addRectangle (0.0f, 0.4f, 1.0f, 0.2f);
    button.setIconPath (bar, true);
    button.setIconStrokeThickness (0.0f); // filled
    button.setSize (100, 50);               // a 50 px square in the middle

    const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    EXPECT_GT (image.getPixelAt (50, 25).getAlpha(), 200);
    EXPECT_EQ (image.getPixelAt (20, 25).getAlpha(), 0) << "outside the centred square";
    EXPECT_EQ (image.getPixelAt (50, 5).getAlpha(), 0);
}

//==============================================================================
TEST (ButtonComposites, PolarityButtonIgnoresItsTextAndCarriesItsGlyph)
{
    Look look;
    ModernPolarityButton button ("Polarity 1");
    EXPECT_EQ (button.getButtonText(), "Polarity 1");
    EXPECT_TRUE ((bool) button.getProperties()[PainterProperties::ignoreText]);
    // JUCE's four connected-edge flags are 1, 2, 4 and 8, so 15 marks the button as joined on
    // every side.
    EXPECT_EQ (button.getConnectedEdgeFlags(), 15);
    EXPECT_FALSE (button.getIconPath().isEmpty());
    // The glyph fills the middle 40 % of the unit square, leaving a margin of 0.3 on each side.
    const auto glyph = button.getIconPath().getBounds();
    EXPECT_FLOAT_EQ (glyph.getX(), 0.3f);
    EXPECT_FLOAT_EQ (glyph.getY(), 0.3f);
    EXPECT_FLOAT_EQ (glyph.getRight(), 0.7f);
    EXPECT_FLOAT_EQ (glyph.getBottom(), 0.7f);
}

TEST (ButtonComposites, LinkButtonTextsAndLayout)
{
    Look look;
    ModernLinkButton link ("Input 1", "Input 2");
    EXPECT_EQ (link.getName(), "Modern Link Button");
    EXPECT_EQ (link.getButton().getName(), "Link Button");
    // A click does not flip this button by itself; its state has to be set from code.
    EXPECT_FALSE (link.getButton().getClickingTogglesState());

    // Both descriptions are put together from the two channel names passed to the constructor.
    link.applyMonoDescription();
    EXPECT_EQ (link.getButton().getDescription(),
               "Mono Button. Input 1 and Input 2 are in mono mode. Toggle this button to join them in stereo mode.");
    link.applyStereoDescription();
    EXPECT_EQ (link.getButton().getDescription(),
               "Stereo Button. Input 1 and Input 2 are joined in stereo mode. Toggle this button to split them in mono mode.");

    link.setBounds (0, 0, 70, 20);
    // The inner button is a square as high as the widget and centred: (70 - 20) / 2 = 25.
    EXPECT_EQ (link.getButton().getBounds(), juce::Rectangle<int> (25, 0, 20, 20));
}

TEST (ButtonComposites, ToggleIsPaintedByTheLookInItsOwnColour)
{
    Look look;
    ModernToggleButton toggle (juce::Colour (0xff123456), "Mono");
    toggle.setSize (40, 20);
    // This check must come first, because taking the pixel paints the toggle and so fills
    // lastToggleColour.
    EXPECT_EQ (pixelAt (toggle, 5, 5), juce::Colour (0xff123456));
    EXPECT_EQ (look->lastToggleColour, juce::Colour (0xff123456));
}

//==============================================================================
TEST (AnimatedLinkButton, TheSameStateNeitherAnimatesNorNotifies)
{
    Look look;
    AnimatedLinkButton link ("Link 1", juce::Colours::darkgrey);
    int clicks = 0;
    link.onClick = [&] { ++clicks; };
    EXPECT_EQ (link.getButton().getName(), "Link 1 button");
    EXPECT_FALSE (link.getButton().getIconPath().isEmpty());

    // Off is the starting state, so nothing is sent and the progress stays at its idle value of
    // 1.0.
    link.setToggleState (false, juce::sendNotification);
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (link.getProgress(), 1.0);

    link.setToggleState (true, juce::sendNotification);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (link.getToggleState());
    EXPECT_TRUE (link.getButton().getToggleState());
    // A real change restarts the animation at 0.0, and the inner button takes on the new state.
    EXPECT_EQ (link.getProgress(), 0.0);

    link.setToggleState (true, juce::sendNotification);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (link.getProgress(), 0.0);
}

TEST (AnimatedLinkButton, TheGlyphFillsTheMiddleHalf)
{
    const auto glyph = AnimatedLinkButton::makeLinkGlyph();
    const auto bounds = glyph.getBounds();
    EXPECT_NEAR (bounds.getCentreX(), 0.5f, 0.01f);
    EXPECT_NEAR (bounds.getCentreY(), 0.5f, 0.01f);
    // The longer side measures 0.5, so the glyph keeps its proportions and the shorter side may be
    // less.
    EXPECT_NEAR (juce::jmax (bounds.getWidth(), bounds.getHeight()), 0.5f, 0.01f);
}

TEST (AnimatedLinkButton, TheWhiteConnectorGrowsFromTheCentre)
{
    Look look;
    AnimatedLinkButton link ("Link", juce::Colours::darkgrey);
    link.setSize (200, 41); // the middle line lies on pixel row 20
    const int row = 20;

    // The red channel is enough to tell the white connector from the grey one. Each call paints
    // the widget afresh at its current progress.
    auto redAt = [&] (int x) { return pixelAt (link, x, row).getRed(); };

    link.setToggleState (true, juce::dontSendNotification);
    link.timerCallback();
    link.timerCallback(); // progress 2/9: the white band spans about 78 to 122
    EXPECT_GT (redAt (80), 200);
    EXPECT_GT (redAt (120), 200);
    EXPECT_LT (redAt (50), 100) << "still grey away from the centre";
    EXPECT_LT (redAt (150), 100);

    // Together with the two steps above that makes ten of a ninth each, which takes the progress
    // past 1.0 and the white band out to the full connector.
    for (int i = 0; i < 8; ++i)
        link.timerCallback();
    EXPECT_GT (link.getProgress(), 1.0);
    EXPECT_GT (redAt (50), 200);
    EXPECT_GT (redAt (150), 200);

    // Unlinking fades the connector to grey within the first 40 % of the animation.
    link.setToggleState (false, juce::dontSendNotification);
    // Straight after the change the progress is 0.0, so the connector is still white.
    EXPECT_GT (redAt (50), 200);
    // Four steps give 4/9, about 0.44, just beyond the 40 % mark; three would stop at 0.33 with
    // the colour still fading.
    for (int i = 0; i < 4; ++i)
        link.timerCallback();
    EXPECT_EQ (redAt (50), 0x3e);
}
