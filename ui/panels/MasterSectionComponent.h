#pragma once

#include "modules/utility/FlexBoxAnimated.h"
#include "ui/panels/MixMasterBaseComponent.h"
#include "ui/widgets/ChannelIndicatorColour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MixerModel;
class ProductFactory;
class TessmarInterface;
class WindowContent;

/** The right-hand column of the modern mixer content: a colour indicator of the active mix
    (KIV 8 and KIV 4), one mix-master strip per stereo output pair of the mixer, and an
    optional component at its foot. Exactly one strip is active and expanded; its mix is the
    one the input strips show. */
class MasterSectionComponent : public juce::Component
{
public:
    static constexpr int defaultWidth = 220, defaultHeight = 653;
    static constexpr int stripAnimationMs = 250;
    static constexpr int rebuildFadeMs = 250;
    static constexpr int rebuildDelayMs = 260;
    static constexpr int maximumFootHeight = 180;

    MasterSectionComponent (WindowContent& content, TessmarInterface& device, ProductFactory& factory, bool showIndicator);
    ~MasterSectionComponent() override;

    /** Makes strip `index` the active mix: the others collapse, the indicator takes the mix's
        colour and the window content shows its crosspoints. */
    void setActiveMix (int index);
    int getActiveMix() const noexcept { return activeMix; }

    /** Puts the component at the section's foot, deleting the one before. */
    void setCustomComponent (std::unique_ptr<juce::Component> component);
    juce::Component* getCustomComponent() const noexcept { return customComponent.get(); }

    int getNumStrips() const noexcept { return strips.size(); }
    MixMasterBaseComponent* getStrip (int index) const noexcept { return strips[index]; }
    ChannelIndicatorColour& getColourIndicator() noexcept { return colourIndicator; }
    utility::FlexBoxAnimated& getFlexBox() noexcept { return flexBox; }
    bool isRebuildPending() const noexcept { return rebuildPending; }

    /** The strips fade out and are built again a moment later; `index` is the strip that
        asked, which is deleted last. Asking again while a rebuild is pending does nothing. */
    void rebuildMixMasters (int index);

    /** The rebuild's second step (run by its one-shot timer). */
    void completeRebuild();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void createMixMasters();
    void addMixMaster (std::unique_ptr<MixMasterBaseComponent> strip);

    WindowContent& content;
    TessmarInterface& device;
    MixerModel* mixer = nullptr;
    ProductFactory& factory;
    ChannelIndicatorColour colourIndicator { "MasterColourIndicator", 0 };
    const bool showIndicator;
    juce::OwnedArray<MixMasterBaseComponent> strips;
    utility::FlexBoxAnimated flexBox;
    juce::ComponentAnimator fadeAnimator;
    std::unique_ptr<juce::Component> customComponent;
    juce::Rectangle<int> layoutArea;
    int activeMix = 0;
    bool rebuildPending = false;
    int rebuildIndex = -1;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MasterSectionComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterSectionComponent)
};
