#pragma once

#include <map>

/** One window a model offers, keyed by its window number: the text of its show command,
    its title, whether it carries the application's menu bar, and whether it may be opened. */
struct WindowDescriptor
{
    const char* menuText = "";
    const char* description = "";
    const char* title = "";
    bool showsMenuBar = false;
    bool canOpen = false;
};

/** A model's windows in window-number order. */
using WindowDescriptors = std::map<int, WindowDescriptor>;
