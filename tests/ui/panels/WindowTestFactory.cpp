#include "tests/ui/panels/WindowTestFactory.h"

namespace panelstests
{
GroupListenerPanel::GroupListenerPanel (WindowContent& contentToHear, const juce::String& componentId, int width, int height)
    : content (contentToHear)
{
    setComponentID (componentId);
    setSize (width, height);
    content.addListener (this);
}

GroupListenerPanel::~GroupListenerPanel() { content.removeListener (this); }

TestMasterSection::TestMasterSection (WindowContent& content)
    : monitorSection (content, "ChannelView-master", defaultWidth, 200)
{
    addAndMakeVisible (monitorSection);
}

AspectContent::AspectContent()
{
    constrainAspect = true;
    constrainer.setSizeLimits (300, 200, 1200, 800);
    setSize (480, 320);
}

std::unique_ptr<MasterSectionComponent> WindowTestFactory::createMasterSection (WindowContent& content)
{
    if (model == kiv4)
        return std::make_unique<MasterSectionComponent>();
    return std::make_unique<TestMasterSection> (content);
}

std::unique_ptr<juce::Component> WindowTestFactory::createMonitorControls (WindowContent& content)
{
    if (model != kiv16)
        return {};
    return std::make_unique<GroupListenerPanel> (content, "Monitor Controls", monitorControlsWidth, 640);
}

std::unique_ptr<WindowContentComponent> WindowTestFactory::createWindowContent (int windowNumber)
{
    if (windowNumber == aspectWindow)
        return std::make_unique<AspectContent>();
    return {};
}
} // namespace panelstests
