// The message box on real dialog windows: modal runs answered by a timer that clicks the
// body's buttons with chosen modifier keys, launches, dismissal and the two bodies.

#include "app/dialogs/GenericDialogueComponent.h"
#include "app/dialogs/GenericDialogueWindow.h"
#include "app/dialogs/ModernGenericDialogueComponent.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/PixelFacts.h"
#include "ui/look/QoroModernLookAndFeel.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{
// Searches depth first, the root before its children, and returns the first match or null. The
// name must match exactly, and hidden components are found too, which the check of the unasked
// Cancel button relies on.
Component* findByName (Component& root, const String& name)
{
    if (root.getName() == name)
        return &root;

    for (auto* child : root.getChildren())
        if (auto* found = findByName (*child, name))
            return found;

    return nullptr;
}

/** Waits for the topmost modal component, then acts on it once. */
class ModalDriver : private Timer
{
public:
    // Has to be created before runModal, which blocks its caller. The modal run still dispatches
    // messages, so the timer fires inside it, looks every 5 ms for a modal component and answers
    // from there.
    explicit ModalDriver (std::function<void (Component&)> actionToRun) : action (std::move (actionToRun)) { startTimer (5); }

private:
    void timerCallback() override
    {
        if (auto* top = ModalComponentManager::getInstance()->getModalComponent (0))
        {
            // Stopped before the action, so the action runs once even if it dispatches messages
            // itself or closes the box and another one opens.
            stopTimer();
            action (*top);
        }
    }

    std::function<void (Component&)> action;
};

/** Clicks the named button of the shown box with the modifier keys held. */
std::function<void (Component&)> click (const String& buttonName, ModifierKeys modifiers)
{
    // Captures copies, because the returned function runs later, from the timer, when the
    // arguments of click may be gone.
    return [buttonName, modifiers] (Component& top)
    {
        auto* button = dynamic_cast<Button*> (findByName (top, buttonName));
        ASSERT_NE (button, nullptr) << buttonName;
        // triggerClick posts the click, and the button reads this global when the message arrives.
        // It must therefore stay set after this function returns, which is why the tests clear it
        // at their end.
        ModifierKeys::currentModifiers = modifiers;
        button->triggerClick();
    };
}

const ModifierKeys ctrl { ModifierKeys::ctrlModifier };

struct ModernLookScope
{
    ModernLookScope() { LookAndFeel::setDefaultLookAndFeel (&look); }
    // The destructor's body runs before the member is destroyed, so the default never points to a
    // dead look. Null brings back the framework's own default.
    ~ModernLookScope() { LookAndFeel::setDefaultLookAndFeel (nullptr); }
    QoroModernLookAndFeel look;
};

int modalCount()
{
    return ModalComponentManager::getInstance()->getNumModalComponents();
}

// Lets one box vanish completely before the next starts. The extra 20 ms give messages still
// queued after the modal state ended, such as the deletion of a window, time to arrive.
void settle()
{
    testsupport::runMessageLoopUntil ([] { return modalCount() == 0; });
    testsupport::runMessageLoopFor (20);
}
} // namespace

TEST (MessageBox, ModalAnswersAndTheResultKeepsTheLastConfirmation)
{
    ModernLookScope scope;

    struct Step
    {
        int look;
        // The two bodies spell it differently, "OK Button" in the modern and "Ok Button" in the
        // classic one, and the search is exact.
        const char* button;
        ModifierKeys modifiers;
        int expectedReturn;
        // What getResult gives after the step. It carries over within one box, so the order of the
        // rows matters: the cancel in row three still expects the ctrl that row two left, until
        // row four replaces it with shift.
        int expectedResult;
    } steps[] = {
        { 1, "OK Button", {}, 1, 0 },
        { 1, "OK Button", ctrl, 1, ModifierKeys::ctrlModifier },
        { 1, "Cancel Button", {}, 0, ModifierKeys::ctrlModifier },      // a cancel keeps it
        { 1, "OK Button", ModifierKeys (ModifierKeys::shiftModifier), 1, ModifierKeys::shiftModifier },
        { 0, "Ok Button", ctrl, 1, ModifierKeys::ctrlModifier },
        { 0, "Cancel Button", ctrl, 0, ModifierKeys::ctrlModifier },
    };

    // One box serves the steps of one look, as the result has to survive from run to run. The
    // second look starts with a fresh box.
    for (auto look : { 1, 0 })
    {
        GenericDialogueWindow box ("Warning", "Continue?", look, 1);
        box.setCancelButtonVisible (true);

        for (const auto& step : steps)
        {
            if (step.look != look)
                continue;

            SCOPED_TRACE (String (step.button) + " look " + String (look));
            // A new driver per step, since one acts a single time.
            ModalDriver driver (click (step.button, step.modifiers));
            EXPECT_EQ (box.runModal (nullptr), step.expectedReturn);
            EXPECT_EQ (box.getResult(), step.expectedResult);
            settle();
        }
    }

    ModifierKeys::currentModifiers = {};
}

TEST (MessageBox, TitleBarCloseAndEscapeLeaveTheResult)
{
    GenericDialogueWindow box ("Notice", "Text", 1, 0);

    {
        // Leaves a result other than 0, so that the two closings below can be seen not to touch
        // it.
        ModalDriver driver (click ("OK Button", ctrl));
        EXPECT_EQ (box.runModal (nullptr), 1);
    }
    settle();

    // Stays in scope during the next run but does no harm there, as its timer stopped when it
    // acted.
    ModalDriver escape ([] (Component& top) { top.keyPressed (KeyPress (KeyPress::escapeKey)); });
    EXPECT_EQ (box.runModal (nullptr), 0);
    settle();

    // The title bar's button is played by calling its handler. The cast to a reference throws if
    // the modal component is not a window with a title bar.
    ModalDriver close ([] (Component& top) { dynamic_cast<DocumentWindow&> (top).closeButtonPressed(); });
    EXPECT_EQ (box.runModal (nullptr), 0);
    settle();

    EXPECT_EQ (box.getResult(), ModifierKeys::ctrlModifier);
    ModifierKeys::currentModifiers = {};
}

TEST (MessageBox, ASecondLaunchClosesTheFirstWithMinusTwo)
{
    GenericDialogueWindow box ("Clock", "No clock", 1, 1);
    box.launchAsync (nullptr);
    // Becomes null when the window is deleted, which lets the test wait for a deletion that
    // happens later on the message loop.
    Component::SafePointer<DialogWindow> first (box.getLaunchedWindow());
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->isVisible());
    EXPECT_EQ (first->getContentComponent(), box.getBody());

    // A start value that differs from the expected result, so a callback that never came is
    // noticed.
    int firstResult = 1000;
    ModalComponentManager::getInstance()->attachCallback (first, ModalCallbackFunction::create ([&] (int r) { firstResult = r; }));

    box.launchAsync (nullptr);
    Component::SafePointer<DialogWindow> second (box.getLaunchedWindow());
    // Compared before the message loop runs: both launches happen in a row, and the second must
    // bring a window of its own instead of reusing the first.
    ASSERT_NE (second, first.getComponent());
    testsupport::runMessageLoopUntil ([&] { return first == nullptr; });

    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (firstResult, GenericDialogueWindow::replacedResult);
    // The body is handed from window to window: one modal window remains, and it holds the body
    // that the first one showed.
    EXPECT_EQ (modalCount(), 1);
    EXPECT_TRUE (second->isVisible());
    EXPECT_EQ (second->getContentComponent(), box.getBody());

    int secondResult = 1000;
    ModalComponentManager::getInstance()->attachCallback (second, ModalCallbackFunction::create ([&] (int r) { secondResult = r; }));
    box.dismiss();
    testsupport::runMessageLoopUntil ([&] { return second == nullptr; });
    EXPECT_EQ (secondResult, GenericDialogueWindow::dismissedResult);
    EXPECT_EQ (modalCount(), 0);
}

TEST (MessageBox, DismissAfterTheUserClosedItOrAfterAModalRunDoesNothing)
{
    GenericDialogueWindow box ("Notice", "Text", 1, 0);
    box.launchAsync (nullptr);
    Component::SafePointer<DialogWindow> window (box.getLaunchedWindow());
    // Called directly and without a driver, because launchAsync returns at once and the window is
    // already known.
    click ("OK Button", ctrl) (*window);
    testsupport::runMessageLoopUntil ([&] { return window == nullptr; });
    ASSERT_EQ (window, nullptr);
    EXPECT_EQ (box.getResult(), ModifierKeys::ctrlModifier);

    // The window is gone by now, so this must neither fail nor change the stored result.
    box.dismiss();
    EXPECT_EQ (box.getResult(), ModifierKeys::ctrlModifier);

    {
        // The same box is used again, now modally. The driver cannot act before runModal
        // dispatches messages, so Cancel may still be made visible after it was created.
        ModalDriver driver (click ("Cancel Button", {}));
        box.setCancelButtonVisible (true);
        EXPECT_EQ (box.runModal (nullptr), 0);
    }
    settle();
    ASSERT_NE (box.getBody(), nullptr);
    // The body outlives the window of the modal run and has been taken out of it, ready for
    // another one.
    EXPECT_EQ (box.getBody()->getParentComponent(), nullptr);
    box.dismiss();
    EXPECT_EQ (modalCount(), 0);
    ModifierKeys::currentModifiers = {};
}

TEST (MessageBox, DeletedWhileLaunchedTakesItsWindowAway)
{
    auto box = std::make_unique<GenericDialogueWindow> ("Notice", "Text", 1, 1);
    box->launchAsync (nullptr);
    Component::SafePointer<DialogWindow> window (box->getLaunchedWindow());
    ASSERT_NE (window, nullptr);

    box.reset();
    ASSERT_NE (window, nullptr);   // the framework deletes it on the next message
    EXPECT_FALSE (window->isVisible());
    // The window briefly outlives the box, so it must have let go of the body before it is deleted
    // itself.
    EXPECT_EQ (window->getContentComponent(), nullptr);
    testsupport::runMessageLoopUntil ([&] { return window == nullptr; });
    EXPECT_EQ (window, nullptr);
}

TEST (MessageBox, BodiesByLookAndIcon)
{
    struct Case
    {
        // Look 0 gives the classic body, 400 wide; looks 1 and 2 give the modern one, 455 wide. A
        // picture appears only with icon 1 in a modern body; icons 0 and 2 show none.
        int look, icon;
        bool modern, hasIcon;
        int width;
    } cases[] = { { 0, 1, false, false, 400 }, { 0, 0, false, false, 400 }, { 1, 1, true, true, 455 },
                  { 2, 1, true, true, 455 }, { 1, 0, true, false, 455 }, { 1, 2, true, false, 455 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.look) + "/" + String (c.icon));
        GenericDialogueWindow box ("Title", "Message", c.look, c.icon);
        box.launchAsync (nullptr);
        auto* body = box.getBody();
        ASSERT_NE (body, nullptr);
        EXPECT_EQ (body->getWidth(), c.width);
        EXPECT_EQ (body->getHeight(), 300);
        EXPECT_EQ (body->getName(), "Title");

        auto* modern = dynamic_cast<ModernGenericDialogueComponent*> (body);
        // Together with the next line this makes sure that the body is exactly one of the two
        // kinds.
        EXPECT_EQ (modern != nullptr, c.modern);
        EXPECT_EQ (dynamic_cast<GenericDialogueComponent*> (body) != nullptr, ! c.modern);
        EXPECT_EQ (modern != nullptr && modern->getIcon() != nullptr, c.hasIcon);

        auto* cancel = findByName (*body, "Cancel Button");
        ASSERT_NE (cancel, nullptr);
        EXPECT_FALSE (cancel->isVisible());   // not asked for
        EXPECT_EQ (box.getLaunchedWindow()->getName(), "Title");
        box.dismiss();
        settle();
    }
}

TEST (MessageBox, ModernLayoutWithAndWithoutIcon)
{
    ModernGenericDialogueComponent body ("Title", "Message");
    // The body is 455 by 300 with a margin of 30: 455 - 60 leaves 395 for title and message, and
    // OK starts at 455 - 30 - 120 = 305.
    EXPECT_EQ (body.getTitleLabel().getBounds(), Rectangle<int> (30, 20, 395, 40));
    EXPECT_EQ (body.getCancelButton().getBounds(), Rectangle<int> (30, 230, 120, 50));
    EXPECT_EQ (body.getOkButton().getBounds(), Rectangle<int> (305, 230, 120, 50));
    EXPECT_EQ (body.getMessageLabel().getBounds(), Rectangle<int> (30, 60, 395, 130));
    EXPECT_EQ (body.getOkButton().getButtonText(), "OK");
    EXPECT_EQ (body.getCancelButton().getButtonText(), "CANCEL");

    const char svg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>";
    // The length goes without the closing zero that sizeof counts for a string literal.
    body.setIcon (svg, sizeof (svg) - 1);
    ASSERT_NE (body.getIcon(), nullptr);
    EXPECT_EQ (body.getIconArea(), Rectangle<int> (30, 60, 45, 130));
    // The icon takes 45 from x 30, then comes a gap of 10, so the text starts at 85 and shrinks by
    // 55, from 395 to 340.
    EXPECT_EQ (body.getMessageLabel().getBounds(), Rectangle<int> (85, 60, 340, 130));
    // Reduced by one pixel on each side, as whole-number bounds may be rounded outwards past the
    // area.
    EXPECT_TRUE (Rectangle<float> (30, 60, 45, 130).contains (body.getIcon()->getBoundsInParent().toFloat().reduced (1.0f)));

    // Data that cannot be read as a picture removes the earlier icon, and the text gets its full
    // width back.
    body.setIcon ("not a picture", 13);
    EXPECT_EQ (body.getIcon(), nullptr);
    EXPECT_EQ (body.getMessageLabel().getBounds(), Rectangle<int> (30, 60, 395, 130));
}

TEST (MessageBox, ModernBodyPaintsTheLooksBackground)
{
    ModernLookScope scope;
    ModernGenericDialogueComponent body ("Title", "Message");
    auto image = body.createComponentSnapshot (body.getLocalBounds(), true, 1.0f);
    // The point lies in the margin, clear of labels and buttons, so it shows the bare background.
    EXPECT_EQ (image.getPixelAt (3, 3), Colour (0xff151618));
    EXPECT_EQ (body.getMessageLabel().findColour (Label::textColourId), Colours::white);
}

TEST (MessageBox, ClassicBodyLayout)
{
    GenericDialogueComponent body ("Title", "Message");
    // The body is 400 wide and laid out symmetrically: the title has 8 on both sides, the message
    // 40 and the buttons 43, as 237 + 120 = 357 = 400 - 43.
    EXPECT_EQ (body.getTitleLabel().getBounds(), Rectangle<int> (8, 8, 384, 40));
    EXPECT_EQ (body.getMessageLabel().getBounds(), Rectangle<int> (40, 88, 320, 112));
    EXPECT_EQ (body.getCancelButton().getBounds(), Rectangle<int> (43, 216, 120, 60));
    EXPECT_EQ (body.getOkButton().getBounds(), Rectangle<int> (237, 216, 120, 60));
    auto image = body.createComponentSnapshot (body.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (200, 2).getAlpha(), 255);   // the background picture covers the body
}

TEST (MessageBox, ClassicBackgroundLeavesTheButtonsFree)
{
    GenericDialogueComponent body ("Title", "Message");
    // Hidden buttons keep their bounds, which mark the area to examine, but are no longer painted
    // over it.
    body.getCancelButton().setVisible (false);
    body.getOkButton().setVisible (false);
    const auto image = body.createComponentSnapshot (body.getLocalBounds(), true, 1.0f);

    // Under the buttons (whose pictures have transparent corners) the background is only its
    // smooth vertical shade: no separator line, no dot.
    for (juce::Component* button : { static_cast<juce::Component*> (&body.getCancelButton()), static_cast<juce::Component*> (&body.getOkButton()) })
    {
        const auto area = button->getBounds();
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                // Compares with the first pixel of the same row, which finds upright lines and
                // dots. The next check compares with the pixel above and finds level lines. A
                // difference of 3 is allowed, so the slow change of the shade from row to row
                // passes.
                ASSERT_FALSE (testsupport::differsFrom (pixel, image.getPixelAt (area.getX(), y), 3))
                    << button->getName() << " at " << x << ", " << y;
                ASSERT_FALSE (testsupport::differsFrom (pixel, image.getPixelAt (x, y - 1), 3))
                    << button->getName() << " at " << x << ", " << y;
            }
    }
}

TEST (MessageBox, DeletedDuringItsModalRunEndsTheRun)
{
    auto box = std::make_unique<GenericDialogueWindow> ("Notice", "Text", 0, 0);
    Component::SafePointer<Component> window;
    ModalDriver driver ([&] (Component& top)
                        {
                            window = &top;
                            box.reset();   // the owner goes while the box waits
                        });
    // Taken before the run, because the driver empties box while runModal is still on the stack.
    // The call must return the dismissed result although its own object is gone by then.
    auto* raw = box.get();
    EXPECT_EQ (raw->runModal (nullptr), GenericDialogueWindow::dismissedResult);
    EXPECT_EQ (box, nullptr);
    settle();
    EXPECT_EQ (window, nullptr);
}
