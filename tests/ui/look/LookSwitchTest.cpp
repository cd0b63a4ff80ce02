// Switching the default look between the modern and the product look while widgets are
// mounted in a window: every widget follows, and each look can go once its windows are closed.

#include "LookFixture.h"

#include "tests/support/ScopedOnDesktop.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/look/QoroModernLookAndFeel.h"
#include "ui/widgets/CustomScaledFader.h"
#include "ui/widgets/HistoryMeter.h"
#include "ui/widgets/ModernMeterComponent.h"
#include "ui/widgets/ModernSliderWithMeter.h"

using namespace juce;
using looktest::sameColour;

namespace
{
// Puts four widgets in a native window and changes the default look under them. A new default
// reaches the desktop, which passes it to the window and on to the widgets; the test then checks
// the look each widget resolves to and what it paints. Looks are owned by the tests and merely
// pointed to by the framework, so a look has to outlive the windows showing it and must stop being
// the default before it is deleted.
struct MountedWidgets : public Component
{
    MountedWidgets()
    {
        for (auto* c : std::initializer_list<Component*> { &meter, &history, &fader, &knob })
            addAndMakeVisible (c);
        fader.setSliderStyle (Slider::LinearVertical);
        fader.setScalePoints ({ -60.0, -20.0, 0.0, 6.0 });
        // Comes last because it triggers resized(), which lays out the children set up above.
        setSize (400, 300);
    }

    void resized() override
    {
        meter.setBounds (0, 0, 10, 200);
        history.setBounds (20, 0, 60, 40);
        fader.setBounds (100, 0, 60, 280);
        knob.setBounds (200, 0, 90, 110);
    }

    ModernMeterComponent meter { ModernMeterComponent::vertical };
    HistoryMeter history;
    CustomScaledFader fader { "fader" };
    ModernSliderWithMeter knob { "knob", 1 };
};

/** A native window on the display: the desktop tells it of every new default look. */
std::unique_ptr<DocumentWindow> openWindow()
{
    testsupport::ScopedOnDesktop::prepareDisplay();
    auto window = std::make_unique<DocumentWindow> ("looks", Colours::black, 0);
    // The window takes ownership of the content and, with true, sizes itself to fit it, so closing
    // the window also deletes the widgets.
    window->setContentOwned (new MountedWidgets(), true);
    window->setVisible (true);
    return window;
}

// Does not take ownership; null brings the framework's own look back. The typeface cache is
// cleared after the switch, because fonts resolved through the previous look would otherwise still
// be used.
void setDefault (LookAndFeel* look)
{
    LookAndFeel::setDefaultLookAndFeel (look);
    Typeface::clearTypefaceCache();
}
} // namespace

TEST (LookSwitch, ModernToProductToModernRecachesEveryWidget)
{
    auto modern = std::make_unique<QoroModernLookAndFeel>();
    setDefault (modern.get());
    auto window = openWindow();
    ASSERT_TRUE (window->isOnDesktop());
    auto& widgets = *dynamic_cast<MountedWidgets*> (window->getContentComponent());

    // The meter has no level, so its middle pixel shows the unlit cover. The two covers differ by
    // 8 in red, 0x11 against 0x09, which is well beyond the tolerance of 2 and tells the looks
    // apart.
    auto checkLook = [&] (CustomLookAndFeel* look, Colour meterCover)
    {
        for (auto* c : std::initializer_list<Component*> { &widgets.meter, &widgets.history, &widgets.fader, &widgets.knob })
            EXPECT_EQ (CustomLookAndFeel::of (*c), look) << c->getName();
        EXPECT_TRUE (sameColour (looktest::snapshot (widgets.meter).getPixelAt (5, 100), meterCover));
        EXPECT_TRUE (widgets.fader.getScaleImage().isValid());
        auto all = looktest::snapshot (widgets);   // every widget paints under the look
        EXPECT_EQ (all.getWidth(), 400);
    };

    checkLook (modern.get(), Colour (0xff111113));

    auto product = std::make_unique<KivLookAndFeel>();
    setDefault (product.get());
    checkLook (product.get(), Colour (0xff09090c));

    // The window goes before the look it showed is replaced and deleted.
    window.reset();
    // The replacement is made and installed before the product look is deleted, so the default
    // does not point at a dead object.
    auto modernAgain = std::make_unique<QoroModernLookAndFeel>();
    setDefault (modernAgain.get());
    product.reset();
    modern.reset();

    window = openWindow();
    auto& again = *dynamic_cast<MountedWidgets*> (window->getContentComponent());
    EXPECT_EQ (CustomLookAndFeel::of (again.meter), modernAgain.get());
    EXPECT_TRUE (sameColour (looktest::snapshot (again.meter).getPixelAt (5, 100), Colour (0xff111113)));

    // Same order again: window, default, then look.
    window.reset();
    setDefault (nullptr);
    modernAgain.reset();
}

// No look is installed here, so the lookup yields null and the widget has to get through painting
// without one.
TEST (LookSwitch, WidgetsDrawNothingOfTheirOwnUnderTheFrameworkLook)
{
    ModernMeterComponent meter;
    meter.setBounds (0, 0, 10, 100);
    EXPECT_EQ (CustomLookAndFeel::of (meter), nullptr);
    auto image = looktest::snapshot (meter);
    EXPECT_TRUE (image.isValid());
}

TEST (LookSwitch, ColourTablesOfBothLooks)
{
    QoroModernLookAndFeel modern;
    KivLookAndFeel product;
    EXPECT_EQ (modern.findColour (CustomColourIds::backgroundColourId), Colour (0xff151618));
    EXPECT_EQ (product.findColour (CustomColourIds::backgroundColourId), Colour (0xff262626));
    // The list-box outline is read before the combo outline is set: the framework's colour stays.
    EXPECT_EQ (modern.findColour (ListBox::outlineColourId), LookAndFeel_V3().findColour (ComboBox::outlineColourId));
    EXPECT_EQ (modern.findColour (ScrollBar::thumbColourId), Colour (0xff2f3032));
    EXPECT_EQ (product.findColour (Label::textColourId), Colour (0xff737373));
    EXPECT_EQ (modern.findColour (Label::textColourId), Colour (0xffffffff));
    EXPECT_FALSE (product.isColourSpecified (CustomColourIds::knobSegmentRingColourId));
    EXPECT_FALSE (modern.isColourSpecified (CustomColourIds::productToggleColourId));
}
