#pragma once

#include "app/registration/RegistrationBrowser.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The embedded web browser of the registration page. On Linux the framework runs WebKit in
    a child process (the program started again with "--juce-gtkwebkitfork-child"), so the
    application's entry point must be the framework's own, with nothing before it. */
class ProductRegistrationBrowserComponent : public juce::WebBrowserComponent,
                                            public RegistrationBrowser
{
public:
    ProductRegistrationBrowserComponent();

    juce::Component& getComponent() override { return *this; }
    void goToAddress (const juce::String& address) override;

    void pageFinishedLoading (const juce::String& url) override;

    /** Whether the browser engine started (its view is embedded); false when the system
        lacks WebKit or it could not start, and the page then stays blank. */
    bool isEngineRunning() const { return getNumChildComponents() > 0; }
};
