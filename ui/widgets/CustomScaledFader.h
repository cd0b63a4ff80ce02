#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class CustomLookAndFeel;

/** The vertical channel fader: its travel is shared evenly between the points of an ascending
    table of values, so the owner decides the scale. Alt+digit jumps to fixed positions. The
    look paints the track into an image once per resize. */
class CustomScaledFader : public juce::Slider
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** Paints the track into g, an image of the fader's width by the slider area's height. */
        virtual void drawCustomScaledFader (juce::Graphics& g, int width, int height, CustomScaledFader& fader) = 0;
    };

    explicit CustomScaledFader (const juce::String& name);

    /** The table of values, ascending, one per notch of the travel. */
    void setScalePoints (const std::vector<double>& points);
    const std::vector<double>& getScalePoints() const noexcept { return scalePoints; }

    /** The point index that a value maps to (nearer point, lower on a tie); 0 for an empty table. */
    int indexForValue (double value) const;

    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

    const juce::Image& getScaleImage() const noexcept { return scaleImage; }

private:
    void updateLook();

    std::vector<double> scalePoints;
    juce::Image scaleImage;
    juce::Point<int> scaleOrigin;
    CustomLookAndFeel* customLookAndFeel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomScaledFader)
};
