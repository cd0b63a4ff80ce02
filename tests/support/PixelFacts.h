#pragma once

// The few facts about a drawing that the drawing tests check: where the ink of a text or a
// picture lies, and whether a component that says it is opaque paints every pixel.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>

namespace testsupport
{
/** The component painted with its children (not its parents) into an image first filled with
    the marker colour, as the framework paints an opaque component over stale pixels. */
inline juce::Image paintedOver (juce::Component& component, juce::Colour marker)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (marker);
    component.paintEntireComponent (g, true);
    return image;
}

/** The component's pixels that its painting left as they were (in the marker colour). */
inline int unpaintedPixels (juce::Component& component)
{
    const auto marker = juce::Colour (0xffff00ff);
    const auto image = paintedOver (component, marker);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y) == marker ? 1 : 0;
    return count;
}

/** Whether a pixel differs from the colour by more than the tolerance in a colour channel. */
inline bool differsFrom (juce::Colour pixel, juce::Colour colour, int tolerance)
{
    return std::abs ((int) pixel.getRed() - (int) colour.getRed()) > tolerance
           || std::abs ((int) pixel.getGreen() - (int) colour.getGreen()) > tolerance
           || std::abs ((int) pixel.getBlue() - (int) colour.getBlue()) > tolerance;
}

/** The smallest rectangle holding every pixel of the area for which the test holds (empty
    when none does). */
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area,
                                       const std::function<bool (juce::Colour)>& isInk)
{
    area = area.getIntersection (image.getBounds());
    int left = area.getRight(), right = area.getX() - 1, top = area.getBottom(), bottom = area.getY() - 1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
    return right < left ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

/** The pixels for which the test holds whose centres lie outside the shape. */
inline int inkOutside (const juce::Image& image, const juce::Path& shape, const std::function<bool (juce::Colour)>& isInk)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (isInk (image.getPixelAt (x, y)) && ! shape.contains ((float) x + 0.5f, (float) y + 0.5f))
                ++count;
    return count;
}

/** The ink of the whole image: pixels that differ from the background by more than the tolerance. */
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour background, int tolerance = 8)
{
    return inkBounds (image, image.getBounds(), [=] (juce::Colour c) { return differsFrom (c, background, tolerance); });
}
} // namespace testsupport
