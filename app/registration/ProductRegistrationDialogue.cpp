/*
 * Builds the registration window round a flag kept here, loads an address made from product and
 * serial, and hands the flag back through onClosed. The content refers to that flag, so the flag
 * must outlive it. The close button and the destructor both report, so one closing can call
 * onClosed twice, with true and then false, unless detachOnClosed comes between.
 */
#include "app/registration/ProductRegistrationDialogue.h"

#include "app/registration/BrowserEmulationSetting.h"
#include "app/registration/ProductRegistrationBrowserComponent.h"

#ifndef KIV_REGISTRATION_BASE_ADDRESS
 #define KIV_REGISTRATION_BASE_ADDRESS "https://register.example.invalid/"
#endif

namespace
{
std::unique_ptr<RegistrationBrowser> makeWebBrowser()
{
    return std::make_unique<ProductRegistrationBrowserComponent>();
}

std::optional<juce::Rectangle<int>> primaryUserArea()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;
    return std::nullopt;
}
} // namespace

ProductRegistrationDialogue::ProductRegistrationDialogue (bool dontShow, OnClosed closed, BrowserFactory makeBrowser)
    : juce::DocumentWindow ("Register Product Dialogue", juce::Colour (0xFF808080), juce::DocumentWindow::closeButton),
      dontShowAgain (dontShow),
      onClosed (std::move (closed))
{
    BrowserEmulationSetting::apply();

    // A given factory must return a browser, since the component uses it at once.
    content = std::make_unique<ProductRegistrationComponent> (dontShowAgain, makeBrowser != nullptr ? makeBrowser() : makeWebBrowser());
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    // False keeps the content from setting the window's size; the size chosen below lays out the
    // content instead.
    setContentNonOwned (content.get(), false);

    const auto size = sizeForUserArea (primaryUserArea());
    centreWithSize (size.getWidth(), size.getHeight());
}

ProductRegistrationDialogue::~ProductRegistrationDialogue()
{
    if (auto closed = onClosed)
        closed (dontShowAgain, false);

    // The window only points at the content, so it lets go before the content is deleted.
    clearContentComponent();
    content.reset();
}

void ProductRegistrationDialogue::show (const juce::String& serialNumber, const juce::String& productName)
{
    content->getBrowser().goToAddress (makeAddress (getBaseAddress(), productName, serialNumber));
    setVisible (true);
}

void ProductRegistrationDialogue::closeButtonPressed()
{
    // The owner deletes the dialogue from inside the call, so the call runs on a copy and
    // nothing of the dialogue is touched afterwards.
    if (auto closed = onClosed)
        closed (dontShowAgain, true);
}

juce::String ProductRegistrationDialogue::getBaseAddress()
{
    auto base = juce::SystemStats::getEnvironmentVariable ("KIV_REGISTRATION_BASE_ADDRESS", KIV_REGISTRATION_BASE_ADDRESS);
    // A variable that is set but empty counts as unset, so the build setting applies.
    if (base.isEmpty())
        base = KIV_REGISTRATION_BASE_ADDRESS;
    return base.endsWithChar ('/') ? base : base + "/";
}

// Product "KIV 16" with serial "A&1" gives inapp?product_name=KIV%2016&serial=A%261 after the
// base.
juce::String ProductRegistrationDialogue::makeAddress (const juce::String& base, const juce::String& productName, const juce::String& serialNumber)
{
    // The values are query parameters: "KIV 16" holds a space, and a serial number may hold
    // "&", "#" or "?".
    return base + "inapp" + "?product_name=" + juce::URL::addEscapeChars (productName, true)
           + "&serial=" + juce::URL::addEscapeChars (serialNumber, true);
}

juce::Rectangle<int> ProductRegistrationDialogue::sizeForUserArea (std::optional<juce::Rectangle<int>> userArea)
{
    if (! userArea.has_value())
        return { maxWidth, maxHeight };

    // Each side is limited separately: a user area of 1366 x 728 gives 1000 x 728.
    return { juce::jmin (userArea->getWidth(), maxWidth), juce::jmin (userArea->getHeight(), maxHeight) };
}
