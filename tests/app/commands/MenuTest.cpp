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

std::string fill (std::string text, const std::string& factoryItems)
{
    auto replace = [&] (const std::string& key, const std::string& value) {
        for (auto at = text.find (key); at != std::string::npos; at = text.find (key, at + value.size()))
            text.replace (at, key.size(), value);
    };
    replace ("{SIZES}", sizes);
    replace ("{RATES}", rates);
    replace ("{FACTORY}", factoryItems.empty() ? std::string() : " | " + factoryItems);
    return text;
}

enum class State
{
    nothingPlugged,
    connected,
    mixerOpen,
    unplugged
};

struct MenuCase
{
    const char* name;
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
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    std::string serial;
    if (c.state != State::nothingPlugged)
    {
        serial = sim.plug (c.model);
        storeGui (c.product, "<gui show-product-reg=\"0\"><windows/></gui>");
    }

    RunningWindowManager wm;
    auto& commands = wm.commandManager;
    wm->startDeviceMonitoring();

    std::string factoryItems;
    if (c.state != State::nothingPlugged)
    {
        ASSERT_TRUE (wm->isConnected());
        ASSERT_NE (wm->getDeviceObject(), nullptr);
        commands.invokeDirectly (CommandIds::bufferSize16 + 3, false);  // 128
        commands.invokeDirectly (CommandIds::sampleRate48k, false);
        if (c.state == State::mixerOpen || c.state == State::unplugged)
            ASSERT_TRUE (wm->openWindow (0, false));
        if (c.state == State::connected || c.state == State::mixerOpen)
        {
            juce::PopupMenu menu;
            wm->getProduct()->createFactory (*wm->getDeviceObject())->addMenuItems (commands, menu);
            factoryItems = describeMenu (menu);
        }
        if (c.state == State::unplugged)
        {
            sim.unplug (serial);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return ! wm->isConnected(); }));
        }
    }

    const auto names = wm->getMenuBarNames();
    EXPECT_EQ (names.joinIntoString (", ").toStdString(), c.names);

    const std::pair<const char*, const char*> menus[] = { { "File", c.file }, { "View", c.view },
                                                         { "Setup", c.setup }, { "Help", c.help } };
    for (auto [menuName, expected] : menus)
    {
        SCOPED_TRACE (menuName);
        const auto index = names.indexOf (menuName);
        if (expected == nullptr)
        {
            EXPECT_LT (index, 0);
            continue;
        }
        ASSERT_GE (index, 0);
        EXPECT_EQ (describeMenu (wm->getMenuForIndex (index, menuName)),
                   expectedMenu (commands, fill (expected, factoryItems)));
    }

    EXPECT_EQ (describeMenu (*wm->createTrayMenu()), expectedMenu (commands, fill (c.tray, factoryItems)));
}

constexpr const char* fileNoWindow = "Open | Save | -- | Close (off) | -- | ?Quit";
constexpr const char* fileWindow = "Open | Save | -- | Close | -- | ?Quit";
constexpr const char* helpConnected = "Visit KIV Knowledge Base | -- | Check for Updates | -- | About KIV";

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
    bool supportsGuiType (int look) const override { return look == 0 || look == 1; }
    const WindowDescriptors& getWindowDescriptors() const override
    {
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
    const Row rows[] = {
        { 0, "-- | User Interface Style [Classic (on) | Modern]" },
        { 1, "Show Window (off) | -- | User Interface Style [Classic | Modern (on)]" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.look);
        wm.commandManager.invokeDirectly (row.look == 0 ? CommandIds::classicLook : CommandIds::modernLook, false);
        ASSERT_EQ (wm->getLook(), row.look);

        MenuBuilder::Context context { wm.commandManager, &product, false, nullptr, nullptr, wm->getLook() };
        EXPECT_EQ (MenuBuilder::getMenuBarNames (context).joinIntoString (", "), "File, View, Setup, Help");
        EXPECT_EQ (describeMenu (MenuBuilder::getMenu (context, "View")), expectedMenu (wm.commandManager, row.view));
    }
}
} // namespace
