#pragma once

#include "models/BlendMixerModel.h"
#include "models/InputControlModel.h"
#include "models/OutputControlModel.h"
#include "modules/utility/ComponentAlphaAnimator.h"
#include "ui/panels/ConstrainedWindowComponent.h"
#include "ui/panels/FileManagementComponent.h"
#include "ui/panels/PresetManagmentInterface.h"
#include "ui/widgets/AnimatedLinkButton.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/ModernSliderWithMeter.h"

#include <array>
#include <memory>
#include <vector>

class TessmarInterface;

/** The compact model's one control panel (its main window's content): a big knob for the
    output volume, the input/playback blend or the monitor pan, chosen with the buttons under
    it; per microphone input a gain knob with its level, 48 V, mute and a Trim Wise pick
    button; the inputs' link; and the automatic input gain ("Trim Wise"). It writes the
    models and shows what they report, so nothing echoes back to the interface. */
class KivSystemComponent : public ConstrainedWindowComponent,
                           public PresetManagmentInterface,
                           public OutputControlModel::Listener,
                           public InputControlModel::Listener,
                           public BlendMixerModel::Listener,
                           public juce::Timer
{
public:
    /** The panel's backdrop, in the look's background colour at the time it is made; every
        control of the panel lies on it. */
    class ComponentBackground : public juce::Component
    {
    public:
        explicit ComponentBackground (juce::Colour fill) : colour (fill) { setInterceptsMouseClicks (false, true); }
        juce::Colour getColour() const noexcept { return colour; }
        void paint (juce::Graphics& g) override { g.fillAll (colour); }

    private:
        juce::Colour colour;
    };

    enum KnobMode
    {
        outputVolumeMode = 0,
        blendMode = 1,
        monitorPanMode = 2
    };

    static constexpr int defaultSize = 653, minimumSize = 400, maximumSize = 980;
    static constexpr juce::uint32 buttonOffColour = 0xff0f0f0f, phantomOnColour = 0xfff4494a,
                                  trimWiseColour = 0xff57b388, gainKnobColour = 0xff757575;
    static constexpr int busyIntervalMs = 40;
    static constexpr float busyStep = 0.04f;
    static constexpr int trimWiseRadioGroup = 1;

    explicit KivSystemComponent (TessmarInterface& device);
    ~KivSystemComponent() override;

    // PresetManagmentInterface
    void showLoadPresetPage() override;
    void showSavePresetPage() override;

    // Models
    void outputControlChanged (OutputControlModel* model, int parameter, int channel, const juce::var& value) override;
    void inputControlChanged (InputControlModel* model, int parameter, int channel, const juce::var& value) override;
    void blendMixerLevelChanged (int parameter, int channel, const juce::var& level) override;
    void blendMixerChanged (int parameter, const juce::var& value) override;

    /** One step of the Trim Wise busy animation (the 40 ms timer's callback). */
    void timerCallback() override;

    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void resized() override;

    int getKnobMode() const noexcept { return knobMode; }
    int getTrimWiseState() const noexcept { return trimWiseState; }
    float getProgress() const noexcept { return progress; }
    bool areIconsShown() const noexcept { return iconsShown; }
    int getNumInputs() const noexcept { return numInputs; }

    ModernSliderWithMeter& getBigKnob() noexcept { return bigKnob; }
    IlluminatedButton& getOutVolButton() noexcept { return outVolButton; }
    IlluminatedButton& getOutMuteButton() noexcept { return outMuteButton; }
    IlluminatedButton& getDawMixButton() noexcept { return dawMixButton; }
    IlluminatedButton& getTrimWiseButton() noexcept { return trimWiseButton; }
    juce::DrawableButton& getMicIcon() noexcept { return micIcon; }
    juce::DrawableButton& getScreenIcon() noexcept { return screenIcon; }
    ModernSliderWithMeter& getGainSlider (int input) const { return *gainSliders.at ((size_t) input); }
    juce::Label& getGainLabel (int input) const { return *gainLabels.at ((size_t) input); }
    IlluminatedButton& getPhantomButton (int input) const { return *phantomButtons.at ((size_t) input); }
    IlluminatedButton& getMuteButton (int input) const { return *muteButtons.at ((size_t) input); }
    IlluminatedButton& getArmButton (int input) const { return *armButtons.at ((size_t) input); }
    AnimatedLinkButton* getLinkButton (int pair) const;
    ComponentBackground& getBackground() noexcept { return *background; }
    FileManagementComponent& getPresetPages() noexcept { return *presetPages; }

private:
    void buildOutputControls();
    void buildInputControls();
    void setUpGrid();
    IlluminatedButton& addInputButton (std::vector<std::unique_ptr<IlluminatedButton>>& buttons, const juce::String& name,
                                       const juce::String& text);

    /** Enters a knob mode; also ends the input pick (writing automatic gain 0). */
    void enterKnobMode (int mode);
    void setKnob (int style, double minimum, double maximum, double interval, double skew, double value);
    void knobTurned();
    void knobValueDisplayChanged (bool showing);
    void showIcons (bool shouldShow);

    void trimWiseClicked();
    void trimWiseStateChanged (int state);
    void enterInputPick();
    void updateArmFlashing();

    InputControlModel* inputControl = nullptr;
    OutputControlModel* outputControl = nullptr;
    BlendMixerModel* blendMixer = nullptr;

    ModernSliderWithMeter bigKnob { "BigKnob", 3 };
    int knobMode = outputVolumeMode;
    double outputVolume = 0.0;
    int blend = 0, monitorPan = 0;
    std::array<float, 2> blendLevels { -128.0f, -128.0f };
    IlluminatedButton outVolButton, outMuteButton, dawMixButton, trimWiseButton;
    int trimWiseState = 0;
    float progress = 0.0f;
    juce::DrawableButton micIcon, screenIcon;
    bool iconsShown = false;

    std::vector<std::unique_ptr<ModernSliderWithMeter>> gainSliders;
    std::vector<std::unique_ptr<juce::Label>> gainLabels;
    std::vector<std::unique_ptr<IlluminatedButton>> phantomButtons, muteButtons, armButtons;
    std::vector<std::unique_ptr<AnimatedLinkButton>> linkButtons;
    juce::uint32 armed = 0;
    int numInputs = 0, numOutputPairs = 0;

    /** Set while the panel itself moves its knobs: nothing it shows is written back. */
    bool updatingView = false;

    std::unique_ptr<ComponentBackground> background;
    std::unique_ptr<FileManagementComponent> presetPages;
    utility::ComponentAlphaAnimator iconAnimator;
    juce::Grid grid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KivSystemComponent)
};
