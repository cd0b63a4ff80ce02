#include "app/registration/ProductRegistrationBrowserComponent.h"

ProductRegistrationBrowserComponent::ProductRegistrationBrowserComponent (Timing pacing)
    : ChildProcessWebBrowser (pacing)
{
}

ProductRegistrationBrowserComponent::~ProductRegistrationBrowserComponent()
{
    // Before this part goes: nothing the child sent reaches it afterwards.
    close();
}

void ProductRegistrationBrowserComponent::goToAddress (const juce::String& address)
{
    goToURL (address);
}

void ProductRegistrationBrowserComponent::pageFinishedLoading (const juce::String& url)
{
    pageLoaded (url);
}
