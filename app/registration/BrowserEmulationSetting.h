#pragma once

#include <string>

/** The registry value that puts the system's embedded browser control into its current
    engine mode for this program: HKEY_CURRENT_USER\...\FEATURE_BROWSER_EMULATION, value
    "<application>.exe" = 11000 as a 32-bit number. This browser takes no notice of it; it is
    kept so the registry holds what the product's other builds expect. */
class BrowserEmulationSetting
{
public:
    static constexpr const char* keyPath = "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
    static constexpr unsigned int mode = 11000;

    /** Writes the value unless it already holds 11000 as a 32-bit number; returns whether it
        wrote. Registry errors are ignored. */
    static bool apply (const std::string& applicationName = "KIV");
};
