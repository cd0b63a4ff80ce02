/*
 * Shows and edits the routing of one output pair, with the model as the only source of truth.
 * Clicks on a source button or the mode switch only call the model's setters; the rows, the
 * switch's text and the height are updated in routingChanged. A mode change reports the wanted
 * height through onHeight, and the height the owner then gives decides in resized whether the
 * second row is visible.
 */
#include "ui/panels/StereoRoutingComponent.h"

#include "ui/look/CustomColourIds.h"
#include "ui/panels/LookColour.h"
#include "ui/panels/RoutingAssets.h"

namespace
{
constexpr int productLook = 2;
constexpr int rowSlot = 40, rowInset = 10, iconSize = 25;

std::unique_ptr<juce::Drawable> headphonesIcon (int look)
{
    return look == productLook ? juce::Drawable::createFromImageData (RoutingAssets::headphones_kiv_svg, RoutingAssets::headphones_kiv_svgSize)
                               : juce::Drawable::createFromImageData (RoutingAssets::headphones_svg, RoutingAssets::headphones_svgSize);
}
} // namespace

StereoRoutingComponent::StereoRoutingComponent (HeightCallback heightCallback, RoutingModel& routingModel, const juce::String& firstName,
                                                const juce::String& secondName, int lookNumber)
    : onHeight (std::move (heightCallback)), model (routingModel), name1 (firstName), name2 (secondName), look (lookNumber)
{
    setName ("Stereo Routing " + name1);
    const auto& sources = model.getSourceList();
    const bool kind1 = model.isOutputKind1();
    // Both rows get this same callback and pass themselves as row, which is how sourceChosen tells
    // left from right. Capturing this is sound because the rows are owned by this component.
    auto choose = [this] (MonoRoutingComponent& row, const QoroTypes::RoutingSource& source) { sourceChosen (row, source); };

    // Outputs of this kind get an icon in place of the switch, so modeSwitch stays null and later
    // uses must test it.
    if (kind1)
    {
        icon = headphonesIcon (look);
        if (icon != nullptr)
        {
            icon->setName ("Headphones Icon");
            icon->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (*icon);
        }
    }
    else
    {
        const auto panel = lookColour (CustomColourIds::panelBackgroundColourId, juce::Colour (0xff2b2b2b));
        modeSwitch = std::make_unique<IlluminatedButton> ("STEREO", look == productLook ? panel : juce::Colour (0xff3a3a3a), 0);
        modeSwitch->setButtonText ("STEREO");
        modeSwitch->setClickingTogglesState (false);
        if (look == productLook)
            modeSwitch->setFrameColour (panel);
        modeSwitch->addListener (static_cast<ModifierKeyButton::Listener*> (this));
        addAndMakeVisible (*modeSwitch);
    }

    firstRow = std::make_unique<MonoRoutingComponent> (name1, sources, choose, look, kind1);
    secondRow = std::make_unique<MonoRoutingComponent> (name2, sources, choose, look, kind1);
    // The second row is set to mono once and for good; routingChanged switches only the first row
    // between stereo and mono.
    secondRow->setStereo (false);
    addAndMakeVisible (*firstRow);
    addAndMakeVisible (*secondRow);

    model.addListener (this);
}

StereoRoutingComponent::~StereoRoutingComponent()
{
    model.removeListener (this);
    if (modeSwitch != nullptr)
        modeSwitch->removeListener (static_cast<ModifierKeyButton::Listener*> (this));
}

// mode starts as unknownMode, so the first stereo or mono value is not mistaken for no change and
// always reports a height.
void StereoRoutingComponent::setMode (int newMode)
{
    if (newMode == mode)
        return;

    mode = newMode;
    const bool mono = mode == monoMode;
    preferredHeight = mono ? monoHeight : stereoHeight;
    // In stereo one row stands for both outputs: names A and B give "A + B", while an empty second
    // name leaves just A.
    firstRow->setName (mono || name2.isEmpty() ? name1 : name1 + " + " + name2);
    if (modeSwitch != nullptr)
        modeSwitch->setButtonText (mono ? "MONO" : "STEREO");

    // Called after mode and preferredHeight are updated, so an owner that reads the getters from
    // inside the callback sees the new values.
    if (onHeight)
        onHeight (*this, preferredHeight);
    firstRow->setButtonsAccessible (mono);
}

void StereoRoutingComponent::routingChanged (RoutingModel*)
{
    const bool stereo = model.isStereo();
    setMode (stereo ? stereoMode : monoMode);
    firstRow->setStereo (stereo);
    firstRow->showSource (model.getSource());
    secondRow->showSource (model.getRightSource());
}

// In mono the setter takes both sides at once, so the side that was not clicked is passed back
// with its current source.
void StereoRoutingComponent::sourceChosen (MonoRoutingComponent& row, const QoroTypes::RoutingSource& source)
{
    if (model.isStereo())
        model.setSource (source.type, source.index);
    else if (&row == firstRow.get())
        model.setSources (source.type, source.index, model.getRightSource().type, model.getRightSource().index);
    else
        model.setSources (model.getSource().type, model.getSource().index, source.type, source.index);
}

void StereoRoutingComponent::modifierKeyButtonClicked (ModifierKeyButton*, const juce::ModifierKeys&)
{
    const auto current = model.getSource();
    // From mono, the left source is kept for the pair and the right one is dropped.
    if (! model.isStereo())
    {
        model.setSource (current.type, current.index);
        return;
    }

    // A mono source can feed both sides unchanged, so the switch to mono needs no question.
    if (model.getSourceEntry (current).mono)
    {
        model.setSources (current.type, current.index, current.type, current.index);
        return;
    }

    // The pair may go while the box is up (a rebuild of the tabs, an unplug).
    Component::SafePointer<StereoRoutingComponent> self (this);
    // The order matters: the box runs first, so self is tested after it closes. Tested before, it
    // would miss a deletion that happened while the box was up.
    if (MonoRoutingComponent::confirmDawThru() && self != nullptr)
        model.setSources (0, 0, 0, 0);
}

void StereoRoutingComponent::resized()
{
    if (modeSwitch != nullptr)
        modeSwitch->setBounds (10, 10, 60, 20);
    if (icon != nullptr)
        icon->setTransformToFit (juce::Rectangle<float> (0.0f, 0.0f, (float) leftColumnWidth, (float) rowSlot)
                                     .withSizeKeepingCentre ((float) iconSize, (float) iconSize),
                                 juce::RectanglePlacement::centred);

    // The rows start 10 right of the left column and end 10 before the edge: a width of 400 leaves
    // them 300.
    const int width = juce::jmax (0, getWidth() - leftColumnWidth - 2 * rowInset);
    int y = 0;
    for (auto* row : { firstRow.get(), secondRow.get() })
    {
        // A row shows only if its full 40 fits. At height 40 the second slot is 0 and its row is
        // hidden; at 60 it is 20, still hidden; at 80 both rows show, each 20 high.
        const int slot = juce::jlimit (0, rowSlot, getHeight() - y);
        row->setBounds (leftColumnWidth + rowInset, y + rowInset, width, juce::jmax (0, slot - 2 * rowInset));
        row->setVisible (slot >= rowSlot);
        y += rowSlot;
    }
}

void StereoRoutingComponent::paint (juce::Graphics& g)
{
    const auto first = firstRow->getBounds();
    g.setColour (lookColour (CustomColourIds::stereoRoutingColourId, juce::Colour (0xff4a4a4a)));
    // One bar runs from the first row's top to 10 above the bottom edge, joining both rows in
    // mono: 20 high at height 40, 60 at height 80.
    g.fillRect (first.getX(), first.getY(), 10, juce::jmax (0, getHeight() - first.getY() - rowInset));

    if (look != productLook)
    {
        g.setColour (lookColour (CustomColourIds::outlineColourId, juce::Colour (0xff606060)));
        // The line starts where the row's name area ends, and a hidden row gets none.
        for (auto* row : { firstRow.get(), secondRow.get() })
            if (row->isVisible())
                g.fillRect (row->getX() + MonoRoutingComponent::nameWidth, row->getBounds().getCentreY() - 1,
                            row->getWidth() - MonoRoutingComponent::nameWidth, 2);
    }
}
