#pragma once

#include "tests/ui/panels/TestStripFactory.h"
#include "ui/panels/ConstrainedWindowComponent.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/WindowContent.h"
#include "ui/panels/WindowContentListener.h"

namespace panelstests
{
/** What the master section's monitor section and the rack model's monitor controls are to
    the window content: a listener of its groups that registers in its constructor and leaves
    in its destructor, and a command target. */
class GroupListenerPanel : public juce::Component,
                           public WindowContentListener,
                           public juce::ApplicationCommandTarget
{
public:
    GroupListenerPanel (WindowContent& content, const juce::String& componentId, int width, int height);
    ~GroupListenerPanel() override;

    void groupVisibilityChanged() override { ++changes; }

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>&) override {}
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform (const InvocationInfo&) override { return false; }

    int changes = 0;

private:
    WindowContent& content;
};

/** A master section (with the strips of the model) holding a stand-in monitor section
    ("ChannelView-master"), as the eight-channel model's does. */
class TestMasterSection : public MasterSectionComponent
{
public:
    TestMasterSection (WindowContent& content, TessmarInterface& device, ProductFactory& factory);

    GroupListenerPanel monitorSection;
};

/** A content that keeps its window's aspect ratio within size limits. */
class AspectContent : public ConstrainedWindowComponent
{
public:
    AspectContent();
};

/** The strip factory with the mixer window's parts: the master section on KIV 4, one with a
    stand-in monitor section on KIV 8 and KIV 16, monitor controls on KIV 16, and
    an aspect-keeping content for window 7. */
class WindowTestFactory : public TestStripFactory
{
public:
    static constexpr int aspectWindow = 7;
    static constexpr int monitorControlsWidth = 260;

    WindowTestFactory (TessmarInterface& device, Model modelToMake) : TestStripFactory (device, modelToMake), model (modelToMake) {}

    std::unique_ptr<MasterSectionComponent> createMasterSection (WindowContent& content) override;
    std::unique_ptr<juce::Component> createMonitorControls (WindowContent& content) override;
    std::unique_ptr<WindowContentComponent> createWindowContent (int windowNumber) override;

    /** With false, the master section stays an empty column (the benchmark's baseline). */
    static inline bool buildMixMasters = true;

    /** With true, the master section and monitor controls are the model's own, as the
        product factories build them, instead of the stand-ins. */
    static inline bool modelSections = false;

    std::unique_ptr<MixMasterBaseComponent> createMixMaster (MixerOutputChannelModel& left, MixerOutputChannelModel& right,
                                                             MonitorControllerModel* monitorController) override
    {
        if (! buildMixMasters)
            return {};
        return TestStripFactory::createMixMaster (left, right, monitorController);
    }

private:
    const Model model;
};
} // namespace panelstests
