#pragma once

#include "ui/look/CustomLookAndFeel.h"

#include <memory>
#include <vector>

namespace kittests
{
/** A look for the widget-kit tests: its painters fill flat colours (so a few pixels tell
    what was drawn) and remember the colours they were handed. The channel-strip button is a
    filled green square; its area is the top 20 pixels. */
class KitTestLook : public CustomLookAndFeel
{
public:
    static constexpr juce::uint32 stripButtonColour = 0xff00ff00;

    KitTestLook();

    // What the painters were last given.
    juce::Colour lastIndicatorColour, lastIlluminatedTextColour, lastToggleColour;
    juce::ColourGradient lastFade;
    juce::String lastGroupText;
    int lastGroupJustification = 0;
    bool lastGroupFill = false;
    int fadeOverlayCalls = 0;
    int illuminatedTextCalls = 0;

    void drawChannelIndicatorColour (juce::Graphics&, ChannelIndicatorColour&, const juce::ColourGradient&, juce::Colour colour, int width) override;
    int getChannelIndicatorHeight() override { return 10; }
    void drawViewPortFadeOverlay (juce::Graphics&, const juce::ColourGradient& fade) override;
    void drawMeterGroupBackground (juce::Graphics&, juce::Component&, juce::Rectangle<int>) override {}
    void drawCombinedMeterClipIndicator (juce::Graphics&, ModernCombinedMeterComponent&, juce::Rectangle<int>, bool) override {}
    void prepareMeterImage (juce::Graphics&, ModernMeterComponent&, juce::ColourGradient&) override {}
    void drawModernMeter (juce::Graphics&, ModernMeterComponent&, juce::Image&, int, int) override {}
    void drawHistoryMeter (juce::Graphics&, const HistoryMeter::History&, HistoryMeter&) override {}
    void drawSliderMeter (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
    void drawIlluminatedButtonText (juce::Graphics&, IlluminatedButton&, juce::Colour textColour, bool) override;
    void drawCustomScaledFader (juce::Graphics&, int, int, CustomScaledFader&) override {}
    juce::Drawable* getChannelStripButtonDrawable() override { return stripButton.get(); }
    juce::Rectangle<int> getChannelStripButtonArea (bool mono, juce::Rectangle<int> area) override;
    void drawModernToggleButton (juce::Graphics&, ModernToggleButton&, juce::Colour colour, bool) override;
    void drawModernGroupComponent (bool fill, juce::Graphics&, int width, int height, const juce::String& text,
                                   const juce::Justification& position, ModernGroupComponent&) override;

private:
    std::unique_ptr<juce::Drawable> stripButton;
};

/** Makes a look the default for its lifetime (declare it before the widgets). */
template <class Look = KitTestLook>
struct DefaultLook
{
    DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
    ~DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    Look look;
};

/** The colour of a snapshot pixel, for a few pixel facts. */
inline juce::Colour pixelAt (juce::Component& c, int x, int y)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
}

/** Puts a component in a window on the display for its lifetime (hover needs one), and moves
    the pointer through the window's peer. */
class OnScreen
{
public:
    explicit OnScreen (juce::Component& c) : component (c)
    {
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
    }

    ~OnScreen()
    {
        moveTo ({ -100, -100 });
        component.removeFromDesktop();
    }

    /** A mouse move (or drag, with a button held) to a point of the window. The framework
        asks the display where the pointer is, so the display's pointer moves there too. */
    void moveTo (juce::Point<int> position, juce::ModifierKeys mods = {})
    {
        juce::Desktop::setMousePosition (component.localPointToGlobal (position));
        if (auto* peer = component.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis() + (++clock));
    }

    /** A left click at a point of the window. */
    void clickAt (juce::Point<int> position)
    {
        moveTo (position);
        moveTo (position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        moveTo (position);
    }

private:
    juce::Component& component;
    juce::int64 clock = 0;
};
} // namespace kittests
