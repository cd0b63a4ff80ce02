/*
 * Sends key presses and command IDs through the command manager and checks which window or object
 * acts on them. The key tests press Ctrl with a character in an open window, then compare the open
 * windows or the visible groups with what was there before. The routing test follows the chain of
 * targets, which starts at the device object while no window is open and at the mixer's content
 * once it is.
 */
#include "tests/app/commands/CommandTestSupport.h"

#include "ui/panels/WindowContent.h"

using namespace testsupport;

namespace
{
TEST (CommandKeys, Ctrl4OpensTheRackSystemPanelAndDoesNothingOnTheDesktopModel)
{
    struct Row
    {
        const char* model;
        const char* product;
        bool opensWindow1;
    };
    for (const auto& row : { Row { "kiv16", "KIV 16", true }, Row { "kiv8", "KIV 8", false } })
    {
        SCOPED_TRACE (row.model);
        // Made anew for each model, so no open window carries over from one row to the next.
        ConnectedWindowManager c (row.model, row.product);
        ASSERT_TRUE (c.wm->openWindow (0, false));
        auto* mixer = c.wm->getWindow (0);

        pressCtrl (*mixer, '4');
        EXPECT_EQ (c.wm->isWindowOpen (1), row.opensWindow1);
        EXPECT_TRUE (c.wm->isWindowOpen (0));

        // Again, in the system panel itself: the command is inactive while its window is open.
        if (row.opensWindow1)
        {
            auto* panel = c.wm->getWindow (1);
            EXPECT_FALSE (pressCtrl (*panel, '4'));
            // The same pointer means the panel was neither closed nor replaced by the second
            // press.
            EXPECT_EQ (c.wm->getWindow (1), panel);
        }
    }
}

TEST (CommandKeys, CtrlWInAnyWindowClosesEveryWindow)
{
    ConnectedWindowManager c ("kiv16", "KIV 16");
    ASSERT_TRUE (c.wm->openWindow (0, false));
    ASSERT_TRUE (c.wm->openWindow (1, false));

    EXPECT_TRUE (pressCtrl (*c.wm->getWindow (1), 'w'));
    EXPECT_EQ (c.wm->getNumOpenWindows(), 0);

    // Nothing left to close: the key is no longer taken.
    ASSERT_TRUE (c.wm->openWindow (0, false));
    c.wm->closeAllWindows();
    // With every window closed there is none to press the key in, so it goes straight to the key
    // mappings with a component outside any window as its origin.
    juce::Component stray;
    EXPECT_FALSE (c.commands().getKeyMappings()->keyPressed (juce::KeyPress ('w', juce::ModifierKeys::ctrlModifier, 0), &stray));
}

TEST (CommandKeys, Ctrl1TogglesTheAnalogueInputsAndCtrl5ThePreamps)
{
    ConnectedWindowManager c ("kiv8", "KIV 8");
    ASSERT_TRUE (c.wm->openWindow (0, false));
    auto* window = dynamic_cast<juce::ResizableWindow*> (c.wm->getWindow (0));
    ASSERT_NE (window, nullptr);
    auto* content = dynamic_cast<WindowContent*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);

    // Read instead of assumed, so the check holds whether the group starts visible or hidden.
    const auto preamps = content->isGroupVisible (WindowContent::inputControlStrips);
    pressCtrl (*window, '5');
    EXPECT_NE (content->isGroupVisible (WindowContent::inputControlStrips), preamps);

    ASSERT_NE (c.commands().getCommandForID (CommandIds::showAnalogueInputs), nullptr) << "the monitor section registers it";

    const auto analogue = content->isGroupVisible (WindowContent::analogueInputs);
    pressCtrl (*window, '1');
    EXPECT_NE (content->isGroupVisible (WindowContent::analogueInputs), analogue);
    // The second press must bring the first state back, which a command that only shows or only
    // hides would not do.
    pressCtrl (*window, '1');
    EXPECT_EQ (content->isGroupVisible (WindowContent::analogueInputs), analogue);
}

//==============================================================================
TEST (CommandRouting, APanelCommandReachesTheMainWindowsContentAndADriverCommandTheDeviceObject)
{
    ConnectedWindowManager c ("kiv8", "KIV 8");
    auto& commands = c.commands();
    auto* device = c.wm->getDeviceObject();
    ASSERT_NE (device, nullptr);

    juce::ApplicationCommandInfo info (0);
    // The size commands have consecutive IDs and each size doubles: +3 is 16 * 2 * 2 * 2 = 128
    // samples, and +4 below is 256.
    EXPECT_EQ (commands.getTargetForCommand (CommandIds::bufferSize16 + 3, info), device);
    EXPECT_EQ (c.wm->getNextCommandTarget(), device);

    // The driver's sizes as the buffer-size menu shows them: listed ones active, the current one ticked.
    SimulatedInterfaces::setBufferSizes ({ 64, 256, 8192 });
    EXPECT_TRUE (commands.invokeDirectly (CommandIds::bufferSize16 + 4, false));  // 256
    juce::PopupMenu setup = c.wm->getMenuForIndex (2, "Setup");
    juce::PopupMenu::MenuItemIterator it (setup);
    // The iterator stands before the first item until next is called; that first item holds the
    // buffer-size submenu.
    ASSERT_TRUE (it.next());
    ASSERT_NE (it.getItem().subMenu, nullptr);
    // Of the driver's three sizes only 64 and 256 have an item, so 8192 leaves no trace and the
    // other seven items are off.
    EXPECT_EQ (describeMenu (*it.getItem().subMenu),
               "16 Samples (off) | 32 Samples (off) | 64 Samples | 128 Samples (off) | 256 Samples (on)"
               " | 512 Samples (off) | 1024 Samples (off) | 2048 Samples (off) | 4096 Samples (off)");
    kivsim_reset_hooks();

    ASSERT_TRUE (c.wm->openWindow (0, false));
    auto* window = dynamic_cast<juce::ResizableWindow*> (c.wm->getWindow (0));
    auto* content = dynamic_cast<juce::ApplicationCommandTarget*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (c.wm->getNextCommandTarget(), content);
    EXPECT_EQ (commands.getTargetForCommand (CommandIds::showMicPreControls, info), content);
    EXPECT_EQ (commands.getTargetForCommand (CommandIds::sampleRate48k, info), device);
    // Dereferencing the helper and taking the address gives the plain pointer to compare with.
    EXPECT_EQ (commands.getTargetForCommand (CommandIds::close, info), &*c.wm);
}
} // namespace
