// Gallery page of the registration window: its content over the dialogue's grey, with a
// stand-in page where the browser goes, unticked and ticked.

#include "app/registration/ProductRegistrationComponent.h"
#include "tests/app/registration/FakeRegistrationBrowser.h"
#include "tests/ui/gallery/Gallery.h"

namespace
{
/** The stand-in browser with something of a page on it. */
class SketchedPage : public FakeRegistrationBrowser
{
public:
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colour (0xff2d3a4a));
        g.fillRect (getLocalBounds().removeFromTop (60));
        g.setColour (juce::Colours::white);
        g.setFont (22.0f);
        g.drawText ("Register your KIV 16", 24, 0, getWidth() - 48, 60, juce::Justification::centredLeft);
        g.setColour (juce::Colour (0xffd0d4da));
        for (int i = 0; i < 4; ++i)
            g.drawRect (24, 90 + i * 56, juce::jmin (400, getWidth() - 48), 36);
    }
};

/** The dialogue's background behind the content, as the window shows it. */
class RegistrationWindowPicture : public juce::Component
{
public:
    explicit RegistrationWindowPicture (bool ticked)
    {
        content.getCheckBox().setToggleState (ticked, juce::dontSendNotification);
        addAndMakeVisible (content);
    }

    void resized() override { content.setBounds (getLocalBounds()); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF808080)); }

private:
    bool flag = false;
    ProductRegistrationComponent content { flag, std::make_unique<SketchedPage>() };
};
} // namespace

GALLERY_PAGE ("app/registration-window", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (1640, 760);
    board->caption ("1000 x 720 (a 1280 x 720 display), unticked", { 10, 2, 600, 14 });
    board->add (std::make_unique<RegistrationWindowPicture> (false), { 10, 20, 1000, 720 });
    board->caption ("600 x 400, ticked", { 1030, 2, 600, 14 });
    board->add (std::make_unique<RegistrationWindowPicture> (true), { 1030, 20, 600, 400 });
    return board;
});
