// Gallery pages of the widget kit: meters, sliders and the scaled fader.

#include "tests/ui/gallery/Gallery.h"
#include "ui/widgets/CustomScaledFader.h"
#include "ui/widgets/HistoryMeter.h"
#include "ui/widgets/MeterGroupComponent.h"
#include "ui/widgets/ModernSliderWithMeter.h"

#include <cmath>

namespace
{
std::vector<double> faderPoints()
{
    // Finer steps near 0 dB, as a channel fader wants.
    std::vector<double> points;
    // Gives -60 to -25 in eight points. The strict comparison leaves -20 to the next loop, so that
    // it is not added twice.
    for (double v = -60.0; v < -20.0; v += 5.0)
        points.push_back (v);
    // Adds 53 points. Steps of 0.5 are exact in binary, so the sum reaches 6.0 without rounding
    // error and the comparison includes it.
    for (double v = -20.0; v <= 6.0; v += 0.5)
        points.push_back (v);
    return points;
}
} // namespace

GALLERY_PAGE ("widgets/meters", [] (gallery::Context& context) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (560, 320);

    // Bar meters at several levels; the peak of the second held above its level.
    const float levels[] = { -60.0f, -30.0f, -12.0f, -3.0f, 3.0f };
    // Plain pointers for setting levels later; the meters themselves were moved into the board,
    // which has to outlive their use here.
    std::vector<ModernMeterComponent*> bars;
    for (int i = 0; i < 5; ++i)
        bars.push_back (&board->add (std::make_unique<ModernMeterComponent>(), { 10 + i * 18, 20, 12, 200 }));
    auto& horizontal = board->add (std::make_unique<ModernMeterComponent> (ModernMeterComponent::horizontal), { 10, 240, 120, 8 });
    board->caption ("bars", { 0, 2, 110, 14 });

    // Combined meters, one clipping; a group of three; a history.
    auto& left = board->add (std::make_unique<ModernCombinedMeterComponent>(), { 130, 20, 30, 228 });
    auto& right = board->add (std::make_unique<ModernCombinedMeterComponent>(), { 165, 20, 30, 228 });
    left.setChannelName ("Mic 1");
    right.setClipState (2);
    board->caption ("combined", { 120, 2, 90, 14 });

    auto& group = board->add (std::make_unique<MeterGroupComponent> (3, std::function<void()> {}, juce::StringArray { "L", "R", "C" }),
                              { 220, 20, 100, 228 });
    board->caption ("group of 3", { 220, 2, 100, 14 });

    auto& history = board->add (std::make_unique<HistoryMeter>(), { 340, 20, 200, 60 });
    board->caption ("history", { 340, 2, 200, 14 });

    // Bar 1 is raised to -6 and ticked before it gets its final -30 from the list, which leaves a
    // peak to hold above the level. Setting the final levels first would lose that difference.
    bars[1]->setLevel (-6.0f);
    context.tick();
    for (int i = 0; i < 5; ++i)
        bars[(size_t) i]->setLevel (levels[i]);
    horizontal.setLevel (-20.0f);
    left.setLevel (-18.0f);
    right.setLevel (-1.0f);
    // The three channels get -40, -25 and -10, so each bar of the group stands at a different
    // height.
    for (int c = 0; c < 3; ++c)
        group.setLevel (c, -40.0f + 15.0f * (float) c);
    context.tick (3);
    // The combined meters, alone and in the group, are also stepped by hand after their levels are
    // set, so the page does not depend on their own timers firing.
    left.timerCallback();
    right.timerCallback();
    for (int c = 0; c < 3; ++c)
        group.getMeter (c)->timerCallback();

    for (int step = 0; step < 100; ++step)
    {
        // The absolute sine swings between 0 and 1, so levels run from -50 up to at most -5. At
        // 0.15 per step a hump takes about 21 steps, and 100 steps draw nearly five of them.
        history.addLevel (-50.0f + 45.0f * std::abs (std::sin ((float) step * 0.15f)));
        history.timerCallback();
    }
    return board;
})

GALLERY_PAGE ("widgets/sliders", [] (gallery::Context& context) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (560, 260);

    // The rotary styles, a disabled knob and the linear style 9.
    const int styles[] = { 0, 1, 2, 3, 7 };
    for (int i = 0; i < 5; ++i)
    {
        auto& s = board->add (std::make_unique<ModernSlider> ("style " + juce::String (styles[i]), styles[i]),
                              { 10 + i * 80, 20, 70, 70 });
        // Places the knobs at 0.3, 0.4 and so on up to 0.7 of their travel. Going through the
        // proportion keeps them evenly staggered whatever range or skew a slider has.
        s.setValue (s.proportionOfLengthToValue (0.3 + 0.1 * i));
        board->caption ("style " + juce::String (styles[i]), { 10 + i * 80, 92, 70, 14 });
    }
    auto& disabled = board->add (std::make_unique<ModernSlider> ("disabled", 1), { 410, 20, 70, 70 });
    disabled.setValue (-20.0);
    disabled.setEnabled (false);
    // Runs the timer down by hand so that the knob is pictured at rest. The loop relies on
    // timerCallback stopping the timer in the end.
    while (disabled.isTimerRunning())
        disabled.timerCallback();
    board->caption ("disabled", { 410, 92, 70, 14 });
    board->add (std::make_unique<ModernSlider> ("linear", 9), { 490, 20, 40, 120 }).setValue (4.0);
    board->caption ("style 9", { 480, 142, 60, 14 });

    // Sliders with meter: one showing its value, one its meter.
    auto& valueShown = board->add (std::make_unique<ModernSliderWithMeter> ("value", 1), { 10, 150, 90, 90 });
    // The range comes first so that -12 lies within it when the value is set.
    valueShown.setRange (-128.0, 0.0, 0.5);
    valueShown.setValue (-12.0);
    auto& meterShown = board->add (std::make_unique<ModernSliderWithMeter> ("meter", 1), { 120, 150, 90, 90 });
    meterShown.setRange (-128.0, 0.0, 0.5);
    meterShown.setValue (-12.0);
    // Ends the value display that setValue opened, which leaves this one showing its meter. The
    // slider beside it gets no such call and goes on showing its value.
    meterShown.timerCallback();
    meterShown.setMeterLevel (-9.0f);
    context.tick();
    board->caption ("value display", { 10, 240, 90, 14 });
    board->caption ("meter display", { 120, 240, 90, 14 });
    return board;
})

GALLERY_PAGE ("widgets/fader", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (260, 340);
    for (int i = 0; i < 2; ++i)
    {
        auto fader = std::make_unique<CustomScaledFader> ("fader");
        fader->setRange (-60.0, 6.0);
        fader->setScalePoints (faderPoints());
        // The taller fader stands at 0, among the half-unit points, and the shorter one at -30,
        // among the points 5 apart.
        fader->setValue (i == 0 ? 0.0 : -30.0);
        // The fader is fully set up before this line because the move leaves the local pointer
        // null.
        board->add (std::move (fader), { 20 + i * 120, 20, 90, i == 0 ? 300 : 200 });
    }
    board->caption ("300 px", { 20, 322, 90, 14 });
    board->caption ("200 px", { 140, 222, 90, 14 });
    return board;
})
