#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The source chooser's one-line path field. A path longer than the field is shown from its
    start whenever the user is not editing it (the field keeps the whole path); while it has
    the keyboard focus it follows the caret as any editor does. */
class FirmwarePathEditor : public juce::TextEditor,
                           private juce::ComponentListener
{
public:
    explicit FirmwarePathEditor (const juce::String& name);
    ~FirmwarePathEditor() override;

    void focusLost (FocusChangeType cause) override;

private:
    // The text's holder moves whenever the field scrolls, also inside setText.
    void componentMovedOrResized (juce::Component& holder, bool wasMoved, bool wasResized) override;
    void showStart();

    juce::Component::SafePointer<juce::Component> textHolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwarePathEditor)
};
