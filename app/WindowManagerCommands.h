#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ProductDefinition;

/** The window manager's own commands: which it lists, their texts, keys and states. The
    window manager answers the command manager through these. */
class WindowManagerCommands
{
public:
    /** What the states of the commands depend on. */
    struct State
    {
        const ProductDefinition* product = nullptr;
        bool connected = false;
        int look = 1;
        bool anyWindowOpen = false;
        std::function<bool (int)> isWindowOpen;
        /** A firmware-update dialogue or the firmware source chooser exists. */
        bool firmwareFlowOpen = false;
    };

    /** In menu order; the manual's command only when the manual was there at start-up. */
    static void getAllCommands (juce::Array<juce::CommandID>& commands, bool withManual);

    /** Texts, category, key, active and ticked; ids that are not the window manager's are
        left alone. */
    static void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info, const State& state);

    /** The window number a show-window command opens, -1 for other ids. */
    static int windowForCommand (juce::CommandID id) noexcept;
    /** The show-window command of a window number, 0 for a number without one. */
    static juce::CommandID commandForWindow (int number) noexcept;

    /** The manual under a working directory. */
    static juce::File manualFile (const juce::File& workingDirectory);

    /** The maker's knowledge base, a setting of the build. */
    static juce::URL makersKnowledgeBase();

    static juce::String aboutTitle();
    static juce::String aboutText();
};
