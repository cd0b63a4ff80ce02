/*
 * Runs a whole window manager against simulated interfaces and private user folders, and checks
 * what it connects, opens, asks, stores and when it quits. A test sets up the simulated interface
 * and any stored state first and then calls startDeviceMonitoring, which connects and acts on
 * both. Modal boxes are answered by a ModalAnswerer, whose list of titles shows which questions
 * came and in what order. Removals, replugs and the registration page arrive through the message
 * loop, so the tests run it until the expected state is reached. A stored show-product-reg of 0
 * keeps the registration page out of tests that are not about it.
 */
#include "tests/app/application/ApplicationTestSupport.h"

#include "device/UsbDevice.h"
#include "models/MixerModel.h"
#include "models/InputChannelModel.h"
#include "models/TessmarInterface.h"
#include "products/CommandIds.h"
#include "tests/support/BlockingFifo.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/RepeatedText.h"

using namespace testsupport;

namespace
{
constexpr int clockCorrectionUnit = 41, vendorFloatSelector = 0xFF;
constexpr int monitorUnit = 54, softwareMixerSelector = 25;

/** Plugs a KIV 8 whose monitor controller reports standalone mode: opening the main window
    then first asks the software-mixer question. */
std::string plugStandaloneKiv8 (SimulatedInterfaces& sim)
{
    const auto serial = sim.plug ("kiv8");
    // Callers do this before they build the window manager, so the mode is already in place when
    // it connects. The set has to return 0, or the tests built on this would wait for a question
    // that has no reason to come.
    EXPECT_EQ (SimulatedInterfaces::setControl (serial, monitorUnit, softwareMixerSelector, 0, { 1 }), 0u);
    return serial;
}

/** The text of the label of that name inside the component. */
juce::String labelText (juce::Component& root, const juce::String& name)
{
    // The search goes depth first and takes the first non-empty text. A matching label without
    // text does not end it, so an empty result means either no such label or only empty ones.
    if (auto* label = dynamic_cast<juce::Label*> (&root); label != nullptr && label->getName() == name)
        return label->getText();
    for (auto* child : root.getChildren())
        if (auto text = labelText (*child, name); text.isNotEmpty())
            return text;
    return {};
}

struct Plug
{
    const char* model;
    // Entries that name no release get the simulator's default. The KIV 4 cases give one, to sit
    // on either side of the firmware minimum.
    int release = KIVSIM_DEFAULT_RELEASE;
};

// One list of plugged interfaces with the result expected from a single startDeviceMonitoring
// call. The connection and the device object are separate results: below the firmware minimum the
// product counts as connected but has no device object.
struct ConnectionCase
{
    const char* name;
    std::vector<Plug> plugs;
    int failingOpens;
    const char* connectedProduct;   // "" when nothing connects
    bool deviceObject;
    const char* firstBox;           // "" when no box shows
    // A lower bound on the time the call takes, which shows that it waited between failed opens; 0
    // sets no bound.
    int minimumMs;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// one as the struct. Failure messages then show the case's name.
void PrintTo (const ConnectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class Connection : public ::testing::TestWithParam<ConnectionCase>
{
};

TEST_P (Connection, TakesTheFirstRegisteredModelOpensRetriesAndGatesTheFirmware)
{
    const auto& c = GetParam();
    PrivateUserFolders folders;
    NoReleaseFeed feed;
    SimulatedInterfaces sim;
    // The interfaces are plugged in the order of the case's list, which lets a case put the model
    // expected to lose first.
    for (auto& p : c.plugs)
        sim.plug (p.model, {}, p.release);

    // All three products get a state, so the registration page stays away whichever of them
    // connects.
    for (auto* name : { "KIV 8", "KIV 4", "KIV 16" })
        storeGui (name, "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    // After the device list's first enumeration.
    kivsim_fail_next_opens ((uint32_t) c.failingOpens);
    ModalAnswerer answerer ({}, 0);   // every box and the firmware chooser: closed without a choice

    // The retries happen inside the call, so the time around it includes their waits. The unsigned
    // subtraction stays right even if the millisecond counter wraps in between.
    const auto start = juce::Time::getMillisecondCounter();
    wm->startDeviceMonitoring();
    const auto elapsed = (int) (juce::Time::getMillisecondCounter() - start);

    if (juce::String (c.connectedProduct).isEmpty())
    {
        EXPECT_FALSE (wm->isConnected());
    }
    else
    {
        ASSERT_TRUE (wm->isConnected());
        EXPECT_EQ (wm->getProduct()->getName(), c.connectedProduct);
    }

    EXPECT_EQ (wm->getDeviceObject() != nullptr, c.deviceObject);
    if (juce::String (c.firstBox).isEmpty())
        EXPECT_TRUE (answerer.seen.isEmpty()) << answerer.seen.joinIntoString (", ");
    else if (answerer.seen.isEmpty())
        ADD_FAILURE() << "no box showed";
    else
        EXPECT_EQ (answerer.seen[0], c.firstBox);

    // There is no upper bound, so a slow machine cannot fail the test. Even the case that ends in
    // the connection error must not quit the program.
    EXPECT_GE (elapsed, c.minimumMs);
    EXPECT_EQ (wm.quits, 0);
}

// The first case plugs the KIV 16 before the KIV 8 and still expects the KIV 8, so plug order does
// not decide. Two failed opens are made good by the third without a box, while a third failure
// ends in the error. Releases 322 and 323 bracket the KIV 4 minimum: 322 is refused and 323
// accepted.
INSTANTIATE_TEST_SUITE_P (
    DeviceLists, Connection,
    ::testing::Values (
        ConnectionCase { "Kiv8BeforeKiv16", { { "kiv16" }, { "kiv8" } }, 0, "KIV 8", true, "", 0 },
        ConnectionCase { "TwoFailedOpens", { { "kiv16" } }, 2, "KIV 16", true, "", 900 },
        ConnectionCase { "ThreeFailedOpens", { { "kiv16" } }, 3, "", false, "Connection error", 1400 },
        ConnectionCase { "Kiv4BelowMinimum", { { "kiv4", 322 } }, 0, "KIV 4", false, "Firmware Update Required", 0 },
        ConnectionCase { "Kiv4AtMinimum", { { "kiv4", 323 } }, 0, "KIV 4", true, "", 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (WindowManagerFirmwareGate, BelowTheMinimumTheUpdateFlowStartsAndEndsWithNoFileFound)
{
    PrivateUserFolders folders;
    NoReleaseFeed feed;
    SimulatedInterfaces sim;
    sim.plug ("kiv4", {}, 322);
    storeGui ("KIV 4", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    ModalAnswerer answerer ({}, 0);
    // A second check asked for while the chooser shows (tray menu, keys) does nothing.
    answerer.onBox = [&] {
        if (answerer.seen.size() == 2)
            wm->checkForUpdates();
    };
    // The boxes are answered while this call runs, so the whole update flow is over when it
    // returns and the titles can be compared at once.
    wm->startDeviceMonitoring();

    // The gate's box, the wait for the feed, the firmware chooser, then no image chosen.
    EXPECT_EQ (answerer.seen, juce::StringArray ({ "Firmware Update Required", "Checking for updates...", "Firmware Source", "Error" }));
    EXPECT_EQ (wm->getDeviceObject(), nullptr);
    EXPECT_EQ (wm->getFirmwareUpdateDialogue(), nullptr);
    EXPECT_FALSE (wm->hasAnythingOpen());
}

//==============================================================================
TEST (WindowManagerStoredState, AStoredLookTheProductDoesNotSupportGivesTheProductLook)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    sim.plug ("kiv8");
    storeGui ("KIV 8", "<gui gui-type=\"modern\" show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    EXPECT_EQ (wm->getLook(), 1);
    wm->startDeviceMonitoring();
    // Look 1 applies before any product is connected. Connecting the KIV 8 moves it to 2 although
    // the state asks for "modern", and the save below then replaces that stored value with "kiv".
    EXPECT_EQ (wm->getLook(), 2);

    wm->saveState();
    auto gui = PresetStore::loadStateGui (productNamed ("KIV 8"));
    ASSERT_NE (gui, nullptr);
    EXPECT_EQ (gui->getStringAttribute ("gui-type"), "kiv");
}

TEST (WindowManagerStoredState, AStateFileNestedTooDeepIsPassedOverAtTheStartAndMovedAsideOnSaving)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    sim.plug ("kiv8");
    const auto& kiv8 = productNamed ("KIV 8");
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows/></gui>");

    // Thirty thousand levels took the framework's reader past the end of its stack.
    const auto state = PresetStore::getStateFile (kiv8);
    // The tags are balanced, so the text is well-formed XML and its depth is the only reason to
    // refuse it.
    const auto hostile = "<presets>" + repeated ("<a>", 30000) + repeated ("</a>", 30000) + "</presets>";
    ASSERT_TRUE (state.replaceWithData (hostile.data(), hostile.size()));

    {
        // The scope ends the window manager before the files are compared, so any save made on its
        // way out is covered too.
        RunningWindowManager wm;
        wm->startDeviceMonitoring();
        EXPECT_TRUE (wm->isConnected());
        wm->saveState();
    }

    // The refused file must survive byte for byte under its new name, while the state file itself
    // has been written anew and loads again.
    EXPECT_EQ (state.getSiblingFile ("state.xml.unreadable").loadFileAsString().toStdString(), hostile);
    EXPECT_NE (PresetStore::loadStateDeviceSettings (kiv8), nullptr);
}

TEST (WindowManagerStoredState, TheRegistrationPageOpensUnlessTheStateSaysNotAndItsChoiceIsStored)
{
    for (const bool storedShow : { true, false })
    {
        SCOPED_TRACE (storedShow);
        PrivateUserFolders folders;
        SimulatedInterfaces sim;
        const auto serial = sim.plug ("kiv16");
        storeGui ("KIV 16", juce::String ("<gui show-product-reg=\"") + (storedShow ? "1" : "0") + "\"><windows/></gui>");

        RunningWindowManager wm;
        wm->startDeviceMonitoring();
        // The page opens from the message loop and not within startDeviceMonitoring. The case that
        // expects no page has no event to wait for, so both cases run the loop for a fixed time.
        runMessageLoopFor (50);

        auto* page = wm->getRegistrationDialogue();
        ASSERT_EQ (page != nullptr, storedShow);
        if (page == nullptr)
            continue;

        EXPECT_TRUE (wm->hasAnythingOpen());
        // The notification makes the tick reach the page's listeners as a click would. A ticked
        // box is stored as show-product-reg 0, so the stored 1 has to turn into 0.
        page->getRegistrationComponent().getCheckBox().setToggleState (true, juce::sendNotification);
        page->closeButtonPressed();
        // The page goes away through the message loop after the close button, so its disappearance
        // is waited for and not checked at once.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return wm->getRegistrationDialogue() == nullptr; }));
        EXPECT_FALSE (wm->hasAnythingOpen());

        auto gui = PresetStore::loadStateGui (productNamed ("KIV 16"));
        ASSERT_NE (gui, nullptr);
        EXPECT_EQ (gui->getIntAttribute ("show-product-reg", -1), 0);
    }
}

TEST (WindowManagerStoredState, QuittingWithTheRegistrationPageOpenStoresItsChoiceOnce)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    sim.plug ("kiv16");

    {
        // No GUI state is stored here, and the page must open all the same. Leaving the scope
        // destroys the window manager while the page is still open, and the ticked choice has to
        // be stored on that path too.
        RunningWindowManager wm;
        wm->startDeviceMonitoring();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->getRegistrationDialogue() != nullptr; }));
        wm->getRegistrationDialogue()->getRegistrationComponent().getCheckBox().setToggleState (true, juce::sendNotification);
    }

    auto gui = PresetStore::loadStateGui (productNamed ("KIV 16"));
    ASSERT_NE (gui, nullptr);
    EXPECT_EQ (gui->getIntAttribute ("show-product-reg", -1), 0);
}

/** A window manager on a KIV 16 whose stored state asks for the registration page, counting
    the pages' browsers and noting whether a page was open when the quit came. */
struct RegistrationPageRun
{
    RegistrationPageRun()
    {
        // The interface and its state are in place before the window manager is built. The state
        // has no show-product-reg attribute, and the page is expected to open for it.
        serial = sim.plug ("kiv16");
        storeGui ("KIV 16", "<gui><windows/></gui>");
        wm = std::make_unique<RunningWindowManager> ([this] (WindowManager::Options& options) {
            options.makeRegistrationBrowser = [this] {
                ++browsers;
                return std::make_unique<FakeRegistrationBrowser>();
            };
            // The tests using this struct count quits here. The flag keeps its value once set, so
            // a later quit with the page closed cannot hide an earlier one with it open.
            options.quit = [this] {
                ++quits;
                pageOpenAtQuit = pageOpenAtQuit || (*wm)->getRegistrationDialogue() != nullptr;
            };
        });
    }

    /** Waits, without running the message loop, until the device list has dropped the interface:
        the removal is then known but not yet reported to the window manager. */
    bool waitUntilListed (bool listed)
    {
        for (int i = 0; i < 500; ++i)
        {
            // With listed false the wait ends when the list is empty, as true differs from false;
            // with listed true it ends when the list has an entry. After 500 rounds of 10 ms,
            // about five seconds, it gives up.
            if (wm->devices.getAllDevices().isEmpty() != listed)
                return true;
            juce::Thread::sleep (10);
        }
        return false;
    }

    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    std::string serial;
    int browsers = 0, quits = 0;
    bool pageOpenAtQuit = false;
    // Declared last so that it is destroyed first: its callbacks use the counters above, and it
    // works with the simulated interfaces and the private folders, which must outlive it.
    std::unique_ptr<RunningWindowManager> wm;
};

TEST (WindowManagerRegistrationPage, NeverOpensForAnInterfaceThatWentBeforeTheOpening)
{
    for (const bool reported : { false, true })
    {
        SCOPED_TRACE (reported ? "removal reported, plugged in again before the quit took effect"
                               : "removal known to the device list, not yet reported");
        RegistrationPageRun run;
        auto& wm = *run.wm;
        wm->startDeviceMonitoring();   // connected; the page's opening is queued
        ASSERT_TRUE (wm->isConnected());

        run.sim.unplug (run.serial);
        ASSERT_TRUE (run.waitUntilListed (false));

        // In this branch the removal has been reported and the same interface has come back, so
        // the manager is connected again while its quit is pending. Asking for the page by command
        // must not open it even then.
        if (reported)
        {
            ASSERT_TRUE (runMessageLoopUntil ([&] { return ! wm->isConnected(); }));
            run.sim.plug ("kiv16", run.serial);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->isConnected(); }));
            wm.commandManager.invokeDirectly (CommandIds::registerProduct, false);
        }

        // Gives the queued opening its chance to run. The browser count also catches a page that
        // was built and closed again, which the null pointer alone would miss.
        runMessageLoopFor (100);
        EXPECT_EQ (run.browsers, 0);
        EXPECT_EQ (wm->getRegistrationDialogue(), nullptr);
        // One quit in both cases: plugging in again neither takes it back nor adds another.
        EXPECT_EQ (run.quits, 1);
    }
}

TEST (WindowManagerRegistrationPage, EveryQuitClosesThePageFirstAndStoresItsChoice)
{
    for (const bool byRemoval : { false, true })
    {
        SCOPED_TRACE (byRemoval ? "removal" : "Ctrl+Q in the mixer window");
        RegistrationPageRun run;
        auto& wm = *run.wm;
        wm->startDeviceMonitoring();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->getRegistrationDialogue() != nullptr; }));
        wm->getRegistrationDialogue()->getRegistrationComponent().getCheckBox().setToggleState (true, juce::sendNotification);

        if (byRemoval)
        {
            run.sim.unplug (run.serial);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return run.quits > 0; }));
        }
        else
        {
            ASSERT_TRUE (wm->openWindow (0, false));
            auto* mixer = wm->getWindow (0);
            juce::Component::unfocusAllComponents();   // as when the user clicked the mixer window
            EXPECT_TRUE (pressCtrl (*mixer, 'q'));
        }

        EXPECT_EQ (run.quits, 1);
        // The flag was taken inside the quit callback, so it proves the order: the page was gone
        // before the quit was asked for, and not just by the end of the test.
        EXPECT_FALSE (run.pageOpenAtQuit);
        EXPECT_EQ (wm->getRegistrationDialogue(), nullptr);

        // The stored state is read only after the window manager has gone, so a save made during
        // its destruction cannot undo the choice unnoticed.
        run.wm.reset();
        auto gui = PresetStore::loadStateGui (productNamed ("KIV 16"));
        ASSERT_NE (gui, nullptr);
        EXPECT_EQ (gui->getIntAttribute ("show-product-reg", -1), 0);
    }
}

TEST (WindowManagerStoredState, APresetFileAppliesItsDeviceSettingsAndReopensNoWindow)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    sim.plug ("kiv8");
    const auto& kiv8 = productNamed ("KIV 8");

    // A state that would reopen the main window, and a preset with a changed channel name.
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows><window id=\"0\" window-open=\"1\"/></windows></gui>");
    auto preset = folders.root.getChildFile ("live.xml");
    {
        RunningWindowManager wm;
        wm->startDeviceMonitoring();
        wm->getDeviceObject()->getMixerModel()->getInputChannel (0)->setName ("KICK");
        wm->saveState();
        ASSERT_TRUE (PresetStore::getStateFile (kiv8).copyFileTo (preset));
        // The name is changed back after the copy, so the state saved when this manager ends does
        // not hold KICK. Finding KICK in the second run then proves that it came from the preset
        // file.
        wm->getDeviceObject()->getMixerModel()->getInputChannel (0)->setName ("MIC 1");
    }

    RunningWindowManager wm;
    // The preset has to be named before monitoring starts, because it is applied when the
    // interface connects.
    wm->setPresetFile (preset.getFullPathName());
    wm->startDeviceMonitoring();

    EXPECT_EQ (wm->getDeviceObject()->getMixerModel()->getInputChannel (0)->getName(), "KICK");
    EXPECT_EQ (wm->getNumOpenWindows(), 0);
}

// The numbers are chosen around 2^32 = 4294967296. Cut to 32 bits, the window id becomes 0, the
// corner values 4294967396 and -4294967196 both become 100, and the exponent 4294967297 becomes 1,
// turning the volume into 1e1 = 10.
TEST (WindowManagerStoredState, StateFileNumbersThatWouldWrapOrOverflowSaturateOrCountAsMissing)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    sim.plug ("kiv8");

    // A window number that wraps to 0 would reopen the main window; its stored corner wraps to
    // (100, 100), its size overflows; a mix volume that wraps to 10 dB.
    ASSERT_TRUE (PresetStore::saveState (
        juce::parseXML (R"(<device><mixer><input channel="0" mode="0" name="KICK"><mix index="0" volume="1e4294967297" pan="1e9999999999"/>)"
                        R"(</input></mixer><inputs><input index="0" gain="9e9999999999"/></inputs></device>)"),
        juce::parseXML (R"(<gui show-product-reg="-2147483648"><windows><window id="4294967296" window-open="1"/>)"
                        R"(<window id="0" window-open="0"><state window-pos-x="4294967396" window-pos-y="-4294967196")"
                        R"( window-width="-2147483648" window-height="1e9999999999"/></window></windows></gui>)"),
        productNamed ("KIV 8")));

    RunningWindowManager wm;
    wm->startDeviceMonitoring();
    ASSERT_NE (wm->getDeviceObject(), nullptr);
    auto* input = wm->getDeviceObject()->getMixerModel()->getInputChannel (0);
    EXPECT_EQ (input->getName(), "KICK");
    // The volume ends at -128 and not at the wrapped 10, and the overflowing pan ends in the
    // middle at 0.5. The valid name beside them is still taken, so one bad number does not discard
    // the channel.
    EXPECT_EQ (input->getNodeGain (0), -128.0);
    EXPECT_EQ (input->getNodePan (0), 0.5);
    EXPECT_EQ (wm->getNumOpenWindows(), 0);

    // The stored corner lies on no display: the window opens centred.
    ASSERT_TRUE (wm->openWindow (0, false));
    auto* window = wm->getWindow (0);
    const auto user = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_NE (window->getPosition(), juce::Point<int> (100, 100));
    // One pixel of distance is allowed because halving an odd width or height rounds.
    EXPECT_LE (window->getBounds().getCentre().getDistanceFrom (user.getCentre()), 1) << window->getBounds().toString();

    // The registration page asked for by hand reads the choice as not 0: it shows again.
    wm.commandManager.invokeDirectly (CommandIds::registerProduct, false);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->getRegistrationDialogue() != nullptr; }));
    EXPECT_FALSE (wm->getRegistrationDialogue()->getRegistrationComponent().getCheckBox().getToggleState());
}

TEST (WindowManagerStoredState, APresetFileThatGivesNoPresetForTheModelIsReportedAndTheStoredStateKept)
{
    // Each case has a function that fills the preset file and the exact reason the box must give.
    // The FIFO's function is empty because the test creates that one itself.
    const struct
    {
        const char* name;
        std::function<void (const juce::File&)> make;
        const char* reason;
    } cases[] = {
        { "a KIV 16 preset",
          [] (const juce::File& f) {
              ASSERT_TRUE (f.replaceWithText ("<preset company=\"tessmar ltd\" product=\"kiv 16\" name=\"Rack\"><device/></preset>"));
          },
          "This file holds no preset for KIV 8." },
        { "an unreadable file", [] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText ("not a preset")); },
          "This file is not a preset file." },
        { "a FIFO", [] (const juce::File&) {}, "This file is not a preset file." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PrivateUserFolders folders;
        SimulatedInterfaces sim;
        sim.plug ("kiv8");
        const auto& kiv8 = productNamed ("KIV 8");
        // The channel is looked up anew on each use, since each window manager has its own device
        // object and a kept pointer would not outlast it.
        auto input = [] (RunningWindowManager& wm) { return wm->getDeviceObject()->getMixerModel()->getInputChannel (0); };

        storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows><window id=\"0\" window-open=\"1\"/></windows></gui>");
        {
            RunningWindowManager wm;
            wm->startDeviceMonitoring();
            // These values go into the stored state. Finding them in the second run shows that the
            // refused preset left that state in force.
            input (wm)->setName ("Vocal");
            input (wm)->setNodeGain (0, -6.0);
            wm->saveState();
        }

        const auto preset = folders.root.getChildFile ("preset.xml");
        std::unique_ptr<testsupport::BlockingFifo> fifo;
        if (juce::String (c.name) == "a FIFO")
            fifo = std::make_unique<testsupport::BlockingFifo> (preset.getFullPathName().toStdString());
        c.make (preset);

        testsupport::DebugCapture capture;
        juce::String message;
        {
            RunningWindowManager wm;
            ModalAnswerer answerer;
            // The text is read while the box is still the front modal component, because the label
            // goes when the box is closed.
            answerer.onBox = [&] { message = labelText (*juce::ModalComponentManager::getInstance()->getModalComponent (0), "Body Label"); };
            wm->setPresetFile (preset.getFullPathName());
            wm->startDeviceMonitoring();
            EXPECT_TRUE (runMessageLoopUntil ([&] { return answerer.seen.contains ("Preset not loaded"); }));

            EXPECT_EQ (message, c.reason);
            EXPECT_EQ (input (wm)->getName(), "Vocal");
            EXPECT_EQ (input (wm)->getNodeGain (0), -6.0);
            EXPECT_EQ (wm->getNumOpenWindows(), 1) << "the stored windows reopen as without a preset";

            // The state's "Restore state" reads the state file from now on.
            input (wm)->setName ("Other");
            // The name was changed without saving, so getting Vocal back shows that the reload
            // reads the state file and not the refused preset.
            wm->reloadState();
            EXPECT_EQ (input (wm)->getName(), "Vocal");
        }   // goes as at the unplug: the state is saved

        auto stored = PresetStore::loadStateDeviceSettings (kiv8);
        ASSERT_NE (stored, nullptr);
        EXPECT_TRUE (stored->toString().contains ("name=\"Vocal\""));
        EXPECT_FALSE (stored->toString().contains ("MIC 1"));
        const auto lines = capture.lines();
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        EXPECT_TRUE (std::any_of (lines.begin(), lines.end(), [] (const std::string& line) { return line.rfind ("Preset not loaded: ", 0) == 0; }));
        // Opening a FIFO for reading normally blocks until a writer appears. The file must
        // therefore be refused without being opened at all, or the program could hang at its
        // start.
        if (fifo != nullptr)
            EXPECT_EQ (fifo->openedBy(), 0);
    }
}

TEST (WindowManagerStoredState, AClockCorrectionIsWrittenOnceAcrossAReplug)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    const auto serial = sim.plug ("kiv16");
    storeGui ("KIV 16", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    wm->setClockCorrection (2.5f);
    wm->startDeviceMonitoring();

    // The correction was set before any interface was connected, so the one write expected here is
    // made by the connection itself.
    auto writes = setsTo (serial, clockCorrectionUnit, vendorFloatSelector);
    ASSERT_EQ (writes.size(), 1u);
    float written = 0;
    std::memcpy (&written, writes[0].data, sizeof (float));
    EXPECT_EQ (written, 2.5f);

    sim.unplug (serial);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! wm->isConnected(); }));
    EXPECT_EQ (wm.quits, 1);

    // The same serial comes back, so the manager meets the interface it has already corrected. An
    // empty log after this plug means that no second write was made.
    sim.plug ("kiv16", serial);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->getDeviceObject() != nullptr; }));
    // The request log starts anew with the new plug.
    EXPECT_TRUE (setsTo (serial, clockCorrectionUnit, vendorFloatSelector).empty());
}

TEST (WindowManagerStoredState, CancelOnTheSoftwareMixerQuestionOpensNothingAndWritesNothing)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    const auto serial = plugStandaloneKiv8 (sim);
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    wm->startDeviceMonitoring();
    ASSERT_NE (wm->getDeviceObject(), nullptr);
    ASSERT_FALSE (wm->getDeviceObject()->isSoftwareMixerModeTicked());
    // Clears what connecting has written, so that a write found below could only come from the
    // question.
    kivsim_clear_request_log (serial.c_str());

    // The answer 0 cancels the box; the removal test further down gives 1 for OK.
    ModalAnswerer answerer ({ 0 });
    EXPECT_FALSE (wm->openWindow (0, false));
    EXPECT_EQ (answerer.seen, juce::StringArray ("Warning"));
    EXPECT_FALSE (wm->isWindowOpen (0));
    EXPECT_TRUE (setsTo (serial, monitorUnit, softwareMixerSelector).empty());
}

struct MainWindowCase
{
    const char* name;
    bool hasTray;
    const char* storedGui;
    bool asked;
};

void PrintTo (const MainWindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainWindowAtStart : public ::testing::TestWithParam<MainWindowCase>
{
};

// The interface is standalone, so opening the main window first asks the software-mixer
// question: the question shows whether the main window was asked for.
TEST_P (MainWindowAtStart, OpensAtTheFirstRunAndWithoutANotificationArea)
{
    const auto& c = GetParam();
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    const auto serial = plugStandaloneKiv8 (sim);
    storeGui ("KIV 8", c.storedGui);

    RunningWindowManager wm ([&c] (WindowManager::Options& o) { o.hasNotificationArea = [&c] { return c.hasTray; }; });
    ModalAnswerer answerer ({}, 0);
    wm->startDeviceMonitoring();
    EXPECT_EQ (answerer.seen, c.asked ? juce::StringArray ("Warning") : juce::StringArray());

    // A hand-over that leaves nothing open asks again.
    wm->restoreWindows();
    wm->openMainWindowWithoutTray();
    // Without a notification area the hand-over asks a second time, giving 2. With one, a first
    // run has asked once and stays at 1, and a window stored closed stays at 0. The question can
    // repeat because its answer 0 leaves the window closed.
    EXPECT_EQ (answerer.seen.size(), c.asked && ! c.hasTray ? 2 : (c.asked ? 1 : 0));
}

// The first-run case is a state without a windows element. It asks for the main window even with a
// notification area, whereas a window stored as closed is asked for only when there is none.
INSTANTIATE_TEST_SUITE_P (
    Starts, MainWindowAtStart,
    ::testing::Values (
        MainWindowCase { "StoredClosedWithTray", true, "<gui show-product-reg=\"0\"><windows><window id=\"0\" window-open=\"0\"/></windows></gui>", false },
        MainWindowCase { "StoredClosedWithoutTray", false, "<gui show-product-reg=\"0\"><windows><window id=\"0\" window-open=\"0\"/></windows></gui>", true },
        MainWindowCase { "FirstRunWithTray", true, "<gui show-product-reg=\"0\"/>", true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (WindowManagerRemoval, AnInterfaceUnpluggedWhileTheQuestionShowsStopsTheOpening)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    const auto serial = plugStandaloneKiv8 (sim);
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    wm->startDeviceMonitoring();
    ASSERT_NE (wm->getDeviceObject(), nullptr);

    ModalAnswerer answerer ({ 1 });   // OK, but only after the interface has gone
    answerer.onBox = [&]
    {
        // This runs while openWindow is still waiting for the box, so the manager handles the
        // whole removal in the middle of the opening. The OK that follows must not open a window
        // for an interface that is gone.
        sim.unplug (serial);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return ! wm->isConnected(); }));
    };

    EXPECT_FALSE (wm->openWindow (0, false));
    EXPECT_EQ (answerer.seen, juce::StringArray ("Warning"));
    EXPECT_EQ (wm->getNumOpenWindows(), 0);
    EXPECT_EQ (wm.quits, 1);
}

TEST (WindowManagerWindows, ALookChangeReopensTheSameWindowsAndCtrlQInAWindowQuits)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    sim.plug ("kiv8");
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    wm->startDeviceMonitoring();
    ASSERT_TRUE (wm->openWindow (0, false));
    // A SafePointer turns null when its component is deleted, so it can tell a rebuilt window from
    // one that was merely restyled.
    juce::Component::SafePointer<juce::Component> before (wm->getWindow (0));

    wm->setGuiType (1);
    EXPECT_EQ (wm->getLook(), 1);
    ASSERT_TRUE (wm->isWindowOpen (0));
    EXPECT_EQ (before.getComponent(), nullptr);   // closed, and built anew in the new look
    EXPECT_EQ (&wm->getWindow (0)->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

    // The keys reach the command manager from the window.
    auto* window = wm->getWindow (0);
    ASSERT_NE (window->getPeer(), nullptr);
    // The key enters through the native window's peer, the way a real key press does, so the route
    // from the window to the command is tested as well.
    window->getPeer()->handleKeyPress (juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 'q'));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return wm.quits == 1; }));
}

TEST (WindowManagerRemoval, UnplugClosesEverythingSavesAndQuitsOnce)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    const auto serial = sim.plug ("kiv8");
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    wm->startDeviceMonitoring();
    ASSERT_TRUE (wm->openWindow (0, false));

    sim.unplug (serial);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! wm->isConnected(); }));
    EXPECT_EQ (wm.quits, 1);
    EXPECT_EQ (wm->getDeviceObject(), nullptr);
    EXPECT_EQ (wm->getNumOpenWindows(), 0);

    auto state = PresetStore::loadStateDeviceSettings (productNamed ("KIV 8"));
    EXPECT_NE (state, nullptr);

    auto gui = PresetStore::loadStateGui (productNamed ("KIV 8"));
    auto* window = gui->getChildByName ("windows")->getChildByName ("window");
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getIntAttribute ("id", -1), 0);
    // The removal closes the window, yet it is stored as open, so the state has to record what was
    // open before the closing. The next start can then bring the window back.
    EXPECT_EQ (window->getIntAttribute ("window-open", -1), 1);
}

TEST (WindowManagerRemoval, AClosedWindowIsStoredClosedWithItsLastPosition)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    const auto serial = sim.plug ("kiv8");
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    wm->startDeviceMonitoring();
    ASSERT_TRUE (wm->openWindow (0, false));

    wm->getWindow (0)->setTopLeftPosition (200, 150);
    // Here the window is closed by request before the unplug, so it is stored as 0, unlike one
    // closed by the removal. Its position has to be kept at the closing, as no window is left to
    // ask when the state is saved.
    ASSERT_TRUE (wm->closeWindow (0));
    sim.unplug (serial);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! wm->isConnected(); }));

    auto gui = PresetStore::loadStateGui (productNamed ("KIV 8"));
    auto* window = gui->getChildByName ("windows")->getChildByName ("window");
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getIntAttribute ("window-open", -1), 0);
    ASSERT_NE (window->getFirstChildElement(), nullptr);
    EXPECT_EQ (window->getFirstChildElement()->getIntAttribute ("window-pos-x"), 200);
}
} // namespace
