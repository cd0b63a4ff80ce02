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

TestMasterSection::TestMasterSection (WindowContent& content, TessmarInterface& device, ProductFactory& factory)
    : MasterSectionComponent (content, device, factory, true),
      monitorSection (content, "ChannelView-master", defaultWidth, 200)
{
    // The panel is a member, so it is shown as a child without the section owning it through a
    // pointer.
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
    if (modelSections)
        return TestStripFactory::createMasterSection (content);
    // The section receives *this, so its strip requests go through the counting overrides.
    if (model == kiv4)
        return std::make_unique<MasterSectionComponent> (content, getDevice(), *this, true);
    return std::make_unique<TestMasterSection> (content, getDevice(), *this);
}

std::unique_ptr<juce::Component> WindowTestFactory::createMonitorControls (WindowContent& content)
{
    if (modelSections)
        return TestStripFactory::createMonitorControls (content);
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
