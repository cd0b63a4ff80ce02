#pragma once

#include "app/registration/RegistrationBrowser.h"
#include "app/registration/RegistrationCheckBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The registration page's content: the browser above, and below it a strip with the
    "Don't show this screen again" box. The box and a finished registration both set the
    dialogue's flag. */
class ProductRegistrationComponent : public juce::Component
{
public:
    ProductRegistrationComponent (bool& dontShowAgain, std::unique_ptr<RegistrationBrowser> browser);
    ~ProductRegistrationComponent() override;

    RegistrationBrowser& getBrowser() { return *browser; }
    juce::Button& getCheckBox() { return checkBox; }
    juce::Label& getLabel() { return label; }

    void resized() override;

    static constexpr int stripHeight = 40;
    static constexpr int blockWidth = 250;

private:
    bool& dontShowAgain;
    RegistrationCheckBox checkBox;
    juce::Label label { "buttonLabel", "Don't show this screen again" };
    std::unique_ptr<RegistrationBrowser> browser;
};
