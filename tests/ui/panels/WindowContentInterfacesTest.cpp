// The window content interfaces: a content's listener list (null, duplicates, order,
// self-removal), unknown groups, and the aspect-keeping content on a real window.

#include "ui/panels/ConstrainedWindowComponent.h"
#include "ui/panels/WindowContent.h"
#include "ui/panels/WindowContentListener.h"
#include "ui/panels/WindowContentListenerList.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace
{
/** A content with the three input groups, as both contents keep them. */
struct ThreeGroupContent : WindowContent
{
    void showLoadPresetPage() override {}
    void showSavePresetPage() override {}
    void saveState (juce::XmlElement&) override {}
    void restoreState (const juce::XmlElement&) override {}
    void showTalkbackChannels() override {}
    int getMinimumWidth() override { return 100; }
    int getMaximumWidth() override { return 200; }
    int getContentHeight() override { return 300; }

    // Rejects a bad group before anything changes or is told. The test for negatives must precede
    // the cast, since -1 as size_t would be a huge index. A valid group notifies the listeners
    // whether or not its value differs.
    bool setGroupVisible (int group, bool visible) override
    {
        if (group < 0 || group >= (int) visible3.size())
            return false;
        visible3[(size_t) group] = visible;
        listeners.callGroupVisibilityChanged();
        return true;
    }

    bool isGroupVisible (int group) override
    {
        // The range tests come first so that && stops before indexing; an unknown group therefore
        // reads as hidden.
        return group >= 0 && group < (int) visible3.size() && visible3[(size_t) group];
    }

    void addListener (WindowContentListener* l) override { listeners.add (l); }
    void removeListener (WindowContentListener* l) override { listeners.remove (l); }

    std::vector<bool> visible3 { true, true, true };
    WindowContentListenerList listeners;
};

// Several recorders share one log, so the sequence of ids shows the order in which the listeners
// were told.
struct Recorder : WindowContentListener
{
    Recorder (std::vector<int>& logTo, int idToLog) : log (logTo), id (idToLog) {}
    void groupVisibilityChanged() override
    {
        // Logged before the hook runs, so a listener that removes itself in onCall still leaves
        // its id.
        log.push_back (id);
        if (onCall)
            onCall();
    }

    std::vector<int>& log;
    int id;
    std::function<void()> onCall;
};
} // namespace

TEST (WindowContentListeners, NullAndDuplicatesIgnoredAndToldLastAddedFirst)
{
    ThreeGroupContent content;
    std::vector<int> log;
    Recorder a (log, 1), b (log, 2), c (log, 3);

    EXPECT_FALSE (content.listeners.add (nullptr));
    content.addListener (&a);
    content.addListener (&b);
    // Adding a again must neither list it twice nor move it. Had it moved behind b, the log below
    // would read 3, 1, 2 instead of 3, 2, 1.
    content.addListener (&a);
    content.addListener (&c);
    EXPECT_EQ (content.listeners.size(), 3);

    EXPECT_TRUE (content.setGroupVisible (WindowContent::digitalInputs, false));
    EXPECT_EQ (log, (std::vector<int> { 3, 2, 1 }));

    // Told even when the value does not change.
    log.clear();
    EXPECT_TRUE (content.setGroupVisible (WindowContent::digitalInputs, false));
    EXPECT_EQ (log, (std::vector<int> { 3, 2, 1 }));

    log.clear();
    content.removeListener (&b);
    // Removing b a second time has to leave the other two registered.
    content.removeListener (&b);
    content.setGroupVisible (0, true);
    EXPECT_EQ (log, (std::vector<int> { 3, 1 }));
}

TEST (WindowContentListeners, AListenerMayRemoveItselfOrAnEarlierOneWhileTold)
{
    ThreeGroupContent content;
    std::vector<int> log;
    Recorder a (log, 1), b (log, 2), c (log, 3);
    content.addListener (&a);
    content.addListener (&b);
    content.addListener (&c);

    // The order of telling is c, b, a. c logs 3 and leaves; b logs 2 and removes a, whose turn has
    // not come, then itself. The list must skip a although the round began with it, which gives 3,
    // 2 and an empty list.
    c.onCall = [&] { content.removeListener (&c); };
    b.onCall = [&] { content.removeListener (&a); content.removeListener (&b); };
    content.setGroupVisible (2, false);
    EXPECT_EQ (log, (std::vector<int> { 3, 2 }));
    EXPECT_EQ (content.listeners.size(), 0);
}

TEST (WindowContentGroups, UnknownGroupGivesFalseAndChangesNothing)
{
    ThreeGroupContent content;
    std::vector<int> log;
    Recorder a (log, 1);
    content.addListener (&a);

    // The groups are 0 to 2, so -1 and 3 are the values just outside either end.
    for (int group : { -1, 3, 4, 5, 99 })
    {
        EXPECT_FALSE (content.setGroupVisible (group, true)) << group;
        EXPECT_FALSE (content.isGroupVisible (group)) << group;
    }
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (content.visible3, (std::vector<bool> { true, true, true }));
}

namespace
{
struct AspectContent : ConstrainedWindowComponent
{
    explicit AspectContent (bool keepAspect)
    {
        // Set before attachToWindow is called, since the flag decides there whether a ratio is
        // fixed.
        constrainAspect = keepAspect;
        constrainer.setSizeLimits (200, 100, 1600, 800);
        setSize (400, 200);
    }
};

struct Window : juce::DocumentWindow
{
    // The last argument keeps the constructor from putting the window on the desktop, so the code
    // below allows for a window without a peer.
    Window() : DocumentWindow ("test", juce::Colours::black, 0, false) {}
    void closeButtonPressed() override {}
};
} // namespace

TEST (ConstrainedWindowComponent, HandsItsConstrainerToTheWindowAndKeepsTheAspectWhenAsked)
{
    for (bool keepAspect : { false, true })
    {
        // The window does not own its content. As the later local, content is destroyed first,
        // also when the loop continues early.
        Window window;
        AspectContent content (keepAspect);
        window.setContentNonOwned (&content, true);
        window.setVisible (true);
        testsupport::runMessageLoopFor (50);

        content.attachToWindow (window);
        EXPECT_EQ (window.getConstrainer(), &content.getConstrainer());

        if (! keepAspect)
        {
            // A ratio of 0 is how a JUCE constrainer says that none is fixed.
            EXPECT_EQ (content.getConstrainer().getFixedAspectRatio(), 0.0);
            continue;
        }

        juce::BorderSize<int> frame;
        if (auto* peer = window.getPeer())
            if (auto size = peer->getFrameSizeIfPresent())
                frame = *size;
        // The frame size is divided by the global scale to bring it into the units of the window's
        // width and height. Without a frame the expected ratio is simply 400 / 200 = 2.
        const auto scale = (double) juce::Desktop::getInstance().getGlobalScaleFactor();
        const auto expected = (window.getWidth() + frame.getLeftAndRight() / scale)
                              / (window.getHeight() + frame.getTopAndBottom() / scale);
        EXPECT_NEAR (content.getConstrainer().getFixedAspectRatio(), expected, 1e-9);

        // A drag of the right edge through the constrainer keeps that ratio.
        content.getConstrainer().setBoundsForComponent (&window, window.getBounds().withSize (900, 300),
                                                        false, false, false, true);
        // Only the right edge counts as dragged, so the height follows the width: at a ratio of 2
        // and without a frame, 900 x 300 becomes 900 x 450. Whole pixels and the frame call for
        // the wide tolerance.
        const auto ratio = (double) window.getWidth() / window.getHeight();
        EXPECT_NEAR (ratio, (double) content.getConstrainer().getFixedAspectRatio(), 0.02);
        window.clearContentComponent();
    }
}
