#pragma once

// Gives a test its own application-data folder: HOME and XDG_CONFIG_HOME point into a
// fresh temporary folder while it lives.

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace presettests
{
struct PresetFolder
{
    PresetFolder()
        : oldHome (std::getenv ("HOME")), oldXdg (std::getenv ("XDG_CONFIG_HOME")),
          root (juce::File::createTempFile ("kiv-presets"))
    {
        root.createDirectory();
        ::setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    }

    ~PresetFolder()
    {
        restore ("HOME", oldHome);
        restore ("XDG_CONFIG_HOME", oldXdg);
        root.deleteRecursively();
    }

    juce::File presets() const { return root.getChildFile ("config/Tessmar/KIV/presets"); }
    juce::File state() const { return root.getChildFile ("config/Tessmar/KIV/state.xml"); }

    /** Every file below the folder, hidden ones included. */
    juce::Array<juce::File> allFiles() const { return root.findChildFiles (juce::File::findFiles, true); }

    static void restore (const char* name, const juce::String& value)
    {
        if (value.isEmpty())
            ::unsetenv (name);
        else
            ::setenv (name, value.toRawUTF8(), 1);
    }

    juce::String oldHome, oldXdg;
    juce::File root;
};
} // namespace presettests
