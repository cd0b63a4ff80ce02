#pragma once

#include "modules/utility/ComponentAnimatorExtended.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ProductDefinition;

/** What the load and save pages share: the product's logo, the two headings, and the parts
    that fade in one after another each time the page shows. */
class PresetPageBase : public juce::Component
{
public:
    static constexpr int margin = 20, logoBand = 50, headingBand = 60;
    static constexpr int fadeMs = 500;
    static constexpr std::array<int, 5> fadeStartMs { 0, 0, 250, 500, 750 };

    ~PresetPageBase() override;

    juce::Label& getFirstHeading() noexcept { return heading1; }
    juce::Label& getSecondHeading() noexcept { return heading2; }
    juce::Component* getLogo() const noexcept { return logo.get(); }

    /** Puts every part at its shown state at once. */
    void finishAnimation();
    bool isAnimating() const noexcept { return animator.isTimerRunning(); }

    void visibilityChanged() override;

protected:
    /** prefix names the headings ("Load Preset" gives "Load Preset Heading1 Label"). */
    PresetPageBase (const ProductDefinition& product, const juce::String& prefix, const juce::String& firstHeading);

    /** The three parts below the headings, in the order they fade in. */
    void setAnimatedParts (juce::Component& field, juce::Component& mainButton, juce::Component& fileButton);

    /** Lays out the logo and the headings; returns the area left below them. */
    juce::Rectangle<int> layOutTop();

    /** Places the component centred in a band of at most bandHeight taken from the top. */
    static void placeInBand (juce::Component& c, juce::Rectangle<int>& area, int width, int height, int bandHeight);

    /** Call at the end of resized: the fade's targets follow the layout. */
    void layoutChanged();

private:
    void startFadeIn();

    juce::Label heading1, heading2;
    std::unique_ptr<juce::Drawable> logo;
    std::array<juce::Component*, 5> parts {};
    std::array<juce::Rectangle<int>, 5> targets;
    utility::ComponentAnimatorExtended::Batch batch;
    utility::ComponentAnimatorExtended animator { 50 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPageBase)
};
