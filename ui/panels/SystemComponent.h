#pragma once

#include "models/MonitorControllerModel.h"
#include "models/SystemModel.h"
#include "ui/panels/TalkbackSetupComponent.h"
#include "ui/panels/WindowContentComponent.h"
#include "ui/widgets/ComponentMouseEvent.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/IndicatorLED.h"
#include "ui/widgets/ModernGroupComponent.h"
#include "ui/widgets/ModernSlider.h"
#include "ui/widgets/ModernToggleButton.h"

#include <memory>
#include <vector>

class TessmarInterface;

/** The rack model's system panel: the optical ports' formats, the preferred clock with a lock
    LED per digital input, the mono mode, the function key, the DIM level and the alternative
    speakers' trim, and the routing tabs (analogue outputs, digital outputs, talkback). Every
    control writes to the models at once; what it shows comes from their notifications. */
class SystemComponent : public WindowContentComponent,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public SystemModel::Listener,
                        public MonitorControllerModel::Listener,
                        public ComponentMouseEvent::Listener,
                        public juce::ComboBox::Listener
{
public:
    static constexpr int pageWidth = 740, minimumHeight = 660;
    static constexpr float dimDefault = -15.0f, altDefault = 0.0f;

    /** The device must have a system model and a monitor controller. */
    explicit SystemComponent (TessmarInterface& device);
    ~SystemComponent() override;

    /** Builds the routing tabs again, keeping the selected tab where it still exists. */
    void rebuildRoutingTabs();

    /** The pairs' positions among the digital outputs at the current formats and rate. */
    std::vector<int> digitalIndices() const;

    juce::TabbedComponent* getRoutingTabs() const noexcept { return routingTabs.get(); }
    TalkbackSetupComponent& getTalkbackSetup() noexcept { return talkbackSetup; }
    ModernToggleButton& getInputFormatButton (int i) const { return *inputFormatButtons[(size_t) i]; }
    ModernToggleButton& getOutputFormatButton (int i) const { return *outputFormatButtons[(size_t) i]; }
    int getNumInputFormatButtons() const noexcept { return (int) inputFormatButtons.size(); }
    IlluminatedButton& getClockButton (int i) const { return *clockButtons[(size_t) i]; }
    int getNumClockButtons() const noexcept { return (int) clockButtons.size(); }
    IndicatorLED& getClockLed (int port) const { return *clockLeds[(size_t) port]; }
    ModernToggleButton& getMonoButton (int i) noexcept { return *monoButtons[(size_t) i]; }
    juce::ComboBox* getFunctionKeyList() const noexcept { return functionKeyList.get(); }
    ModernSlider* getDimSlider() const noexcept { return dimSlider.get(); }
    ModernSlider* getAltSlider() const noexcept { return altSlider.get(); }
    int getSampleRateBand() const noexcept { return band; }
    int getRoutingTabBuilds() const noexcept { return tabBuilds; }
    int getPreferredClockIndex() const noexcept { return clockIndex; }

    /** The function of a combo item id, and the item of a function (1 when it has none). */
    static int functionOfItem (int itemId) noexcept;
    static int itemOfFunction (int function) noexcept;

    void systemIndexedChanged (int kind, int port) override;
    void systemChanged (int kind) override;
    void monitorControllerChanged (int parameter, const juce::var& value) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void componentMouseUp (const juce::MouseEvent& e) override;
    void componentMouseEnter (const juce::MouseEvent&) override {}
    void componentMouseExit (const juce::MouseEvent&) override {}

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    enum Section
    {
        digitalIn,
        digitalOut,
        clock,
        monoMode,
        functionKey,
        trim,
        numSections
    };

    std::unique_ptr<juce::Label> makeLabel (const juce::String& componentName, const juce::String& text, float height,
                                            juce::Justification justification);
    void buildFormatSection (bool inputs, int ports);
    void showClockSource (int clockId);
    void updateLeds();
    static int bandOf (int sampleRate) noexcept { return sampleRate < 48001 ? 1 : 2; }

    TessmarInterface& device;
    SystemModel& system;
    MonitorControllerModel& monitor;
    const bool productLook;
    const int opticalInputs, opticalOutputs;
    const bool hasDim, hasAltSpeakers;
    int band = 1;
    int clockIndex = 0;
    int tabBuilds = 0;
    int sectionHeights[numSections] {};

    std::vector<std::unique_ptr<ModernGroupComponent>> groups;
    std::vector<std::unique_ptr<juce::Label>> labels;
    std::vector<std::unique_ptr<ModernToggleButton>> inputFormatButtons, outputFormatButtons, monoButtons;
    std::vector<std::unique_ptr<IlluminatedButton>> clockButtons;
    std::vector<std::unique_ptr<IndicatorLED>> clockLeds;
    std::unique_ptr<juce::ComboBox> functionKeyList;
    std::unique_ptr<ModernSlider> dimSlider, altSlider;
    juce::Label* heading = nullptr;
    juce::Label* routingHeading = nullptr;
    ComponentMouseEvent sliderMouse;

    TalkbackSetupComponent talkbackSetup;
    std::unique_ptr<juce::TabbedComponent> routingTabs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemComponent)
};
