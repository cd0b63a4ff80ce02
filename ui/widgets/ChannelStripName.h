#pragma once

#include "ui/widgets/RestrictableLabel.h"

/** A channel's editable name (double-click to edit) with its channel-type caption beneath,
    which slides in and out. */
class ChannelStripName : public juce::Component
{
public:
    enum ChannelType
    {
        analogue = 0,
        digital = 1,
        daw = 2,
        talkback = 3
    };

    static constexpr int maximumNameLength = 16;
    static const juce::String allowedNameCharacters;
    static constexpr int nameAnimationMs = 250;
    static constexpr int captionShowMs = 500;
    static constexpr int captionHideMs = 250;

    ChannelStripName (const juce::String& componentName, int channelType);
    ~ChannelStripName() override;

    /** The name label, for the owner's listeners and shortcuts. */
    RestrictableLabel& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getTypeLabel() noexcept { return typeLabel; }

    /** The name label's text (not the component's name). */
    juce::String getName() const { return nameLabel.getText(); }

    /** Sets the name without notification; it becomes the component's accessibility title. */
    void setName (const juce::String& newName) override;

    /** Shows or hides the type caption, animated; nothing happens when it is already so. */
    void setTypeLabelShown (bool shouldBeShown);
    bool isTypeLabelShown() const noexcept { return layoutState == 1; }

    juce::ComponentAnimator& getAnimator() noexcept { return animator; }

    /** The caption of a channel type; empty for an unknown type. */
    static juce::String captionFor (int channelType);

    void resized() override;

private:
    RestrictableLabel nameLabel;
    juce::Label typeLabel;
    juce::ComponentAnimator animator;
    int layoutState = 0;
    juce::Rectangle<int> fullBounds, nameBounds, captionBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelStripName)
};
