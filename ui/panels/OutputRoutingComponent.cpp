/*
 * Builds a routing tab by walking through all output pairs of the system, counting each one and
 * making rows for those that match the filters. The flex box holds one item per row and decides
 * where the rows go. When a row reports a new height, rowHeightChanged() hands its item to the
 * animator and lays the box out again. The header labels are placed separately, in columns
 * computed from the row's own measures.
 */
#include "ui/panels/OutputRoutingComponent.h"

#include "models/SystemModel.h"
#include "models/TessmarInterface.h"
#include "modules/utility/FlexItemAnimator.h"
#include "products/ProductDefinition.h"

#include <algorithm>
#include <map>

namespace
{
constexpr int productLook = 2;
constexpr int routingUnit = SystemModel::firstRoutingUnit;
constexpr int rowAnimationDuration = 500;

/** Whether a pair's outputs are numbered: always, except headphone outputs, which follow
    the direct entry's flag. */
bool isNumbered (const RoutingModel& pair)
{
    if (! pair.isOutputKind1())
        return true;
    for (const auto& entry : pair.getSourceList())
        if (entry.source.type == 0)
            return entry.directAllowed;
    // A headphone pair without a direct entry gets no numbers.
    return false;
}
} // namespace

OutputRoutingComponent::OutputRoutingComponent (SystemModel& system, std::vector<int> kinds, std::vector<int> digitalIndices)
{
    setName ("Output Routing");
    // Without an interface the look is 1, which leaves the header labels in their default colour.
    const int look = system.getTessmarInterface() != nullptr
                         ? system.getTessmarInterface()->getProductDefinition().getDefaultGuiType()
                         : 1;

    const int pairs = system.getNumRoutingModels (routingUnit);
    int numbered = 0;
    std::map<int, int> positionOfKind;
    RoutingModel* firstPair = nullptr;

    // A pair is addressed by its first output, so three pairs are read at 0, 2 and 4. A missing
    // model takes up neither a position nor a number.
    for (int i = 0; i < 2 * pairs; i += 2)
    {
        auto* pair = system.getRoutingModel (i);
        if (pair == nullptr)
            continue;
        if (firstPair == nullptr)
            firstPair = pair;

        const int kind = pair->getOutputKind();
        const bool numberedPair = isNumbered (*pair);
        // Counted before filtering, so a position does not depend on what this tab shows. With
        // three pairs of one kind at 0, 2 and 4, digitalIndices { 2 } picks the second; if no
        // other numbered pair comes before them, its outputs are called 3 and 4.
        const int position = positionOfKind[kind];
        positionOfKind[kind] += 2;

        const bool wantedKind = std::find (kinds.begin(), kinds.end(), kind) != kinds.end();
        const bool wantedPosition = digitalIndices.empty()
                                    || std::find (digitalIndices.begin(), digitalIndices.end(), position) != digitalIndices.end();

        if (wantedKind && wantedPosition)
        {
            const auto name1 = numberedPair ? juce::String (numbered + 1) : juce::String();
            const auto name2 = numberedPair ? juce::String (numbered + 2) : juce::String();
            auto row = std::make_unique<StereoRoutingComponent> (
                [this] (StereoRoutingComponent& r, int height) { rowHeightChanged (r, height); }, *pair, name1, name2, look);
            addAndMakeVisible (*row);
            // The item refers to the row component itself, so moving its unique_ptr into the list
            // afterwards leaves the reference valid.
            flexBox.items.add (juce::FlexItem (*row).withWidth ((float) rowWidth).withHeight ((float) row->getPreferredHeight()));
            rows.push_back (std::move (row));
        }

        // Pairs that are filtered out advance the count too, which gives an output the same number
        // in every tab.
        if (numberedPair)
            numbered += 2;
    }

    // The labels come from the first pair found, even if it has no row here, and stand for the
    // columns of all rows.
    if (firstPair != nullptr)
        for (const auto& entry : firstPair->getSourceList())
        {
            auto label = std::make_unique<juce::Label> (entry.name + " Component", entry.name);
            label->setJustificationType (juce::Justification::centred);
            label->setFont (juce::Font (11.0f));
            label->setMinimumHorizontalScale (0.5f);
            label->setAccessible (false);
            if (look == productLook)
                label->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
            twoLineHeader = twoLineHeader || entry.name.containsChar ('\n');
            addAndMakeVisible (*label);
            header.push_back (std::move (label));
        }
}

OutputRoutingComponent::~OutputRoutingComponent() = default;

void OutputRoutingComponent::rowHeightChanged (StereoRoutingComponent& row, int height)
{
    int index = -1;
    for (int i = 0; i < flexBox.items.size(); ++i)
        if (flexBox.items.getReference (i).associatedComponent == &row)
            index = i;
    // A row that reports before its item has been added has nothing to animate.
    if (index < 0)
        return;

    auto& animator = *utility::FlexItemAnimator::getInstance();
    auto& item = flexBox.items.getReference (index);
    // The animator needs the limits and the present height before it can move the item. An exact
    // comparison is enough, since an untouched item holds this very marker.
    if (item.maxHeight == (float) juce::FlexItem::notAssigned) // limits not given yet
        animator.setItemHeight (flexBox, index, (float) StereoRoutingComponent::stereoHeight, (float) row.getHeight(),
                                (float) StereoRoutingComponent::monoHeight);

    animator.animateItem (flexBox, index, (float) row.getWidth(), (float) height, rowAnimationDuration, 0.0, 0.0);
    flexBox.performLayout (getLocalBounds().withTrimmedTop (headerHeight));
}

void OutputRoutingComponent::resized()
{
    const int firstRowStart = StereoRoutingComponent::leftColumnWidth + 10 + MonoRoutingComponent::nameWidth;
    if (! header.empty())
    {
        // Rounded down: 400 pixels for 6 labels give 66 each. The surrounding test keeps an empty
        // header from dividing by zero.
        const int labelWidth = juce::jmax (0, getWidth() - firstRowStart - 20) / (int) header.size();
        // One name with a line break gives all labels the full 60 pixels; otherwise they use the
        // lower 30.
        const int top = twoLineHeader ? 0 : headerHeight / 2;
        for (size_t i = 0; i < header.size(); ++i)
            header[i]->setBounds (firstRowStart + (int) i * labelWidth, top, labelWidth, headerHeight - top);
    }

    // Replaces the width given at construction, so the rows follow the tab; their heights are left
    // to the animator.
    for (auto& item : flexBox.items)
        item.width = (float) juce::jmax (1, getWidth());
    flexBox.performLayout (getLocalBounds().withTrimmedTop (headerHeight));
}
