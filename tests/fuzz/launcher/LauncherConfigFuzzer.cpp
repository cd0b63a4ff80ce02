// Feeds arbitrary files to the launcher's configuration reader, as the launcher reads them:
// every entry it gives must be a 16-bit product id with a text path.

#include "launcher/LauncherConfig.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);

    for (auto& entry : launcher::LauncherConfig::parse (text))
        if (entry.pid < 0 || entry.pid > 0xFFFF)
            __builtin_trap();

    return 0;
}
