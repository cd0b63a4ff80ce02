// The master and monitor sections in the mixer window on simulated KIV 8 and KIV 16, as the
// models' factories build them: the active mix reaches the input strips, the view commands
// reach the monitor section through the content, and closing the window with the sections
// busy is clean.

#include "products/CommandIds.h"
#include "tests/ui/panels/MixerWindowFixture.h"
#include "tests/ui/panels/SectionTestSupport.h"
#include "ui/panels/Kiv16MonitorControls.h"
#include "ui/panels/ModernChannelStripContainer.h"
#include "ui/panels/MonitorSectionComponent.h"

#include <gtest/gtest.h>

namespace
{
/** The window with the model's own sections. */
struct SectionWindow
{
    explicit SectionWindow (const std::string& model) : scoped (true), kiv (model) {}

    struct ModelSections
    {
        explicit ModelSections (bool) { panelstests::WindowTestFactory::modelSections = true; }
        ~ModelSections() { panelstests::WindowTestFactory::modelSections = false; }
    } scoped;

    panelstests::MixerWindow kiv;
};

MonitorSectionComponent* monitorSectionOf (ModernWindowContent& content)
{
    if (auto* section = dynamic_cast<MonitorSectionComponent*> (content.getMonitorControls()))
        return section;
    return dynamic_cast<MonitorSectionComponent*> (content.getMasterSection().getCustomComponent());
}
} // namespace

TEST (SectionWindow, TheActiveMixReachesTheInputStrips)
{
    SectionWindow w ("kiv16");
    ASSERT_TRUE (w.kiv.shown());
    auto& content = w.kiv.content();
    auto& master = content.getMasterSection();
    ASSERT_EQ (master.getNumStrips(), 5);

    auto& cueC = *dynamic_cast<MixMasterComponent*> (master.getStrip (3));
    cueC.mouseDown (panelstests::mouseEvent (cueC, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ (content.getActiveMix(), 3);
    ASSERT_FALSE (content.getStrips().empty());
    for (auto& [key, container] : content.getStrips())
        EXPECT_EQ (container->getActiveMix(), 3);

    // The section's first strip is the main mix again after the user picks it.
    auto& main = *dynamic_cast<MixMasterComponent*> (master.getStrip (0));
    main.mouseDown (panelstests::mouseEvent (main, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ (content.getActiveMix(), 0);
}

TEST (SectionWindow, TheViewCommandsReachTheMonitorSectionThroughTheContent)
{
    for (auto model : { "kiv8", "kiv16" })
    {
        SCOPED_TRACE (model);
        SectionWindow w (model);
        ASSERT_TRUE (w.kiv.shown());
        auto& content = w.kiv.content();
        auto* section = monitorSectionOf (content);
        ASSERT_NE (section, nullptr);
        EXPECT_EQ (content.getNextCommandTarget(), section);
        EXPECT_TRUE (section->getDawButton().getToggleState()) << "the content shows its DAW returns";

        // From the content, as the window passes commands to it (not through the focus,
        // which other windows on the display may hold).
        w.kiv.commands.setFirstCommandTarget (&content);
        EXPECT_TRUE (w.kiv.commands.invokeDirectly (CommandIds::showDawReturns, false));
        w.kiv.commands.setFirstCommandTarget (nullptr);
        EXPECT_FALSE (content.isGroupVisible (2));
        EXPECT_FALSE (section->getDawButton().getToggleState());
        panelstests::click (section->getDawButton());
        EXPECT_TRUE (content.isGroupVisible (2));
    }
}

TEST (SectionWindow, ClosingWithTheSectionsBusyIsClean)
{
    for (auto model : { "kiv8", "kiv16" })
    {
        SCOPED_TRACE (model);
        SectionWindow w (model);
        ASSERT_TRUE (w.kiv.shown());
        auto& master = w.kiv.content().getMasterSection();
        master.setActiveMix (master.getNumStrips() - 1);
        if (std::string (model) == "kiv8")
            w.kiv.kiv.mixer().setArtistMixEnabled (true); // a rebuild pending as the window goes
        if (auto* controls = dynamic_cast<Kiv16MonitorControls*> (monitorSectionOf (w.kiv.content())->getMonitorControls()))
        {
            controls->showMenu = [] (juce::PopupMenu&, std::function<void (int)>) {};
            panelstests::click (controls->getDimButton(), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
        }
        testsupport::runMessageLoopFor (30);
        w.kiv.window.reset();
        testsupport::runMessageLoopFor (400);
    }
}
