// A change of look reaches texts already drawn under the old one: the framework's caches of
// typefaces and laid-out lines are keyed by font name and size, not by typeface.

#include "LookFixture.h"

#include "ui/look/FontCaches.h"
#include "ui/look/KivLookAndFeel.h"
#include "tests/support/SketchLookAndFeel.h"

#include <functional>

using namespace juce;

namespace
{
const String text ("Register your KIV 16");
constexpr int width = 400, height = 40, left = 2;

struct DrawCall
{
    const char* name;
    std::function<void (Graphics&)> draw;
};

const DrawCall drawCalls[] = {
    { "single line", [] (Graphics& g) { g.drawSingleLineText (text, left, 30); } },
    { "multi-line", [] (Graphics& g) { g.drawMultiLineText (text, left, 30, width - left); } },
    { "boxed", [] (Graphics& g) { g.drawText (text, Rectangle<float> ((float) left, 0.0f, (float) (width - left), (float) height), Justification::centredLeft, false); } },
    { "fitted", [] (Graphics& g) { g.drawFittedText (text, { left, 0, width - left, height }, Justification::centredLeft, 1); } },
};

/** The right edge of the text drawn in a 22-pixel default font under the default look. */
int drawnRightEdge (const DrawCall& call)
{
    Image image (Image::ARGB, width, height, true);
    {
        Graphics g (image);
        g.setColour (Colours::white);
        g.setFont (Font (22.0f));
        call.draw (g);
    }

    int right = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 100)
                right = jmax (right, x);
    return right;
}

/** Where the text ends when laid out with the default look's typeface. */
float laidOutRightEdge()
{
    return (float) left + Font (22.0f).getStringWidthFloat (text);
}

void expectLaidOutWithTheDefaultLook (const char* when)
{
    for (const auto& call : drawCalls)
        EXPECT_NEAR ((float) drawnRightEdge (call), laidOutRightEdge(), 3.0f) << call.name << ", " << when;
}
} // namespace

// The window manager's order: the new look becomes the default, then the old one is deleted.
TEST (FontCaches, DeletingTheOldLookAfterTheSwitchEmptiesThem)
{
    // The sketch look draws in the framework's default typeface, much wider than the product's.
    auto sketch = std::make_unique<testsupport::SketchLookAndFeel>();
    LookAndFeel::setDefaultLookAndFeel (sketch.get());
    Typeface::clearTypefaceCache();
    expectLaidOutWithTheDefaultLook ("sketch look");
    const auto sketchEdge = laidOutRightEdge();

    auto product = std::make_unique<KivLookAndFeel>();
    LookAndFeel::setDefaultLookAndFeel (product.get());
    sketch.reset();

    ASSERT_GT (std::abs (laidOutRightEdge() - sketchEdge), 10.0f) << "the two looks' typefaces must differ";
    expectLaidOutWithTheDefaultLook ("product look after the sketch look");

    LookAndFeel::setDefaultLookAndFeel (nullptr);
    product.reset();
}

// The gallery's order: a look that is not one of ours goes after the switch.
TEST (FontCaches, ClearingAfterTheSwitchEmptiesThem)
{
    auto plain = std::make_unique<LookAndFeel_V3>();
    LookAndFeel::setDefaultLookAndFeel (plain.get());
    Typeface::clearTypefaceCache();
    expectLaidOutWithTheDefaultLook ("framework look");

    auto product = std::make_unique<KivLookAndFeel>();
    LookAndFeel::setDefaultLookAndFeel (product.get());
    FontCaches::clear();
    expectLaidOutWithTheDefaultLook ("product look after the framework's");

    LookAndFeel::setDefaultLookAndFeel (nullptr);
    product.reset();
    plain.reset();
}

// A look deleted while it is still the default lays nothing out with itself half gone.
TEST (FontCaches, ALookDeletedWhileTheDefaultOnlyDropsItsTypefaces)
{
    auto product = std::make_unique<KivLookAndFeel>();
    LookAndFeel::setDefaultLookAndFeel (product.get());
    Typeface::clearTypefaceCache();
    expectLaidOutWithTheDefaultLook ("product look");

    product.reset();   // still the default while its destructor runs
    LookAndFeel::setDefaultLookAndFeel (nullptr);
    FontCaches::clear();
    expectLaidOutWithTheDefaultLook ("framework look after the product one");
}
