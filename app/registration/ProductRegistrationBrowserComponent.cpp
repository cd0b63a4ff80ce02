#include "app/registration/ProductRegistrationBrowserComponent.h"

ProductRegistrationBrowserComponent::ProductRegistrationBrowserComponent()
    : juce::WebBrowserComponent (juce::WebBrowserComponent::Options())
{
}

void ProductRegistrationBrowserComponent::goToAddress (const juce::String& address)
{
    goToURL (address);
}

void ProductRegistrationBrowserComponent::pageFinishedLoading (const juce::String& url)
{
    pageLoaded (url);
}
