/*
 * Keeps one pointer for the whole program, without owning the manager behind it.
 */
#include "ui/panels/PanelCommandManager.h"

namespace
{
juce::ApplicationCommandManager* current = nullptr;
}

juce::ApplicationCommandManager* PanelCommandManager::get() noexcept { return current; }

void PanelCommandManager::set (juce::ApplicationCommandManager* manager) noexcept { current = manager; }
