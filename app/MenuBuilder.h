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
    };

    static juce::StringArray getMenuBarNames (const Context& context);
    static juce::PopupMenu getMenu (const Context& context, const juce::String& name);
    static std::unique_ptr<juce::PopupMenu> createTrayMenu (const Context& context);

private:
    static juce::PopupMenu viewMenu (const Context& context);
    static juce::PopupMenu setupMenu (const Context& context);
    static juce::PopupMenu bufferSizeMenu (const Context& context, bool withLargest);
    static juce::PopupMenu sampleRateMenu (const Context& context);
};
