// Windows that remember their bounds: the placement of stored bounds (a pure function over
// a table of display layouts), the fixed-size window around an aspect-keeping content, and
// the mixer window's width limits, animation, state and title on simulated interfaces.

#include "tests/support/HostileNumbers.h"
#include "tests/ui/panels/MixerWindowFixture.h"
#include "ui/panels/FixedSizeWindow.h"
#include "ui/panels/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace panelstests;
using testsupport::runMessageLoopFor;
using testsupport::runMessageLoopUntil;
using juce::Rectangle;

namespace
{
// A main display with a 40-pixel task bar at the bottom and a second one to its right.
const WindowPlacement::Layout twoDisplays { { { 0, 0, 1600, 1200 }, { 0, 0, 1600, 1160 } },
                                            { { 1600, 0, 1280, 1024 }, { 1600, 0, 1280, 1024 } } };

// One row of the placement table: a stored corner and size, the limits to apply, and the bounds
// that place must return on twoDisplays.
struct PlacementCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    juce::Point<int> position;
    juce::Point<int> size;
    WindowPlacement::Limits limits;
    Rectangle<int> expected;
};

const WindowPlacement::Limits anySize {};
// Minimum and maximum width, then minimum and maximum height.
const WindowPlacement::Limits mixerLimits { 400, 1800, 560, 1080 };

// The main display's usable area is 1600 x 1160, so centring 800 x 600 gives x (1600 - 800) / 2 =
// 400 and y (1160 - 600) / 2 = 280. A corner within 24 pixels of the right or bottom edge centres:
// x 1576 does, while 1575 is taken and then moved left to 1600 - 800 = 800. One bad coordinate
// centres both axes. Sizes are clamped to the limits and then to the display: 99999 x 99999
// becomes 1800 x 1080, then 1600 x 1080, which pulls the corner from 100, 120 to 0, 80.
const PlacementCase placementCases[] {
    { "originCentres", { 0, 0 }, { 800, 600 }, anySize, { 400, 280, 800, 600 } },
    { "insideIsTaken", { 100, 120 }, { 800, 600 }, anySize, { 100, 120, 800, 600 } },
    { "xOnTheLeftEdgeCentres", { 0, 120 }, { 800, 600 }, anySize, { 400, 280, 800, 600 } },
    { "yOnTheTopEdgeCentres", { 100, 0 }, { 800, 600 }, anySize, { 400, 280, 800, 600 } },
    { "within24OfTheRightCentres", { 1576, 120 }, { 800, 600 }, anySize, { 400, 280, 800, 600 } },
    { "justLeftOfTheRightMargin", { 1575, 120 }, { 800, 600 }, anySize, { 800, 120, 800, 600 } },
    { "justAboveTheBottomMargin", { 100, 1135 }, { 800, 600 }, anySize, { 100, 560, 800, 600 } },
    { "overhangingTheRightMovesLeft", { 1200, 120 }, { 800, 600 }, anySize, { 800, 120, 800, 600 } },
    { "overhangingTheBottomMovesUp", { 100, 900 }, { 800, 600 }, anySize, { 100, 560, 800, 600 } },
    { "fittingExactlyStays", { 800, 560 }, { 800, 600 }, anySize, { 800, 560, 800, 600 } },
    { "within24OfTheBottomCentres", { 100, 1136 }, { 800, 600 }, anySize, { 400, 280, 800, 600 } },
    { "onTheSecondDisplay", { 1700, 50 }, { 800, 600 }, anySize, { 1700, 50, 800, 600 } },
    { "overhangingTheSecondDisplayStaysOnIt", { 2500, 800 }, { 800, 600 }, anySize, { 2080, 424, 800, 600 } },
    { "nearTheSecondDisplaysEdgeCentresThere", { 2860, 50 }, { 800, 600 }, anySize, { 1840, 212, 800, 600 } },
    { "onNoDisplayCentresOnTheMain", { 5000, 5000 }, { 800, 600 }, anySize, { 400, 280, 800, 600 } },
    { "negativePositionCentres", { -300, -20 }, { 800, 600 }, anySize, { 400, 280, 800, 600 } },
    { "zeroSizeTakesTheMinimum", { 100, 120 }, { 0, 0 }, mixerLimits, { 100, 120, 400, 560 } },
    { "negativeSizeTakesTheMinimum", { 100, 120 }, { -50, -7 }, mixerLimits, { 100, 120, 400, 560 } },
    { "hugeSizeFitsTheLimitsAndDisplay", { 100, 120 }, { 99999, 99999 }, mixerLimits, { 0, 80, 1600, 1080 } },
    { "hugeSizeWithoutLimitsFitsTheDisplay", { 0, 0 }, { 99999, 99999 }, anySize, { 0, 0, 1600, 1160 } },
    { "zeroSizeWithoutLimitsIsOnePixel", { 100, 120 }, { 0, 0 }, anySize, { 100, 120, 1, 1 } },
};

struct Placement : testing::TestWithParam<PlacementCase> {};
} // namespace

TEST_P (Placement, StoredBoundsArePlacedOrCentredAndClamped)
{
    const auto& c = GetParam();
    EXPECT_EQ (WindowPlacement::place (c.position, c.size, c.limits, twoDisplays), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Windows, Placement, testing::ValuesIn (placementCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (Windows, AWindowStoredOnALargerScreenIsMovedWhollyOntoASmallerOne)
{
    // Stored at y 202 on 1920 x 1080; this display is 1366 x 768 with a 40-pixel task bar.
    const WindowPlacement::Layout laptop { { { 0, 0, 1366, 768 }, { 0, 0, 1366, 728 } } };
    // The width 1500 is cut to 1366, which leaves x 0 as the one place it fits; y 202 + 677 passes
    // 728, so y becomes 728 - 677 = 51. In the second case 300 + 900 fits, so x stays and only y
    // moves, to 728 - 600 = 128.
    EXPECT_EQ (WindowPlacement::place ({ 300, 202 }, { 1500, 677 }, mixerLimits, laptop), Rectangle<int> (0, 51, 1366, 677));
    EXPECT_EQ (WindowPlacement::place ({ 300, 202 }, { 900, 600 }, mixerLimits, laptop), Rectangle<int> (300, 128, 900, 600));
}

TEST (Windows, PlacementWithoutDisplaysUsesAFullHdArea)
{
    // With an empty layout the area is 1920 x 1080, so x is (1920 - 800) / 2 = 560 and y is (1080
    // - 600) / 2 = 240. displayFor has no display to point to and gives null.
    EXPECT_EQ (WindowPlacement::place ({ 0, 0 }, { 800, 600 }, {}, {}), Rectangle<int> (560, 240, 800, 600));
    EXPECT_EQ (WindowPlacement::displayFor ({ 10, 10 }, {}), nullptr);
}

//==============================================================================
namespace
{
// Holds a fixed-size window with all it is built from. The window is declared last and so
// destroyed first, while the factory, menu model and device still exist.
struct FixedWindow
{
    explicit FixedWindow (bool menuBar, std::function<void()> onClose = {}, int windowNumber = WindowTestFactory::aspectWindow)
        : kiv ("kiv4"), factory (*kiv.device, TestStripFactory::kiv4)
    {
        testsupport::ScopedOnDesktop::prepareDisplay();
        // The descriptor has to be filled in before the window is made from it.
        descriptor.title = "Fixed";
        descriptor.showsMenuBar = menuBar;
        window = std::make_unique<FixedSizeWindow> (factory, &menu, windowNumber, descriptor, std::move (onClose));
    }

    // Showing may need messages to be handled, so this runs the loop until the window shows or the
    // wait gives up; tests assert on the result before they read bounds.
    bool shown() const { return runMessageLoopUntil ([this] { return window->isShowing(); }); }

    ConnectedInterface kiv;
    WindowTestFactory factory;
    TestMenuModel menu;
    WindowDescriptor descriptor;
    std::unique_ptr<FixedSizeWindow> window;
};
} // namespace

TEST (Windows, FixedSizeWindowTakesItsContentsLimitsAndAspectWithTheFrame)
{
    FixedWindow fixed (false);
    ASSERT_TRUE (fixed.shown());
    auto& w = *fixed.window;

    EXPECT_EQ (w.getName(), "Fixed");
    EXPECT_EQ (w.getWindowType(), WindowTestFactory::aspectWindow);
    EXPECT_TRUE (w.isUsingNativeTitleBar());
    EXPECT_TRUE (w.isResizable());
    EXPECT_EQ (w.getContentComponent(), &w.getContent());
    EXPECT_EQ (w.getContent().getBounds().getWidth(), 480);
    EXPECT_EQ (w.getHeight(), 320);

    // The reference cast throws if the factory's content did not reach the window, so the later
    // checks cannot run on another type.
    auto& content = dynamic_cast<AspectContent&> (w.getContent());
    ASSERT_EQ (w.getConstrainer(), &content.getConstrainer());
    const auto frame = WindowPlacement::frameOf (w);
    // The ratio is that of the whole window with its frame, not of the content alone. Without a
    // frame it is 480 / 320 = 1.5.
    EXPECT_NEAR (content.getConstrainer().getFixedAspectRatio(),
                 (480.0 + frame.getLeftAndRight()) / (320.0 + frame.getTopAndBottom()), 1e-9);

    // A resize through the window keeps the aspect and the limits.
    w.setBoundsConstrained ({ w.getX(), w.getY(), 2000, 320 });
    // The limits count the frame too, hence the added border. At a ratio of 1.5 the largest width,
    // 1200, goes with a height of 800, which is also the content's largest height.
    EXPECT_LE (w.getWidth() + frame.getLeftAndRight(), 1200);
    EXPECT_NEAR ((w.getWidth() + frame.getLeftAndRight()) / (double) (w.getHeight() + frame.getTopAndBottom()),
                 content.getConstrainer().getFixedAspectRatio(), 0.01);
}

TEST (Windows, FixedSizeWindowDraggedAboveTheLineReturnsToIt)
{
    FixedWindow fixed (false);
    ASSERT_TRUE (fixed.shown());
    auto& w = *fixed.window;
    const auto user = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    w.setTopLeftPosition (user.getX() + 100, user.getY() + 3);
    // The correction has to be made within setTopLeftPosition, as no messages run in between. Only
    // y is corrected; x keeps the value asked for.
    EXPECT_EQ (w.getPosition(), juce::Point<int> (user.getX() + 100, user.getY() + WindowPlacement::edgeMargin));

    w.setTopLeftPosition (user.getX() + 150, user.getY() - 200);
    EXPECT_EQ (w.getPosition(), juce::Point<int> (user.getX() + 150, user.getY() + WindowPlacement::edgeMargin));

    // Lower than the line, it stays where it was put.
    w.setTopLeftPosition (user.getX() + 150, user.getY() + 80);
    EXPECT_EQ (w.getY(), user.getY() + 80);
}

TEST (Windows, FixedSizeWindowCloseRemovesTheMenuBarThenCallsBack)
{
    {
        // Without a callback, closing still takes the menu bar away but leaves the window visible.
        FixedWindow fixed (true);
        ASSERT_NE (fixed.window->getMenuBarComponent(), nullptr);
        fixed.window->closeButtonPressed();
        EXPECT_EQ (fixed.window->getMenuBarComponent(), nullptr);
        EXPECT_TRUE (fixed.window->isVisible());
    }

    // Declared before the lambda that captures it by reference; the lambda runs only after the
    // assignment below, when the pointer is set.
    std::unique_ptr<FixedWindow> fixed;
    bool menuBarGoneFirst = false;
    int calls = 0;
    fixed = std::make_unique<FixedWindow> (true, [&] {
        ++calls;
        // Read before the reset on the next line, after which there is no window to ask.
        menuBarGoneFirst = fixed->window->getMenuBarComponent() == nullptr;
        // This deletes the window while its closeButtonPressed is still on the stack, so that
        // method must not touch the window once it has called back.
        fixed->window.reset(); // the window manager deletes the window from its callback
    });
    fixed->window->closeButtonPressed();
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (menuBarGoneFirst);
}

TEST (Windows, FixedSizeWindowSavesAndRestoresItsBounds)
{
    FixedWindow fixed (false, {}, 99); // a number without a content: an empty window
    ASSERT_TRUE (fixed.shown());
    auto& w = *fixed.window;
    // The factory returns null for 99, and the window then falls back to an empty content 400
    // wide.
    EXPECT_EQ (w.getContent().getWidth(), 400);

    juce::XmlElement state ("state");
    state.setAttribute ("window-pos-x", 130);
    state.setAttribute ("window-pos-y", 140);
    state.setAttribute ("window-width", 500);
    state.setAttribute ("window-height", 350);
    w.restoreState (state);
    // There is no menu bar here, so the window's height equals the stored 350. The corner is clear
    // of the edges and is taken as it is.
    EXPECT_EQ (w.getBounds(), Rectangle<int> (130, 140, 500, 350));

    auto saved = w.saveState();
    EXPECT_EQ (saved->getTagName(), "state");
    EXPECT_EQ (saved->getIntAttribute ("window-pos-x"), 130);
    EXPECT_EQ (saved->getIntAttribute ("window-pos-y"), 140);
    EXPECT_EQ (saved->getIntAttribute ("window-width"), 500);
    EXPECT_EQ (saved->getIntAttribute ("window-height"), 350);

    // Without attributes: the current size, centred.
    w.restoreState (juce::XmlElement ("state"));
    const auto user = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // The size carries over from the restore above, so a missing width or height means the current
    // one, while a missing position means centred.
    EXPECT_EQ (w.getBounds(), user.withSizeKeepingCentre (500, 350));
}

TEST (Windows, StoredNumbersThatWouldWrapOrOverflowSaturateOrCountAsMissing)
{
    FixedWindow fixed (false, {}, 99);
    ASSERT_TRUE (fixed.shown());
    auto& w = *fixed.window;
    const char* names[] = { "window-pos-x", "window-pos-y", "window-width", "window-height" };

    // Restores a known 300 in all four attributes first. A missing size keeps the current one, so
    // without this step each result would depend on the text tried before it.
    const auto restoredFrom = [&] (const char* text) {
        juce::XmlElement known ("state");
        testsupport::setAll (known, names, "300");
        w.restoreState (known);

        juce::XmlElement state ("state");
        testsupport::setAll (state, names, text);
        w.restoreState (state);
        return w.getBounds();
    };

    // Both texts take the same path, so the expected bounds need no knowledge of this display's
    // size: a text must land where the plain number it reads as lands.
    for (auto& number : testsupport::hostileIntegers)
        EXPECT_EQ (restoredFrom (number.text), restoredFrom (number.readsAs)) << number.text;
}

//==============================================================================
TEST (Windows, ConsoleWindowIsBuiltAsTheDescriptorSays)
{
    MixerWindow kiv8 ("kiv8");
    auto& w = *kiv8.window;
    EXPECT_EQ (w.getName(), "KIV");
    EXPECT_EQ (w.getBackgroundColour(), juce::Colour (0xff5b5b5b));
    // The mask singles out the close button's bit, so other style flags do not matter.
    EXPECT_EQ (w.getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasCloseButton, juce::ComponentPeer::windowHasCloseButton);
    EXPECT_TRUE (w.isUsingNativeTitleBar());
    EXPECT_TRUE (w.isResizable());
    EXPECT_NE (w.getMenuBarComponent(), nullptr);
    // The window uses a constrainer of its own, where FixedSizeWindow takes its content's.
    EXPECT_EQ (w.getConstrainer(), &w.getWindowConstrainer());
    EXPECT_EQ (w.getWindowConstrainer().getMinimumHeight(), 560);
    EXPECT_EQ (w.getWindowConstrainer().getMaximumHeight(), 1080);
    EXPECT_EQ (w.getWindowType(), 0);
    // The content sits below the menu bar, so the window is taller by the bar's height. The kiv4
    // window below has no bar, and there the two heights are equal.
    EXPECT_EQ (w.getHeight(), kiv8.content().getHeight() + w.getMenuBarHeight());

    MixerWindow kiv4 ("kiv4");
    EXPECT_EQ (kiv4.window->getName(), "KIV Loop-back Mixer");
    EXPECT_EQ (kiv4.window->getWindowType(), 2);
    EXPECT_EQ (kiv4.window->getMenuBarComponent(), nullptr);
    EXPECT_EQ (kiv4.window->getHeight(), kiv4.content().getHeight());
}

TEST (Windows, ConsoleWindowWidthLimitsWaitForTheWindowToShow)
{
    MixerWindow kiv ("kiv8");
    // Built hidden: nothing was stored.
    EXPECT_EQ (kiv.window->getLastMinimumWidth(), 200);
    EXPECT_EQ (kiv.window->getLastMaximumWidth(), 200);

    kiv.window->setVisible (false);
    // On a hidden window the call is refused: it returns false, and the 300 and 900 are dropped
    // rather than kept for later.
    EXPECT_FALSE (kiv.window->setWidthLimits (300, 900, false));
    EXPECT_EQ (kiv.window->getLastMinimumWidth(), 200);
    EXPECT_EQ (kiv.window->getLastMaximumWidth(), 200);

    kiv.window->setVisible (true);
    ASSERT_TRUE (kiv.shown());
    // Showing the window brings in the content's own limits, not those refused above.
    EXPECT_EQ (kiv.window->getLastMinimumWidth(), kiv.content().getMinimumWidth());
    EXPECT_EQ (kiv.window->getLastMaximumWidth(), kiv.content().getMaximumWidth());
}

TEST (Windows, ConsoleWindowNarrowsAfterTheAnimationAndWidensAtOnce)
{
    MixerWindow kiv ("kiv8");
    ASSERT_TRUE (kiv.shown());
    auto& w = *kiv.window;
    auto& constrainer = w.getWindowConstrainer();
    // The constrainer's widths include the frame while setWidthLimits takes them without it, so
    // the checks below add this.
    const int frame = WindowPlacement::frameOf (w).getLeftAndRight();
    const int width = w.getWidth();
    const int maxBefore = constrainer.getMaximumWidth();
    // Makes sure the old maximum lies at or above the current width, so that the new one is a real
    // narrowing.
    ASSERT_GE (maxBefore, width + frame);

    // The new maximum is 200 below the current width, so the window has to shrink; true reports
    // that a resize has begun.
    EXPECT_TRUE (w.setWidthLimits (300, width - 200, true));
    EXPECT_TRUE (w.getAnimator().isAnimating());

    runMessageLoopFor (400);
    if (w.getAnimator().isAnimating()) // a loaded machine may have let the whole animation pass
    {
        // The maximum drops only when the window has reached its new width, so mid-way the window
        // is still between the two widths under the old limit.
        EXPECT_EQ (constrainer.getMaximumWidth(), maxBefore); // still the old maximum mid-way
        EXPECT_LT (w.getWidth(), width);
        EXPECT_GT (w.getWidth(), width - 200);
    }

    runMessageLoopFor (500);
    ASSERT_TRUE (kiv.settled());
    EXPECT_EQ (w.getWidth(), width - 200);
    // Polled, because the new maximum may arrive a little after the animation has ended.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return constrainer.getMaximumWidth() == width - 200 + frame; }));
    EXPECT_EQ (constrainer.getMinimumWidth(), 300 + frame);

    // Widening takes effect at once, without a resize.
    EXPECT_FALSE (w.setWidthLimits (250, width + 100, true));
    // The window, now at width - 200, already lies within the new limits, so they apply without an
    // animation and the call returned false.
    EXPECT_EQ (constrainer.getMaximumWidth(), width + 100 + frame);
    EXPECT_EQ (constrainer.getMinimumWidth(), 250 + frame);
    EXPECT_FALSE (w.getAnimator().isAnimating());
}

TEST (Windows, ConsoleWindowStateKeepsTheContentHeightUnderAMenuBar)
{
    std::unique_ptr<juce::XmlElement> saved;
    int contentHeight = 0;
    {
        MixerWindow kiv ("kiv8");
        ASSERT_TRUE (kiv.shown());
        // Without a menu bar the content height and the window height would be equal, and the test
        // could not tell which one was saved.
        ASSERT_GT (kiv.window->getMenuBarHeight(), 0);
        kiv.window->setContentSize (900, 700, false);
        kiv.window->setTopLeftPosition (60, 70);
        contentHeight = kiv.content().getHeight();
        EXPECT_EQ (contentHeight, 700);
        // Taken while the window exists; the XML is held outside the block so that it outlives the
        // window.
        saved = kiv.window->saveState();
    }

    EXPECT_EQ (saved->getTagName(), "state");
    // The content's 700 is saved, without the menu bar. Saving the window's height and restoring
    // it as the content's would make the window grow by a menu bar on each round.
    EXPECT_EQ (saved->getIntAttribute ("window-height"), 700);
    EXPECT_EQ (saved->getIntAttribute ("window-width"), 900);
    EXPECT_EQ (saved->getIntAttribute ("window-pos-x"), 60);
    EXPECT_EQ (saved->getIntAttribute ("window-pos-y"), 70);

    MixerWindow again ("kiv8");
    ASSERT_TRUE (again.shown());
    again.window->restoreState (*saved);
    EXPECT_EQ (again.content().getHeight(), contentHeight);
    // A fresh window adds its own menu bar to the stored 700, so its outer height is larger than
    // the number in the state.
    EXPECT_EQ (again.window->getBounds(), Rectangle<int> (60, 70, 900, 700 + again.window->getMenuBarHeight()));
}

TEST (Windows, ConsoleWindowClampsADamagedStoredSize)
{
    MixerWindow kiv ("kiv16");
    ASSERT_TRUE (kiv.shown());
    auto& w = *kiv.window;
    const auto user = kiv.userArea();

    // Zero, negative and huge sizes, each restored onto the same window. The first entry names the
    // pair type, which the other braces need.
    for (auto [width, height] : { std::pair { 0, 0 }, { -40, -900 }, { 100000, 100000 } })
    {
        juce::XmlElement state ("state");
        state.setAttribute ("window-pos-x", 50);
        state.setAttribute ("window-pos-y", 60);
        state.setAttribute ("window-width", width);
        state.setAttribute ("window-height", height);
        w.restoreState (state);

        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        EXPECT_GE (w.getWidth(), kiv.content().getMinimumWidth());
        // Whichever is smaller wins, the content's maximum or the screen, so 100000 ends at one of
        // them.
        EXPECT_LE (w.getWidth(), juce::jmin (kiv.content().getMaximumWidth(), user.getWidth()));
        EXPECT_GE (w.getHeight(), ConsoleWindow::minimumHeight);
        EXPECT_LE (w.getHeight(), juce::jmin (ConsoleWindow::maximumHeight, user.getHeight()));
        EXPECT_TRUE (user.contains (w.getBounds())) << w.getBounds().toString();
        // The stored corner 50, 60 holds if the window fits there; otherwise it slides back until
        // its edge meets the screen's. On an area ending at x 1600, a window 1600 wide gets x 0.
        EXPECT_EQ (w.getPosition(), juce::Point<int> (juce::jmin (50, user.getRight() - w.getWidth()),
                                                      juce::jmin (60, user.getBottom() - w.getHeight())));
    }
}

TEST (Windows, ConsoleWindowStoredLowOnItsScreenOpensWhollyOnIt)
{
    MixerWindow kiv ("kiv16");
    ASSERT_TRUE (kiv.shown());
    auto& w = *kiv.window;
    const auto user = kiv.userArea();
    // Both values are within the window's limits, so clamping plays no part and only the position
    // can change.
    const int width = kiv.content().getMinimumWidth(), height = ConsoleWindow::minimumHeight + 40;
    const int windowHeight = height + w.getMenuBarHeight();
    // The window must fit the screen at x + 30, or the expected bounds could not be reached.
    ASSERT_LE (windowHeight, user.getHeight());
    ASSERT_LT (width + 30, user.getWidth());

    // A corner the placement takes, 100 pixels above the bottom: the window would hang below.
    juce::XmlElement state ("state");
    state.setAttribute ("window-pos-x", user.getX() + 30);
    state.setAttribute ("window-pos-y", user.getBottom() - 100);
    state.setAttribute ("window-width", width);
    state.setAttribute ("window-height", height);
    w.restoreState (state);

    // The whole window counts, menu bar included. With the area's bottom at 1160 and a window 620
    // high, the stored y of 1060 becomes 540, while x stays.
    EXPECT_EQ (w.getBounds(), Rectangle<int> (user.getX() + 30, user.getBottom() - windowHeight, width, windowHeight));
}

TEST (Windows, ConsoleWindowTitleNamesThePreset)
{
    MixerWindow kiv ("kiv16");
    kiv.window->showPresetName ("Live Room");
    EXPECT_EQ (kiv.window->getName(), "Live Room - KIV");
    // An empty name drops both the prefix and its separator, leaving the descriptor's title.
    kiv.window->showPresetName ({});
    EXPECT_EQ (kiv.window->getName(), "KIV");
}

TEST (Windows, ConsoleWindowCloseCallsBackOrDoesNothing)
{
    {
        MixerWindow kiv ("kiv8");
        kiv.window->closeButtonPressed();
        // Without a callback nothing changes, and unlike FixedSizeWindow this window keeps its
        // menu bar.
        EXPECT_TRUE (kiv.window->isVisible());
        EXPECT_NE (kiv.window->getMenuBarComponent(), nullptr);
    }

    std::unique_ptr<MixerWindow> kiv;
    int calls = 0;
    kiv = std::make_unique<MixerWindow> ("kiv16", testsupport::Removal {}, [&] {
        ++calls;
        // Destroys the window from inside its own closeButtonPressed, so that method may not use
        // the window after calling back. The fixture itself stays alive, which lets the test read
        // the null pointer afterwards.
        kiv->window.reset();
    });
    kiv->window->closeButtonPressed();
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (kiv->window, nullptr);
}
