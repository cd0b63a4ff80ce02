#pragma once

// A mixer window on real models over a simulated interface, as the window manager opens
// one: the product look, a command manager the panels reach, a menu model, and the strip
// factory with the window's parts.

#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "tests/ui/panels/WindowTestFactory.h"
#include "products/ProductDefinition.h"
#include "modules/utility/FlexItemAnimator.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/panels/ConsoleWindow.h"
#include "ui/panels/ModernWindowContent.h"
#include "ui/panels/PanelCommandManager.h"

namespace panelstests
{
/** A menu model with one empty menu. */
struct TestMenuModel : juce::MenuBarModel
{
    juce::StringArray getMenuBarNames() override { return { "File" }; }
    juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
    void menuItemSelected (int, int) override {}
};

inline TestStripFactory::Model modelNamed (const std::string& model)
{
    return model == "kiv4" ? TestStripFactory::kiv4 : model == "kiv8" ? TestStripFactory::kiv8 : TestStripFactory::kiv16;
}

/** The window number of the model's mixer: 2 (loop-back mixer) on KIV 4, else 0. */
inline int mixerWindowOf (const std::string& model) { return model == "kiv4" ? 2 : 0; }

/** A mixer window of the look (0 classic, 2 the product look) with the content that look
    gives, over the factory made with the model and any further arguments. */
template <class Content, class Factory, int lookNumber>
struct BasicMixerWindow
{
    template <class... FactoryArgs>
    explicit BasicMixerWindow (const std::string& model, const testsupport::Removal& removal = {},
                               std::function<void()> onClose = {}, FactoryArgs&&... factoryArgs)
        : kiv (model, nullptr, removal), factory (*kiv.device, modelNamed (model), std::forward<FactoryArgs> (factoryArgs)...)
    {
        testsupport::ScopedOnDesktop::prepareDisplay();
        descriptor = kiv.definition->getWindowDescriptors().at (mixerWindowOf (model));
        window = std::make_unique<ConsoleWindow> (*kiv.device, factory, &menu, lookNumber, mixerWindowOf (model), descriptor,
                                                  std::move (onClose));
    }

    ~BasicMixerWindow() { window.reset(); }

    Content& content() const { return dynamic_cast<Content&> (window->getWindowContent()); }

    /** Waits until the window is mapped and its content painted once, then lets the clocks'
        first readings arrive (a first rate rebuilds the digital strips and fits the window). */
    bool shown() const
    {
        if (! testsupport::runMessageLoopUntil ([this] { return window->isShowing() && ! content().isFirstPaintPending(); }))
            return false;

        testsupport::runMessageLoopFor (300);
        return settled();
    }

    /** Waits for the end of a width animation and of any flex item's slide. */
    bool settled() const
    {
        return testsupport::runMessageLoopUntil ([this] {
            return ! window->getAnimator().isAnimating() && ! utility::FlexItemAnimator::getInstance()->isAnimating();
        });
    }

    /** The user area of the display holding the window's top-left corner. */
    juce::Rectangle<int> userArea() const
    {
        return juce::Desktop::getInstance().getDisplays().getDisplayForPoint (window->getPosition())->userArea;
    }

    int containers (int group) const
    {
        int n = 0;
        for (auto& [key, container] : content().getStrips())
            n += key.first == group ? 1 : 0;
        return n;
    }

    juce::ApplicationCommandManager commands;
    PanelCommandManager::Scoped scopedCommands { commands };
    testsupport::ScopedDefaultLook<KivLookAndFeel> look;
    ConnectedInterface kiv;
    Factory factory;
    TestMenuModel menu;
    WindowDescriptor descriptor;
    std::unique_ptr<ConsoleWindow> window;
};

using MixerWindow = BasicMixerWindow<ModernWindowContent, WindowTestFactory, 2>;
} // namespace panelstests
