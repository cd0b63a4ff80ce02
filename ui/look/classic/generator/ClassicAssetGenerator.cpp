// classic_asset_generator: draws the classic look's bitmaps and the classic preset dialogs'
// backgrounds, and serialises its two typefaces from free fonts, into ui/look/classic.
//
//   classic_asset_generator --out <folder>     writes every asset
//   classic_asset_generator --check <folder>   exits 1 unless the folder holds exactly what
//                                              it would write
// Options: --bold-sans <font file> (default DejaVu Sans Bold), --marker <font file> (default
// Comic Neue Bold).
//
// All pictures are double-resolution artwork: the look draws them at half their pixel size.

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <map>

using namespace juce;

namespace
{
constexpr float pi = MathConstants<float>::pi;
constexpr float knobStart = -0.75f * pi; // the pointer at seven o'clock ...
constexpr float knobEnd = 0.75f * pi;    // ... turns clockwise to five o'clock

const Colour pointerColour (0xfff4efe1);
const Colour tickColour (0xffd0d0d0);
const Colour panelTop (0xff36383c), panelBottom (0xff1e1f22);

//==============================================================================
// Knobs

float angleForFrame (int frame, int lastFrame)
{
    return knobStart + (knobEnd - knobStart) * (float) frame / (float) lastFrame;
}

/** The still part of a knob cap: rim and face, lit from above. */
void drawCapBody (Graphics& g, Point<float> c, float r)
{
    g.setGradientFill (ColourGradient (Colour (0xff73777e), c.x, c.y - r, Colour (0xff121315), c.x, c.y + r, false));
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);

    const auto face = r * 0.8f;
    g.setGradientFill (ColourGradient (Colour (0xff4f535a), c.x - face * 0.6f, c.y - face * 0.8f, Colour (0xff222427),
                                       c.x + face * 0.6f, c.y + face * 0.9f, false));
    g.fillEllipse (c.x - face, c.y - face, face * 2.0f, face * 2.0f);
    g.setColour (Colours::white.withAlpha (0.14f));
    g.drawEllipse (c.x - face, c.y - face, face * 2.0f, face * 2.0f, r * 0.02f);
}

/** The turning part of a knob cap: notches in the rim and the pointer, at the angle
    (clockwise from twelve o'clock). The filmstrip holds only these, over a clear ground. */
void drawCapPointer (Graphics& g, Point<float> c, float r, float angle)
{
    g.setColour (Colours::black.withAlpha (0.45f));
    for (int i = 0; i < 8; ++i)
    {
        const auto a = angle + 2.0f * pi * ((float) i + 0.5f) / 8.0f;
        g.drawLine (Line<float> (c.getPointOnCircumference (r * 0.84f, a), c.getPointOnCircumference (r * 0.98f, a)), r * 0.05f);
    }

    const auto face = r * 0.8f;
    const Line<float> pointer (c.getPointOnCircumference (face * 0.25f, angle), c.getPointOnCircumference (face * 0.95f, angle));
    const Point<float> shadowOffset (r * 0.02f, r * 0.03f);
    g.setColour (Colours::black.withAlpha (0.5f));
    g.drawLine ({ pointer.getStart() + shadowOffset, pointer.getEnd() + shadowOffset }, r * 0.12f);

    Path line;
    line.startNewSubPath (pointer.getStart());
    line.lineTo (pointer.getEnd());
    g.setColour (pointerColour);
    g.strokePath (line, PathStrokeType (r * 0.1f, PathStrokeType::curved, PathStrokeType::rounded));
}

Image filmstrip (int side, int lastFrame, float capRadius)
{
    Image strip (Image::ARGB, side, side * (lastFrame + 1), true);
    Graphics g (strip);
    const auto centre = (float) side * 0.5f;
    for (int frame = 0; frame <= lastFrame; ++frame)
        drawCapPointer (g, { centre, centre + (float) (frame * side) }, capRadius, angleForFrame (frame, lastFrame));
    return strip;
}

/** The recess a knob sits in, with the still cap. */
Image knobBackground (int side, float wellRadius, float capRadius)
{
    Image image (Image::ARGB, side, side, true);
    Graphics g (image);
    const auto c = (float) side * 0.5f;
    g.setGradientFill (ColourGradient (Colour (0xff08080a), c, c - wellRadius, Colour (0xff303236), c, c + wellRadius, false));
    g.fillEllipse (c - wellRadius, c - wellRadius, wellRadius * 2.0f, wellRadius * 2.0f);
    g.setColour (Colour (0xff46494e));
    g.drawEllipse (c - wellRadius, c - wellRadius, wellRadius * 2.0f, wellRadius * 2.0f, wellRadius * 0.025f);
    drawCapBody (g, { c, c }, capRadius);
    return image;
}

/** A glow ring fading outwards from the inner radius. */
Image halo (int side, float inner, Colour colour)
{
    Image image (Image::ARGB, side, side, true);
    Graphics g (image);
    const auto c = (float) side * 0.5f;
    const auto outer = c;
    ColourGradient glow (colour, c, c, colour.withAlpha (0.0f), c + outer, c, true);
    glow.addColour (inner / outer, colour.withAlpha (0.95f));
    g.setGradientFill (glow);
    g.fillEllipse (0.0f, 0.0f, (float) side, (float) side);
    return image;
}

/** Scale ticks around the knob and a gloss over its cap, centred on the cap. */
Image knobOverlay (int side, Point<float> c, float capRadius, float tickInner, float tickOuter, int ticks)
{
    Image image (Image::ARGB, side, side, true);
    Graphics g (image);

    ColourGradient gloss (Colours::white.withAlpha (0.2f), c.x, c.y - capRadius, Colours::white.withAlpha (0.0f), c.x,
                          c.y, false);
    g.setGradientFill (gloss);
    g.fillEllipse (c.x - capRadius * 0.7f, c.y - capRadius * 0.9f, capRadius * 1.4f, capRadius * 0.95f);

    g.setColour (tickColour);
    for (int i = 0; i < ticks; ++i)
    {
        const auto a = angleForFrame (i, ticks - 1);
        const auto major = i == 0 || i == ticks - 1 || i == ticks / 2;
        const Line<float> tick (c.getPointOnCircumference (tickInner, a), c.getPointOnCircumference (major ? tickOuter : (tickInner + tickOuter) * 0.5f, a));
        g.drawLine (tick, major ? capRadius * 0.06f : capRadius * 0.04f);
    }
    return image;
}

//==============================================================================
// Fader caps and combo boxes

/** A fader cap: a rounded body with grip lines and a white reading line across its middle. */
Image faderCap (int width, int height, Colour body, bool over)
{
    Image image (Image::ARGB, width, height, true);
    Graphics g (image);
    const auto inset = (float) width * 0.05f;
    const auto area = Rectangle<float> ((float) width, (float) height).reduced (inset);
    const auto corner = (float) width * 0.12f;
    const auto top = over ? body.brighter (0.45f) : body.brighter (0.2f);
    const auto bottom = over ? body.brighter (0.1f) : body.darker (0.35f);

    g.setGradientFill (ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, corner);
    g.setColour (Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (area, corner, (float) width * 0.04f);

    const auto mid = (float) height * 0.5f;
    g.setColour (Colours::black.withAlpha (0.3f));
    for (float d : { 0.2f, 0.3f, -0.2f, -0.3f })
        g.fillRect (area.getX() + corner * 0.5f, mid + (float) height * d, area.getWidth() - corner, (float) height * 0.025f);

    g.setColour (Colours::white.withAlpha (over ? 1.0f : 0.9f));
    g.fillRect (area.getX() + 1.0f, mid - (float) height * 0.025f, area.getWidth() - 2.0f, (float) height * 0.05f);
    return image;
}

/** A light combo box with a marker lamp at the left and an arrow at the right. */
Image comboBox (Colour top, Colour bottom, Colour marker)
{
    Image image (Image::ARGB, 448, 48, true);
    Graphics g (image);
    const auto area = Rectangle<float> (1.0f, 1.0f, 446.0f, 46.0f);
    g.setGradientFill (ColourGradient (top, 0.0f, 1.0f, bottom, 0.0f, 47.0f, false));
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (Colour (0xff55585d));
    g.drawRoundedRectangle (area.reduced (1.0f), 8.0f, 2.0f);

    // The marker lamp: (6, 9) to (12, 15) once drawn at half size.
    g.setColour (marker);
    g.fillRoundedRectangle (12.0f, 18.0f, 12.0f, 12.0f, 3.0f);
    g.setColour (Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (11.0f, 17.0f, 14.0f, 14.0f, 3.0f, 1.5f);

    g.setColour (Colours::black.withAlpha (0.25f));
    g.fillRect (392.0f, 8.0f, 2.0f, 32.0f);
    Path arrow;
    arrow.addTriangle (406.0f, 19.0f, 430.0f, 19.0f, 418.0f, 31.0f);
    g.setColour (Colour (0xff3a3c40));
    g.fillPath (arrow);
    return image;
}

//==============================================================================
// Typefaces

/** Whether the data starts like a TrueType or OpenType font: the framework's font engine does
    not survive being handed anything else. */
bool looksLikeFont (const MemoryBlock& data)
{
    if (data.getSize() < 12)
        return false;
    const auto tag = String::fromUTF8 (static_cast<const char*> (data.getData()), 4);
    const auto* bytes = static_cast<const uint8*> (data.getData());
    return tag == "OTTO" || tag == "true" || tag == "ttcf" || (bytes[0] == 0 && bytes[1] == 1 && bytes[2] == 0 && bytes[3] == 0);
}

/** The framework's serialised custom typeface of characters 32 to 255 of a font file. */
MemoryBlock serialiseTypeface (const File& fontFile, const String& name, bool bold)
{
    MemoryBlock fontData;
    if (! fontFile.loadFileAsData (fontData) || ! looksLikeFont (fontData))
        return {};
    // A file the font engine cannot read gives a typeface without a name, which must not be used.
    auto system = Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());
    if (system == nullptr || system->getName().isEmpty())
        return {};

    CustomTypeface custom;
    custom.setCharacteristics (name, system->getAscent(), bold, false, ' ');
    custom.addGlyphsFromOtherTypeface (*system, 32, 224);
    MemoryBlock out;
    {
        MemoryOutputStream stream (out, false);
        custom.writeToStream (stream);
    }
    return out;
}

Typeface::Ptr readTypeface (const MemoryBlock& block)
{
    MemoryInputStream stream (block, false);
    return new CustomTypeface (stream);
}

//==============================================================================
// The preset dialogs' backgrounds (bounds in the dialogs' own coordinates, drawn here at twice)

struct DialogueFonts
{
    Typeface::Ptr title, label;
};

void dialoguePanel (Graphics& g, int width, int height, const String& title, const DialogueFonts& fonts)
{
    g.setGradientFill (ColourGradient (panelTop, 0.0f, 0.0f, panelBottom, 0.0f, (float) height, false));
    g.fillAll();
    g.setColour (Colour (0xff141517));
    g.fillRect (0, 0, width, 48);
    g.setColour (Colour (0xff4a4d52));
    g.fillRect (0, 48, width, 1);
    g.setColour (Colour (0xff0c0c0d));
    g.drawRect (0, 0, width, height, 2);

    g.setColour (Colours::white);
    g.setFont (Font (fonts.title).withHeight (22.0f));
    g.drawText (title, 0, 8, width, 34, Justification::centred, false);
}

void label (Graphics& g, const String& text, Rectangle<int> area, Justification justification, const DialogueFonts& fonts)
{
    g.setColour (Colour (0xffdadada));
    g.setFont (Font (fonts.label).withHeight (17.0f));
    g.drawText (text, area, justification, false);
}

/** A recessed well for a list or a text field. */
void well (Graphics& g, Rectangle<float> area)
{
    g.setColour (Colour (0xff141517));
    g.fillRoundedRectangle (area, 4.0f);
    g.setGradientFill (ColourGradient (Colours::black.withAlpha (0.5f), 0.0f, area.getY(), Colours::transparentBlack, 0.0f,
                                       area.getY() + 6.0f, false));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (Colour (0xff4a4d52));
    g.drawRoundedRectangle (area, 4.0f, 1.0f);
}

/** What differs between the two dialogs' pictures. */
struct DialogueLayout
{
    int width, height;
    String title, browseLabel, heading;
    Rectangle<int> headingArea;
    Rectangle<float> well;
    String hint;
    int dividerY;
};

Image dialogueBackground (const DialogueLayout& layout, const DialogueFonts& fonts)
{
    Image image (Image::RGB, layout.width * 2, layout.height * 2, true);
    Graphics g (image);
    g.addTransform (AffineTransform::scale (2.0f));

    dialoguePanel (g, layout.width, layout.height, layout.title, fonts);
    label (g, layout.browseLabel, { 40, 75, 130, 20 }, Justification::centredRight, fonts); // beside the browse button
    label (g, layout.heading, layout.headingArea, Justification::centredLeft, fonts);
    well (g, layout.well);
    if (layout.hint.isNotEmpty())
    {
        g.setColour (Colour (0xff9a9ca0));
        g.setFont (Font (fonts.label).withHeight (13.0f));
        g.drawText (layout.hint, (int) layout.well.getX(), (int) layout.well.getBottom(), (int) layout.well.getWidth(), 14,
                    Justification::centred, false);
    }
    g.setColour (Colour (0xff4a4d52));
    g.fillRect (20, layout.dividerY, layout.width - 40, 1);
    return image;
}

//==============================================================================

MemoryBlock png (const Image& image)
{
    MemoryBlock block;
    MemoryOutputStream stream (block, false);
    PNGImageFormat().writeImageToStream (image, stream);
    stream.flush();
    return block;
}

String option (const StringArray& args, const String& name, const String& fallback)
{
    const auto i = args.indexOf (name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}
} // namespace

int main (int argc, char** argv)
{
    StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto outFolder = option (args, "--out", {});
    const auto checkFolder = option (args, "--check", {});
    if (outFolder.isEmpty() == checkFolder.isEmpty())
    {
        std::cerr << "usage: classic_asset_generator (--out | --check) <folder> [--bold-sans <font>] [--marker <font>]\n";
        return 2;
    }

    const File boldSans (option (args, "--bold-sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    const File marker (option (args, "--marker", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"));

    std::map<String, MemoryBlock> assets;
    assets["zurich-bdex-bt.typeface"] = serialiseTypeface (boldSans, "Zurich BdEx BT", true);
    assets["delarge-marker-pen.typeface"] = serialiseTypeface (marker, "delarge marker pen", false);
    for (auto& [name, block] : assets)
        if (block.isEmpty())
        {
            std::cerr << "cannot read the font for " << name << "\n";
            return 1;
        }

    // The knob geometry: cap, recess, halo and ticks share one centre once drawn (the large
    // knob's at (59.5, 59.5), the small one's at (30, 30)); the cap is the same size in the
    // background and in the filmstrip.
    assets["large-knob-filmstrip.png"] = png (filmstrip (170, 100, 80.0f));
    assets["large-knob-overlay.png"] = png (knobOverlay (240, { 119.0f, 119.0f }, 80.0f, 98.0f, 114.0f, 11));
    assets["large-knob-background.png"] = png (knobBackground (210, 90.0f, 80.0f));
    assets["large-knob-halo.png"] = png (halo (210, 84.0f, Colour (0xffffc85a)));
    assets["small-fader-cap-1.png"] = png (faderCap (50, 60, Colour (0xffc8282d), false));
    assets["small-fader-cap-1-over.png"] = png (faderCap (50, 60, Colour (0xffc8282d), true));
    assets["small-fader-cap-2.png"] = png (faderCap (50, 60, Colour (0xff2a5fc8), false));
    assets["small-fader-cap-2-over.png"] = png (faderCap (50, 60, Colour (0xff2a5fc8), true));
    assets["small-knob-overlay.png"] = png (knobOverlay (120, { 60.0f, 60.0f }, 40.0f, 46.0f, 57.0f, 11));
    assets["small-knob-filmstrip.png"] = png (filmstrip (90, 60, 41.0f));
    assets["small-knob-background.png"] = png (knobBackground (120, 43.0f, 40.0f));
    assets["small-knob-halo-red.png"] = png (halo (100, 38.0f, Colour (0xffff2020)));
    assets["small-knob-halo-blue.png"] = png (halo (100, 38.0f, Colour (0xff2060ff)));
    assets["small-knob-halo-violet.png"] = png (halo (100, 38.0f, Colour (180, 129, 208)));
    assets["large-fader-cap.png"] = png (faderCap (80, 120, Colour (0xff7c8086), false));
    assets["large-fader-cap-over.png"] = png (faderCap (80, 120, Colour (0xff7c8086), true));
    assets["combo-box.png"] = png (comboBox (Colour (0xffe2e3e5), Colour (0xffb9bbbf), Colour (0xff6b6e72)));
    assets["combo-box-over.png"] = png (comboBox (Colour (0xffeff0f2), Colour (0xffcacccf), Colour (0xff38c2ff)));
    assets["combo-box-down.png"] = png (comboBox (Colour (0xffaeb0b4), Colour (0xffd2d4d7), Colour (0xffff9a1f)));

    const DialogueFonts fonts { readTypeface (assets["zurich-bdex-bt.typeface"]), readTypeface (assets["delarge-marker-pen.typeface"]) };
    // Around the list (50, 152, 300, 328) and the name editor (56, 153, 288, 24).
    assets["manage-presets-background.png"] = png (dialogueBackground (
        { 400, 600, "Manage Presets", "Load from file", "Presets", { 50, 128, 300, 20 }, { 46.0f, 148.0f, 308.0f, 336.0f },
          "Double-click a preset to load it", 500 },
        fonts));
    assets["save-preset-background.png"] = png (dialogueBackground (
        { 400, 300, "Save Preset", "Export to file", "Preset name", { 56, 129, 288, 20 }, { 52.0f, 150.0f, 296.0f, 30.0f }, {}, 200 },
        fonts));

    if (outFolder.isNotEmpty())
    {
        const auto folder = File::getCurrentWorkingDirectory().getChildFile (outFolder);
        folder.createDirectory();
        for (auto& [name, block] : assets)
        {
            if (! folder.getChildFile (name).replaceWithData (block.getData(), block.getSize()))
            {
                std::cerr << "cannot write " << name << "\n";
                return 1;
            }
            std::cout << name << " " << block.getSize() << " bytes\n";
        }
        return 0;
    }

    const auto folder = File::getCurrentWorkingDirectory().getChildFile (checkFolder);
    int differing = 0;
    for (auto& [name, block] : assets)
    {
        MemoryBlock existing;
        if (! folder.getChildFile (name).loadFileAsData (existing) || existing != block)
        {
            std::cerr << name << " differs from what the generator draws\n";
            ++differing;
        }
    }
    std::cout << assets.size() - (size_t) differing << " of " << assets.size() << " assets reproduced\n";
    return differing == 0 ? 0 : 1;
}
