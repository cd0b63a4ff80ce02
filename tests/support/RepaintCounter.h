#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace testsupport
{
/** Counts a component's repaint requests and paints without buffering anything: the
    component owns it (as its cached image) and keeps painting itself straight into its
    parent's context. Requests still reach the parent unless blocking is set. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** Installs a counter on the component; the component owns it. */
    static RepaintCounter& attach (juce::Component& c, bool block = false)
    {
        auto* counter = new RepaintCounter (c, block);
        c.setCachedComponentImage (counter);
        counter->reset(); // installing repaints once
        return *counter;
    }

    int wholeRepaints = 0;
    std::vector<juce::Rectangle<int>> areas;
    int paints = 0;
    juce::int64 paintedPixels = 0;

    int requests() const noexcept { return wholeRepaints + (int) areas.size(); }
    void reset()
    {
        wholeRepaints = 0;
        areas.clear();
        paints = 0;
        paintedPixels = 0;
    }

    void paint (juce::Graphics& g) override
    {
        ++paints;
        const auto clip = g.getClipBounds().getIntersection (component.getLocalBounds());
        paintedPixels += (juce::int64) clip.getWidth() * clip.getHeight();
        component.paintEntireComponent (g, false);
    }

    bool invalidateAll() override
    {
        ++wholeRepaints;
        return ! blocking;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return ! blocking;
    }

    void releaseResources() override {}

private:
    RepaintCounter (juce::Component& c, bool block) : component (c), blocking (block) {}

    juce::Component& component;
    const bool blocking;
};
} // namespace testsupport
