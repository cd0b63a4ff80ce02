#pragma once

#include "modules/utility/FlexBoxAnimated.h"
#include "ui/panels/StereoRoutingComponent.h"

#include <memory>
#include <vector>

class SystemModel;

/** One routing tab: a header naming every routing source and one row per output pair of
    the chosen kinds (and, for digital outputs, of the chosen positions among them). */
class OutputRoutingComponent : public juce::Component
{
public:
    static constexpr int headerHeight = 60;
    static constexpr int rowWidth = 550;

    /** kinds: the output kinds shown; digitalIndices: the positions (0, 2, 4, ...) of the
        pairs among the outputs of their kind, or empty for every pair. */
    OutputRoutingComponent (SystemModel& system, std::vector<int> kinds, std::vector<int> digitalIndices);
    ~OutputRoutingComponent() override;

    /** Animates the row's flex item to its new height. */
    void rowHeightChanged (StereoRoutingComponent& row, int height);

    int getNumRows() const noexcept { return (int) rows.size(); }
    StereoRoutingComponent& getRow (int index) const { return *rows[(size_t) index]; }
    int getNumHeaderLabels() const noexcept { return (int) header.size(); }
    juce::Label& getHeaderLabel (int index) const { return *header[(size_t) index]; }
    utility::FlexBoxAnimated& getFlexBox() noexcept { return flexBox; }

    void resized() override;

private:
    std::vector<std::unique_ptr<StereoRoutingComponent>> rows;
    std::vector<std::unique_ptr<juce::Label>> header;
    utility::FlexBoxAnimated flexBox { juce::FlexBox::Direction::column, juce::FlexBox::Wrap::noWrap,
                                       juce::FlexBox::AlignContent::flexStart, juce::FlexBox::AlignItems::flexStart,
                                       juce::FlexBox::JustifyContent::flexStart };
    bool twoLineHeader = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputRoutingComponent)
};
