/*
 * Reads the current user's value first and writes it only when it is missing, unreadable, of
 * another type or different.
 */
#include "app/registration/BrowserEmulationSetting.h"

#include "platform/Registry.h"

bool BrowserEmulationSetting::apply (const std::string& applicationName)
{
    using platform::Registry;
    const auto valueName = applicationName + ".exe";

    Registry::Key key = 0;
    if (Registry::openKey (Registry::currentUser, keyPath, key) == Registry::success)
    {
        uint32_t type = 0, value = 0;
        const auto status = Registry::queryDword (key, valueName, type, value);
        Registry::closeKey (key);

        // All three must hold: a value of 11000 stored as text is still rewritten as a number.
        if (status == Registry::success && type == Registry::typeDword && value == mode)
            return false;
    }

    return Registry::setDword (Registry::currentUser, keyPath, valueName, mode) == Registry::success;
}
