#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the registration page needs of a browser: go to an address, and hear when a loaded
    page shows a finished registration. The embedded web browser is one; tests use another. */
class RegistrationBrowser
{
public:
    /** The registration server loads an address holding this (case-sensitive) when the
        registration is finished. */
    static constexpr const char* confirmationMarker = "check_email_confirmation";

    virtual ~RegistrationBrowser() = default;

    virtual juce::Component& getComponent() = 0;
    virtual void goToAddress (const juce::String& address) = 0;

    /** Run when a page that shows a finished registration has loaded. */
    std::function<void()> onRegistrationFinished;

    /** To be told of every page that has finished loading. */
    void pageLoaded (const juce::String& address)
    {
        if (address.contains (confirmationMarker) && onRegistrationFinished != nullptr)
            onRegistrationFinished();
    }
};
