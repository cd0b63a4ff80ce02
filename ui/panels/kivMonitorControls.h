#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MonitorControllerModel;

/** The KIV 8's monitor panel in the foot of the master section: the family's logo. */
class kivMonitorControls : public juce::Component
{
public:
    explicit kivMonitorControls (MonitorControllerModel* monitor);
    ~kivMonitorControls() override;

    /** The family's logo drawing; null when it cannot be read. */
    static std::unique_ptr<juce::Drawable> createFamilyLogo();

    /** The logo is drawn white; on a light panel (the monitor-section colour of the panel's
        look, else fallbackPanel) it takes the look's dark background colour. shown holds the
        colour it has now. */
    static void colourFamilyLogo (juce::Component& panel, juce::Drawable& logo, juce::Colour& shown, juce::Colour fallbackPanel);

    juce::Drawable* getLogo() const noexcept { return logo.get(); }

    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    void colourLogo();

    MonitorControllerModel* monitor;
    std::unique_ptr<juce::Drawable> logo;
    juce::Colour logoColour { juce::Colours::white };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (kivMonitorControls)
};
