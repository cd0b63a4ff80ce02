// The pointer over the monitor section's view buttons shows the strips' channel-type labels
// (content group 4) and leaving them hides the labels again; over a rack control with a
// function key, the key's name shows. Real windows and a moved display pointer.

#include "tests/support/ScreenPointer.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "tests/ui/panels/SectionTestSupport.h"
#include "ui/panels/Kiv16MonitorControls.h"
#include "ui/panels/MonitorSectionComponent.h"

#include <gtest/gtest.h>

using Call = panelstests::RecordingContent::Call;

TEST (SectionHover, TheViewButtonsShowTheChannelTypeLabelsWhileThePointerIsOverThem)
{
    const panelstests::KeyedRack product (3);
    panelstests::ConnectedInterface kiv ("kiv16", &product);
    panelstests::RecordingContent content;
    auto* monitor = kiv.device->getMonitorControllerModel();
    monitor->setFunctionKey (0, 5); // dim on F1

    juce::Component window;
    window.setBounds (0, 0, 200, 640);
    MonitorSectionComponent section (*kiv.device, content, std::make_unique<Kiv16MonitorControls> (*monitor));
    window.addAndMakeVisible (section);
    section.setBounds (window.getLocalBounds());
    testsupport::ScreenPointer pointer (window);

    pointer.moveTo ({ 5, 5 });
    content.calls.clear();
    pointer.moveTo (section.getDawButton().getBounds().getCentre());
    EXPECT_EQ (content.calls, (std::vector<Call> { { 4, true } }));
    EXPECT_TRUE (content.isGroupVisible (4));

    pointer.moveTo (section.getMicButton()->getBounds().getCentre());
    pointer.moveTo ({ 5, 5 });
    EXPECT_FALSE (content.isGroupVisible (4));
    EXPECT_EQ (content.calls.back(), (Call { 4, false }));

    auto& controls = *dynamic_cast<Kiv16MonitorControls*> (section.getMonitorControls());
    auto& dim = controls.getDimButton();
    pointer.moveTo (dim.getBounds().getCentre() + controls.getPosition());
    EXPECT_TRUE (controls.getKeyLabel (dim).isVisible());
    EXPECT_EQ (controls.getKeyLabel (dim).getText(), "F1");
    pointer.moveTo ({ 5, 5 });
    EXPECT_FALSE (controls.getKeyLabel (dim).isVisible());
}
