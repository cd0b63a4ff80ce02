// Gallery page of the notification-area icon's image, at its size and enlarged, on a light
// and a dark panel: the file's, and the picture drawn when the file is missing.

#include "app/shell/QoroSystemTrayIcon.h"
#include "tests/ui/gallery/Gallery.h"

namespace
{
// Both picture sources go through the same paint(), so the drawn picture is scaled and centred
// exactly as the file's is. The image is fetched anew on each paint and nothing is cached.
class TrayImagePicture : public juce::Component
{
public:
    TrayImagePicture (juce::Colour panel, int scale, bool drawn = false) : background (panel), factor (scale), useDrawn (drawn) {}

    void paint (juce::Graphics& g) override
    {
        g.fillAll (background);
        const auto image = useDrawn ? QoroSystemTrayIcon::drawPicture()
                                    : juce::ImageFileFormat::loadFrom (QoroSystemTrayIcon::getDefaultImageFile());
        // Without this branch a missing or unreadable file would leave a bare panel that looks
        // like an empty image.
        if (! image.isValid())
        {
            g.setColour (juce::Colours::red);
            g.drawText ("no Kiv-SysTray.png", getLocalBounds(), juce::Justification::centred);
            return;
        }
        // Low quality avoids blending neighbouring pixels, so at 4x the icon's own pixels stay
        // visible as blocks.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        // The size comes from the image, not from the panel: a 32-pixel image at factor 4 covers
        // 128 pixels and just fits the 130-pixel panels below, while a larger one is cut off at
        // the edges.
        g.drawImage (image, juce::Rectangle<float> ((float) image.getWidth() * (float) factor, (float) image.getHeight() * (float) factor)
                                .withCentre (getLocalBounds().toFloat().getCentre()));
    }

private:
    juce::Colour background;
    int factor;
    bool useDrawn;
};
} // namespace

// Needs the icon file to be found at run time; otherwise all four panels show the red message.
GALLERY_PAGE ("app/tray-image", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (440, 170);
    board->caption ("Kiv-SysTray.png: 1x and 4x on a light and a dark panel", { 10, 2, 400, 14 });
    board->add (std::make_unique<TrayImagePicture> (juce::Colour (0xffe8e8e8), 1), { 10, 20, 60, 60 });
    board->add (std::make_unique<TrayImagePicture> (juce::Colour (0xff202020), 1), { 80, 20, 60, 60 });
    board->add (std::make_unique<TrayImagePicture> (juce::Colour (0xffe8e8e8), 4), { 150, 20, 130, 130 });
    board->add (std::make_unique<TrayImagePicture> (juce::Colour (0xff202020), 4), { 290, 20, 130, 130 });
    return board;
});

// Same layout as the page above, so the two can be compared panel by panel. Passing true skips the
// file even when it exists.
GALLERY_PAGE ("app/tray-image-drawn", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (440, 170);
    board->caption ("The picture drawn without Kiv-SysTray.png: 1x and 4x", { 10, 2, 400, 14 });
    board->add (std::make_unique<TrayImagePicture> (juce::Colour (0xffe8e8e8), 1, true), { 10, 20, 60, 60 });
    board->add (std::make_unique<TrayImagePicture> (juce::Colour (0xff202020), 1, true), { 80, 20, 60, 60 });
    board->add (std::make_unique<TrayImagePicture> (juce::Colour (0xffe8e8e8), 4, true), { 150, 20, 130, 130 });
    board->add (std::make_unique<TrayImagePicture> (juce::Colour (0xff202020), 4, true), { 290, 20, 130, 130 });
    return board;
});
