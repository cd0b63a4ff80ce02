/*
 * Builds the mixer window's content and keeps its strips, width limits and window size in step
 * with the channel groups that are shown. Showing a group walks the mixer's channels, makes a
 * container for each channel or linkable pair, lays them out by key and then lets
 * updateWindowLimits() fit the window. The strips map, the groups flags and mismatchWidth are the
 * shared state: mismatchWidth is zero while the window is exactly as wide as its contents, and the
 * window is refitted only then. Sample-rate and optical-format changes rebuild the digital strips
 * by the same route. showTalkbackChannels() ends the set-up phase, after which resized() also
 * records width mismatches.
 */
#include "ui/panels/ModernWindowContent.h"

#include "app/dialogs/GenericDialogueWindow.h"
#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "platform/NumberText.h"
#include "products/CommandIds.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactory.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/panels/ConsoleWindow.h"
#include "ui/panels/FileManagementComponent.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/ModernChannelStripContainer.h"
#include "ui/panels/PanelCommandManager.h"

namespace
{
// This group has no entry in the groups map, so setGroupVisible() and isGroupVisible() return
// false for it. Its strips are made directly by showTalkbackChannels().
constexpr int talkbackGroup = 3;

juce::String groupWord (int group)
{
    switch (group)
    {
        case 0: return "Mic";
        case 1: return "Optical";
        case 2: return "Daw";
        case 3: return "Talkback";
        default: return {};
    }
}

/** The optical port that the preferred clock source listens to; -1 for the internal clock. */
int portOfClock (int clockId)
{
    switch (clockId)
    {
        // Three clock choices share port 0, so a state change on that port matters to each of
        // them.
        case SystemModel::opticalSpdifClock:
        case SystemModel::opticalAdatClock:
        case SystemModel::opticalClock1: return 0;
        case SystemModel::opticalClock2: return 1;
        default: return -1;
    }
}

} // namespace

ModernWindowContent::ModernWindowContent (TessmarInterface& deviceToShow, ProductFactory& factoryToUse,
                                          ConsoleWindow& windowToFit, TitleCallback titleCallback)
    : device (deviceToShow),
      factory (factoryToUse),
      window (windowToFit),
      onTitle (std::move (titleCallback)),
      flexBox (juce::FlexBox::Direction::row, juce::FlexBox::Wrap::noWrap, juce::FlexBox::AlignContent::flexStart,
               juce::FlexBox::AlignItems::flexStart, juce::FlexBox::JustifyContent::flexEnd)
{
    setName ("Modern Window Content");
    // The pages name the loaded or saved preset in the window's title.
    presetPages = std::make_unique<FileManagementComponent> (device, this, &inner, onTitle);
    inner.setComponentID ("Console Window Content");

    // Without a mixer there is no monitor model either, and forEachInGroup() returns at once, so
    // the row stays empty. The later uses of system and monitor check for null.
    mixer = device.getMixerModel();
    system = device.getSystemModel();
    monitor = mixer != nullptr ? mixer->getMonitorControllerModel() : nullptr;

    masterSection = factory.createMasterSection (*this);
    if (masterSection == nullptr) // a product without its own master section yet
        masterSection = std::make_unique<MasterSectionComponent> (*this, device, factory, true);
    monitorControls = factory.createMonitorControls (*this);

    // These widths are read once and reused by resized() and the limit calculations, so a later
    // change of the master section's own width would be overridden.
    masterWidth = minimumWidth = masterSection->getWidth();
    monitorWidth = monitorControls != nullptr ? monitorControls->getWidth() : 0;
    maximumWidth = initialMaximumWidth;

    const int height = masterSection->getHeight() > 0 ? masterSection->getHeight() : defaultHeight;

    viewport.setBounds (0, 0, 0, height);
    // The false leaves ownership with this class, since stripHolder is a member and must not be
    // deleted by the viewport.
    viewport.setViewedComponent (&stripHolder, false);
    viewport.setScrollBarsShown (false, true);
    scrollBarThickness = viewport.getScrollBarThickness();

    const auto& definition = device.getProductDefinition();
    clockNotices = std::make_unique<ClockErrorNotices> (definition.getName(), 1);

    // The order of the items matters: resized() addresses the master section as item 1. The
    // viewport has no width of its own and takes what the fixed-width items leave, so at a width
    // of 1000 with 300 of fixed sections it gets 700.
    flexBox.items.add (juce::FlexItem (viewport).withWidth (0.0f).withHeight ((float) height).withFlex (1.0f));
    flexBox.items.add (juce::FlexItem (*masterSection).withWidth ((float) masterWidth).withHeight ((float) height));
    if (monitorControls != nullptr)
        flexBox.items.add (juce::FlexItem (*monitorControls)
                               .withWidth ((float) monitorWidth)
                               .withHeight ((float) height)
                               .withMaxHeight ((float) monitorControlsMaxHeight));

    if (system != nullptr)
        system->addListener (this);
    if (monitor != nullptr)
        monitor->addListener (this);

    // A size change calls resized(), which uses the preset pages, the master section and flex item
    // 1, so all of them must exist before this line.
    setBounds (0, 0, masterWidth, height);
    inner.setBounds (0, 0, masterWidth, height);
    addAndMakeVisible (inner);
    inner.addAndMakeVisible (viewport);
    inner.addAndMakeVisible (*masterSection);
    if (monitorControls != nullptr)
        inner.addAndMakeVisible (*monitorControls);
    // Added after the viewport and the master section so that it is drawn above them.
    inner.addAndMakeVisible (fadeOverlay);
    addChildComponent (*presetPages); // it shows itself with a page

    // Registration calls getAllCommands() and getCommandInfo() at once, so the groups map behind
    // the tick must already be usable.
    if (auto* commands = PanelCommandManager::get())
        commands->registerAllCommandsForTarget (this);
}

ModernWindowContent::~ModernWindowContent()
{
    // Leaving the models first means that no change callback can reach half-destroyed strips.
    if (system != nullptr)
        system->removeListener (this);
    if (monitor != nullptr)
        monitor->removeListener (this);

    // The pages go first: their store holds this content as its saved state.
    presetPages.reset();

    // A notice still on screen goes with the content.
    clockNotices.reset();

    // The children first: the master section's monitor section and the monitor controls
    // leave the listener list while they go, so the list must outlive them.
    inner.removeAllChildren();
    stripHolder.removeAllChildren();
    viewport.setViewedComponent (nullptr, false);
    strips.clear();
    monitorControls.reset();
    masterSection.reset();
}

//==============================================================================
void ModernWindowContent::showLoadPresetPage()
{
    // resized() skips the pages while they are hidden, so their bounds may be stale and are set
    // each time a page opens.
    presetPages->setBounds (getLocalBounds());
    presetPages->showLoadPresetPage();
}

void ModernWindowContent::showSavePresetPage()
{
    presetPages->setBounds (getLocalBounds());
    presetPages->showSavePresetPage();
}

void ModernWindowContent::saveState (juce::XmlElement& state)
{
    // The channelTypeLabels group is not stored, because it follows the mouse over the view
    // buttons rather than a lasting choice.
    state.setAttribute ("analogue-inputs-visible", isGroupVisible (analogueInputs) ? 1 : 0);
    state.setAttribute ("digital-inputs-visible", isGroupVisible (digitalInputs) ? 1 : 0);
    state.setAttribute ("daw-inputs-visible", isGroupVisible (dawInputs) ? 1 : 0);
    state.setAttribute ("input-controls-visible", isGroupVisible (inputControlStrips) ? 1 : 0);
}

void ModernWindowContent::restoreState (const juce::XmlElement& state)
{
    // The groups come back before the size because showing strips raises maximumWidth, which caps
    // the restored width below.
    setGroupVisible (analogueInputs, state.getBoolAttribute ("analogue-inputs-visible", true));
    setGroupVisible (digitalInputs, state.getBoolAttribute ("digital-inputs-visible", false));
    setGroupVisible (dawInputs, state.getBoolAttribute ("daw-inputs-visible", true));
    setGroupVisible (inputControlStrips, state.getBoolAttribute ("input-controls-visible", false));

    // A damaged size (0, negative, absurd) is kept within the content's widths and the
    // window's tallest height; the window then fits it to its own limits and the display.
    const int height = juce::jlimit (1, ConsoleWindow::maximumHeight,
                                     platform::NumberText::intAttribute (state, "window-height", defaultHeight));
    // The inner jmax keeps the upper limit from falling below the lower one, which jlimit
    // requires. With no stored width the value is 14 * 100 = 1400, and a maximum of 1300 would
    // reduce that to 1300.
    const int width = juce::jlimit (minimumWidth, juce::jmax (minimumWidth, maximumWidth),
                                    platform::NumberText::intAttribute (state, "window-width", 14 * nominalStripWidth));
    window.setContentSize (width, height, false);
}

void ModernWindowContent::showTalkbackChannels()
{
    // The change is announced by the next line, so populateGroup() is told not to announce it as
    // well.
    populateGroup (talkbackGroup, true, false);
    announceGroup (talkbackGroup, true);

    setGroupVisible (analogueInputs, true);
    setGroupVisible (dawInputs, true);
    setGroupVisible (digitalInputs, false);
    // Set last, so that resized() does not record mismatches while the groups above are still
    // being filled.
    setUp = true;
}

//==============================================================================
bool ModernWindowContent::setGroupVisible (int group, bool visible)
{
    auto found = groups.find (group);
    if (found == groups.end())
        return false;

    // Channel groups create or destroy strips; the groups past this point only alter containers
    // that already exist.
    if (group <= dawInputs)
    {
        // A repeated call with the same state keeps the existing containers, but the limits are
        // still refreshed and the listeners still told.
        if (found->second != visible)
        {
            populateGroup (group, visible, true);
            found->second = visible;
        }

        // The limits must be updated before totalWidth(). Suppose the window matches its contents
        // at 1300 and a 100-wide strip is added: mismatchWidth is still 0 here, so the window may
        // grow to 1400. Had totalWidth() run first, it would have stored 1300 and the window would
        // have been left alone as if the user had sized it.
        updateWindowLimits();
        totalWidth();
        listeners.callGroupVisibilityChanged();
        return true;
    }

    found->second = visible;
    const bool hasInputControls = device.getInputControlModel() != nullptr;

    // Only existing containers are changed here. Ones made later receive the input-control state
    // from makeContainer().
    for (auto& [key, container] : strips)
    {
        if (group == channelTypeLabels)
            container->setTypeLabelsShown (visible);
        else if (hasInputControls)
            container->setInputControlsVisible (visible);
    }

    return true;
}

bool ModernWindowContent::isGroupVisible (int group)
{
    auto found = groups.find (group);
    return found != groups.end() && found->second;
}

void ModernWindowContent::setActiveMix (int mixIndex)
{
    if (mixIndex == activeMix)
        return;

    // Stored as well as passed on, because makeContainer() hands it to containers created
    // afterwards.
    activeMix = mixIndex;
    for (auto& [key, container] : strips)
        container->setActiveMix (mixIndex);
}

//==============================================================================
void ModernWindowContent::forEachInGroup (int group,
                                          const std::function<void (InputChannelModel&, InputChannelModel*, int)>& f) const
{
    if (mixer == nullptr)
        return;

    int index = 0;
    for (int i = 0; i < mixer->getNumInputChannels(); ++i)
    {
        auto* channel = mixer->getInputChannel (i);
        if (channel == nullptr || channel->getGroup() != group)
            continue;

        // A linkable channel consumes the next mixer channel as its partner, and the index counts
        // channels, not containers. Two linkable pairs followed by a single channel therefore get
        // the indexes 0, 2 and 4. Hiding a group repeats the same walk, so it arrives at the keys
        // under which the strips were stored.
        if (channel->isLinkable())
        {
            f (*channel, mixer->getInputChannel (i + 1), index);
            ++i;
            index += 2;
        }
        else
        {
            f (*channel, nullptr, index);
            index += 1;
        }
    }
}

void ModernWindowContent::populateGroup (int group, bool show, bool announceChange)
{
    forEachInGroup (group, [&] (InputChannelModel& channel, InputChannelModel* partner, int index)
    {
        // Erasing destroys the container, which also takes it out of stripHolder, and a key
        // without a strip is ignored. Adding under a key in use replaces the old container.
        if (show)
            addStrip (group, index, makeContainer (channel, partner));
        else
            strips.erase ({ group, index });
    });

    layoutStrips();

    if (announceChange)
        announceGroup (group, show);
}

std::unique_ptr<ModernChannelStripContainer> ModernWindowContent::makeContainer (InputChannelModel& first,
                                                                                  InputChannelModel* partner)
{
    // The callback captures this object, which is sound because the containers are owned by strips
    // and cleared in the destructor.
    return std::make_unique<ModernChannelStripContainer> (activeMix, first, partner, monitor, factory,
                                                          [this] { updateWindowLimits(); },
                                                          device.getProductDefinition().hasChannelLinkButtons(),
                                                          isGroupVisible (inputControlStrips));
}

void ModernWindowContent::addStrip (int group, int index, std::unique_ptr<ModernChannelStripContainer> container)
{
    // For a pair only the first channel's index is tested, so both channels are kept or dropped
    // together.
    if (group == digitalInputs && system != nullptr && ! system->isOpticalChannelActive (index))
        return; // the optical formats and rate do not carry this channel

    strips[{ group, index }] = std::move (container);
}

void ModernWindowContent::layoutStrips()
{
    // Leaves room below the strips for the horizontal scroll bar.
    const int height = juce::jmax (0, getHeight() - scrollBarThickness);
    int x = 0;

    // The map is sorted by group and then index, which gives the order on screen. Three containers
    // of width 100 land at 0, 100 and 200, and the holder becomes 300 wide.
    for (auto& [key, container] : strips)
    {
        stripHolder.addAndMakeVisible (*container);
        container->setBounds (x, 0, container->getWidth(), height);
        x += container->getWidth();
    }

    stripHolder.setBounds (0, 0, x, height);
}

int ModernWindowContent::getNaturalWidth() const
{
    int width = masterWidth + monitorWidth;
    for (auto& [key, container] : strips)
        width += container->getWidth();
    return width;
}

int ModernWindowContent::totalWidth()
{
    const int natural = getNaturalWidth();
    // Only whether this is zero matters to updateWindowLimits(): zero means the window fits its
    // contents and may be refitted, any other value keeps the present width.
    mismatchWidth = getWidth() == natural ? 0 : getWidth();
    return natural;
}

bool ModernWindowContent::updateWindowLimits()
{
    juce::Rectangle<int> allUserAreas;
    for (auto& d : juce::Desktop::getInstance().getDisplays().displays)
        allUserAreas = allUserAreas.getUnion (d.userArea);
    const int displaysWidth = allUserAreas.isEmpty() ? 1920 : allUserAreas.getWidth();

    const int fixedWidth = masterWidth + monitorWidth;
    const int stripWidth = getNaturalWidth() - fixedWidth;

    // The maximum is the natural width, capped by the span of all displays but never less than the
    // fixed sections. With 300 fixed and ten strips of 100 it is 1300; with twenty strips on a
    // 1920 span it is 1920.
    maximumWidth = juce::jmax (fixedWidth, juce::jmin (displaysWidth, fixedWidth + stripWidth));
    // The minimum can only grow here, never shrink.
    minimumWidth = juce::jmax (minimumWidth, fixedWidth);

    const bool resized = window.setWidthLimits (minimumWidth, maximumWidth, setUp);
    if (mismatchWidth != 0 || resized)
        return resized; // the user chose the width

    // Without a peer there is no position on screen to go by, so the window is fitted as if at the
    // origin of a 1920 by 1080 display.
    int right = 1920, bottom = 1080;
    juce::Point<int> topLeft;

    if (getPeer() != nullptr)
    {
        topLeft = window.getPosition();
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        const juce::Displays::Display* display = nullptr;
        for (auto& d : displays.displays)
            if (d.totalArea.contains (topLeft))
                display = &d;
        if (display == nullptr)
            display = displays.getPrimaryDisplay();

        if (display != nullptr)
        {
            right = display->userArea.getRight();
            bottom = display->userArea.getBottom();
        }
    }

    // The window may reach to 2 pixels before the display's right edge. At x = 100 on a 1920-wide
    // user area that is 1818, which a maximum of 1300 reduces to 1300.
    const int newWidth = juce::jmin (right - topLeft.x - 2, maximumWidth);
    const int available = bottom - topLeft.y;
    // The height shrinks to the space below the window's top, and defaultHeight stands in while
    // the content has no height yet.
    const int height = getHeight() > available ? available : getHeight() > 0 ? getHeight() : defaultHeight;

    window.setContentSize (newWidth, height, setUp);
    return resized;
}

void ModernWindowContent::rebuildDigitalStrips()
{
    // Which optical channels are active depends on format and rate, so every digital key is
    // cleared and addStrip() decides again for each. If the group is hidden, populateGroup() below
    // merely erases keys that are already gone.
    forEachInGroup (digitalInputs, [this] (InputChannelModel&, InputChannelModel*, int index)
    {
        strips.erase ({ digitalInputs, index });
    });

    layoutStrips();
    announceGroup (digitalInputs, false);
    populateGroup (digitalInputs, isGroupVisible (digitalInputs), true);
    updateWindowLimits();
}

void ModernWindowContent::announceGroup (int group, bool visible)
{
    AccessibilityAnnouncer::announce (*this, groupWord (group) + (visible ? " channels are visible" : " channels are hidden"));
}

//==============================================================================
void ModernWindowContent::systemChanged (int kind)
{
    if (kind == SystemModel::clockStatePort0 || kind == SystemModel::clockStatePort1)
        showClockError (kind);
    else if (kind == SystemModel::sampleRate)
        rebuildDigitalStrips();
}

// The port is ignored because the strips of all optical channels are rebuilt together.
void ModernWindowContent::systemIndexedChanged (int kind, int)
{
    if (kind == SystemModel::opticalInputFormat)
        rebuildDigitalStrips();
}

void ModernWindowContent::monitorControllerChanged (int parameter, const juce::var&)
{
    // layoutStrips() reads each container's current width, so the row and its holder follow any
    // width that has changed.
    if (parameter == MonitorControllerModel::talkbackInput)
        layoutStrips();
}

void ModernWindowContent::showClockError (int port)
{
    // systemChanged() passes the kind as the port, so the two clockStatePort values must equal the
    // port indexes returned by portOfClock().
    if (system == nullptr || port >= device.getProductDefinition().getNumOpticalInputs())
        return;

    const int state = system->getClockSourceState (1, port);
    // A state change on a port that is not the preferred clock source brings up no notice.
    if (portOfClock (system->getPreferredClockSource()) != port)
        return;

    clockNotices->showForState (state, this);
}

//==============================================================================
juce::ApplicationCommandTarget* ModernWindowContent::getNextCommandTarget()
{
    // Commands go to the monitor controls first, then to a direct child of the master section
    // carrying the ID that MonitorSectionComponent gives itself, and finally to the device. The
    // cast yields null when there are no monitor controls, so the search simply goes on.
    if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*> (monitorControls.get()))
        return target;

    for (auto* child : masterSection->getChildren())
        if (child->getComponentID() == "ChannelView-master")
            if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*> (child))
                return target;

    return &device;
}

void ModernWindowContent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.add (CommandIds::showMicPreControls);
}

void ModernWindowContent::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info)
{
    if (commandId != CommandIds::showMicPreControls)
        return;

    info.setInfo ("Show Mic Pre Controls", "Show microphone preamp controls.", "General", 0);
    info.setTicked (isGroupVisible (inputControlStrips));
    info.addDefaultKeypress ('5', juce::ModifierKeys::commandModifier);
    info.setActive (true);
}

bool ModernWindowContent::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    if (info.commandID != CommandIds::showMicPreControls)
        return false;

    setGroupVisible (inputControlStrips, ! isGroupVisible (inputControlStrips));
    return true;
}

//==============================================================================
void ModernWindowContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromRGB (22, 23, 24));

    if (firstPaintPending)
    {
        // Cleared before the update, so that a repaint caused by the resize does not fit the
        // window a second time.
        firstPaintPending = false;
        updateWindowLimits();
    }
}

void ModernWindowContent::resized()
{
    // Every resize after set-up is compared with the natural width, which is how a width dragged
    // by the user comes to be respected by updateWindowLimits().
    if (setUp)
        totalWidth();

    const int width = getWidth(), height = getHeight();

    inner.setBounds (getLocalBounds());
    flexBox.performLayout (juce::Rectangle<int> (0, 0, width, height));
    flexBox.items.getReference (1).height = (float) height;

    if (presetPages->isVisible())
        presetPages->setBounds (getLocalBounds());

    // Sits over the viewport's right edge: at a width of 1000 with 300 of fixed sections it spans
    // 675 to 700.
    fadeOverlay.setBounds (width - masterWidth - monitorWidth - fadeWidth, 0, fadeWidth, height);
    masterSection->setSize (masterWidth, height);

    const int stripHeight = juce::jmax (0, height - scrollBarThickness);
    for (auto* child : stripHolder.getChildren())
        child->setSize (child->getWidth(), stripHeight);

    stripHolder.setSize (stripHolder.getWidth(), stripHeight);
    // Only the height is set; the width is the one the flex layout has just given.
    viewport.setSize (viewport.getWidth(), height);

    if (monitorControls != nullptr)
        monitorControls->setSize (monitorWidth, height);
}
