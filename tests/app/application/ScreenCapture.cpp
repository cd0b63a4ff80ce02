// Writes the X display's root window to a PNG file: build/bin/screen_capture out.png
// (for looking at the running program under xvfb-run).
#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <iostream>

// The exit status tells a calling script what happened: 2 for a wrong argument count, 1 when the
// display, the grab or the file fails, 0 once the PNG is written.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "Usage: screen_capture <file.png>\n";
        return 2;
    }

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::cerr << "No display\n";
        return 1;
    }

    const auto root = DefaultRootWindow (display);
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, root, &attributes);
    auto* ximage = XGetImage (display, root, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap);
    if (ximage == nullptr)
    {
        XCloseDisplay (display);
        return 1;
    }

    // The image starts uncleared because the loops set each of its pixels. The inner scope
    // releases the bitmap access before the image is encoded.
    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
            {
                // Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so
                // 0xFF8000 becomes (255, 128, 0).
                const auto p = XGetPixel (ximage, x, y);
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff),
                                                           (juce::uint8) (p & 0xff)));
            }
    }
    XDestroyImage (ximage);
    XCloseDisplay (display);

    juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // FileOutputStream writes on from the end of an existing file, so an older capture has to go
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out) ? 0 : 1;
}
