#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One strip of the master section: a stereo output pair's mix, expanded while it is the
    active mix and collapsed to a name bar otherwise. */
class MixMasterBaseComponent : public juce::Component
{
public:
    /** Expands (true) or collapses (false) the strip. */
    virtual void setActive (bool active) = 0;

    /** Called when the user asks a collapsed strip to become the active one. */
    virtual void setOnActivateRequest (std::function<void()> function) = 0;

    /** Called when the strip's mix set changed and the section must build its strips again. */
    virtual void setSecondaryCallback (std::function<void()> function) = 0;

    /** The height the section animates the strip to. */
    virtual int getPreferredHeight() = 0;

    virtual juce::String getMixName() = 0;
};
