/*
 * Answers a command manager's questions about a fixed set of menu commands: their ids, texts,
 * shortcuts and active or ticked states. Show-window ids take their texts from the connected
 * product's window descriptors, while the others come from a constant table, with texts that
 * contain the product word put together on request. No state is kept between calls; whatever a
 * command depends on arrives in the State argument.
 */
#include "app/WindowManagerCommands.h"

#include "products/CommandIds.h"
#include "products/ProductDefinition.h"

#include <iterator>

#ifndef KIV_MAKERS_KNOWLEDGE_BASE_URL
 // Fallback for builds that define no address themselves; the surrounding #ifndef lets a compiler
 // definition win.
 #define KIV_MAKERS_KNOWLEDGE_BASE_URL "https://www.example.com/tessmar/knowledge-base"
#endif

namespace
{
constexpr const char* productWord = "KIV";
constexpr const char* applicationVersion = "4.3.3";
// The category of the commands described here; JUCE's key-mapping editor groups commands by it.
constexpr const char* general = "General";

// One row of the text table. A null text means that getCommandInfo() builds that text itself, so a
// row with a null needs its own case there: the default case hands both texts to TRANS.
struct Entry
{
    juce::CommandID id;
    const char* shortName;
    const char* description;
    juce::juce_wchar key;  // with Ctrl; 0 for none
};

/** The fixed texts; the window commands and the product-word ones are made in place. */
constexpr Entry fixedEntries[] = {
    { CommandIds::open, "Open", "Open a configuration file.", 'o' },
    { CommandIds::close, "Close", "Close the mixer window.", 'w' },
    { CommandIds::quit, "Quit", "Quit.", 'q' },
    { CommandIds::save, "Save", "Save the current configuration.", 's' },
    { CommandIds::checkForUpdates, "Check for Updates", "Checks for Software and Firmware updates.", 0 },
    { CommandIds::openManual, "Open Manual", nullptr, 0 },
    { CommandIds::visitTessmarKnowledgeBase, "Visit Tessmar Knowledge Base", "Visit Tessmar Knowledge Base", 0 },
    { CommandIds::visitProductKnowledgeBase, nullptr, nullptr, 0 },
    { CommandIds::about, nullptr, nullptr, 0 },
    { CommandIds::classicLook, "Classic", "Classic User Interface", 0 },
    { CommandIds::modernLook, "Modern", "Modern User Interface", 0 },
    { CommandIds::restoreState, "Restore state", "Restore previous state", 0 },
    { CommandIds::registerProduct, "Register Product", "Register your Tessmar product.", 0 },
};

// Returns a pointer into the constant table, so it stays valid for the whole run. Show-window ids
// have no row and give null, just like foreign ids.
const Entry* findEntry (juce::CommandID id)
{
    for (const auto& e : fixedEntries)
        if (e.id == id)
            return &e;
    return nullptr;
}

// Fills in generic texts first, then replaces them if the product describes this window. Without a
// connection, a product or a descriptor the generic texts stay and the command is inactive.
void describeWindowCommand (int number, juce::ApplicationCommandInfo& info, const WindowManagerCommands::State& state)
{
    // Not translated: the product's own texts take their place once it is known.
    info.setInfo ("Show Window", "Displays the main window.", general, 0);
    // Window 1 alone gets a shortcut. JUCE's commandModifier is Ctrl on Windows and Linux and
    // Command on macOS.
    if (number == 1)
        info.addDefaultKeypress ('4', juce::ModifierKeys::commandModifier);

    bool listed = false;
    if (state.connected && state.product != nullptr)
    {
        const auto& descriptors = state.product->getWindowDescriptors();
        if (auto it = descriptors.find (number); it != descriptors.end())
        {
            info.shortName = it->second.menuText;
            info.description = it->second.description;
            // The product's texts are used even when canOpen is false; the command is then merely
            // inactive.
            listed = it->second.canOpen;
        }
    }

    // Calling an empty std::function would throw, so it is tested first and counts as "not open".
    // For example, window 2 with canOpen true is active while closed, and inactive once it is open
    // or a firmware dialogue appears.
    const bool open = state.isWindowOpen && state.isWindowOpen (number);
    info.setActive (listed && ! open && ! state.firmwareFlowOpen);
}
} // namespace

void WindowManagerCommands::getAllCommands (juce::Array<juce::CommandID>& commands, bool withManual)
{
    commands.addArray ({ CommandIds::open, CommandIds::save, CommandIds::close, CommandIds::quit,
                         CommandIds::checkForUpdates, CommandIds::showWindow0, CommandIds::about,
                         CommandIds::showWindow1, CommandIds::showWindow2, CommandIds::classicLook,
                         CommandIds::modernLook, CommandIds::restoreState, CommandIds::registerProduct });
    // Added between the two arrays so that the manual comes just before the knowledge-base
    // commands rather than at the end.
    if (withManual)
        commands.add (CommandIds::openManual);
    commands.addArray ({ CommandIds::visitTessmarKnowledgeBase, CommandIds::visitProductKnowledgeBase });
}

namespace
{
/** The show-window commands, indexed by window number. */
constexpr juce::CommandID windowCommands[] = { CommandIds::showWindow0, CommandIds::showWindow1, CommandIds::showWindow2 };
} // namespace

int WindowManagerCommands::windowForCommand (juce::CommandID id) noexcept
{
    for (int number = 0; number < (int) std::size (windowCommands); ++number)
        if (windowCommands[number] == id)
            return number;
    // Window 0 is a real window, so callers must test for >= 0 and not for non-zero.
    return -1;
}

// The inverse of windowForCommand(). Both ends are checked before indexing: -1 and 3 give 0, while
// 0 to 2 give an id.
juce::CommandID WindowManagerCommands::commandForWindow (int number) noexcept
{
    return number >= 0 && number < (int) std::size (windowCommands) ? windowCommands[number] : 0;
}

void WindowManagerCommands::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info, const State& state)
{
    // Has to come before the table lookup: findEntry() knows no show-window ids, and the null it
    // returns would leave info unfilled.
    if (const auto window = windowForCommand (id); window >= 0)
    {
        describeWindowCommand (window, info, state);
        return;
    }

    const auto* entry = findEntry (id);
    if (entry == nullptr)
        return;

    const juce::String word (productWord);
    // The product word stays outside TRANS, so only the phrases around it are looked up for
    // translation, each as a separate key with its spaces included.
    switch (id)
    {
        case CommandIds::openManual:
            info.setInfo (TRANS (entry->shortName), TRANS ("Open the ") + word + TRANS (" Manual."), general, 0);
            break;
        case CommandIds::visitProductKnowledgeBase:
            info.setInfo (TRANS ("Visit ") + word + TRANS (" Knowledge Base"),
                          TRANS ("Visit ") + word + TRANS (" Knowledge Base."), general, 0);
            break;
        case CommandIds::about:
            info.setInfo (TRANS ("About ") + word, TRANS ("About the ") + word + TRANS (" Application."), general, 0);
            break;
        default:
            info.setInfo (TRANS (entry->shortName), TRANS (entry->description), general, 0);
            break;
    }

    // The key must be added only for rows that have one; 'o', for instance, becomes Ctrl+O.
    if (entry->key != 0)
        info.addDefaultKeypress (entry->key, juce::ModifierKeys::commandModifier);

    // Runs after the texts because setInfo() overwrites the flags, which would undo an earlier
    // setActive() or setTicked(). Commands without a case keep flags 0, meaning active and
    // unticked, as Open, Save and Quit do.
    switch (id)
    {
        case CommandIds::close:
            info.setActive (state.anyWindowOpen);
            break;
        case CommandIds::checkForUpdates:
            info.setActive (state.connected && ! state.firmwareFlowOpen);
            break;
        case CommandIds::openManual:
            info.setActive (state.connected);
            break;
        case CommandIds::registerProduct:
            // Not while the interface's firmware is being replaced.
            info.setActive (! state.firmwareFlowOpen);
            break;
        case CommandIds::classicLook:
            // Look 0 ticks this command and look 1 the next one; any other number ticks neither.
            info.setTicked (state.look == 0);
            break;
        case CommandIds::modernLook:
            info.setTicked (state.look == 1);
            break;
        default:
            break;
    }
}

// Only builds the path; whether the file exists is left to the caller.
juce::File WindowManagerCommands::manualFile (const juce::File& workingDirectory)
{
    // The manual's name is given from the root of the working directory; getChildFile would
    // take a leading slash for the file system's root.
    return workingDirectory.getChildFile (juce::String ("/Documentation/Qoro22-Manual.pdf").trimCharactersAtStart ("/"));
}

juce::URL WindowManagerCommands::makersKnowledgeBase()
{
    return juce::URL (KIV_MAKERS_KNOWLEDGE_BASE_URL);
}

juce::String WindowManagerCommands::aboutTitle()
{
    return TRANS ("About Tessmar ") + productWord;
}

juce::String WindowManagerCommands::aboutText()
{
    // The String wrapper is needed to start the chain, since two char pointers cannot be added.
    // The line is not translated.
    return juce::String (productWord) + " " + applicationVersion;
}
