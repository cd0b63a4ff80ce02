/*
 * Builds plain coloured components that take the place of classic strips and sections in tests,
 * each recognisable by its name and size. The strip methods count what they make in
 * classicStripsMade; the section methods do not count, and answer null when sections is off. The
 * caller owns each part it gets.
 */
#include "tests/ui/panels/ClassicTestFactory.h"

#include "models/InputChannelModel.h"

namespace panelstests
{
namespace
{
struct PlainPart : juce::Component
{
    // The name serves twice: paint() draws it across the top 30 pixels, and tests compare it to
    // see which strip they got.
    PlainPart (const juce::String& name, int width, int height, juce::Colour colourToFill) : colour (colourToFill)
    {
        setName (name);
        setSize (width, height);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (colour);
        g.setColour (juce::Colours::white);
        g.drawText (getName(), getLocalBounds().removeFromTop (30), juce::Justification::centred);
    }

    juce::Colour colour;
};

/** A master section that passes commands on, as a product's would. */
struct CommandMaster : PlainPart, juce::ApplicationCommandTarget
{
    using PlainPart::PlainPart;
    // The chain of targets ends here. No command is listed and perform() answers false, so nothing
    // is handled either.
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>&) override {}
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform (const InvocationInfo&) override { return false; }
};
} // namespace

std::unique_ptr<juce::Component> ClassicTestFactory::createClassicMonoStrip (InputChannelModel& channel)
{
    ++classicStripsMade;
    return std::make_unique<PlainPart> ("mono " + juce::String (channel.getInputIndex()), 100, 640, juce::Colour (0xff406080));
}

std::unique_ptr<juce::Component> ClassicTestFactory::createClassicTalkbackStrip (InputChannelModel& channel)
{
    ++classicStripsMade;
    return std::make_unique<PlainPart> ("talkback " + juce::String (channel.getInputIndex()), 100, 640, juce::Colour (0xff806040));
}

// Only the first channel's index goes into the name, so the pair 0 and 1 gives "stereo 0". The
// width of 200 equals two mono strips of 100.
std::unique_ptr<juce::Component> ClassicTestFactory::createClassicStereoStrip (InputChannelModel& channel, InputChannelModel&)
{
    ++classicStripsMade;
    return std::make_unique<PlainPart> ("stereo " + juce::String (channel.getInputIndex()), 200, 640, juce::Colour (0xff408060));
}

std::unique_ptr<juce::Component> ClassicTestFactory::createClassicMasterSection()
{
    if (! sections)
        return {};
    return std::make_unique<CommandMaster> ("classic master", masterWidth, sectionHeight, juce::Colour (0xff303030));
}

std::unique_ptr<juce::Component> ClassicTestFactory::createClassicSystemSection()
{
    if (! sections)
        return {};
    return std::make_unique<PlainPart> ("classic system", systemWidth, sectionHeight, juce::Colour (0xff503050));
}
} // namespace panelstests
