#pragma once

#include "ui/widgets/ChannelIndicatorColour.h"
#include "ui/widgets/CustomScaledFader.h"
#include "ui/widgets/HistoryMeter.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/MeterGroupComponent.h"
#include "ui/widgets/ModernChannelStripComponent.h"
#include "ui/widgets/ModernCombinedMeterComponent.h"
#include "ui/widgets/ModernGroupComponent.h"
#include "ui/widgets/ModernMeterComponent.h"
#include "ui/widgets/ModernSliderWithMeter.h"
#include "ui/widgets/ModernToggleButton.h"
#include "ui/widgets/ViewPortFadeOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The common base of the modern and product looks: the framework's V3 look plus one
    painter interface per custom widget. It draws nothing itself; a look that derives from
    it implements every painter. Widgets reach it through a cached pointer that is null
    under any other look, and then paint nothing of their own. */
class CustomLookAndFeel : public juce::LookAndFeel_V3,
                          public ChannelIndicatorColour::LookAndFeelMethods,
                          public ViewPortFadeOverlay::LookAndFeelMethods,
                          public MeterGroupComponent::LookAndFeelMethods,
                          public ModernCombinedMeterComponent::LookAndFeelMethods,
                          public ModernMeterComponent::LookAndFeelMethods,
                          public HistoryMeter::LookAndFeelMethods,
                          public ModernSliderWithMeter::LookAndFeelMethods,
                          public IlluminatedButton::LookAndFeelMethods,
                          public CustomScaledFader::LookAndFeelMethods,
                          public ModernChannelStripComponent::LookAndFeelMethods,
                          public ModernToggleButton::LookAndFeelMethods,
                          public ModernGroupComponent::LookAndFeelMethods
{
public:
    CustomLookAndFeel() = default;
    /** Empties the framework's font caches, which would go on handing out this look's
        typefaces and glyph positions. */
    ~CustomLookAndFeel() override;

    /** Sets the colour only when this look has none for the id yet. */
    void setColourIfUnset (int colourId, juce::Colour colour);

    /** The component's current look when it is a CustomLookAndFeel, else null. */
    static CustomLookAndFeel* of (juce::Component& component);

    /** The colour under the id when the component's look has one, else the fallback (reading an
        id a look lacks asserts in the framework). */
    static juce::Colour colourOr (const juce::Component& component, int colourId, juce::Colour fallback);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};
