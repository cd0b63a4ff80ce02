/*
 * Arranges a scrolling row of channel strips beside the master section and a system section that
 * can slide out, and fits the window's width to them. Showing or hiding a group fills or empties
 * strips, layoutStrips places what is left, and updateWindowLimits passes the resulting widths to
 * the window, whose resizing comes back through resized to the flex box. mismatchWidth, shared by
 * these steps, remembers a width that differs from the natural one so that it is not overridden.
 * Layout waits until showTalkbackChannels has set setUp. Device reports rebuild the digital strips
 * or raise clock notices.
 */
#include "ui/panels/ClassicWindowContent.h"

#include "app/dialogs/GenericDialogueWindow.h"
#include "app/presets/ManagePresetsDialogueWindow.h"
#include "app/presets/SavePresetDialogue.h"
#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "modules/utility/FlexItemAnimator.h"
#include "platform/DebugOutput.h"
#include "platform/NumberText.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactory.h"
#include "ui/panels/ChannelStripContainer.h"
#include "ui/panels/ConsoleWindow.h"
#include "ui/panels/InputChannelGroup.h"

namespace
{
constexpr int talkbackGroup = 3;
// Index of the system panel in flexBox.items; it has to match the order in which the constructor
// adds them: viewport 0, master 1, system 2.
constexpr int systemItem = 2;

/** A clock-error notice in the classic body, OK only. */
} // namespace

// Takes ownership and hands back a component in either case, so callers may read its size without
// a null check.
std::unique_ptr<juce::Component> ClassicWindowContent::sectionOrStandIn (std::unique_ptr<juce::Component> section,
                                                                         const char* what)
{
    if (section != nullptr)
        return section;

    // The product has no classic section: an empty one of strip height keeps the row usable.
    platform::DebugOutput::write (std::string ("ClassicWindowContent: the product has no classic ") + what + " section");
    auto standIn = std::make_unique<juce::Component>();
    standIn->setSize (0, ChannelStripContainer::stripHeight);
    return standIn;
}

ClassicWindowContent::ClassicWindowContent (TessmarInterface& deviceToShow, ProductFactory& factoryToUse,
                                            ConsoleWindow& windowToFit)
    : previousDefaultLook (&juce::LookAndFeel::getDefaultLookAndFeel()),
      device (deviceToShow),
      factory (factoryToUse),
      window (windowToFit),
      flexBox (juce::FlexBox::Direction::row, juce::FlexBox::Wrap::noWrap, juce::FlexBox::AlignContent::flexStart,
               juce::FlexBox::AlignItems::flexStart, juce::FlexBox::JustifyContent::flexEnd)
{
    setName ("Classic Window Content");
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    mixer = device.getMixerModel();
    system = device.getSystemModel();
    monitor = mixer != nullptr ? mixer->getMonitorControllerModel() : nullptr;

    masterSection = sectionOrStandIn (factory.createClassicMasterSection(), "master");
    systemPanel = sectionOrStandIn (factory.createClassicSystemSection(), "system");
    stripHeight = masterSection->getHeight();
    masterWidth = minimumWidth = masterSection->getWidth();
    systemWidth = systemPanel->getWidth();
    maximumWidth = initialMaximumWidth;

    const int height = getContentHeight();
    viewport.setBounds (0, 0, 0, height);
    viewport.setViewedComponent (&stripHolder, false);
    viewport.setScrollBarsShown (false, true);

    groups = { { analogueInputs, false }, { digitalInputs, false }, { dawInputs, false }, { systemSection, false } };

    const auto& definition = device.getProductDefinition();
    clockNotices = std::make_unique<ClockErrorNotices> (definition.getName(), 0);

    // The strips get whatever the other items leave: with a content width of 1000, a master of 300
    // and the system panel at 0 the viewport is 700 wide, and a panel slid out to 200 leaves 500.
    flexBox.items.add (juce::FlexItem (viewport).withWidth (0.0f).withHeight ((float) height).withFlex (1.0f));
    flexBox.items.add (juce::FlexItem (*masterSection)
                           .withWidth ((float) masterWidth)
                           .withHeight ((float) stripHeight)
                           .withMaxHeight ((float) stripHeight));
    flexBox.items.add (juce::FlexItem (*systemPanel)
                           .withWidth (0.0f)
                           .withHeight ((float) stripHeight)
                           .withMaxHeight ((float) stripHeight));

    // Registering comes after the members are ready, as a report may touch clockNotices, the
    // strips and the window.
    if (system != nullptr)
        system->addListener (this);
    if (monitor != nullptr)
        monitor->addListener (this);

    setBounds (0, 0, masterWidth, height);
    addAndMakeVisible (viewport);
    addAndMakeVisible (*masterSection);
    addAndMakeVisible (*systemPanel);
}

ClassicWindowContent::~ClassicWindowContent()
{
    if (system != nullptr)
        system->removeListener (this);
    if (monitor != nullptr)
        monitor->removeListener (this);

    // The dialogue sits on the stack of a modal run started from here, so it is told to let go
    // before this component is gone.
    if (abandonRunningDialogue)
        abandonRunningDialogue();

    // A notice still on screen goes with the content.
    clockNotices.reset();

    // Everything that draws with the classic look goes before it ...
    removeAllChildren();
    stripHolder.removeAllChildren();
    viewport.setViewedComponent (nullptr, false);
    strips.clear();
    systemPanel.reset();
    masterSection.reset();

    // ... and the default look that was in force before this content comes back, unless
    // someone else has made another one the default meanwhile.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look)
        juce::LookAndFeel::setDefaultLookAndFeel (previousDefaultLook.get());
}

//==============================================================================
template <class Dialogue>
void ClassicWindowContent::runPresetDialogue()
{
    Dialogue dialogue (device, this, device.getProductDefinition());

    // The content (and the device) may go while the dialog runs; the dialog then closes and
    // touches neither, and nothing here is touched after the run.
    juce::Component::SafePointer<ClassicWindowContent> self (this);
    // The function refers to a local object, so it is valid only during runModal and is cleared
    // right after; if the content went meanwhile, self is null and the clearing is skipped.
    abandonRunningDialogue = [&dialogue] { dialogue.abandon(); };
    dialogue.runModal (this);
    if (self != nullptr)
        self->abandonRunningDialogue = nullptr;
}

void ClassicWindowContent::showLoadPresetPage()
{
    runPresetDialogue<ManagePresetsDialogueWindow>();
}

void ClassicWindowContent::showSavePresetPage()
{
    runPresetDialogue<SavePresetDialogue>();
}

void ClassicWindowContent::saveState (juce::XmlElement& state)
{
    state.setAttribute ("analogue-inputs-visible", isGroupVisible (analogueInputs) ? 1 : 0);
    state.setAttribute ("digital-inputs-visible", isGroupVisible (digitalInputs) ? 1 : 0);
    state.setAttribute ("daw-inputs-visible", isGroupVisible (dawInputs) ? 1 : 0);
    state.setAttribute ("system-visible", isGroupVisible (systemSection) ? 1 : 0);
}

void ClassicWindowContent::restoreState (const juce::XmlElement& state)
{
    // Groups come first because each call recomputes the width limits used below. Without saved
    // attributes the analogue and DAW inputs show, the digital inputs and system section do not.
    setGroupVisible (analogueInputs, state.getBoolAttribute ("analogue-inputs-visible", true));
    setGroupVisible (digitalInputs, state.getBoolAttribute ("digital-inputs-visible", false));
    setGroupVisible (dawInputs, state.getBoolAttribute ("daw-inputs-visible", true));
    setGroupVisible (systemSection, state.getBoolAttribute ("system-visible", false));

    // The height is fixed; a damaged width is kept within the content's widths.
    const int width = juce::jlimit (minimumWidth, juce::jmax (minimumWidth, maximumWidth),
                                    platform::NumberText::intAttribute (state, "window-width", 14 * nominalStripWidth));
    window.setContentSize (width, getContentHeight(), false);
}

void ClassicWindowContent::showTalkbackChannels()
{
    populateGroup (talkbackGroup, true);

    setGroupVisible (analogueInputs, false);
    setGroupVisible (dawInputs, false);
    setGroupVisible (digitalInputs, false);
    setGroupVisible (systemSection, false);
    // Set after the groups, so that window changes they cause do not lay out yet on the first
    // call.
    setUp = true;

    // The window may already have the content's size: lay out once now.
    resized();
}

//==============================================================================
bool ClassicWindowContent::setGroupVisible (int group, bool visible)
{
    // An unknown group returns false and tells nobody. A known one returns true and notifies the
    // listeners even if its visibility stays the same.
    auto found = groups.find (group);
    if (found == groups.end())
        return false;

    if (group != systemSection)
    {
        if (found->second != visible)
        {
            populateGroup (group, visible);
            found->second = visible;
        }

        updateWindowLimits();
        totalWidth();
    }
    else if (found->second != visible)
    {
        // Changed before updateWindowLimits, which reads it to decide whether the system panel
        // counts.
        found->second = visible;
        updateWindowLimits();

        // An item already sliding takes the new target from where it is.
        utility::FlexItemAnimator::getInstance()->animateItem (flexBox, systemItem, visible ? (float) systemWidth : 0.0f,
                                                               (float) stripHeight, systemSlideMs, 0.0, 0.0);
    }

    listeners.callGroupVisibilityChanged();
    return true;
}

bool ClassicWindowContent::isGroupVisible (int group)
{
    auto found = groups.find (group);
    return found != groups.end() && found->second;
}

//==============================================================================
void ClassicWindowContent::populateGroup (int group, bool show)
{
    InputChannelGroup::forEach (mixer, group, [&] (InputChannelModel& channel, InputChannelModel* partner, int index) {
        if (! show)
        {
            strips.erase ({ group, index });
            return;
        }

        // The container is built before addStrip decides about it; one for an inactive optical
        // channel or a taken key is destroyed again. The callback may hold this because strips
        // owns the container.
        addStrip (group, index, std::make_unique<ChannelStripContainer> (channel, partner, monitor, factory, [this] {
                      updateWindowLimits();
                      totalWidth();
                  }));
    });

    layoutStrips();
}

void ClassicWindowContent::addStrip (int group, int index, std::unique_ptr<ChannelStripContainer> container)
{
    if (group == digitalInputs && system != nullptr && ! system->isOpticalChannelActive (index))
        return; // the optical formats and rate do not carry this channel

    strips.emplace (StripKey { group, index }, std::move (container)); // an existing container stays
}

void ClassicWindowContent::layoutStrips()
{
    // Zero-width containers close up: widths of 200, 0 and 100 give x of 0, 200 and 200 and a
    // holder 300 wide.
    int x = 0;
    for (auto& [key, container] : strips)
    {
        stripHolder.addAndMakeVisible (*container);
        container->setBounds (x, 0, container->getWidth(), stripHeight);
        x += container->getWidth();
    }

    stripHolder.setBounds (0, 0, x, stripHeight);
}

int ClassicWindowContent::getNaturalWidth() const
{
    // The system panel is left out: it takes its room from the viewport, and updateWindowLimits
    // allows for it separately.
    int width = masterWidth;
    for (auto& [key, container] : strips)
        width += container->getWidth();
    return width;
}

int ClassicWindowContent::totalWidth()
{
    const int natural = getNaturalWidth();
    // 0 stands for content at its natural width; otherwise the current width is kept, so 700
    // against a natural 900 stores 700.
    mismatchWidth = getWidth() == natural ? 0 : getWidth();
    return natural;
}

bool ClassicWindowContent::updateWindowLimits()
{
    juce::Rectangle<int> allUserAreas;
    for (auto& d : juce::Desktop::getInstance().getDisplays().displays)
        allUserAreas = allUserAreas.getUnion (d.userArea);
    const int displaysWidth = allUserAreas.isEmpty() ? 1920 : allUserAreas.getWidth();

    maximumWidth = juce::jmin (displaysWidth, getNaturalWidth());

    if (isGroupVisible (systemSection))
    {
        // The window must hold at least the master and system panel together: with 300 and 200, a
        // natural width of 400 is raised to a maximum of 500, and the minimum becomes at least
        // 500.
        const int withSystem = masterWidth + systemWidth;
        maximumWidth = juce::jmax (maximumWidth, withSystem);
        minimumWidth = juce::jmax (minimumWidth, withSystem);
    }
    else
    {
        minimumWidth = masterWidth;
    }
    // Displays narrower than the minimum must not leave the maximum below it.
    maximumWidth = juce::jmax (maximumWidth, minimumWidth);

    const bool resized = window.setWidthLimits (minimumWidth, maximumWidth, setUp);
    if (mismatchWidth != 0 || resized)
        return resized; // the user chose the width

    int right = 1920, x = 0;
    if (getPeer() != nullptr)
    {
        x = window.getX();
        if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (window.getPosition()))
            right = display->userArea.getRight();
    }

    // The window grows no further than 2 pixels short of its display's right edge: at x 400 on a
    // display ending at 1920 the limit is 1518, even if the strips want 1700.
    window.setContentSize (juce::jmin (right - x - 2, maximumWidth), getContentHeight(), setUp);
    return resized;
}

void ClassicWindowContent::rebuildDigitalStrips()
{
    // All digital strips go first, since addStrip keeps existing ones and would leave channels
    // that are no longer active. With the group hidden the second call finds nothing to remove.
    populateGroup (digitalInputs, false);
    populateGroup (digitalInputs, isGroupVisible (digitalInputs));
    updateWindowLimits();
}

//==============================================================================
void ClassicWindowContent::systemChanged (int kind)
{
    if (kind == SystemModel::clockStatePort0 || kind == SystemModel::clockStatePort1)
        showClockError (kind);
    else if (kind == SystemModel::sampleRate)
        rebuildDigitalStrips();
}

void ClassicWindowContent::systemIndexedChanged (int kind, int)
{
    if (kind == SystemModel::opticalInputFormat)
        rebuildDigitalStrips();
}

void ClassicWindowContent::monitorControllerChanged (int parameter, const juce::var&)
{
    // A container that changes width adjusts only the window through its callback; the strips
    // after it are moved here.
    if (parameter == MonitorControllerModel::talkbackInput)
        layoutStrips();
}

void ClassicWindowContent::showClockError (int port)
{
    // A port the product lacks, or any port while the internal clock is preferred, raises no
    // notice.
    if (system == nullptr || port >= device.getProductDefinition().getNumOpticalInputs()
        || system->getPreferredClockSource() == SystemModel::internalClock)
        return;

    clockNotices->showForState (system->getClockSourceState (1, port), this);
}

//==============================================================================
juce::ApplicationCommandTarget* ClassicWindowContent::getNextCommandTarget()
{
    if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*> (masterSection.get()))
        return target;
    return &device;
}

void ClassicWindowContent::paint (juce::Graphics&)
{
    if (firstPaintPending)
    {
        // Cleared first, as the update can resize the window and cause another paint. By the first
        // paint the window is on screen, so the limits can use its real position and display.
        firstPaintPending = false;
        updateWindowLimits();
    }
}

void ClassicWindowContent::resized()
{
    if (! setUp)
        return;

    // A resize, by the user or by code, is compared with the natural width here, and
    // updateWindowLimits later respects the result.
    totalWidth();
    flexBox.performLayout (juce::Rectangle<int> (0, 0, getWidth(), getHeight()));
}
