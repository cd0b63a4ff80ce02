#pragma once

#include "app/registration/RegistrationBrowser.h"
#include "ui/widgets/IlluminatedButton.h"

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
    IlluminatedButton& getCheckBox() { return checkBox; }
    juce::Label& getLabel() { return label; }

    void resized() override;

    /** The check box's icons in unit coordinates: the square's outline, and while ticked
        the square with a tick. */
    static juce::Path getBoxIcon();
    static juce::Path getTickedIcon();
    static constexpr float iconStrokeThickness = 1.5f;

    static constexpr int stripHeight = 40;
    static constexpr int blockWidth = 250;

private:
    bool& dontShowAgain;
    IlluminatedButton checkBox { {}, 0 };
    juce::Label label { "buttonLabel", "Don't show this screen again" };
    std::unique_ptr<RegistrationBrowser> browser;
};
