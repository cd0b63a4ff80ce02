#pragma once

#include "platform/NumberText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A product window that knows its window number and keeps its bounds, and its content's
    state, in a "state" element, so that the window manager can reopen it where it was. */
class StatefulDocumentWindow : public juce::DocumentWindow
{
public:
    StatefulDocumentWindow (int windowNumber, const juce::String& title, juce::Colour background, int buttons,
                            bool addToDesktop = true)
        : juce::DocumentWindow (title, background, buttons, addToDesktop), number (windowNumber)
    {
    }

    int getWindowType() const noexcept { return number; }

    /** Applies an element written by saveState (or a damaged one). */
    virtual void restoreState (const juce::XmlElement& state) = 0;

    /** A new "state" element owned by the caller. */
    virtual std::unique_ptr<juce::XmlElement> saveState() = 0;

protected:
    /** Writes "window-pos-x", "window-pos-y", "window-width" and "window-height", the height
        less excludedHeight (a menu bar the content does not count). */
    void writeBounds (juce::XmlElement& state, int excludedHeight = 0) const
    {
        state.setAttribute ("window-pos-x", getX());
        state.setAttribute ("window-pos-y", getY());
        state.setAttribute ("window-width", getWidth());
        state.setAttribute ("window-height", getHeight() - excludedHeight);
    }

    /** The height of the menu bar above the content; 0 without one. */
    int menuBarHeight()
    {
        return getMenuBarComponent() != nullptr ? getContentComponentBorder().getTop() - getBorderThickness().getTop() : 0;
    }

    /** The stored position, (0, 0) where absent. */
    static juce::Point<int> storedPosition (const juce::XmlElement& state)
    {
        return { platform::NumberText::intAttribute (state, "window-pos-x", 0), platform::NumberText::intAttribute (state, "window-pos-y", 0) };
    }

private:
    const int number;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatefulDocumentWindow)
};
