#pragma once

#include "tests/app/application/ApplicationTestSupport.h"

#include "models/TessmarInterface.h"
#include "products/CommandIds.h"
#include "products/ProductFactory.h"

#include <map>

namespace testsupport
{
/** A menu as one line: items joined by " | ", a separator as "--", an inactive item with
    " (off)", a ticked one with " (on)", a submenu's items in brackets after its name. */
inline std::string describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    juce::PopupMenu::MenuItemIterator it (menu);
    while (it.next())
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            parts.add ("--");
            continue;
        }

        auto text = item.text;
        if (! item.isEnabled)
            text << " (off)";
        if (item.isTicked)
            text << " (on)";
        if (item.subMenu != nullptr)
            text << " [" << describeMenu (*item.subMenu) << "]";
        parts.add (text);
    }
    return parts.joinIntoString (" | ").toStdString();
}

/** Commands that only appear once their panel registered them: "?name" items of an
    expectation are kept only while that command is registered, and the separators then fall
    as a menu lets them fall (none first, none twice). */
inline std::string expectedMenu (juce::ApplicationCommandManager& commands, const std::string& expectation)
{
    static const std::map<juce::String, juce::CommandID> optional {
        { "Show Analogue Inputs", CommandIds::showAnalogueInputs },
        { "Show Digital Inputs", CommandIds::showDigitalInputs },
        { "Show DAW Returns", CommandIds::showDawReturns },
        { "Show Mic Pre Controls", CommandIds::showMicPreControls },
        { "Quit", juce::StandardApplicationCommandIDs::quit },
    };

    juce::StringArray kept;
    for (auto part : juce::StringArray::fromTokens (juce::String (expectation), "|", "[]"))
    {
        part = part.trim();
        if (part.startsWithChar ('?'))
        {
            part = part.substring (1);
            const auto name = part.upToFirstOccurrenceOf (" (", false, false);
            if (auto entry = optional.find (name); entry != optional.end() && commands.getCommandForID (entry->second) == nullptr)
                continue;
        }
        if (part == "--" && (kept.isEmpty() || kept[kept.size() - 1] == "--"))
            continue;
        kept.add (part);
    }
    return kept.joinIntoString (" | ").toStdString();
}

/** A window manager connected to one simulated interface of a model, with nothing stored but
    a "gui" that shows no registration page and reopens no window. */
struct ConnectedWindowManager
{
    ConnectedWindowManager (const char* model, const char* productName)
        : serial (prepare (model, productName))
    {
        wm->startDeviceMonitoring();
    }

    std::string prepare (const char* model, const char* productName)
    {
        auto plugged = sim.plug (model);
        storeGui (productName, "<gui show-product-reg=\"0\"><windows/></gui>");
        return plugged;
    }

    juce::ApplicationCommandManager& commands() { return wm.commandManager; }

    /** The factory items a fresh factory of the product adds to an empty menu. */
    std::string factoryItems()
    {
        juce::PopupMenu menu;
        if (auto* device = wm->getDeviceObject())
            if (auto made = wm->getProduct()->createFactory (*device))
                made->addMenuItems (commands(), menu);
        return describeMenu (menu);
    }

    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    std::string serial;
    RunningWindowManager wm;
};
} // namespace testsupport
