/*
 * Animates a level bar on the ticks of the shared meter timer. A new level is only stored when it
 * arrives; the tick turns it into a shown level, a held peak and two pixel lengths, and paint
 * passes those to the look with the prepared image.
 */
#include "ui/widgets/ModernMeterComponent.h"

#include "ui/look/CustomLookAndFeel.h"

ModernMeterComponent::ModernMeterComponent (int orientationToUse)
    : CustomLookAndFeelComponent ("Modern Meter Component"),
      orientation (orientationToUse),
      peakEnabled (orientationToUse == vertical)
{
    setOpaque (true);
    MeterTimer::getInstance()->addListener (this);
}

ModernMeterComponent::~ModernMeterComponent()
{
    // Does not create the timer again if it is already gone, as can happen at shutdown.
    if (auto* timer = MeterTimer::getInstanceWithoutCreating())
        timer->removeListener (this);
}

void ModernMeterComponent::paint (juce::Graphics& g)
{
    if (customLookAndFeel != nullptr)
        customLookAndFeel->drawModernMeter (g, *this, meterImage, levelPixels, peakPixels);
}

void ModernMeterComponent::resized()
{
    prepareImage();
}

void ModernMeterComponent::lookAndFeelChanged()
{
    CustomLookAndFeelComponent::lookAndFeelChanged();
    prepareImage(); // the picture belongs to the look
}

void ModernMeterComponent::prepareImage()
{
    // Cleared first, so that a meter without a size or a look keeps nothing from before.
    meterImage = {};
    gradient = {};

    // A zero-sized image asserts in the framework; the meter then simply has none.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    meterImage = juce::Image (juce::Image::RGB, getWidth(), getHeight(), true);
    if (customLookAndFeel != nullptr)
    {
        juce::Graphics g (meterImage);
        customLookAndFeel->prepareMeterImage (g, *this, gradient);
    }
}

void ModernMeterComponent::meterTimerTick()
{
    // From -10 with a newest level of -30 the bar goes to -12, -14 and so on; a newest level of -3
    // is shown at once.
    shownLevel = juce::jlimit (floorDb, ceilingDb, juce::jmax (newestLevel, shownLevel - fallPerTick));

    if (peakEnabled)
    {
        // Equality counts too, so a steady level keeps renewing the hold. Once the bar drops away,
        // the peak stays for 50 ticks and then falls as fast as the bar.
        if (shownLevel >= peakLevel)
        {
            peakLevel = shownLevel;
            peakHold = peakHoldTicks;
        }
        else if (peakHold > 0)
        {
            --peakHold;
        }
        else
        {
            peakLevel -= fallPerTick;
        }
        peakLevel = juce::jlimit (floorDb, ceilingDb, peakLevel);
    }

    const auto length = (float) (orientation == horizontal ? getWidth() : getHeight());
    const auto range = ceilingDb - floorDb;
    // At 200 pixels, -16.5 dB lights 49.5 / 66 * 200 = 150.
    const auto newLevelPixels = (int) ((shownLevel - floorDb) / range * length);
    const auto newPeakPixels = peakEnabled ? (int) ((peakLevel - floorDb) / range * length) : 0;

    if (newLevelPixels != levelPixels || newPeakPixels != peakPixels)
    {
        levelPixels = newLevelPixels;
        peakPixels = newPeakPixels;
        repaint();
    }
}
