#pragma once

#include "ui/panels/WindowContentComponent.h"

/** A window content that gives its window its size limits and, when asked, keeps the
    window's aspect ratio, native frame included. */
class ConstrainedWindowComponent : public WindowContentComponent
{
public:
    /** With the aspect kept, fixes the ratio of the window as it is now (its native frame
        counted in logical pixels); in any case hands the window the constrainer. */
    void attachToWindow (juce::ResizableWindow& window) override;

    bool isAspectConstrained() const noexcept { return constrainAspect; }
    juce::ComponentBoundsConstrainer& getConstrainer() noexcept { return constrainer; }

protected:
    bool constrainAspect = false;
    juce::ComponentBoundsConstrainer constrainer;
};
