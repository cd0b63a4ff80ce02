#pragma once

#include "tests/ui/panels/TestStripFactory.h"

namespace panelstests
{
/** The strip factory with classic parts, as a product that supports the classic look would
    give them: a master section of 300 by 600, a system section of 250 by 600 (a command
    target on request) and plain classic strips named after their kind and channel. With
    sections off it gives no sections, as the three models' factories do. */
class ClassicTestFactory : public TestStripFactory
{
public:
    static constexpr int masterWidth = 300, systemWidth = 250, sectionHeight = 600;

    ClassicTestFactory (TessmarInterface& deviceToUse, Model modelToMake, bool withSections = true)
        : TestStripFactory (deviceToUse, modelToMake), sections (withSections)
    {
    }

    std::unique_ptr<juce::Component> createClassicMonoStrip (InputChannelModel& channel) override;
    std::unique_ptr<juce::Component> createClassicTalkbackStrip (InputChannelModel& channel) override;
    std::unique_ptr<juce::Component> createClassicStereoStrip (InputChannelModel& channel, InputChannelModel& partner) override;
    std::unique_ptr<juce::Component> createClassicMasterSection() override;
    std::unique_ptr<juce::Component> createClassicSystemSection() override;

    int classicStripsMade = 0;

private:
    const bool sections;
};
} // namespace panelstests
