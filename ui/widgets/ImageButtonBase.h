#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <vector>

/** The rules by which the image buttons choose a picture, from the toggle state and the
    pointer (highlighted: over the button; down: pressed). */
namespace ImageButtonChoice
{
/** normal 0, over 1: over while highlighted or down. */
inline int normalOrOver (bool, bool highlighted, bool down) { return (highlighted || down) ? 1 : 0; }

/** normal 0, over 1, down 2. */
inline int normalOverDown (bool, bool highlighted, bool down) { return down ? 2 : (highlighted ? 1 : 0); }

/** off 0, off over 1, pressed 2, on 3. */
inline int offOverPressedOn (bool on, bool highlighted, bool down)
{
    if (down)
        return 2;
    if (! on)
        return highlighted ? 1 : 0;
    return highlighted ? 2 : 3;
}

/** off 0, off over 1, on 2, on over 3. */
inline int offOnWithOver (bool on, bool highlighted, bool down)
{
    return (on ? 2 : 0) + ((down || highlighted) ? 1 : 0);
}

/** off normal, off over, off down, on normal, on over, on down. */
inline int sixStates (bool on, bool highlighted, bool down)
{
    return (on ? 3 : 0) + (down ? 2 : (highlighted ? 1 : 0));
}
} // namespace ImageButtonChoice

/** A button of fixed size that paints one of its embedded pictures per state. The pictures
    are drawn at twice the display size and scaled down into the button. */
template <class ButtonBase>
class ImageButtonBase : public ButtonBase
{
public:
    struct Picture
    {
        const unsigned char* data;
        std::size_t size;
    };

    using Choice = int (*) (bool on, bool highlighted, bool down);

    /** The picture the button shows for the state. */
    int chooseImage (bool highlighted, bool down) const { return choice (this->getToggleState(), highlighted, down); }

    const std::vector<juce::Image>& getImages() const noexcept { return images; }
    int getFixedWidth() const noexcept { return fixedWidth; }
    int getFixedHeight() const noexcept { return fixedHeight; }

protected:
    ImageButtonBase (const juce::String& name, int width, int height, Choice chooser, std::initializer_list<Picture> pictures)
        : ButtonBase (name), choice (chooser), fixedWidth (width), fixedHeight (height)
    {
        for (const auto& p : pictures)
            images.push_back (juce::ImageCache::getFromMemory (p.data, (int) p.size));
        this->setSize (width, height);
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        const auto index = chooseImage (highlighted, down);
        if (index < 0 || index >= (int) images.size() || ! images[(size_t) index].isValid())
            return;

        const auto& image = images[(size_t) index];
        g.drawImage (image, 0, 0, fixedWidth, fixedHeight, 0, 0, image.getWidth(), image.getHeight());
    }

private:
    Choice choice;
    int fixedWidth, fixedHeight;
    std::vector<juce::Image> images;
};
