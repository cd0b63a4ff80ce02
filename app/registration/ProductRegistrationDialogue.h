#pragma once

#include "app/registration/ProductRegistrationComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

/** The product-registration page: the maker's registration web page for the connected
    interface in an embedded browser, with a "Don't show this screen again" box.

    onClosed (dontShowAgain, deleteRequest) is called with true when the close button is
    pressed (the owner then deletes the dialogue) and with false from the destructor. */
class ProductRegistrationDialogue : public juce::DocumentWindow
{
public:
    using OnClosed = std::function<void (bool dontShowAgain, bool deleteRequest)>;
    using BrowserFactory = std::function<std::unique_ptr<RegistrationBrowser>()>;

    static constexpr int maxWidth = 1000;
    static constexpr int maxHeight = 880;

    /** Without a factory the page uses the embedded web browser. */
    ProductRegistrationDialogue (bool dontShowAgain, OnClosed onClosed, BrowserFactory makeBrowser = {});
    ~ProductRegistrationDialogue() override;

    /** Goes to the page for this interface and shows the window. */
    void show (const juce::String& serialNumber, const juce::String& productName);

    /** Called by an owner that is going away before it deletes the dialogue, so the
        destructor reaches nothing of it. */
    void detachOnClosed() { onClosed = nullptr; }

    bool getDontShowAgain() const { return dontShowAgain; }
    ProductRegistrationComponent& getRegistrationComponent() { return *content; }

    void closeButtonPressed() override;

    /** The registration server's base address (ending in "/"): the build setting, or the
        environment variable KIV_REGISTRATION_BASE_ADDRESS when set (tests). */
    static juce::String getBaseAddress();

    /** base + "inapp?product_name=" + name + "&serial=" + serial, both values escaped. */
    static juce::String makeAddress (const juce::String& base, const juce::String& productName, const juce::String& serialNumber);

    /** The window's size: the display's user area, at most 1000 x 880 (that size when no
        display is known). */
    static juce::Rectangle<int> sizeForUserArea (std::optional<juce::Rectangle<int>> userArea);

private:
    bool dontShowAgain;
    std::unique_ptr<ProductRegistrationComponent> content;
    OnClosed onClosed;

    JUCE_DECLARE_NON_COPYABLE (ProductRegistrationDialogue)
};
