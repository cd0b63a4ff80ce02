#pragma once

#include "app/registration/ChildProcessWebBrowser.h"
#include "app/registration/RegistrationBrowser.h"

/** The embedded web browser of the registration page. WebKit runs in a child process (the
    program started again with "--juce-gtkwebkitfork-child"), so the application's entry
    point must be the framework's own, with nothing before it. */
class ProductRegistrationBrowserComponent : public ChildProcessWebBrowser,
                                            public RegistrationBrowser
{
public:
    ProductRegistrationBrowserComponent() = default;
    explicit ProductRegistrationBrowserComponent (Timing pacing);
    ~ProductRegistrationBrowserComponent() override;

    juce::Component& getComponent() override { return *this; }
    void goToAddress (const juce::String& address) override;

    void pageFinishedLoading (const juce::String& url) override;
};
