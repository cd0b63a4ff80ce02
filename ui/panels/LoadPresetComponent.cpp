/*
 * Passes one choice, a preset name or a file, from the page's controls to the registered
 * listeners. A click on the load button takes the name from the list model, a click on the file
 * button goes through the system dialogue, and both routes end in tellListeners followed by the
 * done callback. A listener may delete the page during its call, so done is reached after a check
 * that the page is still there.
 */
#include "ui/panels/LoadPresetComponent.h"

#include "ui/look/PainterProperties.h"

LoadPresetComponent::LoadPresetComponent (const ProductDefinition& product)
    : PresetPageBase (product, "Load Preset", "LOAD MIXER"),
      list ("Load Preset List"),
      listModel (list, *this, product),
      loadButton ("LOAD", 0),
      fileButton ("OR LOAD FROM FILE", 0)
{
    setName ("LoadPresetComponent");
    list.setModel (&listModel);
    list.setRowHeight (rowHeight);
    list.setOutlineThickness (0);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (list);

    loadButton.setButtonText (TRANS ("LOAD"));
    loadButton.getProperties().set (PainterProperties::style, 3);
    fileButton.setButtonText (TRANS ("OR LOAD FROM FILE"));
    fileButton.getProperties().set (PainterProperties::style, 0);
    fileButton.setDescription ("toggle this button to load a local preset file by using the system dialogue");
    for (auto* b : { &loadButton, &fileButton })
    {
        b->setClickingTogglesState (false);
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    setAnimatedParts (list, loadButton, fileButton);
    listModel.refresh();
}

LoadPresetComponent::~LoadPresetComponent()
{
    // The model is declared after the list and so is destroyed before it; the list has to let go
    // of it first.
    list.setModel (nullptr);
    loadButton.removeListener (this);
    fileButton.removeListener (this);
}

void LoadPresetComponent::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void LoadPresetComponent::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

bool LoadPresetComponent::tellListeners (const std::function<void (Listener&)>& call)
{
    juce::Component::SafePointer<LoadPresetComponent> self (this);
    // Walking down from the end lets a listener remove itself without another being skipped. The
    // index is tested again before the call because one listener may remove several.
    for (int i = listeners.size(); --i >= 0;)
    {
        if (self == nullptr)
            return false;
        if (i < listeners.size())
            call (*listeners.getUnchecked (i));
    }
    return self != nullptr;
}

void LoadPresetComponent::presetNamedChosen (const juce::String& name)
{
    // tellListeners stands first in the condition: when it returns false this object is gone and
    // the member done must not be read.
    if (tellListeners ([&name] (Listener& l) { l.presetChosen (name); }) && done != nullptr)
        done();
}

void LoadPresetComponent::fileChosen (const juce::File& file)
{
    if (tellListeners ([&file] (Listener& l) { l.presetFileChosen (file); }) && done != nullptr)
        done();
}

void LoadPresetComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys&)
{
    if (button == &loadButton)
    {
        if (listModel.getSelectedName().isNotEmpty())
            presetNamedChosen (listModel.getSelectedName());
    }
    else if (button == &fileButton)
    {
        chooser.launch (PresetFileChooser::Mode::open, [this] (const juce::File& file) { fileChosen (file); });
    }
}

void LoadPresetComponent::resized()
{
    auto area = layOutTop();
    const int buttonsHeight = 2 * 40;
    const int listSpace = juce::jmax (0, area.getHeight() - buttonsHeight - 25);
    // The list is no taller than its rows. With an area 305 high the band is 305 - 80 - 25 = 200,
    // so three rows take 108 at the top of it, while ten rows would need 360 and are cut to 200.
    const int listHeight = juce::jmin (listModel.getNumRows() * rowHeight, listSpace);
    auto listBand = area.removeFromTop (listSpace);
    list.setBounds (listBand.withSizeKeepingCentre (juce::jmin (listWidth, listBand.getWidth()), listHeight)
                        .withY (listBand.getY()));
    area.removeFromTop (25 / 2);
    placeInBand (loadButton, area, 120, 40, 40);
    placeInBand (fileButton, area, 200, 40, 40);
    layoutChanged();
}
