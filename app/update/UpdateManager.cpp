#include "app/update/UpdateManager.h"

#include "app/update/AppcaspParserTests.h"

#ifndef KIV_APPCAST_ADDRESS
 #define KIV_APPCAST_ADDRESS "https://updates.example.invalid/kiv/appcast.xml"
#endif

// The parser's built-in test lives with the manager that every application links, so it is
// registered with the framework's tests whenever the application exists.
static AppcaspParserTests appcaspParserTests;

UpdateManager::UpdateManager (const juce::URL& appcastAddress)
    : sparkle (std::make_unique<Sparkle> (appcastAddress))
{
    sparkle->addListener (this);
}

UpdateManager::~UpdateManager()
{
    sparkle.reset();
}

juce::URL UpdateManager::getAppcastAddress()
{
    return juce::URL (KIV_APPCAST_ADDRESS);
}

void UpdateManager::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void UpdateManager::removeListener (Listener* listener)
{
    // The array gives back its storage when less than half of it is used.
    listeners.removeFirstMatchingValue (listener);
}

void UpdateManager::installUpdate()
{
    state = updateTakenUp;
    sparkle->installUpdate();
}

void UpdateManager::updateFound()
{
    report (updateAvailable);
}

void UpdateManager::noUpdateFound()
{
    report (upToDate);
}

void UpdateManager::report (int newState)
{
    state = newState;

    // Last registered first; a listener is expected to remove itself when it hears the result.
    for (int i = listeners.size(); --i >= 0;)
    {
        if (i < listeners.size())
            listeners.getUnchecked (i)->updateCheckFinished (newState);
    }
}
