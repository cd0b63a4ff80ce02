// Meters fed by the mixer model of a simulated interface.

#include "tests/models/MixerFixture.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/SketchLookAndFeel.h"
#include "ui/look/CustomColourIds.h"
#include "ui/widgets/ModernCombinedMeterComponent.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace
{
// The memory query and both setters below address this one unit, so the counts and the values
// belong together.
constexpr uint8_t firstMixerUnit = 20;

/** Hands an input channel's levels and clip states to a combined meter, as a strip does. */
struct MeterFeed : InputChannelModel::Listener
{
    // Registers itself on construction and leaves in the destructor, so the channel must outlive
    // the feed. In the test the feed is declared after the fixture and the meter and is therefore
    // destroyed before them.
    MeterFeed (InputChannelModel& c, ModernCombinedMeterComponent& m) : channel (c), meter (m) { channel.addListener (this); }
    ~MeterFeed() override { channel.removeListener (this); }

    // Parameters other than the level and the clip state are dropped here.
    void inputChannelChanged (InputChannelModel*, int parameter, const juce::var& value) override
    {
        if (parameter == InputChannelModel::meterLevelParameter)
            meter.setLevel ((float) (double) value);
        else if (parameter == InputChannelModel::clipStateParameter)
            meter.setClipState ((int) value);
    }

    InputChannelModel& channel;
    ModernCombinedMeterComponent& meter;
};
} // namespace

TEST (MeterOnModels, AHeldLevelWordLightsItsShareOfTheMeter)
{
    // Declared before the meter, so the look is in place when the meter is built and is still
    // there when it is destroyed.
    ScopedDefaultLook<SketchLookAndFeel> look;
    MixerFixture f ("kiv16");
    ModernCombinedMeterComponent meter;
    meter.setSize (30, 228);
    MeterFeed feed (f.input (0), meter);

    // Level word 32768 on input 0 and a clip flag, held still by the simulated interface.
    uint32_t inputs = 0;
    uint8_t first = 0;
    // The query fills in the entry count that sizes both vectors below. The assert stops the test
    // before levels[0] is written if the query fails.
    ASSERT_EQ (kivsim_get_memory (f.kiv.serial.c_str(), firstMixerUnit, 2, &first, 1, &inputs), 0u);
    std::vector<uint16_t> levels (inputs, 0);
    std::vector<uint8_t> clips (inputs, 0);
    levels[0] = 32768;
    clips[0] = 1;
    ASSERT_EQ (SimulatedInterfaces::setLevels (f.kiv.serial, firstMixerUnit, 0, levels), 0u);
    ASSERT_EQ (SimulatedInterfaces::setClipFlags (f.kiv.serial, firstMixerUnit, 2, clips), 0u);
    for (int i = 0; i < 3; ++i)
    {
        // Poll comes before tick, so a level that arrives in a round is shown in the same round.
        f.mixer->poll();
        meter.getMeter().meterTimerTick();
    }

    const auto level = f.input (0).getMeterLevel();
    // Half of full scale: 20 * log10 (32768 / 65536) = -6.02 dB.
    EXPECT_NEAR (level, -6.02, 0.01);
    EXPECT_TRUE (meter.isClipping());

    const auto bar = meter.getMeter().getBounds();
    // The scale spans 66 dB, so -6.02 lights 59.98 / 66 = 0.909 of the height, and the cast drops
    // the partial row.
    const auto expectedRows = (int) ((level + 66.0) / 66.0 * bar.getHeight());
    const auto image = meter.createComponentSnapshot (meter.getLocalBounds());
    const auto cover = look->findColour (CustomColourIds::meterSegmentColourId);
    int lit = 0;
    // A row counts as lit when its centre pixel is not the cover colour. The level never falls
    // here, so a held peak sits at the level and adds no row of its own.
    for (int y = bar.getY(); y < bar.getBottom(); ++y)
        lit += image.getPixelAt (bar.getCentreX(), y) != cover ? 1 : 0;
    EXPECT_EQ (lit, expectedRows);
    EXPECT_EQ (image.getPixelAt (bar.getCentreX(), bar.getBottom() - 1), look->findColour (CustomColourIds::meterGreenColourId));
    EXPECT_EQ (image.getPixelAt (meter.getClipArea().getCentreX(), meter.getClipArea().getCentreY()),
               look->findColour (CustomColourIds::meterRedColourId));

    meter.timerCallback();
    EXPECT_EQ (meter.getLevelLabel().getText(), "-6");
}
