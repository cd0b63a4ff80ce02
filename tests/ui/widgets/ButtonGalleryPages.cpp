// Gallery pages of the widget kit's buttons, labels, indicators and overlays.

#include "tests/ui/gallery/Gallery.h"
#include "ui/widgets/AnimatedLinkButton.h"
#include "ui/widgets/BrowseButton.h"
#include "ui/widgets/CancelButton.h"
#include "ui/widgets/ChannelIndicatorColour.h"
#include "ui/widgets/ChannelLinkButton.h"
#include "ui/widgets/ChannelStripName.h"
#include "ui/widgets/DeleteButton.h"
#include "ui/widgets/IndicatorLED.h"
#include "ui/widgets/LargeSaveButton.h"
#include "ui/widgets/ModernGroupComponent.h"
#include "ui/widgets/ModernLinkButton.h"
#include "ui/widgets/ModernPolarityButton.h"
#include "ui/widgets/ModernToggleButton.h"
#include "ui/widgets/NextButton.h"
#include "ui/widgets/OkButton.h"
#include "ui/widgets/OverlayComponent.h"
#include "ui/widgets/RadioButton.h"
#include "ui/widgets/TextEditorWithPlaceholder.h"
#include "ui/widgets/UpdateButton.h"
#include "ui/widgets/ViewPortFadeOverlay.h"

namespace
{
/** Runs a button's fade to its end. */
void settle (IlluminatedButton& button)
{
    // A full fade takes eight moving steps and a ninth that stops the timer, so 20 leaves room to
    // spare. The cap also ends the loop for a button whose timer keeps running.
    for (int i = 0; i < 20 && button.isFading(); ++i)
        button.timerCallback();
}

// Builds the icon in unit coordinates, which the button scales to its centred square: a small box
// for the magnet, a cone that widens from 0.2 to 0.5 in height, and one sound wave.
juce::Path speakerIcon()
{
    juce::Path icon;
    icon.addRectangle (0.2f, 0.4f, 0.15f, 0.2f);
    icon.startNewSubPath (0.35f, 0.4f);
    icon.lineTo (0.55f, 0.25f);
    icon.lineTo (0.55f, 0.75f);
    icon.lineTo (0.35f, 0.6f);
    icon.closeSubPath();
    // The wave stays an open curve. Stroked, it is a thin arc; filled, its two ends are joined by
    // a straight line, so it becomes a sliver.
    icon.startNewSubPath (0.68f, 0.35f);
    icon.quadraticTo (0.78f, 0.5f, 0.68f, 0.65f);
    return icon;
}

/** A page of plain content for the overlay to dim: stripes and a caption. */
struct StripedContent : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        // Stripes start at multiples of 20, and the last may run past the right edge, where
        // painting is clipped. At a width of 250 it starts at 240 and shows 10 pixels.
        for (int x = 0; x < getWidth(); x += 20)
        {
            // The stripe index decides the colour: x = 0 gives index 0, blue; x = 20 gives 1,
            // green; x = 40 is blue again.
            g.setColour ((x / 20) % 2 == 0 ? juce::Colour (0xff068fd3) : juce::Colour (0xff1dc288));
            g.fillRect (x, 0, 20, getHeight());
        }
        g.setColour (juce::Colours::white);
        g.drawText ("content", getLocalBounds(), juce::Justification::centred);
    }
};
} // namespace

// Sets states without notification and steps the fades by hand, so the page shows fixed moments of
// each animation instead of depending on running timers. The board takes over each widget and
// hands back a reference for the set-up that follows.
GALLERY_PAGE ("widgets/buttons", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (560, 330);

    // Illuminated buttons: off, half way through the fade (as under the pointer), on.
    const juce::Colour off (0xff2f3032), on (0xff1bc388), text (0xffffffff);
    // One step moves the illumination by 0.125, so 0, 4 and 8 steps leave it at 0.0, 0.5 and 1.0.
    const int fadeSteps[] = { 0, 4, 8 };
    const char* names[] = { "off", "half", "on" };
    for (int i = 0; i < 3; ++i)
    {
        auto& b = board->add (std::make_unique<IlluminatedButton> ("MUTE", off, on, text, 0), { 10 + i * 80, 20, 70, 30 });
        b.setButtonText ("MUTE");
        // The toggle starts the fade towards on. The first button must stay untoggled, or it would
        // no longer stand for the off state.
        if (fadeSteps[i] > 0)
            b.setToggleState (true, juce::dontSendNotification);
        // An exact number of steps is needed here; settle() would carry the middle button on to
        // full illumination.
        for (int step = 0; step < fadeSteps[i]; ++step)
            b.timerCallback();
        board->caption (names[i], { 10 + i * 80, 52, 70, 14 });
    }
    // This constructor takes the text colour first and then one base colour; the on colour is a
    // brightened form of that base, which is why the button is settled before it is shown.
    auto& brightened = board->add (std::make_unique<IlluminatedButton> ("SOLO", text, juce::Colour (0xffd4b730), 0), { 250, 20, 70, 30 });
    brightened.setButtonText ("SOLO");
    brightened.setToggleState (true, juce::dontSendNotification);
    settle (brightened);
    board->caption ("text, colour: on", { 250, 52, 100, 14 });

    // Icons: stroked, filled and toggled.
    auto& icon = board->add (std::make_unique<IlluminatedButton> ("Speaker", off, 0), { 10, 80, 40, 40 });
    // The second argument makes the button draw itself as an icon, without the usual button
    // background.
    icon.setIconPath (speakerIcon(), true);
    icon.setIconStrokeThickness (2.0f);
    auto& iconOn = board->add (std::make_unique<IlluminatedButton> ("Speaker on", off, 0), { 60, 80, 40, 40 });
    iconOn.setIconPath (speakerIcon(), true);
    // A thickness of zero fills the path instead of stroking it.
    iconOn.setIconStrokeThickness (0.0f);
    iconOn.setToggleState (true, juce::dontSendNotification);
    settle (iconOn);
    auto& textOnly = board->add (std::make_unique<IlluminatedButton> ("A", off, 0), { 110, 80, 40, 40 });
    textOnly.setButtonText ("A");
    // With an empty path the icon mode falls back to drawing the button's text.
    textOnly.setIconPath ({}, true);
    board->caption ("icons, text as icon", { 10, 122, 160, 14 });

    // Polarity, link, animated link and toggles.
    auto& polarity = board->add (std::make_unique<ModernPolarityButton> ("Polarity"), { 200, 80, 40, 40 });
    polarity.setToggleState (true, juce::dontSendNotification);
    settle (polarity);
    board->add (std::make_unique<ModernPolarityButton> ("Polarity off"), { 250, 80, 40, 40 });
    board->caption ("polarity on, off", { 200, 122, 120, 14 });

    // The link widget wraps a button of its own, so toggle state and fade are reached through
    // getButton().
    auto& link = board->add (std::make_unique<ModernLinkButton> ("Input 1", "Input 2"), { 10, 150, 140, 30 });
    link.getButton().setToggleState (true, juce::dontSendNotification);
    settle (link.getButton());
    board->caption ("link", { 10, 182, 140, 14 });

    auto& linked = board->add (std::make_unique<AnimatedLinkButton> ("Link 1", off), { 170, 150, 160, 40 });
    linked.setToggleState (true, juce::dontSendNotification);
    // An idle button reports exactly 1.0, so the loop has to go past that value to reach the
    // finished link. It relies on the timer callback pushing the progress above 1.0.
    while (linked.getProgress() <= 1.0)
        linked.timerCallback();
    auto& growing = board->add (std::make_unique<AnimatedLinkButton> ("Link 2", off), { 350, 150, 160, 40 });
    growing.setToggleState (true, juce::dontSendNotification);
    // Three steps of a ninth each leave the progress at about a third, with the connector partly
    // grown.
    growing.timerCallback();
    growing.timerCallback();
    growing.timerCallback();
    board->caption ("animated link: linked, growing", { 170, 192, 340, 14 });

    auto& toggleOn = board->add (std::make_unique<ModernToggleButton> (on, "Mono"), { 10, 220, 90, 24 });
    toggleOn.setToggleState (true, juce::dontSendNotification);
    board->add (std::make_unique<ModernToggleButton> (juce::Colour (0xfffa005a), "Dim"), { 110, 220, 90, 24 });
    board->caption ("toggles", { 10, 246, 190, 14 });
    return board;
})

GALLERY_PAGE ("widgets/image-buttons", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (560, 300);
    // Keeps the size a button gives itself and chooses just its position, with the caption two
    // pixels below. The board is captured by reference, so the helper must not be used once the
    // board has been returned.
    auto place = [&board] (std::unique_ptr<juce::Button> button, int x, int y, bool on, const juce::String& caption)
    {
        // Taken before the move: afterwards the pointer is empty, but the reference still names
        // the same button, whose size is read below.
        auto& b = *button;
        b.setToggleState (on, juce::dontSendNotification);
        board->add (std::move (button), { x, y, b.getWidth(), b.getHeight() });
        board->caption (caption, { x, y + b.getHeight() + 2, 120, 14 });
    };

    place (std::make_unique<BrowseButton>(), 10, 10, false, "browse");
    place (std::make_unique<DeleteButton>(), 70, 10, false, "delete");
    place (std::make_unique<RadioButton>(), 130, 10, false, "radio off");
    place (std::make_unique<RadioButton>(), 200, 10, true, "radio on");
    place (std::make_unique<ChannelLinkButton>(), 270, 10, false, "link off");
    place (std::make_unique<ChannelLinkButton>(), 340, 10, true, "link on");
    place (std::make_unique<LargeSaveButton>(), 10, 80, false, "save");
    place (std::make_unique<CancelButton>(), 140, 80, false, "cancel off");
    place (std::make_unique<CancelButton>(), 270, 80, true, "cancel on");
    place (std::make_unique<NextButton>(), 400, 80, false, "next");
    place (std::make_unique<OkButton>(), 10, 170, false, "ok off");
    place (std::make_unique<OkButton>(), 140, 170, true, "ok on");
    place (std::make_unique<UpdateButton>(), 270, 170, false, "update");
    return board;
})

GALLERY_PAGE ("widgets/labels", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (560, 380);

    // Channel names with and without their caption.
    auto& named = board->add (std::make_unique<ChannelStripName> ("Channel 1", ChannelStripName::analogue), { 10, 10, 110, 60 });
    // Replaces the name given to the constructor, so the strip shows VOX and not Channel 1.
    named.setName ("VOX");
    named.setTypeLabelShown (true);
    // Passing true puts animated components at their final positions, so the page shows the
    // finished layout and not a frame on the way.
    named.getAnimator().cancelAllAnimations (true);
    auto& plain = board->add (std::make_unique<ChannelStripName> ("Channel 2", ChannelStripName::daw), { 130, 10, 110, 60 });
    plain.setName ("KICK");
    board->caption ("name with caption, without", { 10, 72, 230, 14 });

    board->add (std::make_unique<TextEditorWithPlaceholder> ("Preset", "Enter a preset name"), { 260, 20, 180, 26 });
    board->caption ("placeholder", { 260, 48, 180, 14 });

    // LEDs in three states (the last without a colour), and the five channel colours.
    for (int state = 0; state < 3; ++state)
    {
        // The map has entries for states 0 and 1; state 2 finds none.
        auto& led = board->add (std::make_unique<IndicatorLED> (std::map<int, juce::Colour> { { 0, juce::Colour (0xff1bc388) },
                                                                                               { 1, juce::Colour (0xfffa005a) } }),
                                { 10 + state * 40, 100, 30, 30 });
        led.setState (state);
    }
    board->caption ("LED 0, 1, none", { 10, 132, 120, 14 });

    for (int i = 0; i < 5; ++i)
        board->add (std::make_unique<ChannelIndicatorColour> ("Colour", i), { 150 + i * 50, 100, 40, 40 });
    auto& fading = board->add (std::make_unique<ChannelIndicatorColour> ("Fading", 1), { 410, 100, 40, 40 });
    // Passing true asks for a fade instead of a jump. Two timer steps then leave the colour on its
    // way from index 1 to index 3.
    fading.setColourIndex (3, true);
    fading.timerCallback();
    fading.timerCallback();
    board->caption ("channel colours; fading 1 to 3", { 150, 142, 300, 14 });

    // Group frames, a fade over a view's edge and an overlay page over its content.
    board->add (std::make_unique<ModernGroupComponent> (true, "Group", "OUTPUTS"), { 10, 170, 160, 90 });
    board->add (std::make_unique<ModernGroupComponent> (false, "Group", "INPUTS"), { 180, 170, 160, 90 });
    board->add (std::make_unique<StripedContent>(), { 360, 170, 180, 40 });
    // Added after the stripes it covers, and over their left 60 of 180 pixels, so faded and plain
    // content can be compared side by side.
    board->add (std::make_unique<ViewPortFadeOverlay>(), { 360, 170, 60, 40 });
    board->caption ("groups; view fade", { 10, 262, 330, 14 });

    auto& content = board->add (std::make_unique<StripedContent>(), { 10, 285, 250, 80 });
    // The overlay gets a plain pointer to content that the board owns, and the same bounds, so it
    // covers the stripes exactly. The alpha of 0xb0 lets about 31 % of them show through.
    auto& overlay = board->add (std::make_unique<OverlayComponent> (&content, juce::Colour (0xb0000000)), { 10, 285, 250, 80 });
    overlay.setOnBackButton ([] {});
    overlay.setOnVisibilityChanged ([] (bool) {});
    overlay.setOverlayVisible (true);
    // This loop has no step limit, so it depends on the overlay's fade ending by itself.
    while (overlay.isFading())
        overlay.timerCallback();
    // An overlay can also be made without content, in which case there is nothing beneath it to
    // dim.
    board->add (std::make_unique<OverlayComponent> (nullptr, juce::Colours::black), { 280, 285, 120, 80 });
    board->caption ("overlay over content; without", { 270, 367, 280, 14 });
    return board;
})
