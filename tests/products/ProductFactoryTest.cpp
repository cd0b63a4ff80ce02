// The three models' factories on simulated interfaces: which window and content each window
// number gets, as real windows on the display.

#include "tests/products/ConnectedProduct.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/ScopedOnDesktop.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/panels/ConsoleWindow.h"
#include "ui/panels/FileManagementComponent.h"
#include "ui/panels/FixedSizeWindow.h"
#include "ui/panels/KivSystemComponent.h"
#include "ui/panels/KivMixMasterComponent.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/ModernWindowContent.h"
#include "ui/panels/MonitorSectionComponent.h"
#include "ui/panels/MonoChannelComponent.h"
#include "ui/panels/TalkbackChannelComponent.h"
#include "models/MixerModel.h"
#include "products/CommandIds.h"
#include "ui/panels/PanelCommandManager.h"
#include "ui/panels/SystemComponent.h"

#include <gtest/gtest.h>

using producttests::ConnectedProduct;

namespace
{
enum class Made
{
    nothing,
    console,
    fixedSize
};

// What createWindowContent has to return by itself, kept apart from Made because the two differ:
// console windows exist although their number gives no separate content.
enum class Content
{
    nothing,
    controlPanel,
    presetPages,
    systemPage
};

struct WindowCase
{
    const char* model;
    int window;
    Made window_;
    Content content;
};

// GoogleTest accepts letters, digits and underscores in a parameter name, so the sign is spelled
// out: kiv16 with window -1 becomes "kiv16WindowMinus1".
std::string caseName (const WindowCase& c)
{
    return std::string (c.model) + "Window" + (c.window < 0 ? "Minus" : "") + std::to_string (std::abs (c.window));
}

// Has rows for numbers without a window too, so the factory must answer null for those instead of
// falling back to another window. The same number means different things per model: 2 is a console
// on the kiv4 and nothing on the others.
const WindowCase windowCases[] {
    { "kiv8", 0, Made::console, Content::nothing },
    { "kiv8", 1, Made::nothing, Content::nothing },
    { "kiv8", 2, Made::nothing, Content::nothing },
    { "kiv8", 3, Made::nothing, Content::nothing },
    { "kiv4", 0, Made::fixedSize, Content::controlPanel },
    { "kiv4", 1, Made::nothing, Content::nothing },
    { "kiv4", 2, Made::console, Content::nothing },
    { "kiv4", 3, Made::fixedSize, Content::presetPages },
    { "kiv4", 4, Made::nothing, Content::nothing },
    { "kiv16", 0, Made::console, Content::nothing },
    { "kiv16", 1, Made::fixedSize, Content::systemPage },
    { "kiv16", 2, Made::nothing, Content::nothing },
    { "kiv16", 3, Made::nothing, Content::nothing },
    { "kiv16", -1, Made::nothing, Content::nothing },
};

struct MenuModel : juce::MenuBarModel
{
    juce::StringArray getMenuBarNames() override { return { "File" }; }
    juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
    void menuItemSelected (int, int) override {}
};

/** A product's factory with what its windows need: a look, the panels' command manager. */
struct FactoryFixture
{
    explicit FactoryFixture (const std::string& model) : product (model) { testsupport::ScopedOnDesktop::prepareDisplay(); }

    // Gives a default descriptor for a number the model does not have, so a test can still call
    // createWindow with that number and check that the answer is null.
    WindowDescriptor descriptorOf (int window) const
    {
        const auto& all = product.definition->getWindowDescriptors();
        const auto found = all.find (window);
        return found != all.end() ? found->second : WindowDescriptor {};
    }

    // Members are built in this order and destroyed in reverse. scopedCommands takes commands, so
    // it has to come after it, and product follows the command manager and the look so that these
    // outlast it.
    juce::ApplicationCommandManager commands;
    PanelCommandManager::Scoped scopedCommands { commands };
    testsupport::ScopedDefaultLook<KivLookAndFeel> look;
    ConnectedProduct product;
    MenuModel menu;
};

struct FactoryWindows : testing::TestWithParam<WindowCase> {};
} // namespace

TEST_P (FactoryWindows, EachWindowNumberGetsItsWindowAndContent)
{
    const auto& c = GetParam();
    FactoryFixture kiv (c.model);
    ASSERT_NE (kiv.product.factory, nullptr);
    auto& factory = *kiv.product.factory;

    // Declared before window because the close callback holds a reference to it and must not
    // outlive it.
    int closes = 0;
    auto window = factory.createWindow (c.window, kiv.descriptorOf (c.window), &kiv.menu, 2, [&closes] { ++closes; });

    switch (c.window_)
    {
        case Made::nothing:
            EXPECT_EQ (window, nullptr);
            break;
        case Made::console:
        {
            // dynamic_cast of a null pointer gives null, so the assertion catches a missing window
            // as well as one of another class.
            auto* console = dynamic_cast<ConsoleWindow*> (window.get());
            ASSERT_NE (console, nullptr);
            EXPECT_EQ (console->getWindowType(), c.window);
            EXPECT_EQ (console->getLook(), 2);
            break;
        }
        case Made::fixedSize:
        {
            auto* fixed = dynamic_cast<FixedSizeWindow*> (window.get());
            ASSERT_NE (fixed, nullptr);
            EXPECT_EQ (fixed->getWindowType(), c.window);
            if (c.content == Content::controlPanel)
                EXPECT_NE (dynamic_cast<KivSystemComponent*> (&fixed->getContent()), nullptr);
            if (c.content == Content::presetPages)
                EXPECT_NE (dynamic_cast<FileManagementComponent*> (&fixed->getContent()), nullptr);
            if (c.content == Content::systemPage)
                EXPECT_NE (dynamic_cast<SystemComponent*> (&fixed->getContent()), nullptr);
            break;
        }
    }

    if (window != nullptr)
    {
        // The callback merely counts, so the window is not deleted during the press and the test
        // does that itself; exactly one call is expected.
        window->closeButtonPressed();
        EXPECT_EQ (closes, 1);
        window.reset();
    }

    // The window is destroyed by now, so this asks the factory for a second, separate content with
    // no window around it.
    auto content = factory.createWindowContent (c.window);
    switch (c.content)
    {
        case Content::nothing:
            EXPECT_EQ (content, nullptr);
            break;
        case Content::controlPanel:
            EXPECT_NE (dynamic_cast<KivSystemComponent*> (content.get()), nullptr);
            break;
        case Content::presetPages:
            ASSERT_NE (dynamic_cast<FileManagementComponent*> (content.get()), nullptr);
            EXPECT_EQ (content->getWidth(), 800);
            EXPECT_EQ (content->getHeight(), 677);
            break;
        case Content::systemPage:
            EXPECT_NE (dynamic_cast<SystemComponent*> (content.get()), nullptr);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P (Factories, FactoryWindows, testing::ValuesIn (windowCases),
                          [] (const auto& info) { return caseName (info.param); });

TEST (Factories, ClassicCreatorsAnswerNullOnEveryModel)
{
    for (const auto* model : { "kiv4", "kiv8", "kiv16" })
    {
        ConnectedProduct kiv (model);
        ASSERT_NE (kiv.factory, nullptr) << model;
        EXPECT_EQ (kiv.factory->createClassicMasterSection(), nullptr) << model;
        EXPECT_EQ (kiv.factory->createClassicSystemSection(), nullptr) << model;
    }
}

TEST (Factories, TalkbackStripWithoutAMonitorControllerIsAPlainMonoStrip)
{
    FactoryFixture kiv ("kiv16");
    // The same model connected with 54 as the second argument, which leaves the device without a
    // monitor controller model; the assertion below makes sure of that, as the test would
    // otherwise prove nothing. kiv supplies the look and the command manager for both strips.
    ConnectedProduct withoutMonitor ("kiv16", 54);
    ASSERT_NE (withoutMonitor.factory, nullptr);
    ASSERT_EQ (withoutMonitor.device->getMonitorControllerModel(), nullptr);

    auto& mixer = *withoutMonitor.device->getMixerModel();
    auto strip = withoutMonitor.factory->createTalkbackStrip (0, true, *mixer.getInputChannel (0));
    ASSERT_NE (strip, nullptr);
    EXPECT_NE (dynamic_cast<MonoChannelComponent*> (strip.get()), nullptr);
    // The cast above would also succeed for a class derived from MonoChannelComponent, so the
    // talkback class is ruled out separately.
    EXPECT_EQ (dynamic_cast<TalkbackChannelComponent*> (strip.get()), nullptr);

    auto& withMonitor = *kiv.product.device->getMixerModel();
    auto talkback = kiv.product.factory->createTalkbackStrip (0, true, *withMonitor.getInputChannel (0));
    EXPECT_NE (dynamic_cast<TalkbackChannelComponent*> (talkback.get()), nullptr);
    EXPECT_EQ (talkback->getInputControlComponent(), nullptr);
}

//==============================================================================
namespace
{
struct Submenu
{
    juce::String name, header;
    std::vector<juce::CommandID> commands;
};

struct MenuCase
{
    const char* model;
    std::vector<Submenu> submenus;
};

const MenuCase menuCases[] {
    { "kiv4", {} },
    { "kiv8",
      { { "Input Routing", "Loop-back Input Source",
          { CommandIds::loopBackDirect1, CommandIds::loopBackDirect3, CommandIds::loopBackDirect5, CommandIds::loopBackMainMix,
            CommandIds::loopBackCueA } } } },
    { "kiv16",
      { { "Set Clock Source", "", { CommandIds::clockInternal, CommandIds::clockOptical1, CommandIds::clockOptical2 } },
        { "Input Routing", "ADAT 15 & 16 / Loop-back Input Source",
          { CommandIds::loopBackOptical, CommandIds::loopBackDirect1, CommandIds::loopBackDirect3, CommandIds::loopBackDirect5,
            CommandIds::loopBackDirect7, CommandIds::loopBackDirect9, CommandIds::loopBackMainMix, CommandIds::loopBackCueA,
            CommandIds::loopBackCueB, CommandIds::loopBackCueC, CommandIds::loopBackCueD } } } },
};

/** The device object's commands registered, with the device object as first target, as the
    window manager's menus find them. */
struct DeviceCommands
{
    explicit DeviceCommands (TessmarInterface& device)
    {
        // Registration is needed because JUCE adds no menu item for a command its manager does not
        // know; the first target then supplies the current state, such as the tick.
        manager.registerAllCommandsForTarget (&device);
        manager.setFirstCommandTarget (&device);
    }

    // The manager keeps a plain pointer to the device. Declare this object after the product, as
    // the tests do, so that it is destroyed while the device still exists.
    ~DeviceCommands() { manager.setFirstCommandTarget (nullptr); }

    juce::ApplicationCommandManager manager;
};

struct FactoryMenus : testing::TestWithParam<MenuCase> {};
} // namespace

TEST_P (FactoryMenus, SetupSubmenusHoldTheModelsCommandsInOrder)
{
    const auto& c = GetParam();
    ConnectedProduct kiv (c.model);
    ASSERT_NE (kiv.factory, nullptr);
    DeviceCommands commands (*kiv.device);

    juce::PopupMenu menu;
    kiv.factory->addMenuItems (commands.manager, menu);

    std::vector<juce::PopupMenu::Item> top;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        top.push_back (it.getItem());
    // Ends the test on a mismatch, because the loop indexes c.submenus with positions from top.
    // For the kiv4 both sizes are 0 and the loop does not run.
    ASSERT_EQ (top.size(), c.submenus.size());

    for (size_t i = 0; i < top.size(); ++i)
    {
        const auto& expected = c.submenus[i];
        SCOPED_TRACE (expected.name);
        EXPECT_EQ (top[i].text, expected.name);
        EXPECT_TRUE (top[i].isEnabled);
        ASSERT_NE (top[i].subMenu, nullptr);

        std::vector<juce::CommandID> ids;
        juce::String header;
        for (juce::PopupMenu::MenuItemIterator it (*top[i].subMenu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
            {
                EXPECT_TRUE (ids.empty()) << "the header comes first";
                header = item.text;
                continue;
            }
            EXPECT_EQ (item.commandManager, &commands.manager);
            EXPECT_TRUE (item.text.isNotEmpty());
            // For a command item the item ID is the command ID, which allows a direct comparison
            // with the table, order included.
            ids.push_back (item.itemID);
        }
        EXPECT_EQ (header, expected.header);
        EXPECT_EQ (ids, expected.commands);
    }
}

INSTANTIATE_TEST_SUITE_P (Factories, FactoryMenus, testing::ValuesIn (menuCases),
                          [] (const auto& info) { return std::string (info.param.model); });

namespace
{
/** The item of the command in the "Input Routing" submenu. */
juce::PopupMenu::Item loopBackItem (ProductFactory& factory, juce::ApplicationCommandManager& commands, juce::CommandID id)
{
    // Built anew for each call, because an item takes its text and tick when it is added; a menu
    // kept from before a command ran would show the old tick.
    juce::PopupMenu menu;
    factory.addMenuItems (commands, menu);
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID == id)
            return it.getItem();
    // Marks the test as failed without stopping it; the empty item returned lets the caller go on
    // without a null check.
    ADD_FAILURE() << "no command " << id;
    return {};
}
} // namespace

TEST (FactoryMenus, LoopBackItemsCarryTheModelsTextsAndTickTheCurrentSource)
{
    struct Case
    {
        const char* model;
        const char* firstPairText;
    };
    for (const auto& c : { Case { "kiv8", "PC 1+2" }, Case { "kiv16", "DAW 1+2" } })
    {
        SCOPED_TRACE (c.model);
        ConnectedProduct kiv (c.model);
        ASSERT_NE (kiv.factory, nullptr);
        DeviceCommands commands (*kiv.device);

        EXPECT_EQ (loopBackItem (*kiv.factory, commands.manager, CommandIds::loopBackDirect1).text, c.firstPairText);

        // The first round selects the main mix, the second loopBackDirect3. In the second one the
        // main mix was ticked just before, so its check shows that the tick moved instead of a
        // second one being added.
        for (auto id : { CommandIds::loopBackMainMix, CommandIds::loopBackDirect3 })
        {
            // false runs the command synchronously, so the source has changed before the next menu
            // is built.
            ASSERT_TRUE (commands.manager.invokeDirectly (id, false));
            EXPECT_TRUE (loopBackItem (*kiv.factory, commands.manager, id).isTicked) << id;
            const auto other = id == CommandIds::loopBackMainMix ? CommandIds::loopBackDirect3 : CommandIds::loopBackMainMix;
            EXPECT_FALSE (loopBackItem (*kiv.factory, commands.manager, other).isTicked) << other;
        }
    }
}

//==============================================================================
namespace
{
struct MixerPartsCase
{
    const char* model;
    int withoutUnit;
    bool kivMixMaster, monitorSectionInMaster, monitorControls;
};

// The rows with 54 expect the same as the rows with 0: which sections appear depends on the model,
// not on whether the device has a monitor controller. The kiv8 has its monitor section inside the
// master section, the kiv16 as the content's monitor controls, the kiv4 in neither place.
const MixerPartsCase mixerPartsCases[] {
    { "kiv4", 0, false, false, false },
    { "kiv8", 0, true, true, false },
    { "kiv16", 0, false, false, true },
    { "kiv8", 54, true, true, false },
    { "kiv16", 54, false, false, true },
};

struct FactoryMixerParts : testing::TestWithParam<MixerPartsCase> {};
} // namespace

TEST_P (FactoryMixerParts, TheMixerWindowGetsTheModelsSectionsEvenWithoutAMonitorController)
{
    const auto& c = GetParam();
    juce::ApplicationCommandManager commands;
    PanelCommandManager::Scoped scopedCommands { commands };
    testsupport::ScopedDefaultLook<KivLookAndFeel> look;
    ConnectedProduct kiv (c.model, c.withoutUnit);
    ASSERT_NE (kiv.factory, nullptr);
    testsupport::ScopedOnDesktop::prepareDisplay();
    if (c.withoutUnit == 54)
        ASSERT_EQ (kiv.device->getMonitorControllerModel(), nullptr);

    // On the kiv4 number 0 is the control panel, and the console sits at 2.
    const int mixerWindow = std::string (c.model) == "kiv4" ? 2 : 0;
    const auto& descriptors = kiv.definition->getWindowDescriptors();
    // at throws for a missing number, so no default descriptor can slip through. The window also
    // has to work without a menu model and with an empty close callback.
    auto window = kiv.factory->createWindow (mixerWindow, descriptors.at (mixerWindow), nullptr, 2, {});
    auto* console = dynamic_cast<ConsoleWindow*> (window.get());
    ASSERT_NE (console, nullptr);
    // A cast to a reference throws std::bad_cast on another class, which GoogleTest reports as a
    // failure.
    auto& content = dynamic_cast<ModernWindowContent&> (console->getWindowContent());

    auto& master = content.getMasterSection();
    ASSERT_GT (master.getNumStrips(), 0);
    // Comparing with a bool checks absence as well as presence. On the kiv8 strip 0 has to pass
    // both this cast and the one to MixMasterComponent below.
    EXPECT_EQ (dynamic_cast<KivMixMasterComponent*> (master.getStrip (0)) != nullptr, c.kivMixMaster);
    EXPECT_NE (dynamic_cast<MixMasterComponent*> (master.getStrip (0)), nullptr);
    EXPECT_EQ (dynamic_cast<MonitorSectionComponent*> (master.getCustomComponent()) != nullptr, c.monitorSectionInMaster);
    EXPECT_EQ (dynamic_cast<MonitorSectionComponent*> (content.getMonitorControls()) != nullptr, c.monitorControls);

    window.reset();
}

// Two models appear twice, and GoogleTest demands unique names, so the rows with a non-zero
// withoutUnit get a suffix: "kiv8" and "kiv8WithoutMonitorController".
INSTANTIATE_TEST_SUITE_P (Factories, FactoryMixerParts, testing::ValuesIn (mixerPartsCases),
                          [] (const auto& info)
                          { return std::string (info.param.model) + (info.param.withoutUnit != 0 ? "WithoutMonitorController" : ""); });
