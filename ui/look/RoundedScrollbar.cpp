/*
 * Paints a scroll bar in layers, back to front: background, track slot, a shadow along the slot's
 * far edge, thumb, thumb shading, thumb outline. Both shapes are built first as paths and then
 * filled repeatedly. One set of gradient end points is shared and moved between layers, so the
 * painting order matters.
 */
#include "ui/look/RoundedScrollbar.h"

using namespace juce;

void RoundedScrollbar::draw (LookAndFeel& look, Graphics& g, ScrollBar& scrollbar, int x, int y, int width, int height,
                             bool isScrollbarVertical, int thumbStartPosition, int thumbSize)
{
    g.fillAll (scrollbar.findColour (ScrollBar::backgroundColourId));

    // Bars over 15 pixels thick get a one-pixel margin round the slot. A 13-pixel bar has none, so
    // its thumb indent is 1 and the radii are 3.25 for the slot and 2.75 for the thumb.
    const float slotIndent = jmin (width, height) > 15 ? 1.0f : 0.0f;
    const float thumbIndent = slotIndent + 1.0f;
    const auto breadth = (float) (isScrollbarVertical ? width : height);
    const auto slotRadius = (breadth - slotIndent * 2.0f) * 0.25f;
    const auto thumbRadius = (breadth - thumbIndent * 2.0f) * 0.25f;

    Path slotPath, thumbPath;
    const auto bounds = Rectangle<float> ((float) x, (float) y, (float) width, (float) height);
    slotPath.addRoundedRectangle (bounds.reduced (slotIndent), slotRadius);

    auto thumb = isScrollbarVertical ? bounds.withY ((float) thumbStartPosition).withHeight ((float) thumbSize)
                                     : bounds.withX ((float) thumbStartPosition).withWidth ((float) thumbSize);
    // With no thumb the path stays empty, and the later fills and stroke draw nothing.
    if (thumbSize > 0)
        thumbPath.addRoundedRectangle (thumb.reduced (thumbIndent), thumbRadius);

    // The shading runs across the bar.
    float gx1 = 0.0f, gy1 = 0.0f, gx2 = 0.0f, gy2 = 0.0f;
    if (isScrollbarVertical)
    {
        gx1 = (float) x;
        gx2 = (float) x + (float) width * 0.7f;
    }
    else
    {
        gy1 = (float) y;
        gy2 = (float) y + (float) height * 0.7f;
    }

    const auto thumbColour = scrollbar.findColour (ScrollBar::thumbColourId);
    Colour track1, track2;
    if (scrollbar.isColourSpecified (ScrollBar::trackColourId) || look.isColourSpecified (ScrollBar::trackColourId))
    {
        track1 = track2 = scrollbar.findColour (ScrollBar::trackColourId);
    }
    else
    {
        track1 = thumbColour.overlaidWith (Colour (0x44000000));
        track2 = thumbColour.overlaidWith (Colour (0x19000000));
    }

    g.setGradientFill (ColourGradient (track1, gx1, gy1, track2, gx2, gy2, false));
    g.fillPath (slotPath);

    // Only the across-bar coordinates change; the other axis stays 0, keeping the gradient
    // perpendicular to the bar. The thumb shading below reuses these points.
    if (isScrollbarVertical)
    {
        gx1 = (float) x + (float) width * 0.6f;
        gx2 = (float) x + (float) width;
    }
    else
    {
        gy1 = (float) y + (float) height * 0.6f;
        gy2 = (float) y + (float) height;
    }

    g.setGradientFill (ColourGradient (Colours::transparentBlack, gx1, gy1, Colour (0x19000000), gx2, gy2, false));
    g.fillPath (slotPath);

    g.setColour (thumbColour);
    g.fillPath (thumbPath);

    g.setGradientFill (ColourGradient (Colour (0x10000000), gx1, gy1, Colours::transparentBlack, gx2, gy2, false));
    {
        // Limits the shading to the far half; restoring the state lets the outline go round the
        // whole thumb.
        Graphics::ScopedSaveState state (g);
        if (isScrollbarVertical)
            g.reduceClipRegion (x + width / 2, y, width, height);
        else
            g.reduceClipRegion (x, y + height / 2, width, height);
        g.fillPath (thumbPath);
    }

    g.setColour (Colour (0x4c000000));
    g.strokePath (thumbPath, PathStrokeType (0.4f));
}
