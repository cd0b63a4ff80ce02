// The monitor section's view toggles and commands on simulated KIV 8 and KIV 16, and the
// KIV 16's monitor controls: what each button writes to the monitor-controller unit, what
// the front panel lights, and the function-key menu.

#include "models/MonitorControllerModel.h"
#include "products/CommandIds.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/SimulatedInterfaces.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/look/QoroModernLookAndFeel.h"

#include "ui/panels/PanelCommandManager.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "tests/ui/panels/SectionTestSupport.h"
#include "ui/panels/Kiv16MonitorControls.h"
#include "ui/panels/MonitorSectionComponent.h"
#include "ui/panels/kivMonitorControls.h"

#include <gtest/gtest.h>

using panelstests::ConnectedInterface;
using panelstests::RecordingContent;
using Call = RecordingContent::Call;

namespace
{
// Drives the monitor section and its KIV 8 and KIV 16 controls with clicks, commands, menu results
// and mouse events, over a simulated interface and a content that records its calls. SectionOnKiv
// serves the view tests, where a button or command changes a group in the content and a listener
// call brings changes back. RackControls serves the button and key tests, where a click passes
// through the controls and the monitor model into the interface's write log. Tests clear that log
// just before a step whose writes they check. The last test paints the logo into an image and
// measures its contrast.
constexpr int monitorUnit = 54;

/** The section as the model's factory builds it, inside a parent as the window content
    holds it: it then listens. */
struct SectionOnKiv
{
    // Any model other than "kiv16" gets the plain controls. The monitor pointer is dereferenced
    // for the KIV 16 alone; kivMonitorControls takes the pointer as it is and can be built with
    // null, as its logo test does.
    explicit SectionOnKiv (const std::string& model) : kiv (model)
    {
        auto* monitor = kiv.device->getMonitorControllerModel();
        std::unique_ptr<juce::Component> controls;
        if (model == "kiv16")
            controls = std::make_unique<Kiv16MonitorControls> (*monitor);
        else
            controls = std::make_unique<kivMonitorControls> (monitor);
        section = std::make_unique<MonitorSectionComponent> (*kiv.device, content, std::move (controls));

        parent.addAndMakeVisible (*section);
        // The margin and button row take the top 75 pixels, which leaves 640 - 75 = 565 for the
        // controls, the height RackControls uses as well.
        section->setBounds (0, 0, 200, 640);
    }

    // Members are destroyed in reverse order: the parent first, which lets go of its child, then
    // the section, which takes itself off the content's listeners, and only then the content and
    // the device that the section was built on.
    ConnectedInterface kiv;
    RecordingContent content;
    std::unique_ptr<MonitorSectionComponent> section;
    juce::Component parent;
};

bool perform (MonitorSectionComponent& section, int commandId)
{
    // Calls the section directly, with no command manager or target chain between, so the result
    // is the section's own answer whether it handled the command.
    return section.perform (juce::ApplicationCommandTarget::InvocationInfo (commandId));
}

// Asks the section for fresh command info at each call, so the tick shows its state at that moment
// and not one cached by a manager.
bool ticked (MonitorSectionComponent& section, int commandId)
{
    juce::ApplicationCommandInfo info (commandId);
    section.getCommandInfo (commandId, info);
    return (info.flags & juce::ApplicationCommandInfo::isTicked) != 0;
}
} // namespace

TEST (MonitorSection, ShowsTheViewButtonsOfTheModelsGroups)
{
    SectionOnKiv kiv8 ("kiv8"), kiv16 ("kiv16");

    EXPECT_NE (kiv8.section->getMicButton(), nullptr);
    EXPECT_EQ (kiv8.section->getOptButton(), nullptr) << "the KIV 8 has no optical input";
    EXPECT_TRUE (kiv8.section->getDawButton().isVisible());
    EXPECT_NE (kiv16.section->getMicButton(), nullptr);
    EXPECT_NE (kiv16.section->getOptButton(), nullptr);

    for (auto* s : { kiv8.section.get(), kiv16.section.get() })
    {
        EXPECT_EQ (s->getComponentID(), "ChannelView-master");
        EXPECT_EQ (s->getDawButton().getName(), "Daw View Buitton");
        EXPECT_EQ (s->getDawButton().getButtonText(), "DAW");
        EXPECT_EQ ((int) s->getDawButton().getProperties()["style"], 1);
    }

    // The row below the 25-pixel top margin, inset by 25 at each side, shared out.
    EXPECT_EQ (kiv16.section->getMicButton()->getBounds(), juce::Rectangle<int> (25, 25, 50, 50));
    // The row is 200 - 2 * 25 = 150 wide. Three buttons on the KIV 16 get 50 each and start at 25,
    // 75 and 125; the KIV 8's two get 75 each.
    EXPECT_EQ (kiv16.section->getOptButton()->getBounds(), juce::Rectangle<int> (75, 25, 50, 50));
    EXPECT_EQ (kiv16.section->getDawButton().getBounds(), juce::Rectangle<int> (125, 25, 50, 50));
    EXPECT_EQ (kiv8.section->getMicButton()->getBounds(), juce::Rectangle<int> (25, 25, 75, 50));
    // The controls start where the row ends, 25 + 50 = 75, and take the full width without the
    // row's side insets.
    EXPECT_EQ (kiv16.section->getMonitorControls()->getBounds(), juce::Rectangle<int> (0, 75, 200, 565));
    EXPECT_EQ (kiv16.section->getMonitorControls()->getParentComponent(), kiv16.section.get());
}

TEST (MonitorSection, ClicksAndCommandsFollowTheContentsGroups)
{
    SectionOnKiv s ("kiv16");
    auto& mic = *s.section->getMicButton();
    auto& opt = *s.section->getOptButton();
    ASSERT_TRUE (mic.getToggleState()) << "set from the content once in a hierarchy";

    panelstests::click (mic);
    // Group 0 belongs to the analogue inputs and the mic button, group 1 to the digital inputs and
    // the optical button, group 2 to the DAW returns.
    EXPECT_FALSE (s.content.isGroupVisible (0));
    // Exactly one recorded call: the click must not set the group a second time when the button
    // follows the new state.
    EXPECT_EQ (s.content.calls, (std::vector<Call> { { 0, false } }));
    EXPECT_FALSE (ticked (*s.section, CommandIds::showAnalogueInputs));

    // Each command toggles its group through the button and reports that it handled it.
    EXPECT_TRUE (perform (*s.section, CommandIds::showAnalogueInputs));
    EXPECT_TRUE (s.content.isGroupVisible (0));
    EXPECT_TRUE (mic.getToggleState());
    EXPECT_TRUE (perform (*s.section, CommandIds::showDigitalInputs));
    EXPECT_FALSE (s.content.isGroupVisible (1));
    EXPECT_FALSE (opt.getToggleState());
    EXPECT_FALSE (ticked (*s.section, CommandIds::showDigitalInputs));
    EXPECT_TRUE (perform (*s.section, CommandIds::showDawReturns));
    EXPECT_FALSE (s.content.isGroupVisible (2));
    EXPECT_TRUE (ticked (*s.section, CommandIds::showAnalogueInputs));
    EXPECT_FALSE (perform (*s.section, CommandIds::showWindow1)) << "not a command of the section";

    // A change made elsewhere lights the buttons without a click of their own.
    s.content.calls.clear();
    // Group 1 was switched off by the digital command above. Writing the field directly records no
    // call, so an entry in the list afterwards could only come from the section answering the
    // notification with a change of its own.
    s.content.groups[1] = true;
    s.content.listeners.callGroupVisibilityChanged();
    EXPECT_TRUE (opt.getToggleState());
    EXPECT_TRUE (s.content.calls.empty());

    juce::Array<juce::CommandID> commands;
    s.section->getAllCommands (commands);
    // The ids are spelled out as numbers, so renumbering the constants fails here, and so does
    // another order, because juce::Array compares element by element.
    EXPECT_EQ (commands, (juce::Array<juce::CommandID> { 0x20009, 0x2000A, 0x2000B }));
    juce::ApplicationCommandInfo info (CommandIds::showDawReturns);
    s.section->getCommandInfo (CommandIds::showDawReturns, info);
    EXPECT_EQ (info.shortName, "Show DAW Returns");
    EXPECT_EQ (info.description, "Show DAW returns.");
    ASSERT_EQ (info.defaultKeypresses.size(), 1);
    EXPECT_EQ (info.defaultKeypresses[0], juce::KeyPress ('3', juce::ModifierKeys::commandModifier, 0));
    // A command the section does not know can travel on along the target chain to the device
    // object.
    EXPECT_EQ (s.section->getNextCommandTarget(), s.kiv.device.get());
}

TEST (MonitorSection, WithoutOpticalInputsTheDigitalCommandChangesNothing)
{
    SectionOnKiv s ("kiv8");
    // The group starts off so that a toggle which bypassed the missing button would show as true
    // below. The command still counts as handled, which is why perform returns true although
    // nothing changes.
    s.content.groups[1] = false;

    EXPECT_TRUE (perform (*s.section, CommandIds::showDigitalInputs));
    EXPECT_TRUE (s.content.calls.empty());
    EXPECT_FALSE (s.content.isGroupVisible (1));
}

TEST (MonitorSection, LeavesTheContentWhenItGoes)
{
    SectionOnKiv s ("kiv8");
    ASSERT_TRUE (s.content.listeners.contains (s.section.get()));
    // Leaving and re-entering the parent runs the section through its hierarchy changes again,
    // after which it must still be registered exactly once.
    s.parent.removeChildComponent (s.section.get());
    s.parent.addChildComponent (*s.section);
    EXPECT_EQ (s.content.listeners.size(), 1) << "a second registration has no effect";

    s.section.reset();
    EXPECT_EQ (s.content.listeners.size(), 0);
    // A pointer left in the list would be called here after its section was destroyed.
    s.content.listeners.callGroupVisibilityChanged();
}

TEST (KivMonitorControls, FitsTheLogoIntoItsFoot)
{
    kivMonitorControls controls (nullptr);
    ASSERT_NE (controls.getLogo(), nullptr);
    controls.setBounds (0, 0, 200, 180);

    // Inset 50 at the sides, 10 free at the bottom, 85 high at most.
    const auto box = controls.getLogo()->getBoundsInParent();
    EXPECT_NEAR (box.getCentreX(), 100, 1);
    // The foot ends at y 180 - 10 = 170 and starts at 170 - 85 = 85, so its centre is 85 + 42 =
    // 127 in whole pixels. The limits of 84 and 171 below leave one pixel for rounding at either
    // end.
    EXPECT_NEAR (box.getCentreY(), 85 + 85 / 2, 1);
    EXPECT_LE (box.getWidth(), 104); // the drawing's own bounds round outwards
    EXPECT_GE (box.getY(), 84);
    EXPECT_LE (box.getBottom(), 171);

    controls.setBounds (0, 0, 60, 5); // narrower than its insets: nothing to fit into, no fault
}

// ---------------------------------------------------------------------------------------

namespace
{
// The KIV 16's controls alone, without a section around them, on a simulated rack whose product
// definition can be replaced to get another number of function keys.
struct RackControls
{
    explicit RackControls (const ProductDefinition* product = nullptr)
        : kiv ("kiv16", product), monitor (*kiv.device->getMonitorControllerModel())
    {
        controls = std::make_unique<Kiv16MonitorControls> (monitor);
        controls->setBounds (0, 0, 200, 565);
        // Takes the place of the real popup. The menu is copied because only a reference arrives,
        // and the handler is kept so that a test can pass in the result a user's choice would
        // give. The lambda captures this, so the object must stay where it was built.
        controls->showMenu = [this] (juce::PopupMenu& menu, std::function<void (int)> handler) {
            shownMenu = std::make_unique<juce::PopupMenu> (menu);
            menuHandler = std::move (handler);
        };
        // Drops whatever building the controls put into the log, so that a test sees its own
        // writes alone.
        kiv.clearLog();
    }

    /** The texts and ticks of the last menu shown. */
    std::vector<std::pair<juce::String, bool>> menuItems() const
    {
        // Stays empty when no menu was shown, so a comparison fails with a readable difference.
        std::vector<std::pair<juce::String, bool>> items;
        if (shownMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator it (*shownMenu); it.next();)
                items.emplace_back (it.getItem().text, it.getItem().isTicked);
        return items;
    }

    void rightClick (IlluminatedButton& button)
    {
        // Forgets the previous menu first: a null shownMenu afterwards means that this click
        // opened none. The handler is not reset and stays that of the last menu opened.
        shownMenu.reset();
        // The click helper adds the left button's flag, so the event carries both buttons and the
        // controls have to recognise the right one.
        panelstests::click (button, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    }

    void frontPanel (int selector, uint8_t value)
    {
        // Changes the value inside the simulated interface, as a press on its front panel would,
        // without going through the model. The poll then makes the model notice it at once, so the
        // test need not wait.
        testsupport::SimulatedInterfaces::setControl (kiv.serial, monitorUnit, (uint8_t) selector, 0, { value });
        monitor.poll();
    }

    // Must stay above monitor, a reference into this device: members are initialised in the order
    // of declaration. The controls come later still, so they are destroyed before the model they
    // use.
    ConnectedInterface kiv;
    MonitorControllerModel& monitor;
    std::unique_ptr<Kiv16MonitorControls> controls;
    std::unique_ptr<juce::PopupMenu> shownMenu;
    std::function<void (int)> menuHandler;
};
} // namespace

TEST (Kiv16MonitorControls, EachButtonSwitchesItsFunctionAndTheFrontPanelLightsIt)
{
    RackControls rack;
    auto& c = *rack.controls;

    const struct
    {
        IlluminatedButton& button;
        const char* name;
        const char* text;
        // The control's selector in the monitor unit. The same number names the function when it
        // is assigned to a function key, so dim is 5 in both places.
        int selector;
        // The sum of juce::Button's connected-edge flags, left 1 and right 2: dim's 3 joins it to
        // a neighbour on both sides, talk's 2 on the right only.
        int edges;
    } cases[] = {
        { c.getTalkButton(), "Talk Button", "TB", 7, 2 },
        { c.getMonoButton(), "Mono Button", "MON", 0, 1 },
        { c.getAltButton(), "Alt Button", "ALT", 12, 2 },
        { c.getDimButton(), "Dim Button", "DIM", 5, 3 },
        { c.getCutButton(), "Cut Button", "CUT", 4, 1 },
    };

    for (auto& tc : cases)
    {
        SCOPED_TRACE (tc.text);
        EXPECT_EQ (tc.button.getName(), tc.name);
        EXPECT_EQ (tc.button.getButtonText(), tc.text);
        EXPECT_EQ (tc.button.getConnectedEdgeFlags(), tc.edges);
        EXPECT_EQ ((int) tc.button.getProperties()["fontWeight"], -3);
        // JUCE does not flip such a button on a click, so the lit state checked below has to be
        // set by the controls.
        EXPECT_FALSE (tc.button.getClickingTogglesState());

        rack.kiv.clearLog();
        panelstests::click (tc.button);
        EXPECT_TRUE (tc.button.getToggleState());
        EXPECT_EQ (rack.kiv.bytesWritten (monitorUnit, tc.selector, 0), (std::vector<uint8_t> { 1 }));

        rack.kiv.clearLog();
        panelstests::click (tc.button);
        EXPECT_FALSE (tc.button.getToggleState());
        EXPECT_EQ (rack.kiv.bytesWritten (monitorUnit, tc.selector, 0), (std::vector<uint8_t> { 0 }));

        // Switched on the interface itself: lit, nothing written back.
        rack.kiv.clearLog();
        rack.frontPanel (tc.selector, 1);
        EXPECT_TRUE (tc.button.getToggleState());
        EXPECT_TRUE (rack.kiv.writes().empty());
        rack.frontPanel (tc.selector, 0);
        EXPECT_FALSE (tc.button.getToggleState());
    }

    EXPECT_EQ (c.getSettingsButton().getName(), "Settings Button");
    EXPECT_EQ (c.getSettingsButton().getButtonText(), "SETTINGS");
    EXPECT_EQ (c.getSettingsButton().getConnectedEdgeFlags(), 2);
}

TEST (Kiv16MonitorControls, SettingsOpensTheSystemPanelAndSwitchesNothing)
{
    RackControls rack;
    juce::ApplicationCommandManager manager;

    // Stands in for the application as command target. It offers the one command that settings
    // should invoke, notes each id it is asked to perform, and ends the target chain by returning
    // null.
    struct Recorder : juce::ApplicationCommandTarget
    {
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& c) override { c.add (CommandIds::showWindow1); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override { info.setInfo ("System", {}, "General", 0); juce::ignoreUnused (id); }
        bool perform (const InvocationInfo& info) override
        {
            invoked.add (info.commandID);
            return true;
        }
        juce::Array<juce::CommandID> invoked;
    } recorder;

    manager.registerAllCommandsForTarget (&recorder);
    // With a first target set, the manager sends commands to the recorder and does not search from
    // the focused component.
    manager.setFirstCommandTarget (&recorder);
    // Makes this manager the one the panels use while the scope lasts.
    PanelCommandManager::Scoped scoped (manager);

    panelstests::click (rack.controls->getSettingsButton());
    EXPECT_TRUE (rack.kiv.writes().empty());
    EXPECT_TRUE (recorder.invoked.isEmpty()) << "invoked asynchronously";
    // The command arrives as a posted message, so it is performed only once the message loop runs.
    testsupport::runMessageLoopUntil ([&] { return ! recorder.invoked.isEmpty(); });
    EXPECT_EQ (recorder.invoked, (juce::Array<juce::CommandID> { 0x20048 }));

    rack.rightClick (rack.controls->getSettingsButton());
    EXPECT_EQ (rack.shownMenu, nullptr) << "no key can take the settings";
    // The manager is declared before the recorder and outlives it, so it must let go of the
    // pointer first.
    manager.setFirstCommandTarget (nullptr);
}

TEST (Kiv16MonitorControls, AFunctionKeyMovesToTheChosenButton)
{
    RackControls rack;
    auto& c = *rack.controls;
    ASSERT_EQ (rack.monitor.getNumFunctionKeys(), 1);
    // The list has one entry for each function key, not for each button: the button whose function
    // the key has, or null if no button has it.
    ASSERT_EQ (c.getKeyButtons(), (std::vector<IlluminatedButton*> { &c.getMonoButton() })) << "mono by default";

    rack.rightClick (c.getCutButton());
    EXPECT_EQ (rack.shownMenu, nullptr) << "the rack's key cannot take cut";
    EXPECT_FALSE (c.getCutButton().getToggleState()) << "a right click switches nothing";

    rack.rightClick (c.getDimButton());
    ASSERT_NE (rack.shownMenu, nullptr);
    EXPECT_EQ (rack.menuItems(), (std::vector<std::pair<juce::String, bool>> { { "F1", false }, { "None", true } }));
    EXPECT_TRUE (rack.kiv.writes().empty());

    // Menu results count from 1 and keys from 0, so result 1 is "F1", key 0.
    rack.menuHandler (1);
    // Key assignments go to selector 16 with the key's index as the channel. The value is two
    // bytes, low byte first: 5, 0 is dim's selector.
    EXPECT_EQ (rack.kiv.bytesWritten (monitorUnit, 16, 0), (std::vector<uint8_t> { 5, 0 }));
    EXPECT_EQ (c.getKeyButtons(), (std::vector<IlluminatedButton*> { &c.getDimButton() }));
    EXPECT_EQ (rack.monitor.getFunctionKey (0), 5);
    // Giving the key to a button must not switch the button's function.
    EXPECT_FALSE (c.getDimButton().getToggleState());
    EXPECT_TRUE (c.getDimButton().isEnabled());
    EXPECT_FALSE (c.getKeyLabel (c.getDimButton()).isVisible());

    rack.rightClick (c.getMonoButton());
    EXPECT_EQ (rack.menuItems(), (std::vector<std::pair<juce::String, bool>> { { "F1", false }, { "None", true } }))
        << "mono lost the key";

    // "None" for a button without a key, and a dismissed menu, write nothing.
    rack.kiv.clearLog();
    // The handler is that of mono's menu, the last one opened. Mono has no key, so "None" must
    // leave alone the key that dim now holds.
    rack.menuHandler (Kiv16MonitorControls::noneResult);
    // JUCE reports 0 for a menu closed without a choice.
    rack.menuHandler (0);
    EXPECT_TRUE (rack.kiv.writes().empty());

    // "None" for the key's button clears the key.
    rack.rightClick (c.getDimButton());
    EXPECT_EQ (rack.menuItems(), (std::vector<std::pair<juce::String, bool>> { { "F1", true }, { "None", false } }));
    rack.menuHandler (Kiv16MonitorControls::noneResult);
    // -1 stands for a key without a function, and its entry in the button list becomes null.
    EXPECT_EQ (rack.monitor.getFunctionKey (0), -1);
    EXPECT_EQ (c.getKeyButtons(), (std::vector<IlluminatedButton*> { nullptr }));

    // The key set on the device (or the system page) follows.
    rack.monitor.setFunctionKey (0, 12);
    EXPECT_EQ (c.getKeyButtons(), (std::vector<IlluminatedButton*> { &c.getAltButton() }));
}

TEST (Kiv16MonitorControls, KeyLabelsNeedTwoKeysAndAButtonWithTheKey)
{
    // Declared before the rack, which keeps a pointer to this definition, so that it is destroyed
    // after it.
    const panelstests::KeyedRack product (3);
    RackControls rack (&product);
    auto& c = *rack.controls;
    ASSERT_EQ (rack.monitor.getNumFunctionKeys(), 3);

    rack.rightClick (c.getTalkButton());
    // "F1" to "F3" and "None".
    EXPECT_EQ (rack.menuItems().size(), 4u);
    rack.menuHandler (2);
    // Result 2 is key 1, hence channel 1, and 7 is talk's selector.
    EXPECT_EQ (rack.kiv.bytesWritten (monitorUnit, 16, 1), (std::vector<uint8_t> { 7, 0 }));

    rack.monitor.setFunctionKey (2, 3); // polarity: no button has it
    EXPECT_EQ (c.getKeyButtons(), (std::vector<IlluminatedButton*> { nullptr, &c.getTalkButton(), nullptr }));

    juce::Component window;
    window.setBounds (0, 0, 200, 565);
    window.addAndMakeVisible (c);
    // The hover handlers are called directly, so no real pointer is needed; the button in the
    // event decides which label is concerned.
    c.componentMouseEnter (panelstests::mouseEvent (c.getTalkButton(), {}));
    EXPECT_TRUE (c.getKeyLabel (c.getTalkButton()).isVisible());
    EXPECT_EQ (c.getKeyLabel (c.getTalkButton()).getText(), "F2");
    c.componentMouseExit (panelstests::mouseEvent (c.getTalkButton(), {}));
    EXPECT_FALSE (c.getKeyLabel (c.getTalkButton()).isVisible());

    c.componentMouseEnter (panelstests::mouseEvent (c.getMonoButton(), {}));
    EXPECT_FALSE (c.getKeyLabel (c.getMonoButton()).isVisible()) << "mono has no key";
}

TEST (Kiv16MonitorControls, KeysBeyondTheNamedThreeGetNoMenuItem)
{
    // Five keys: "F4" and "F5" would collide with "None" (result 4) and have no name.
    const panelstests::KeyedRack product (5);
    RackControls rack (&product);
    auto& c = *rack.controls;
    ASSERT_EQ (rack.monitor.getNumFunctionKeys(), 5);

    // Cut opens a menu here, although the rack with a single key refuses it.
    rack.rightClick (c.getCutButton());
    EXPECT_EQ (rack.menuItems(), (std::vector<std::pair<juce::String, bool>> {
                                     { "F1", false }, { "F2", false }, { "F3", false }, { "None", true } }));
    // Result 3 is key 2, which takes cut's selector 4.
    rack.menuHandler (3);
    EXPECT_EQ (rack.monitor.getFunctionKey (2), 4);

    rack.kiv.clearLog();
    // Read as a key, this result would be 4 - 1 = 3, the fourth key, so "None" has to be told
    // apart before the result is turned into an index. The single write below is the clearing of
    // key 2.
    rack.menuHandler (Kiv16MonitorControls::noneResult);
    EXPECT_EQ (rack.monitor.getFunctionKey (2), -1) << "None clears the key";
    EXPECT_EQ (rack.monitor.getFunctionKey (3), -1) << "and gives the fourth key nothing";
    EXPECT_EQ (rack.kiv.writes().size(), 1u);
}

TEST (Kiv16MonitorControls, AMenuClosingAfterThePanelWentIsHarmless)
{
    RackControls rack;
    rack.rightClick (rack.controls->getDimButton());
    ASSERT_TRUE (rack.menuHandler != nullptr);

    // The handler outlives the controls here, as it does when a panel closes under an open menu.
    // The model is still alive, so a wrongly made assignment of "F1" to dim would appear in the
    // log.
    rack.controls.reset();
    rack.menuHandler (1);
    EXPECT_TRUE (rack.kiv.writes().empty());
}

TEST (Kiv16MonitorControls, LaysItsRowsOutFromTheBottom)
{
    RackControls rack;
    auto& c = *rack.controls;
    c.setBounds (0, 0, 200, 565);

    // W = 150, unit = 48, middle = 54.
    EXPECT_EQ (c.getSettingsButton().getBounds(), juce::Rectangle<int> (50, 506, 100, 33));
    EXPECT_EQ (c.getDimButton().getBounds(), juce::Rectangle<int> (50, 431, 54, 42));
    // The lower row is 100 wide, like settings: dim takes the middle width of 54 from x 50, and
    // cut the remaining 46 from x 104.
    EXPECT_EQ (c.getCutButton().getBounds(), juce::Rectangle<int> (104, 431, 46, 42));
    // Labels lie 4 pixels outside the two rows: below the lower one at 431 + 42 + 4 = 477, and
    // above the upper one at 389 - 4 - 17 = 368.
    EXPECT_EQ (c.getKeyLabel (c.getDimButton()).getBounds(), juce::Rectangle<int> (50, 477, 54, 17));
    EXPECT_EQ (c.getTalkButton().getBounds(), juce::Rectangle<int> (25, 389, 48, 42));
    // The upper row fills the 150 pixels as 48 + 54 + 48, so its buttons start at 25, 73 and 127.
    EXPECT_EQ (c.getMonoButton().getBounds(), juce::Rectangle<int> (73, 389, 54, 42));
    EXPECT_EQ (c.getAltButton().getBounds(), juce::Rectangle<int> (127, 389, 48, 42));
    EXPECT_EQ (c.getKeyLabel (c.getTalkButton()).getBounds(), juce::Rectangle<int> (25, 368, 48, 17));
    EXPECT_EQ (c.getLogoArea(), juce::Rectangle<int> (25, 121, 150, 85));

    c.setBounds (0, 0, 30, 20); // smaller than its rows: no fault
}

TEST (MonitorSection, RegistersItsViewCommandsWithTheApplicationsManager)
{
    juce::ApplicationCommandManager manager;
    // Opened before the section is built, because the section registers its commands during the
    // set-up in the next line and the test makes no registering call itself.
    PanelCommandManager::Scoped scoped (manager);
    SectionOnKiv s ("kiv16");

    for (auto id : { 0x20009, 0x2000A, 0x2000B })
    {
        const auto* info = manager.getCommandForID (id);
        ASSERT_NE (info, nullptr) << id;
        EXPECT_EQ (info->categoryName, "General");
    }
    // Finding the key shows that the default keypress from the command info went into the
    // manager's mappings too.
    EXPECT_EQ (manager.getKeyMappings()->findCommandForKeyPress (juce::KeyPress ('2', juce::ModifierKeys::commandModifier, 0)),
               0x2000A);
}

namespace
{
/** The largest difference in perceived brightness between a pixel of the area and the colour. */
float strongestContrast (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    float best = 0.0f;
    // JUCE returns transparent black for a pixel outside the image, which would pass for a strong
    // contrast on a light fill. An area wholly outside leaves the result at 0.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, std::abs (image.getPixelAt (x, y).getPerceivedBrightness() - colour.getPerceivedBrightness()));
    return best;
}

/** A monitor panel with the family's logo in the look, painted over the monitor section's
    fill: the KIV 8's, or the KIV 16's on a simulated KIV 16. */
template <class Look>
float logoContrast (bool rack)
{
    // The look is installed before any component exists, so the controls and their logo are
    // created under it.
    testsupport::ScopedDefaultLook<Look> look;
    juce::Component section;
    section.setSize (200, 565);
    // Both holders are declared after the section, so the controls are destroyed first and remove
    // themselves from it.
    std::unique_ptr<RackControls> kiv16;
    std::unique_ptr<kivMonitorControls> kiv8;
    juce::Component* controls = nullptr;
    const juce::Drawable* logo = nullptr;
    if (rack)
    {
        kiv16 = std::make_unique<RackControls>();
        controls = kiv16->controls.get();
        logo = kiv16->controls->getLogo();
    }
    else
    {
        kiv8 = std::make_unique<kivMonitorControls> (nullptr);
        controls = kiv8.get();
        logo = kiv8->getLogo();
    }
    section.addAndMakeVisible (*controls);
    controls->setBounds (section.getLocalBounds());
    const auto fill = look->findColour (CustomColourIds::monitorSectionColourId);

    juce::Image image (juce::Image::ARGB, section.getWidth(), section.getHeight(), true);
    juce::Graphics g (image);
    // The section here is a plain component that paints nothing, so the fill is laid down by hand.
    g.fillAll (fill);
    // Renders the section and its children straight into the image, with no window on the screen.
    section.paintEntireComponent (g, true);
    // The logo's bounds are relative to the controls. They serve as image coordinates because the
    // controls fill the section from 0, 0.
    return strongestContrast (image, logo->getBoundsInParent(), fill);
}
} // namespace

TEST (KivMonitorControls, TheLogoStandsOutOnThePanelOfEitherLook)
{
    for (const bool rack : { false, true })
    {
        SCOPED_TRACE (rack ? "KIV 16" : "KIV 8");
        // Brightness runs from 0 to 1, so the logo must differ from the fill by more than half the
        // scale: much darker on the light grey, much lighter on the dark grey.
        EXPECT_GT (logoContrast<QoroModernLookAndFeel> (rack), 0.5f) << "on the modern look's light grey";
        EXPECT_GT (logoContrast<KivLookAndFeel> (rack), 0.5f) << "on the product look's dark grey";
    }
}
