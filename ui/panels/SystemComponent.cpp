/*
 * Builds a settings page whose sections depend on the product definition and keeps it in step with
 * the system and monitor models. The constructor creates the controls and records a height per
 * section, and resized() stacks the sections by those heights. A click or slider move is written
 * to a model, and the listener callbacks then set what the buttons, LEDs and sliders show. A new
 * output format or sample rate band also changes which digital output pairs exist, so the routing
 * tabs are rebuilt. The talkback page is a member that outlives each set of tabs.
 */
#include "ui/panels/SystemComponent.h"

#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "products/ProductDefinition.h"
#include "products/ProductRoutingDefinition.h"
#include "ui/look/CustomColourIds.h"
#include "ui/panels/LookColour.h"
#include "ui/panels/OutputRoutingComponent.h"

namespace
{
constexpr int productLookNumber = 2;
constexpr int edge = 20, gutter = 20, rowHeight = 20, formatButtonWidth = 40, tabBarDepth = 50, headingHeight = 80;
constexpr int monoRadioGroup = 4;

struct FunctionItem
{
    int itemId;
    const char* text;
    int function;
};

// Searched in both directions by functionOfItem() and itemOfFunction(). The ids start at 1 because
// a ComboBox uses 0 for no selection.
const FunctionItem functionItems[] {
    { 1, "ScrollControl", -1 },
    { 2, "Mono", MonitorControllerModel::monoFunction },
    { 3, "Mono + Polarity", MonitorControllerModel::polarityFunction },
    { 4, "Dim", MonitorControllerModel::dimFunction },
    { 5, "Talkback", MonitorControllerModel::talkbackFunction },
    { 6, "ALT", MonitorControllerModel::monitorOutputFunction },
};

// Decides whether the page gets the ALT trim slider. The ALT entry of the function key list
// depends on the monitor model's hasAltSpeakers() instead.
bool anyAltSpeakerSource (const ProductDefinition& definition)
{
    for (const auto& entry : definition.getRoutingDefinition().getSources())
        if (entry.source.type == 2)
            return true;
    return false;
}

juce::Font labelFont (bool productLook, float height)
{
    return productLook ? juce::Font ("Urania Medium", height, juce::Font::plain) : juce::Font (height);
}

juce::Colour pageColour (bool productLook)
{
    return productLook ? lookColour (CustomColourIds::darkBackgroundColourId, juce::Colour (0xff101010))
                       : lookColour (CustomColourIds::backgroundColourId, juce::Colour (0xff1b1b1b));
}

juce::Colour columnColour (bool productLook)
{
    return productLook ? lookColour (CustomColourIds::darkBackgroundColourId, juce::Colour (0xff101010))
                       : lookColour (CustomColourIds::panelBackgroundColourId, juce::Colour (0xff2b2b2b));
}
} // namespace

// An id outside the table, such as 0 for an empty selection, gives -1, the same value as the first
// item.
int SystemComponent::functionOfItem (int itemId) noexcept
{
    for (const auto& item : functionItems)
        if (item.itemId == itemId)
            return item.function;
    return -1;
}

int SystemComponent::itemOfFunction (int function) noexcept
{
    for (const auto& item : functionItems)
        if (item.function == function)
            return item.itemId;
    return 1;
}

// The groups come first because later steps index them by Section. Apart from the function key, no
// shown value is set here: toggles, LEDs and slider positions are set in the listener callbacks.
SystemComponent::SystemComponent (TessmarInterface& deviceToShow)
    : device (deviceToShow),
      system (*deviceToShow.getSystemModel()),
      monitor (*deviceToShow.getMixerModel()->getMonitorControllerModel()),
      productLook (deviceToShow.getProductDefinition().getDefaultGuiType() == productLookNumber),
      opticalInputs (deviceToShow.getProductDefinition().getNumOpticalInputs()),
      opticalOutputs (deviceToShow.getProductDefinition().getNumOpticalOutputs()),
      hasDim (deviceToShow.getProductDefinition().hasDimLevelControl()),
      hasAltSpeakers (anyAltSpeakerSource (deviceToShow.getProductDefinition())),
      talkbackSetup (*deviceToShow.getMixerModel(), *deviceToShow.getSystemModel())
{
    setName ("System Component");
    // Needed before the tabs are built, as digitalIndices() divides by the band. Rates of 44100
    // and 48000 give 1, and 96000 gives 2.
    band = bandOf (system.getSampleRate());

    // Each pair holds the title, then the component name. The rows must keep the order of the
    // Section enum, since groups is indexed with it.
    const char* groupTexts[numSections][2] { { "DIGITAL IN", "Digital In Group" },        { "DIGITAL OUT", "Digital Out Group" },
                                             { "PREFERRED\nCLOCK SOURCE", "Clock Source Group" }, { "MONO MODE", "Mono Mode Group" },
                                             { "Qoro MODE", "Func Key Group" },          { "TRIM", "Trim Label" } };
    for (auto& texts : groupTexts)
    {
        auto group = std::make_unique<ModernGroupComponent> (true, texts[1], texts[0]);
        group->setAccessible (false);
        // Added hidden; a section's group is made visible when that section gets its controls, so
        // an absent section shows no frame.
        addChildComponent (*group);
        groups.push_back (std::move (group));
    }
    if (productLook)
    {
        groups[digitalIn]->setText ("DIGITAL\nINPUTS");
        groups[digitalOut]->setText ("DIGITAL\nOUTPUTS");
        groups[clock]->setText ("DEFAULT\nCLOCK\nSOURCE");
        groups[trim]->setText ("TRIM SETTINGS");
    }

    // The routing heading.
    auto headingLabel = makeLabel ("System Heading Label", "ROUTING", 48.0f, juce::Justification::topLeft);
    headingLabel->setFont (productLook ? juce::Font ("Urania Bold", 48.0f, juce::Font::plain)
                                       : juce::Font (48.0f).withExtraKerningFactor (0.1f));
    // The raw pointer stays valid after the move below, because labels takes over the same object
    // and keeps it as long as the page lives.
    routingHeading = headingLabel.get();
    labels.push_back (std::move (headingLabel));

    // Optical formats.
    if (opticalInputs > 0)
        buildFormatSection (true, opticalInputs);
    // Without ports the section keeps height 0 and its group stays hidden.
    if (opticalOutputs > 0)
        buildFormatSection (false, opticalOutputs);

    // Preferred clock.
    if (opticalInputs > 0 || opticalOutputs > 0)
    {
        // Covers the frame and the INTERN row; each optical input adds 20, so two inputs make 60 +
        // 20 + 40 = 120.
        sectionHeights[clock] = 60 + rowHeight;
        groups[clock]->setVisible (true);
        // INTERN must be pushed first: elsewhere index 0 means the internal clock and index port +
        // 1 the optical input, so DIG 2 is index 2.
        auto intern = std::make_unique<IlluminatedButton> ("INTERN", 0);
        intern->setButtonText ("INTERN");
        intern->setDescription ("Preferred clock source, internal");
        clockButtons.push_back (std::move (intern));
        for (int port = 0; port < opticalInputs; ++port)
        {
            const juce::String text = "DIG " + juce::String (port + 1);
            auto button = std::make_unique<IlluminatedButton> (text, 0);
            button->setButtonText (text);
            button->setDescription ("Preferred clock source, digital input " + juce::String (port + 1));
            clockButtons.push_back (std::move (button));
            auto led = std::make_unique<IndicatorLED> (std::map<int, juce::Colour> { { SystemModel::noClock, juce::Colour (0xFFFA005A) },
                                                                                      { SystemModel::otherRate, juce::Colours::orange },
                                                                                      { SystemModel::locked, juce::Colour (0xFF1BC388) } });
            led->setName ("Clock LED " + juce::String (port + 1));
            // Starts hidden; updateLeds() decides when it shows. The LED of a port sits one index
            // below its button, as INTERN has none.
            addChildComponent (*led);
            clockLeds.push_back (std::move (led));
            sectionHeights[clock] += rowHeight;
        }
        for (auto& button : clockButtons)
        {
            // A click leaves the light as it is. It moves when the model reports the preferred
            // clock and showClockSource() runs.
            button->setClickingTogglesState (false);
            button->addListener (this);
            addAndMakeVisible (*button);
        }
    }

    // Mono mode.
    sectionHeights[monoMode] = 80;
    groups[monoMode]->setVisible (true);
    // Each row holds the caption, the label's component name and the spoken description. resized()
    // looks the labels up by these names, and buttonClicked() relies on the order left, centre,
    // right.
    const char* monoTexts[3][3] { { "L", "Mono Left Label", "Mono mode left" },
                                  { "C", "Mono Centre Label", "Mono mode centre" },
                                  { "R", "Mono Right Label", "Mono mode right" } };
    for (auto& texts : monoTexts)
    {
        auto button = std::make_unique<ModernToggleButton> (lookColour (CustomColourIds::darkBackgroundColourId, juce::Colour (0xff101010)),
                                                            juce::String());
        button->setClickingTogglesState (false);
        button->setRadioGroupId (monoRadioGroup);
        button->setDescription (texts[2]);
        button->addListener (this);
        addAndMakeVisible (*button);
        monoButtons.push_back (std::move (button));
        auto label = makeLabel (texts[1], texts[0], 12.0f, juce::Justification::centred);
        label->setFont (labelFont (productLook, 12.0f));
        labels.push_back (std::move (label));
    }

    // Function key.
    if (monitor.hasFunctionKeyOption())
    {
        sectionHeights[functionKey] = 70;
        groups[functionKey]->setVisible (true);
        functionKeyList = std::make_unique<juce::ComboBox> ("Function Key");
        for (const auto& item : functionItems)
        {
            // Leaving out ALT does not disturb the other entries, because selections are matched
            // by item id and not by position.
            if (item.function == MonitorControllerModel::monitorOutputFunction && ! monitor.hasAltSpeakers())
                continue;
            functionKeyList->addItem (item.text, item.itemId);
            if (item.itemId == 1)
                functionKeyList->addSeparator();
        }
        functionKeyList->addListener (this);
        addAndMakeVisible (*functionKeyList);
        // The notification arrives later through the message loop and reaches comboBoxChanged(),
        // which writes the selected item's function to key 0.
        functionKeyList->setSelectedId (itemOfFunction (monitor.getFunctionKey (0)), juce::sendNotificationAsync);
    }

    // Trim.
    if (hasDim || hasAltSpeakers)
    {
        // Base height for the frame. With both sliders the section grows to 35 + 106 + 106 = 247,
        // or to 141 in the product look, where ALT adds nothing.
        sectionHeights[trim] = 35;
        groups[trim]->setVisible (true);
        const auto trimFont = productLook ? juce::Font ("Urania Medium", 10.0f, juce::Font::plain)
                                          : juce::Font (10.0f).withExtraKerningFactor (0.1f);
        if (hasDim)
        {
            // The component name is the key by which resized() finds the caption for its slider.
            auto label = makeLabel ("Dim Label", "DIM", 10.0f,
                                    productLook ? juce::Justification::centredBottom : juce::Justification::centred);
            label->setFont (trimFont);
            labels.push_back (std::move (label));
            dimSlider = std::make_unique<ModernSlider> ("DIM Level Slider", 1);
            dimSlider->addListener (this);
            addAndMakeVisible (*dimSlider);
            sectionHeights[trim] += 106;
        }
        if (hasAltSpeakers)
        {
            auto label = makeLabel ("Alt Label", "ALT", 10.0f, juce::Justification::centred);
            label->setFont (trimFont);
            labels.push_back (std::move (label));
            altSlider = std::make_unique<ModernSlider> ("ALT Trim Slider", 2);
            altSlider->addListener (this);
            addAndMakeVisible (*altSlider);
            if (! productLook)
                sectionHeights[trim] += 106;
        }
    }

    // Has to follow the creation of the controls: it ends in resized(), which uses groups and
    // monoButtons without checking that they are filled.
    rebuildRoutingTabs();

    int sum = 0;
    for (auto height : sectionHeights)
        sum += height;
    // Two optical inputs and outputs, a function key and both sliders give 100 + 100 + 120 + 80 +
    // 70 + 247 = 717, which exceeds the minimum. In the product look the sum is 611, so 660
    // applies.
    setSize (pageWidth, juce::jmax (sum, minimumHeight));

    // Passing true includes nested children, so mouse events on a slider's text box are heard as
    // well as those on the slider itself.
    for (auto* slider : { dimSlider.get(), altSlider.get() })
        if (slider != nullptr)
            slider->addMouseListener (&sliderMouse, true);
    sliderMouse.addListener (this);

    // Registered last, because the callbacks use the controls and the tabs, which must exist by
    // then.
    system.addListener (this);
    monitor.addListener (this);
}

// The models are held by reference and not owned, so they must not keep a pointer to this page
// after it is gone.
SystemComponent::~SystemComponent()
{
    system.removeListener (this);
    monitor.removeListener (this);
    sliderMouse.removeListener (this);
    // sliderMouse is declared after the sliders and is therefore destroyed before them, so they
    // have to let go of it here.
    for (auto* slider : { dimSlider.get(), altSlider.get() })
        if (slider != nullptr)
            slider->removeMouseListener (&sliderMouse);
    // The tabs show talkbackSetup without owning it, so they are taken down while it still exists.
    routingTabs.reset();
}

// The label is already a child of the page when it is returned, but the caller owns it and must
// store it: destroying a component also removes it from its parent. Callers may replace the plain
// font set here.
std::unique_ptr<juce::Label> SystemComponent::makeLabel (const juce::String& componentName, const juce::String& text, float height,
                                                         juce::Justification justification)
{
    auto label = std::make_unique<juce::Label> (componentName, text);
    label->setFont (juce::Font (height));
    label->setJustificationType (justification);
    label->setAccessible (false);
    addAndMakeVisible (*label);
    return label;
}

// Fills one side's buttons in pairs per port, ADAT first, so a button's index is 2 * port +
// format: S/PDIF on the second port is 3. systemIndexedChanged(), buttonClicked() and resized()
// depend on that order.
void SystemComponent::buildFormatSection (bool inputs, int ports)
{
    const auto section = inputs ? digitalIn : digitalOut;
    const juce::String side = inputs ? "Input" : "Output";
    groups[(size_t) section]->setVisible (true);
    // Room for the frame and the heading row; each port adds 20, so two ports give 100.
    sectionHeights[section] = 60;

    for (const auto* format : { "ADAT", "S/PDIF" })
    {
        auto heading = makeLabel (side + (juce::String (format) == "ADAT" ? " ADAT Heading" : " SPDIF Heading"), format, 12.0f,
                                  juce::Justification::centred);
        heading->setFont (labelFont (productLook, 12.0f));
        labels.push_back (std::move (heading));
    }

    auto& buttons = inputs ? inputFormatButtons : outputFormatButtons;
    for (int port = 0; port < ports; ++port)
    {
        // The number labels of one side share a name, and resized() tells them apart by their
        // order in labels. They must therefore be pushed in port order.
        labels.push_back (makeLabel ("Optical " + side + " Label", juce::String (port + 1), 12.0f, juce::Justification::centredRight));
        for (int format = 0; format < 2; ++format)
        {
            auto button = std::make_unique<ModernToggleButton> (lookColour (CustomColourIds::darkBackgroundColourId, juce::Colour (0xff101010)),
                                                                juce::String());
            button->setClickingTogglesState (false);
            button->setDescription ("Digital " + side + " " + juce::String (port + 1) + ", " + (format == 0 ? "adat" : "s p dif"));
            button->addListener (this);
            addAndMakeVisible (*button);
            buttons.push_back (std::move (button));
        }
        sectionHeights[section] += rowHeight;
    }
}

// An S/PDIF port yields a single pair at 8 * port. Any other port yields a pair for every second
// channel of its span, which is 8 channels in band 1 and 4 in band 2. In band 1, ADAT on port 0
// and S/PDIF on port 1 give 0, 2, 4, 6, 8; in band 2 they give 0, 2, 8.
std::vector<int> SystemComponent::digitalIndices() const
{
    std::vector<int> indices;
    for (int port = 0; port < opticalOutputs; ++port)
    {
        if (system.getOpticalOutputMode (port) == SystemModel::spdif)
        {
            indices.push_back (8 * port);
            continue;
        }
        // The band is 1 or 2, so the span is 8 or 4 and the division leaves no remainder.
        const int span = 8 / band;
        for (int k = 0; k < span; k += 2)
            indices.push_back (span * port + k);
    }
    return indices;
}

// Replaces the whole tab component instead of editing it, so pointers from getRoutingTabs() do not
// survive a call.
void SystemComponent::rebuildRoutingTabs()
{
    // Read before a tab is removed, since removal can change the current index. The first build
    // starts from 0.
    const int previous = routingTabs != nullptr ? routingTabs->getCurrentTabIndex() : 0;
    if (routingTabs != nullptr)
    {
        // The talkback setup is ours, not the tabs'.
        routingTabs->removeTab (routingTabs->getNumTabs() - 1);
        routingTabs.reset();
    }

    routingTabs = std::make_unique<juce::TabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    ++tabBuilds;
    routingTabs->setName ("Routing Tabs");
    routingTabs->setTabBarDepth (tabBarDepth);
    if (productLook)
        routingTabs->setOutline (0);
    const auto tabColour = productLook ? lookColour (CustomColourIds::darkBackgroundColourId, juce::Colour (0xff101010))
                                       : lookColour (CustomColourIds::backgroundColourId, juce::Colour (0xff1b1b1b));

    routingTabs->addTab (productLook ? "ANALOGUE\nOUTPUTS" : "ANALOGUE OUTPUTS", tabColour,
                         new OutputRoutingComponent (system, { 0, 1 }, {}), true);

    const auto indices = digitalIndices();
    // Without digital outputs there are no digital tabs, and max_element must not be dereferenced
    // on an empty range.
    if (! indices.empty())
    {
        // The highest position sets the number of tabs: with 0, 2 and 8 the result of 8 / 8 is 1,
        // so tabs for 1-8 and 9-16 are made.
        const int largest = *std::max_element (indices.begin(), indices.end());
        for (int tab = 0; tab <= largest / 8; ++tab)
        {
            // The block keeps positions counted over all digital outputs, not relative to its tab.
            std::vector<int> block;
            for (auto index : indices)
                if (index >= 8 * tab && index <= 8 * tab + 7)
                    block.push_back (index);
            routingTabs->addTab ("DIGITAL\nOUTPUTS " + juce::String (8 * tab + 1) + "-" + juce::String (8 * tab + 8), tabColour,
                                 new OutputRoutingComponent (system, { 2 }, block), true);
        }
    }

    // False leaves ownership with this page. The tab must stay last, as the next rebuild detaches
    // it by taking the last index.
    routingTabs->addTab ("TALKBACK", tabColour, &talkbackSetup, false);
    addAndMakeVisible (*routingTabs);
    // The position carries over, not the title. If the old index was 3 and three tabs remain, the
    // new component stays on its first tab.
    if (previous < routingTabs->getNumTabs())
        routingTabs->setCurrentTabIndex (previous, false);
    // The new tab component has no bounds until the layout runs again.
    resized();
}

// Maps the model's clock id to a button index. An id that is unknown, or whose optical input the
// product lacks, leaves both the lit button and clockIndex as they were.
void SystemComponent::showClockSource (int clockId)
{
    int index = -1;
    if (clockId == SystemModel::internalClock)
        index = 0;
    else if (clockId == SystemModel::opticalClock1 && opticalInputs >= 1)
        index = 1;
    else if (clockId == SystemModel::opticalClock2 && opticalInputs >= 2)
        index = 2;
    // Also covers a product without optical ports, where clockButtons is empty and even index 0
    // has no button.
    if (index < 0 || index >= (int) clockButtons.size())
        return;

    // updateLeds() reads this index, so callers have to run it after this method.
    clockIndex = index;
    for (size_t i = 0; i < clockButtons.size(); ++i)
        clockButtons[i]->setToggleState ((int) i == index, juce::dontSendNotification);
}

// A port's LED shows when it has some clock state or is the preferred source. With DIG 2 preferred
// and neither port clocked, the second LED shows the no-clock colour while the first stays hidden.
void SystemComponent::updateLeds()
{
    for (size_t port = 0; port < clockLeds.size(); ++port)
    {
        const int state = system.getClockSourceState (1, (int) port);
        const bool shown = state != SystemModel::noClock || (int) port + 1 == clockIndex;
        clockLeds[port]->setState (shown ? state : SystemModel::noClock);
        clockLeds[port]->setVisible (shown);
    }
}

// Lights the button of the format the model now holds and clears its neighbour. Nothing is sent
// back to the model, since the toggles are set without notification.
void SystemComponent::systemIndexedChanged (int kind, int port)
{
    const bool inputs = kind == SystemModel::opticalInputFormat;
    if (! inputs && kind != SystemModel::opticalOutputFormat)
        return;

    auto& buttons = inputs ? inputFormatButtons : outputFormatButtons;
    const int format = inputs ? system.getOpticalInputMode (port) : system.getOpticalOutputMode (port);
    for (int f = 0; f < 2; ++f)
    {
        const auto i = (size_t) (2 * port + f);
        // A port beyond those built for this product is ignored.
        if (i < buttons.size())
            buttons[i]->setToggleState (f == format, juce::dontSendNotification);
    }

    // Input formats play no part in digitalIndices(), so the tabs are rebuilt for outputs alone.
    if (! inputs)
        rebuildRoutingTabs();
}

void SystemComponent::systemChanged (int kind)
{
    if (kind == SystemModel::preferredClock)
    {
        // Must come before the LED update, which uses the clockIndex set here.
        showClockSource (system.getPreferredClockSource());
        updateLeds();
    }
    else if (kind == SystemModel::clockStatePort0 || kind == SystemModel::clockStatePort1)
    {
        // Either port's report refreshes the whole row of LEDs, reading each state from the model.
        updateLeds();
    }
    else if (kind == SystemModel::sampleRate)
    {
        const int newBand = bandOf (system.getSampleRate());
        // A change from 44100 to 48000 stays in band 1 and keeps the tabs; going on to 96000 moves
        // to band 2, halves the ADAT spans and needs new ones.
        if (newBand != band)
        {
            band = newBand;
            rebuildRoutingTabs();
        }
    }
}

// Sliders are set without notification, so a value from the model does not return to it through
// sliderValueChanged(). A slider the product lacks is null and its parameter is skipped.
void SystemComponent::monitorControllerChanged (int parameter, const juce::var& value)
{
    if (parameter == MonitorControllerModel::dimAttenuation && dimSlider != nullptr)
        dimSlider->setValue ((double) value, juce::dontSendNotification);
    else if (parameter == MonitorControllerModel::altMonitorTrim && altSlider != nullptr)
        altSlider->setValue ((double) value, juce::dontSendNotification);
    else if (parameter == MonitorControllerModel::monoMode)
    {
        // Model modes: 0 centre, 1 left, 2 right; buttons left, centre, right.
        const int mode = monitor.getMonoMode();
        // Mode 1 lights button 0, mode 2 lights button 2, and any other value lights the centre.
        // This is the inverse of monoModes in buttonClicked().
        const int lit = mode == 1 ? 0 : mode == 2 ? 2 : 1;
        for (int i = 0; i < 3; ++i)
            monoButtons[(size_t) i]->setToggleState (i == lit, juce::dontSendNotification);
    }
}

// Finds the control by comparing pointers and turns its index into model values. Each match
// returns at once, so a click causes one model call and no change of the lights here.
void SystemComponent::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < inputFormatButtons.size(); ++i)
        if (inputFormatButtons[i].get() == button)
            return system.setOpticalInputMode ((int) i / 2, (int) i % 2);

    for (size_t i = 0; i < outputFormatButtons.size(); ++i)
        if (outputFormatButtons[i].get() == button)
            return system.setOpticalOutputMode ((int) i / 2, (int) i % 2);

    // Same order as clockButtons: internal first, then the optical inputs. The bound of 3 keeps
    // the lookup inside this table.
    const int clockIds[] { SystemModel::internalClock, SystemModel::opticalClock1, SystemModel::opticalClock2 };
    for (size_t i = 0; i < clockButtons.size() && i < 3; ++i)
        if (clockButtons[i].get() == button)
            return system.setClockSource (clockIds[i]);

    // Buttons run left, centre, right, while the model counts centre as 0, left as 1 and right as
    // 2.
    const int monoModes[] { 1, 0, 2 };
    for (size_t i = 0; i < monoButtons.size(); ++i)
        if (monoButtons[i].get() == button)
            return monitor.setMonoMode (monoModes[i]);
}

// A cleared selection has id 0, which functionOfItem() turns into -1.
void SystemComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == functionKeyList.get())
        monitor.setFunctionKey (0, functionOfItem (box->getSelectedId()));
}

void SystemComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider == dimSlider.get())
        monitor.setDimAttenuation (slider->getValue());
    else if (slider == altSlider.get())
        monitor.setAltMonitorTrim (slider->getValue());
}

// Releasing the mouse with Alt held restores the default: -15 for the DIM level, 0 for the ALT
// trim. The value goes to the model, and the slider follows from monitorControllerChanged().
void SystemComponent::componentMouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isAltDown())
        return;

    // The event may come from a child of the slider, such as its text box, so descendants count as
    // well. The null check covers products without that slider.
    auto within = [&e] (juce::Component* slider)
    { return slider != nullptr && (e.eventComponent == slider || slider->isParentOf (e.eventComponent)); };

    if (within (dimSlider.get()))
        monitor.setDimAttenuation (dimDefault);
    else if (within (altSlider.get()))
        monitor.setAltMonitorTrim (altDefault);
}

void SystemComponent::paint (juce::Graphics& g)
{
    g.fillAll (pageColour (productLook));
    g.setColour (columnColour (productLook));
    // The width must match columnWidth in resized(), or the shading would not line up with the
    // controls. In the product look both colours are the same, so the column does not stand out.
    g.fillRect (edge, edge, juce::jmin (getWidth(), productLook ? 200 : 160), getHeight() - 2 * edge);
}

// Sections are cut from the top of the column in Section order, each taking its recorded height,
// so one with height 0 takes no space. It also runs during construction, before the page has a
// size.
void SystemComponent::resized()
{
    const int columnWidth = juce::jmin (getWidth(), productLook ? 200 : 160);
    // Keeps the height from going negative while the page is still smaller than its two edges.
    auto column = juce::Rectangle<int> (edge, edge, columnWidth, juce::jmax (0, getHeight() - 2 * edge));

    auto findLabel = [this] (const juce::String& componentName, int nth = 0) -> juce::Label*
    {
        // The counter drops only on a name match, because && evaluates it last; nth = 1 therefore
        // returns the second label of that name.
        for (auto& label : labels)
            if (label->getName() == componentName && nth-- == 0)
                return label.get();
        return nullptr;
    };

    auto placeFormats = [&] (Section section, const juce::String& side, std::vector<std::unique_ptr<ModernToggleButton>>& buttons)
    {
        auto area = column.removeFromTop (sectionHeights[section]);
        groups[(size_t) section]->setBounds (area);
        if (sectionHeights[section] == 0)
            return;
        // Leaves a margin of 10 and another 10 below the title. A section of 100 keeps 70, enough
        // for the heading row and two port rows of 20.
        auto inner = area.reduced (10).withTrimmedTop (10);
        auto headings = inner.removeFromTop (rowHeight);
        // Cut from the right with the same widths as the button cells below, so each heading
        // stands above its column.
        auto headingColumns = headings.removeFromRight (2 * formatButtonWidth);
        if (auto* adat = findLabel (side + " ADAT Heading"))
            adat->setBounds (headingColumns.removeFromLeft (formatButtonWidth));
        if (auto* spdif = findLabel (side + " SPDIF Heading"))
            spdif->setBounds (headingColumns);
        for (size_t port = 0; 2 * port < buttons.size(); ++port)
        {
            // What remains to the left of the two buttons holds the port number.
            auto row = inner.removeFromTop (rowHeight);
            auto cells = row.removeFromRight (2 * formatButtonWidth);
            buttons[2 * port]->setBounds (cells.removeFromLeft (formatButtonWidth));
            buttons[2 * port + 1]->setBounds (cells);
            if (auto* number = findLabel ("Optical " + side + " Label", (int) port))
                number->setBounds (row);
        }
    };

    placeFormats (digitalIn, "Input", inputFormatButtons);
    placeFormats (digitalOut, "Output", outputFormatButtons);

    {
        auto area = column.removeFromTop (sectionHeights[clock]);
        groups[clock]->setBounds (area);
        // Buttons in a column at the right, each digital one with its LED beside it.
        auto inner = area.reduced (10).withTrimmedTop (10);
        auto buttonColumn = inner.removeFromRight (2 * formatButtonWidth);
        for (size_t i = 0; i < clockButtons.size(); ++i)
        {
            auto row = buttonColumn.removeFromTop (rowHeight + 4);
            // Taken from the INTERN row too, although it has no LED, so that the buttons line up.
            auto led = row.removeFromRight (rowHeight);
            if (i > 0 && i - 1 < clockLeds.size())
                clockLeds[i - 1]->setBounds (led.reduced (5));
            clockButtons[i]->setBounds (row.reduced (0, 2));
        }
    }

    {
        auto area = column.removeFromTop (sectionHeights[monoMode]);
        groups[monoMode]->setBounds (area);
        // Of the height of 80, 40 remains: 20 for the captions and 20 for the buttons.
        auto inner = area.reduced (10).withTrimmedTop (20);
        auto labelRow = inner.removeFromTop (rowHeight);
        const int cell = inner.getWidth() / 3;
        const char* names[] { "Mono Left Label", "Mono Centre Label", "Mono Right Label" };
        for (int i = 0; i < 3; ++i)
        {
            if (auto* label = findLabel (names[i]))
                label->setBounds (labelRow.getX() + i * cell, labelRow.getY(), cell, rowHeight);
            monoButtons[(size_t) i]->setBounds (inner.getX() + i * cell, inner.getY(), cell, juce::jmin (rowHeight, inner.getHeight()));
        }
    }

    {
        auto area = column.removeFromTop (sectionHeights[functionKey]);
        groups[functionKey]->setBounds (area);
        // The list exists just for monitors with a function key option. Its section of 70 leaves
        // 25 here, which holds the height of 24.
        if (functionKeyList != nullptr)
            functionKeyList->setBounds (area.reduced (10).withTrimmedTop (25).withHeight (24));
    }

    {
        auto area = column.removeFromTop (sectionHeights[trim]);
        groups[trim]->setBounds (area);
        auto inner = area.reduced (10).withTrimmedTop (20);
        const int sliders = (dimSlider != nullptr ? 1 : 0) + (altSlider != nullptr ? 1 : 0);
        // Two sliders share the width side by side and a single one gets all of it; with none, the
        // check avoids a division by zero.
        const int cell = sliders > 0 ? inner.getWidth() / sliders : 0;
        int x = inner.getX();
        for (auto [slider, name] : { std::pair<ModernSlider*, const char*> { dimSlider.get(), "Dim Label" },
                                     std::pair<ModernSlider*, const char*> { altSlider.get(), "Alt Label" } })
        {
            if (slider == nullptr)
                continue;
            if (auto* label = findLabel (name))
                label->setBounds (x, inner.getY(), cell, 15);
            slider->setBounds (x, inner.getY() + 15, cell, juce::jmax (0, inner.getHeight() - 15));
            // Advances past sliders that exist, so a lone ALT slider starts at the left.
            x += cell;
        }
    }

    // Starts to the right of the column and the gutter. At a page width of 740 this leaves 520, or
    // 480 with the wider column of the product look.
    auto right = getLocalBounds().withTrimmedLeft (edge + columnWidth + gutter).withTrimmedRight (edge).withTrimmedTop (edge)
                     .withTrimmedBottom (edge);
    // The heading is cut off first so that the tabs get the rest: at a height of 660, 620 remains
    // inside the edges, 80 goes to the heading and 540 to the tabs.
    if (routingHeading != nullptr)
        routingHeading->setBounds (right.removeFromTop (juce::jmin (headingHeight, right.getHeight())));
    if (routingTabs != nullptr)
        routingTabs->setBounds (right);
}
