#pragma once

#include "modules/utility/FlexBoxAnimated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LoopBackIndicator;

/** The base of the mixer's channel strips: the lower part of the strip is a flex column
    whose second item is the slot of the preamp strip, which opens and closes animated; the
    container places its link button at the strip's link row. The strips themselves live
    with the panels (kiv_ui_panels), which also build this base. */
class ModernChannelStripComponent : public juce::Component, public juce::Timer
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The picture of the strip's header button, owned by the look; may be null. */
        virtual juce::Drawable* getChannelStripButtonDrawable() = 0;

        /** Where the header button goes inside the strip's bounds (mono or stereo strip). */
        virtual juce::Rectangle<int> getChannelStripButtonArea (bool mono, juce::Rectangle<int> area) = 0;
    };

    static constexpr int initialLinkRowY = 217;
    static constexpr int slotMs = 650;
    static constexpr int fadeMs = 300;
    static constexpr int loopBackFadeMs = 250;

    ModernChannelStripComponent (const juce::String& componentName, bool inputControlsVisible);
    ~ModernChannelStripComponent() override;

    /** Shows the channel's node of the mix. */
    virtual void setActiveMix (int mixIndex) = 0;

    /** Shows or hides the channel-type caption under the name. */
    virtual void setTypeLabelsShown (bool shown) = 0;

    /** Takes over the preamp strip (replacing a previous one) as the flex box's second item. */
    void setInputControlComponent (std::unique_ptr<juce::Component> component);
    juce::Component* getInputControlComponent() const noexcept { return inputControl.get(); }
    int getInputControlHeight() const noexcept { return inputControlHeight; }

    /** Opens the slot and then fades the preamp strip in, or fades it out and then closes
        the slot. */
    void setInputControlVisible (bool show);
    bool areInputControlsVisible() const noexcept { return inputControlsVisible; }

    void setLinkRowY (int y) noexcept { linkRowY = y; }
    int getLinkRowY() const noexcept { return linkRowY; }

    LoopBackIndicator* getLoopBackIndicator() const noexcept { return loopBackIndicator.get(); }
    utility::FlexBoxAnimated& getFlexBox() noexcept { return flexBox; }

    /** Second step of showing or hiding the preamp strip. */
    void timerCallback() override;

    /** "<name> <word> button, on" or "..., off" by the button's toggle state. */
    static juce::String toggleDescription (const juce::String& displayName, const juce::String& word, const juce::Button& button);

    /** Sets the toggle description and announces it. */
    static void describeToggleButton (const juce::String& displayName, const juce::String& word, juce::Button& button);

    /** Sets the button's description and announces it. */
    static void describeAndAnnounce (juce::Button& button, const juce::String& text);

protected:
    /** Takes over the loop-back marker, which fades in and out as its channel becomes the
        loop-back source. */
    void setLoopBackIndicator (std::unique_ptr<LoopBackIndicator> indicator);

    /** Ends a running fade of the loop-back marker and puts it where the look puts the
        strip's header button. */
    void placeLoopBackIndicator (bool mono);

    utility::FlexBoxAnimated flexBox;

private:
    void loopBackActiveChanged (bool active);

    std::unique_ptr<juce::Component> inputControl;
    int inputControlHeight = 0;
    bool inputControlsVisible;
    std::unique_ptr<LoopBackIndicator> loopBackIndicator;
    bool loopBackActive = false;
    int linkRowY = initialLinkRowY;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernChannelStripComponent)
};
