#pragma once

#include "ui/panels/WindowContentListener.h"
#include "ui/widgets/ComponentMouseEvent.h"
#include "ui/widgets/IlluminatedButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class TessmarInterface;
class WindowContent;

/** The view toggles "MIC", "OPT" and "DAW" that show and hide the content's input groups,
    their View commands, and the model's monitor-control panel below them. */
class MonitorSectionComponent : public juce::Component,
                                public ModifierKeyButton::Listener,
                                public ComponentMouseEvent::Listener,
                                public juce::ApplicationCommandTarget,
                                public WindowContentListener
{
public:
    static constexpr int defaultWidth = 200, defaultHeight = 640;

    /** monitorControls may be null. */
    MonitorSectionComponent (TessmarInterface& device, WindowContent& content, std::unique_ptr<juce::Component> monitorControls);
    ~MonitorSectionComponent() override;

    /** The command manager the panels register their commands with and invoke them through;
        null when there is none. */
    static juce::ApplicationCommandManager* getCommandManager();

    IlluminatedButton* getMicButton() noexcept { return hasMic ? &micButton : nullptr; }
    IlluminatedButton* getOptButton() noexcept { return hasOpt ? &optButton : nullptr; }
    IlluminatedButton& getDawButton() noexcept { return dawButton; }
    juce::Component* getMonitorControls() const noexcept { return monitorControls.get(); }

    // WindowContentListener
    void groupVisibilityChanged() override;

    // ModifierKeyButton::Listener
    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;

    // ComponentMouseEvent::Listener
    void componentMouseUp (const juce::MouseEvent&) override {}
    void componentMouseEnter (const juce::MouseEvent& e) override;
    void componentMouseExit (const juce::MouseEvent& e) override;

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;

private:
    /** The view button of group 0 to 2, or null when the section has none. */
    IlluminatedButton* buttonOfGroup (int group);
    int groupOfButton (const juce::Component* button) const;

    TessmarInterface& device;
    WindowContent& content;
    std::unique_ptr<juce::Component> monitorControls;
    IlluminatedButton micButton, optButton, dawButton;
    bool hasMic = false, hasOpt = false;
    ComponentMouseEvent mouseEvents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonitorSectionComponent)
};
