#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ProductDefinition;
class ProductFactory;
class TessmarInterface;

/** The menu bar of every window that shows one and the notification-area menu. Every item is
    a command item of the command manager: a command nobody registered is left out, and the
    active and ticked states are those of the moment the menu is built. */
class MenuBuilder
{
public:
    struct Context
    {
        juce::ApplicationCommandManager& commands;
        /** The connected (or last tried) product; null before one is known. */
        const ProductDefinition* product = nullptr;
        /** Connected: the interface is open, with or without a device object. */
        bool connected = false;
        TessmarInterface* device = nullptr;
        ProductFactory* factory = nullptr;
        int look = 1;
        /** An icon of the program is docked in the notification area. Without one the menu
            bar also offers what otherwise only the tray menu does. */
        bool notificationArea = true;
    };

    static juce::StringArray getMenuBarNames (const Context& context);
    static juce::PopupMenu getMenu (const Context& context, const juce::String& name);
    static std::unique_ptr<juce::PopupMenu> createTrayMenu (const Context& context);

private:
    static juce::PopupMenu viewMenu (const Context& context);
    static juce::PopupMenu setupMenu (const Context& context);
    static juce::PopupMenu bufferSizeMenu (const Context& context, bool withLargest);
    static juce::PopupMenu sampleRateMenu (const Context& context);
    /** The command of a window the product lists. */
    static void addWindowItem (juce::PopupMenu& menu, const Context& context, int number);
    /** The knowledge base (the product's or the maker's), then "Register Product" while an
        interface is connected, when asked for. */
    static void addKnowledgeBaseItems (juce::PopupMenu& menu, const Context& context, bool productKnown, bool withRegistration);
};
