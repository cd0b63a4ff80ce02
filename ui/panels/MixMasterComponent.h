/*
 * Presents a pair of output channel models as one strip with a collapsed and an expanded layout.
 * Model changes arrive through the three model listener interfaces, and the user's edits through
 * the slider, button and label ones. Each layout has a table with one target per child, indexed by
 * Child, and a batch for the layout animator, while the state field tells which layout holds. The
 * title colour moves separately, on the component's own timer. The models are only referenced, so
 * they must outlive the strip.
 */
#pragma once

#include "models/MixerOutputChannelModel.h"
#include "models/MonitorControllerModel.h"
#include "models/OutputControlModel.h"
#include "modules/utility/ComponentAnimatorExtended.h"
#include "ui/panels/MixMasterBaseComponent.h"
#include "ui/widgets/HistoryMeter.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/LoopBackIndicator.h"
#include "ui/widgets/ModernCombinedMeterComponent.h"
#include "ui/widgets/ModernMeterComponent.h"
#include "ui/widgets/ModernSlider.h"
#include "ui/widgets/RestrictableLabel.h"

#include <array>
#include <memory>

/** The strip of one stereo output pair of the KIV 4 and KIV 16 (and, through
    KivMixMasterComponent, of the KIV 8): expanded it shows the mix's name, type, fader,
    channel meters, level history and solo button; collapsed, a name bar with a thin level bar
    that makes the mix the active one when clicked. */
class MixMasterComponent : public MixMasterBaseComponent,
                           public juce::Slider::Listener,
                           public ModifierKeyButton::Listener,
                           public MixerOutputChannelModel::Listener,
                           public MonitorControllerModel::Listener,
                           public OutputControlModel::Listener,
                           public juce::Label::Listener,
                           public juce::Timer
{
public:
    static constexpr int stripWidth = 218;
    static constexpr int expandedHeight = 253;
    static constexpr int titleStepMs = 50;
    static constexpr int maximumNameLength = 16;
    // A pointer constant that is neither constexpr nor inline cannot get its value here, so it
    // needs exactly one definition in a source file.
    static const char* const allowedNameCharacters;

    // The pair is taken by reference and must exist, while the monitor and output control come as
    // pointers that the strip stores without owning.
    MixMasterComponent (MixerOutputChannelModel& left, MixerOutputChannelModel& right, MonitorControllerModel* monitor,
                        OutputControlModel* outputControl);
    ~MixMasterComponent() override;

    // MixMasterBaseComponent
    void setActive (bool active) override;
    // There is one slot, so a second call replaces the first function. An unset std::function
    // throws when called, so it has to be tested before use.
    void setOnActivateRequest (std::function<void()> function) override { onActivateRequest = std::move (function); }
    void setSecondaryCallback (std::function<void()> function) override { secondaryCallback = std::move (function); }
    int getPreferredHeight() override;
    // The label's text is the source here, not a channel model, so the result is whatever name the
    // label holds at the moment.
    juce::String getMixName() override { return nameLabel.getText(); }

    bool isExpanded() const noexcept { return state == 1; }
    bool isAnimating() const noexcept { return animating; }
    int getGroup() const noexcept { return group; }
    int getOutputIndex() const noexcept { return outputIndex; }
    double getTitlePosition() const noexcept { return t; }
    bool isLoopBackShown() const noexcept { return loopBackShown; }
    int getCollapsedHeight() const noexcept { return collapsedHeight; }

    /** Whether the user can make this strip the active one (a collapsed strip that is not
        a dormant mix). */
    virtual bool canBeActivated() const { return state == 0; }

    RestrictableLabel& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getTypeLabel() noexcept { return typeLabel; }
    // The button is a member whether or not the strip uses it, so callers learn from null that
    // there is no solo here and must test for it. The fader's getter follows the same rule.
    IlluminatedButton* getSoloButton() noexcept { return hasSolo ? &soloButton : nullptr; }
    ModernSlider* getFader() noexcept { return hasFader ? &levelSlider : nullptr; }
    juce::TextButton& getActivateButton() noexcept { return activateButton; }
    ModernCombinedMeterComponent& getLeftMeter() noexcept { return meterLeft; }
    ModernCombinedMeterComponent& getRightMeter() noexcept { return meterRight; }
    ModernMeterComponent& getLevelBar() noexcept { return levelBar; }
    HistoryMeter& getHistoryMeter() noexcept { return historyMeter; }
    // Null as long as no indicator has been made. The strip keeps ownership, so callers must not
    // delete or store it beyond the strip's life.
    LoopBackIndicator* getLoopBackIndicator() noexcept { return loopBackIndicator.get(); }
    utility::ComponentAnimatorExtended& getLayoutAnimator() noexcept { return layoutAnimator; }

    // MixerOutputChannelModel::Listener
    void outputChannelChanged (MixerOutputChannelModel* model, int parameter, const juce::var& value) override;
    // MonitorControllerModel::Listener
    void monitorControllerIndexedChanged (int parameter, int index, const juce::var& value) override;
    // The strip takes only the indexed changes of the monitor controller; the others are
    // deliberately dropped.
    void monitorControllerChanged (int, const juce::var&) override {}
    // OutputControlModel::Listener
    void outputControlChanged (OutputControlModel* model, int parameter, int channel, const juce::var& value) override;
    // juce::Slider::Listener
    void sliderValueChanged (juce::Slider* slider) override;
    // ModifierKeyButton::Listener
    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;
    // juce::Label::Listener
    void labelTextChanged (juce::Label* label) override;

    /** One step of the title colour (the 50 ms timer's callback). */
    void timerCallback() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

protected:
    /** The children that the layout tables place, in table order. */
    enum Child
    {
        // These values index the tables, starting at 0, so both tables and childAt depend on this
        // order. With nine children numChildren is 9 and sizes the arrays, which is why it has to
        // stay last.
        soloChild,
        nameChild,
        typeChild,
        faderChild,
        leftMeterChild,
        rightMeterChild,
        historyChild,
        levelBarChild,
        loopBackChild,
        numChildren
    };

    /** What sets the KIV 8's strip apart. */
    enum class Variant
    {
        fourChannelAndRack,
        eightChannel
    };

    // Lets a derived class pick the variant, which is const and so cannot be changed once this
    // base has been built.
    MixMasterComponent (MixerOutputChannelModel& left, MixerOutputChannelModel& right, MonitorControllerModel* monitor,
                        OutputControlModel* outputControl, Variant variant);

    bool isEightChannel() const noexcept { return variant == Variant::eightChannel; }
    bool isDormantArtistMix() const noexcept { return dormantArtistMix; }

private:
    // Where one child goes in one layout, how opaque it is there, and when and how long it moves.
    // The defaults mean fully opaque, with no delay and no duration.
    struct Target
    {
        juce::Rectangle<int> bounds;
        float alpha = 1.0f;
        int delayMs = 0;
        int durationMs = 0;
    };
    using Table = std::array<Target, numChildren>;

    // The children have different types, so code that walks a table by index reaches them through
    // their common base class.
    juce::Component* childAt (int index);
    void computeTables();
    void rebuildBatches();
    void applyState();
    void requestActivation();
    void updateDescriptions (const juce::String& name);
    void readColours();
    void loopBackActiveChanged (bool shown);
    void layOutCollapsed();
    juce::Font titleFont (bool expanded) const;
    juce::Colour titleColourAt (double position) const;
    int nameWidth() const;
    int loopBackColumn() const;   // c of the expanded table
    int loopBackRegion() const;   // k: the collapsed indicator's region at the strip's right

    // Members are initialised in the order declared here, whatever order a constructor lists them
    // in. The constants further down may therefore be worked out from the variant and the models,
    // but nothing here may depend on a later member.
    const Variant variant;
    MixerOutputChannelModel& left;
    MixerOutputChannelModel& right;
    MonitorControllerModel* monitor;
    OutputControlModel* outputControl;
    const int collapsedHeight;
    const int group;
    const uint8_t outputIndex;
    const bool activeAtConstruction;
    const bool dormantArtistMix;
    const bool hasSolo;
    const bool hasFader;
    // 0 is collapsed and 1 is expanded; a strip starts collapsed.
    int state = 0;
    double t = 0.0;
    bool animating = false;
    float rightLevel = -128.0f;
    bool loopBackShown = false;
    bool hovering = false;

    std::function<void()> onActivateRequest, secondaryCallback;

    RestrictableLabel nameLabel;
    juce::Label typeLabel { "Mix Type Label" };
    IlluminatedButton soloButton { "Master Solo Button", 3 };
    ModernSlider levelSlider { "Mix Master Level Slider", 1 };
    juce::TextButton activateButton;
    ModernCombinedMeterComponent meterLeft, meterRight;
    ModernMeterComponent levelBar { ModernMeterComponent::horizontal };
    HistoryMeter historyMeter;
    std::unique_ptr<LoopBackIndicator> loopBackIndicator;

    // The title colours have usable values from the start, whereas the two backgrounds are
    // transparent black until they are assigned.
    juce::Colour background, activeBackground, titleStart { 0xff808080 }, titleEnd { juce::Colours::white };

    // The tables and batches are declared before the animator that reads them.
    Table collapsedTable, expandedTable;
    utility::ComponentAnimatorExtended::Batch collapseBatch, expandBatch;
    // Members are destroyed in reverse order, so the animator goes first, while the batches, the
    // tables and the child widgets above still exist. Moving it up would break that.
    utility::ComponentAnimatorExtended layoutAnimator { 40 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixMasterComponent)
};
