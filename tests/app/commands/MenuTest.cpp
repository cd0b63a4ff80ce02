/*
 * Checks which menus the menu bar and the tray menu offer and in what state, by turning real menus
 * into one line of text and comparing it with an expected line. The table tests plug a simulated
 * interface, start a window manager on it, bring both into the state of the row and then read the
 * menus. The style and window tests skip the interface and hand a product straight to MenuBuilder
 * through a Context. The last test goes one step further: it looks up commands in the menu bar,
 * invokes them and waits on the message loop until their windows show.
 */
#include "tests/app/commands/CommandTestSupport.h"

#include "products/KivRackProductDefinition.h"
#include "tests/models/TestProduct.h"

#include "app/MenuBuilder.h"

using namespace testsupport;

namespace
{
// The driver's sizes (32 to 2048) with 128 chosen, and 48 kHz chosen.
constexpr const char* sizes = "16 Samples (off) | 32 Samples | 64 Samples | 128 Samples (on) | 256 Samples | 512 Samples"
                              " | 1024 Samples | 2048 Samples | 4096 Samples (off)";
constexpr const char* rates = "44.1KHz | 48KHz (on) | 88.2KHz | 96KHz";

// Turns an expectation with placeholders into the final text. With the factory items "A | B",
// "Rate [x]{FACTORY} | -- | Quit" becomes "Rate [x] | A | B | -- | Quit"; with none the
// placeholder vanishes, so no empty item is left between two bars.
std::string fill (std::string text, const std::string& factoryItems)
{
    auto replace = [&] (const std::string& key, const std::string& value) {
        // The search goes on behind the inserted value and not at its start, so a value that held
        // its own key could not make the loop run for ever. An empty value resumes at the same
        // place, where the following text now stands.
        for (auto at = text.find (key); at != std::string::npos; at = text.find (key, at + value.size()))
            text.replace (at, key.size(), value);
    };
    replace ("{SIZES}", sizes);
    replace ("{RATES}", rates);
    // The separator belongs to the value, not to the tables, because a product without factory
    // items must not leave a dangling " | ". This replacement runs last, so the text of the
    // factory items is not searched for the other two keys.
    replace ("{FACTORY}", factoryItems.empty() ? std::string() : " | " + factoryItems);
    return text;
}

/** The menu bar's names, then each menu against its expectation (placeholders filled, "?"
    items as expectedMenu keeps them); a null expectation: the bar has no such menu. */
void expectMenuBar (RunningWindowManager& wm, const char* expectedNames,
                    std::initializer_list<std::pair<const char*, const char*>> menus, const std::string& factoryItems = {})
{
    // The names are read once and also serve as the index below, so a menu is asked for with the
    // position it really has in this bar.
    const auto names = wm->getMenuBarNames();
    EXPECT_EQ (names.joinIntoString (", ").toStdString(), expectedNames);

    for (auto [menuName, expected] : menus)
    {
        SCOPED_TRACE (menuName);
        const auto index = names.indexOf (menuName);
        // Null has to be handled before the text is used, since fill takes a std::string and that
        // cannot be built from a null pointer. indexOf gives -1 for a name that is not in the bar.
        if (expected == nullptr)
        {
            EXPECT_LT (index, 0);
            continue;
        }
        // A failure here leaves this helper but not the calling test, which goes on to its next
        // check; the remaining menus of the list are then not compared.
        ASSERT_GE (index, 0);
        EXPECT_EQ (describeMenu (wm->getMenuForIndex (index, menuName)),
                   expectedMenu (wm.commandManager, fill (expected, factoryItems)));
    }
}

// How far the test drives the interface before it reads the menus. The stages build on each other:
// unplugged also connects and opens window 0 first, and then takes the interface away.
enum class State
{
    nothingPlugged,
    connected,
    mixerOpen,
    unplugged
};

// One row of the table. The menu texts may hold the placeholders of fill. A null menu text means
// the bar must not have that menu, while tray is filled without a null check and so needs a text
// in each row.
struct MenuCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // Model and product are read only when something gets plugged, so the row without an interface
    // leaves both empty. They have to match: the state is stored under the product's name, the
    // plug goes by the model.
    const char* model;
    const char* product;
    State state;
    const char* names;
    const char* file;
    const char* view;
    const char* setup;
    const char* help;
    const char* tray;
};

class MenuTable : public ::testing::TestWithParam<MenuCase>
{
};

TEST_P (MenuTable, MenuBarNamesEveryMenuAndTheTrayMenuWithTheirStates)
{
    const auto& c = GetParam();
    // The folders and the simulation are declared before the window manager, so they are destroyed
    // after it and are still there while it shuts down.
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    std::string serial;
    if (c.state != State::nothingPlugged)
    {
        // Plugged before monitoring starts, because the connection is asserted below without
        // running the message loop in between. The serial is kept to unplug this same interface
        // later.
        serial = sim.plug (c.model);
        // A show-product-reg of 0 is what the registration page leaves behind when it is dismissed
        // for good, as the last test of the file shows. Storing it beforehand, with an empty
        // window list, gives the rows the same start.
        storeGui (c.product, "<gui show-product-reg=\"0\"><windows/></gui>");
    }

    RunningWindowManager wm;
    auto& commands = wm.commandManager;
    wm->startDeviceMonitoring();

    std::string factoryItems;
    if (c.state != State::nothingPlugged)
    {
        // These must hold before the commands and the factory below are used, as getDeviceObject
        // is dereferenced there. An ASSERT ends the test instead of letting it run on with a null
        // pointer.
        ASSERT_TRUE (wm->isConnected());
        ASSERT_NE (wm->getDeviceObject(), nullptr);
        // The sizes double from one command to the next: offsets 0, 1, 2 and 3 are 16, 32, 64 and
        // 128. The false makes the call synchronous, so the choice is made before a menu is read.
        commands.invokeDirectly (CommandIds::bufferSize16 + 3, false);  // 128
        commands.invokeDirectly (CommandIds::sampleRate48k, false);
        // The unplugged row opens the window too, so that its expectations cover a mixer that was
        // on screen when the interface went away.
        if (c.state == State::mixerOpen || c.state == State::unplugged)
            ASSERT_TRUE (wm->openWindow (0, false));
        // The factory needs the live device object, so its items are read here and not after an
        // unplug. The unplugged row has no {FACTORY} in its texts and gets by with the empty
        // string.
        if (c.state == State::connected || c.state == State::mixerOpen)
        {
            juce::PopupMenu menu;
            // The expected items come from the product's own factory. The table therefore proves
            // that they appear at this place in the Setup and tray menus, in the same state, but
            // not which items they are.
            wm->getProduct()->createFactory (*wm->getDeviceObject())->addMenuItems (commands, menu);
            factoryItems = describeMenu (menu);
        }
        if (c.state == State::unplugged)
        {
            sim.unplug (serial);
            // The manager learns of the removal through the message loop, so the menus may only be
            // read once it reports the lost connection.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return ! wm->isConnected(); }));
        }
    }

    // The menu names here must be spelled as in the bar, as they are looked up by name. Both the
    // bar and the tray are compared with the same factory text.
    expectMenuBar (wm, c.names, { { "File", c.file }, { "View", c.view }, { "Setup", c.setup }, { "Help", c.help } },
                   factoryItems);

    EXPECT_EQ (describeMenu (*wm->createTrayMenu()), expectedMenu (commands, fill (c.tray, factoryItems)));
}

// The File menu differs between the rows only in Close, which is disabled while no window is open.
// The unplugged row uses this text as well, although its window 0 had been open.
constexpr const char* fileNoWindow = "Open | Save | -- | Close (off) | -- | ?Quit";
constexpr const char* fileWindow = "Open | Save | -- | Close | -- | ?Quit";
// Has no "Register Product", because with a docked icon the tray menu offers it. The rows with an
// icon in the second table share this text; helpWithRegistration is its counterpart without one.
constexpr const char* helpConnected = "Visit KIV Knowledge Base | -- | Check for Updates | -- | About KIV";

// The rows are best read in pairs. Kiv8 and Kiv8MixerOpen differ only by the open window: Close
// becomes available, two View items get their tick and the tray's "Show Mixer" is disabled.
// Kiv16Unplugged follows Kiv16MixerOpen and keeps View and Setup in the bar, but their commands
// are off and the size and rate submenus are empty. NoProduct and Kiv4 pass null for menus that
// must be missing; Kiv4 has its two window commands in the tray and so no View menu here.
INSTANTIATE_TEST_SUITE_P (
    Products, MenuTable,
    ::testing::Values (
        MenuCase { "NoProduct", "", "", State::nothingPlugged, "File, Help", fileNoWindow, nullptr, nullptr,
                   "Visit Tessmar Knowledge Base | -- | Check for Updates (off) | -- | About KIV",
                   "About KIV | Visit Tessmar Knowledge Base | Check for Updates (off) | -- | ?Quit | Quit" },
        MenuCase { "Kiv4", "kiv4", "KIV 4", State::connected, "File, Setup, Help", fileNoWindow, nullptr,
                   "Set ASIO Buffer Size [{SIZES}] | -- | Set Sample Rate [{RATES}]{FACTORY}", helpConnected,
                   "Show KIV Control | Show Loop-back Mixer | -- | About KIV | Visit KIV Knowledge Base | Register Product"
                   " | Check for Updates | -- | Set ASIO Buffer Size [{SIZES}] | Set Sample Rate [{RATES}]{FACTORY} | -- | Quit" },
        MenuCase { "Kiv8", "kiv8", "KIV 8", State::connected, "File, View, Setup, Help", fileNoWindow,
                   "?Show Analogue Inputs | ?Show DAW Returns | -- | ?Show Mic Pre Controls | --",
                   "Set ASIO Buffer Size [{SIZES}] | -- | Set Sample Rate [{RATES}]{FACTORY} | -- | Enable Artist Mix",
                   helpConnected,
                   "Show Mixer | -- | About KIV | Visit KIV Knowledge Base | Register Product | Check for Updates | --"
                   " | Set ASIO Buffer Size [{SIZES}] | Set Sample Rate [{RATES}]{FACTORY} | -- | Quit" },
        MenuCase { "Kiv8MixerOpen", "kiv8", "KIV 8", State::mixerOpen, "File, View, Setup, Help", fileWindow,
                   "?Show Analogue Inputs (on) | ?Show DAW Returns (on) | -- | Show Mic Pre Controls | --",
                   "Set ASIO Buffer Size [{SIZES}] | -- | Set Sample Rate [{RATES}]{FACTORY} | -- | Enable Artist Mix",
                   helpConnected,
                   "Show Mixer (off) | -- | About KIV | Visit KIV Knowledge Base | Register Product | Check for Updates | --"
                   " | Set ASIO Buffer Size [{SIZES}] | Set Sample Rate [{RATES}]{FACTORY} | -- | Quit" },
        MenuCase { "Kiv16MixerOpen", "kiv16", "KIV 16", State::mixerOpen, "File, View, Setup, Help", fileWindow,
                   "?Show Analogue Inputs (on) | ?Show Digital Inputs | ?Show DAW Returns (on) | -- | Show Mic Pre Controls | --"
                   " | Show System Panel",
                   "Set ASIO Buffer Size [{SIZES}] | -- | Set Sample Rate [{RATES}]{FACTORY} | -- | Store Standalone State",
                   helpConnected,
                   "Show Mixer (off) | -- | About KIV | Visit KIV Knowledge Base | Register Product | Check for Updates | --"
                   " | Set ASIO Buffer Size [{SIZES}] | Set Sample Rate [{RATES}]{FACTORY} | -- | Quit" },
        MenuCase { "Kiv16Unplugged", "kiv16", "KIV 16", State::unplugged, "File, View, Setup, Help", fileNoWindow,
                   "?Show Analogue Inputs (off) | ?Show Digital Inputs (off) | ?Show DAW Returns (off) | --"
                   " | Show Window (off)",
                   // The device object took its commands with it.
                   "Set ASIO Buffer Size (off) [] | -- | Set Sample Rate (off) []",
                   "Visit KIV Knowledge Base | -- | Check for Updates (off) | -- | About KIV",
                   "Show Window (off) | -- | About KIV | Visit Tessmar Knowledge Base | Check for Updates (off) | -- | Quit" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** A product that offers the classic and the modern look and the rack's windows. */
class TwoLookProduct : public TestProduct
{
public:
    TwoLookProduct() : TestProduct (TestProduct::kiv8Rows(), false, false) {}
    // Two accepted looks are what makes the style submenu worth showing; its entries "Classic" and
    // "Modern" stand for 0 and 1.
    bool supportsGuiType (int look) const override { return look == 0 || look == 1; }
    const WindowDescriptors& getWindowDescriptors() const override
    {
        // Borrowed from the real rack definition, so the window items under test are the product's
        // and not a copy that could drift from it.
        return KivRackProductDefinition::instance().getWindowDescriptors();
    }
};

TEST (MenuStyles, TheStyleSubmenuShowsWithTwoLooksAndTicksTheCurrentOneTheSystemPanelOnlyOutsideClassic)
{
    PrivateUserFolders folders;
    RunningWindowManager wm;
    TwoLookProduct product;

    struct Row
    {
        int look;
        const char* view;
    };
    // The look decides two things in this text: where the tick stands in the submenu, and whether
    // a disabled "Show Window" comes first. It is missing in the classic row.
    const Row rows[] = {
        { 0, "-- | User Interface Style [Classic (on) | Modern]" },
        { 1, "Show Window (off) | -- | User Interface Style [Classic | Modern (on)]" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.look);
        // Invoked synchronously, so the look has changed when the next line asks for it. The order
        // matters because the Context below gets the look as a plain number when it is built and
        // would not follow a later change.
        wm.commandManager.invokeDirectly (row.look == 0 ? CommandIds::classicLook : CommandIds::modernLook, false);
        ASSERT_EQ (wm->getLook(), row.look);

        // The product is passed in by hand, since no interface is connected that could supply one.
        // The notificationArea member is left at its default here; the window test below sets it
        // in both ways.
        MenuBuilder::Context context { wm.commandManager, &product, false, nullptr, nullptr, wm->getLook() };
        EXPECT_EQ (MenuBuilder::getMenuBarNames (context).joinIntoString (", "), "File, View, Setup, Help");
        EXPECT_EQ (describeMenu (MenuBuilder::getMenu (context, "View")), expectedMenu (wm.commandManager, row.view));
    }
}

//==============================================================================
// Without a docked icon the tray menu cannot be opened: the menu bar takes over its window
// command and "Register Product". With a docked icon the menus stay as they are.
struct TrayMenuCase
{
    const char* name;
    const char* model;
    const char* product;
    bool notificationArea;
    const char* names;
    // Null when the bar must not have a View menu at all, which in this table holds for the rows
    // without a product and for the Kiv4 with an icon.
    const char* view;
    const char* help;
};

// GoogleTest finds this function through the type's namespace and uses it to print the parameter;
// without it a failing row would be shown as raw bytes.
void PrintTo (const TrayMenuCase& c, std::ostream* os)
{
    *os << c.name;
}

class MenuBarWithoutTray : public ::testing::TestWithParam<TrayMenuCase>
{
};

TEST_P (MenuBarWithoutTray, OffersTheTrayMenusWindowAndRegistrationOnlyWhileNoIconIsDocked)
{
    const auto& c = GetParam();
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    // An empty model means that nothing is plugged. The same check guards the window part below,
    // as there is no main window to open without an interface.
    if (*c.model != 0)
    {
        sim.plug (c.model);
        storeGui (c.product, "<gui show-product-reg=\"0\"><windows/></gui>");
    }

    // The option is a function, so the answer is given when the manager asks for it. The inner
    // capture stays valid because c refers to the test's parameter, which outlives the manager.
    RunningWindowManager wm ([&c] (WindowManager::Options& o) { o.hasNotificationArea = [&c] { return c.notificationArea; }; });
    ModalAnswerer answerer;
    wm->startDeviceMonitoring();
    // The main window opens by itself without an icon; with one it is opened here, so the
    // menus differ only by the icon.
    if (*c.model != 0)
    {
        ASSERT_NE (wm->getDeviceObject(), nullptr);
        // The return value is not checked, because without an icon the window may be open already.
        // What counts is the state asserted in the next line.
        wm->openWindow (0, false);
        ASSERT_TRUE (wm->isWindowOpen (0));
    }

    // File and Setup are left out because the icon does not touch them; their names are still
    // covered by the comparison of the bar. Neither text holds {FACTORY}, so no factory items are
    // passed.
    expectMenuBar (wm, c.names, { { "View", c.view }, { "Help", c.help } });
}

constexpr const char* helpWithRegistration
    = "Visit KIV Knowledge Base | Register Product | -- | Check for Updates | -- | About KIV";
constexpr const char* helpNoProduct = "Visit Tessmar Knowledge Base | -- | Check for Updates (off) | -- | About KIV";
// Used with and without an icon: the mixer is already the open main window, so the bar has no
// window command to take over from the tray.
constexpr const char* kiv8View = "?Show Analogue Inputs (on) | ?Show DAW Returns (on) | -- | Show Mic Pre Controls | --";
constexpr const char* kiv16View = "?Show Analogue Inputs (on) | ?Show Digital Inputs | ?Show DAW Returns (on) | --"
                                  " | Show Mic Pre Controls | -- | Show System Panel";

// Rows come in pairs that differ only in the icon. Without a product nothing changes. Without an
// icon the Kiv4 gains a whole View menu for its loop-back mixer, while Kiv8 and Kiv16 keep their
// View menu; the three products gain "Register Product" in Help.
INSTANTIATE_TEST_SUITE_P (
    Products, MenuBarWithoutTray,
    ::testing::Values (
        TrayMenuCase { "NoProductWithTray", "", "", true, "File, Help", nullptr, helpNoProduct },
        TrayMenuCase { "NoProductWithoutTray", "", "", false, "File, Help", nullptr, helpNoProduct },
        TrayMenuCase { "Kiv4WithTray", "kiv4", "KIV 4", true, "File, Setup, Help", nullptr, helpConnected },
        TrayMenuCase { "Kiv4WithoutTray", "kiv4", "KIV 4", false, "File, View, Setup, Help", "Show Loop-back Mixer",
                       helpWithRegistration },
        TrayMenuCase { "Kiv8WithTray", "kiv8", "KIV 8", true, "File, View, Setup, Help", kiv8View, helpConnected },
        TrayMenuCase { "Kiv8WithoutTray", "kiv8", "KIV 8", false, "File, View, Setup, Help", kiv8View, helpWithRegistration },
        TrayMenuCase { "Kiv16WithTray", "kiv16", "KIV 16", true, "File, View, Setup, Help", kiv16View, helpConnected },
        TrayMenuCase { "Kiv16WithoutTray", "kiv16", "KIV 16", false, "File, View, Setup, Help", kiv16View,
                       helpWithRegistration }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** A product with two looks that lists windows 0, 1 and 2. */
class ThreeWindowProduct : public TwoLookProduct
{
public:
    const WindowDescriptors& getWindowDescriptors() const override
    {
        // Static because the function returns a reference: a plain local would be gone on return.
        // The list is built on the first call and shared by all objects of the class.
        static const WindowDescriptors windows {
            { 0, { "Show Main", "Main.", "MAIN", true, true } },
            { 1, { "Show One", "One.", "ONE", false, true } },
            { 2, { "Show Two", "Two.", "TWO", false, true } },
        };
        return windows;
    }
};

TEST (MenuWindows, WithoutADockedIconTheViewMenuOffersWindow2AfterWindow1InEveryLook)
{
    PrivateUserFolders folders;
    RunningWindowManager wm;
    ThreeWindowProduct product;

    struct Row
    {
        int look;
        bool notificationArea;
        // The commands expected in the View menu, in menu order. Window 0 is in none of the rows.
        std::vector<int> windowCommands;
    };
    // Two rules overlap here: window 1 is listed outside look 0, and window 2 is listed without an
    // icon. Look 0 without an icon thus gives window 2 alone, look 1 without one gives both. Look
    // 2 behaves like look 1, although the product does not name it as supported.
    const Row rows[] = {
        { 0, true, {} },
        { 0, false, { CommandIds::showWindow2 } },
        { 1, true, { CommandIds::showWindow1 } },
        { 1, false, { CommandIds::showWindow1, CommandIds::showWindow2 } },
        { 2, true, { CommandIds::showWindow1 } },
        { 2, false, { CommandIds::showWindow1, CommandIds::showWindow2 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("look " + std::to_string (row.look) + (row.notificationArea ? " with" : " without") + " an icon");
        MenuBuilder::Context context { wm.commandManager, &product, false, nullptr, nullptr, row.look };
        // Set after construction, because the list above ends with the look and leaves this member
        // at its default.
        context.notificationArea = row.notificationArea;
        EXPECT_EQ (MenuBuilder::getMenuBarNames (context).joinIntoString (", "), "File, View, Setup, Help");

        std::vector<int> windowCommands;
        // Stays -1 when no item has a submenu, which matches none of the expected positions and so
        // fails the check.
        int styleAt = -1;
        // Kept in a local because the iterator walks the menu it was given and does not keep a
        // copy alive.
        const auto view = MenuBuilder::getMenu (context, "View");
        juce::PopupMenu::MenuItemIterator it (view);
        // Counts separators as well as commands, as the expected position below includes the
        // separator.
        for (int at = 0; it.next(); ++at)
        {
            const auto id = it.getItem().itemID;
            if (id == CommandIds::showWindow0 || id == CommandIds::showWindow1 || id == CommandIds::showWindow2)
                windowCommands.push_back (id);
            if (it.getItem().subMenu != nullptr)
                styleAt = at;
        }
        EXPECT_EQ (windowCommands, row.windowCommands);
        const auto windows = (int) row.windowCommands.size();
        // With two window commands at 0 and 1 the separator is at 2 and the styles at 3, which is
        // 2 + 1. With none the styles come first, at 0.
        EXPECT_EQ (styleAt, windows == 0 ? 0 : windows + 1) << "the window commands, a separator, the styles";

        // The tray menu is the same either way: window 0 and window 2 head it.
        const auto tray = MenuBuilder::createTrayMenu (context);
        juce::PopupMenu::MenuItemIterator trayItems (*tray);
        std::vector<int> trayWindows;
        // Reads just the leading group; what follows the first separator is not part of this
        // check.
        while (trayItems.next() && ! trayItems.getItem().isSeparator)
            trayWindows.push_back (trayItems.getItem().itemID);
        EXPECT_EQ (trayWindows, (std::vector<int> { CommandIds::showWindow0, CommandIds::showWindow2 }));
    }
}

//==============================================================================
/** The command of the item with that text in the menu bar's menu of that name; 0 when the
    bar or the menu does not offer it. */
juce::CommandID menuBarCommand (WindowManager& wm, const juce::String& menuName, const juce::String& itemText)
{
    // The bar is searched by name first, since a menu may be missing for a product. A disabled
    // item is skipped below and ends in 0 too, because a user could not choose it either.
    const auto index = wm.getMenuBarNames().indexOf (menuName);
    if (index < 0)
        return 0;
    const auto menu = wm.getMenuForIndex (index, menuName);
    juce::PopupMenu::MenuItemIterator it (menu);
    while (it.next())
        if (it.getItem().text == itemText && it.getItem().isEnabled)
            return it.getItem().itemID;
    return 0;
}

/** Chooses the item as a click in the menu does: its command, invoked asynchronously. */
void choose (RunningWindowManager& wm, juce::CommandID command)
{
    // Asynchronous as in a real menu, so nothing has happened yet when this returns. Callers have
    // to run the message loop until they see the effect.
    juce::ApplicationCommandTarget::InvocationInfo info (command);
    info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
    wm.commandManager.invoke (info, true);
}

TEST (MenuBarWithoutTrayCommands, TheLoopBackMixerAndTheRegistrationPageOpenFromTheKiv4sMenuBar)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    // No gui state is stored beforehand, unlike in the tables, so the first connection brings up
    // the registration page that this test needs.
    sim.plug ("kiv4");

    RunningWindowManager wm ([] (WindowManager::Options& o) { o.hasNotificationArea = [] { return false; }; });
    ModalAnswerer answerer;
    wm->startDeviceMonitoring();
    ASSERT_NE (wm->getDeviceObject(), nullptr);

    // The page of the first connection, dismissed for good.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->getRegistrationDialogue() != nullptr; }));
    // triggerClick only posts the click. The wait that follows is needed, because a page closed
    // before the click arrives would not have the choice to store.
    wm->getRegistrationDialogue()->getRegistrationComponent().getCheckBox().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->getRegistrationDialogue()->getDontShowAgain(); }));
    wm->getRegistrationDialogue()->closeButtonPressed();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->getRegistrationDialogue() == nullptr; }));
    const auto stored = PresetStore::loadStateGui (productNamed ("KIV 4"));
    ASSERT_NE (stored, nullptr);
    // The default of -1 tells a missing attribute from a stored 0, so the check fails if the
    // choice was not written.
    ASSERT_EQ (stored->getIntAttribute ("show-product-reg", -1), 0);

    // Makes sure that the window seen later was opened by the command and was not there before.
    ASSERT_FALSE (wm->isWindowOpen (2));
    const auto loopBack = menuBarCommand (*wm, "View", "Show Loop-back Mixer");
    ASSERT_EQ (loopBack, CommandIds::showWindow2);
    choose (wm, loopBack);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->isWindowOpen (2); }));
    EXPECT_TRUE (wm->getWindow (2)->isShowing());

    const auto registration = menuBarCommand (*wm, "Help", "Register Product");
    ASSERT_EQ (registration, CommandIds::registerProduct);
    choose (wm, registration);
    // The page opens although it was dismissed for good: the stored 0 stops the page of a
    // connection, not one the user asks for.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->getRegistrationDialogue() != nullptr; }));
    EXPECT_TRUE (wm->getRegistrationDialogue()->isShowing());
    EXPECT_TRUE (wm->getRegistrationDialogue()->getRegistrationComponent().getCheckBox().getToggleState())
        << "the box shows the choice made before";
}
} // namespace
