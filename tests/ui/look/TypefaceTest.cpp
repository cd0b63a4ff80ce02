// Which embedded typeface each font name resolves to, in both looks, straight from the look
// and through the framework's font path (which asks the default look).

#include "LookFixture.h"

#include "ui/look/KivLookAndFeel.h"
#include "ui/look/QoroModernLookAndFeel.h"

#include <map>
#include <set>

using namespace juce;

namespace
{
using ModernFace = QoroModernLookAndFeel::Face;
using KivFace = KivLookAndFeel::Face;

// One row of the table: a font name as a caller would ask for it, and the face it has to resolve
// to.
struct ModernCase
{
    const char* name;
    ModernFace face;
};

// Names are matched exactly except that a condensed medium still gets the medium face. Whatever is
// not recognised, the empty name and the other look's names included, falls back to bold.
const ModernCase modernCases[] = {
    { "T-Star Pro Bold", ModernFace::bold },
    { "T-Star Pro Medium", ModernFace::medium },
    { "T-Star Pro Medium Condensed", ModernFace::medium },
    { "T-Star Pro Regular", ModernFace::regular },
    { "OpenSans Regular", ModernFace::openSans },
    { "Open Sans", ModernFace::bold },                // not the exact name
    { "T-Star Pro", ModernFace::bold },
    { "<Sans-Serif>", ModernFace::bold },
    { "Urania Medium", ModernFace::bold },
    { "", ModernFace::bold },
};

struct KivCase
{
    const char* name;
    KivFace face;
};

// Here the fallback is Open Sans instead of bold. A family name without a weight, such as
// "Urania", counts as unknown, while an added "Italic" still gives the medium face.
const KivCase kivCases[] = {
    { "Urania Medium", KivFace::uraniaMedium },
    { "Urania Medium Italic", KivFace::uraniaMedium },
    { "Urania Bold", KivFace::uraniaBold },
    { "OpenSans Regular", KivFace::openSans },
    { "<Sans-Serif>", KivFace::openSans },
    { "T-Star Pro Medium", KivFace::openSans },
    { "Urania", KivFace::openSans },
};

// Asks the look directly, so the framework's font cache plays no part. The results are compared as
// pointers, which means that two names share a face only if the look hands out the same typeface
// object for both.
template <typename Look>
Typeface::Ptr resolve (Look& look, const String& name, int flags = Font::plain)
{
    return look.getTypefaceForFont (Font (name, 14.0f, flags));
}
} // namespace

TEST (LookTypefaces, ModernNamesPickTheirFaceWhateverTheFlags)
{
    QoroModernLookAndFeel look;
    // One name per face that is known to resolve to it. Each table row is compared with the
    // typeface its canonical name yields, so every face in the table needs an entry here, or the
    // lookup with at() throws.
    const std::map<ModernFace, const char*> canonical { { ModernFace::bold, "T-Star Pro Bold" },
                                                         { ModernFace::medium, "T-Star Pro Medium" },
                                                         { ModernFace::regular, "T-Star Pro Regular" },
                                                         { ModernFace::openSans, "OpenSans Regular" } };

    for (const auto& c : modernCases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (QoroModernLookAndFeel::faceFor (c.name), c.face);
        const auto expected = resolve (look, canonical.at (c.face));
        ASSERT_NE (expected, nullptr);
        EXPECT_EQ (resolve (look, c.name), expected);
        // Bold and italic flags must not change the choice: the name alone selects the face.
        EXPECT_EQ (resolve (look, c.name, Font::bold | Font::italic), expected);
    }

    // Four different embedded faces.
    std::set<Typeface*> faces;
    // The set holds raw pointers that are only counted, never followed. Two names that led to the
    // same typeface would leave fewer than four entries.
    for (const auto& [face, name] : canonical)
        faces.insert (resolve (look, name).get());
    EXPECT_EQ (faces.size(), 4u);
    EXPECT_EQ (resolve (look, "OpenSans Regular")->getName(), "Open Sans");
    // The name inside the embedded font differs from the name asked for, and only its beginning is
    // fixed here.
    EXPECT_TRUE (resolve (look, "T-Star Pro Bold")->getName().startsWith ("Manrope"));
}

TEST (LookTypefaces, ProductNamesPickTheirFace)
{
    KivLookAndFeel look;
    const std::map<KivFace, const char*> canonical { { KivFace::openSans, "OpenSans Regular" },
                                                      { KivFace::uraniaMedium, "Urania Medium" },
                                                      { KivFace::uraniaBold, "Urania Bold" } };

    for (const auto& c : kivCases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (KivLookAndFeel::faceFor (c.name), c.face);
        EXPECT_EQ (resolve (look, c.name), resolve (look, canonical.at (c.face)));
    }

    EXPECT_EQ (resolve (look, "Urania Medium")->getName(), "Inter");
    // Without this, a look that returned one face for both weights would still pass the table,
    // except for the faceFor checks.
    EXPECT_NE (resolve (look, "Urania Medium"), resolve (look, "Urania Bold"));
}

class ModernDefaultFonts : public looktest::DefaultLook<QoroModernLookAndFeel> {};

TEST_F (ModernDefaultFonts, DefaultFontsDrawInTheBoldFaceThroughTheFontCache)
{
    // A font made from a height alone carries the default sans-serif name, which the table above
    // sends to bold.
    EXPECT_EQ (Font (12.0f).getTypefacePtr(), resolve (*look, "T-Star Pro Bold"));
    // The temporary combo box lives until the end of the full expression, long enough for the look
    // to read it.
    EXPECT_EQ (look->getComboBoxFont (*std::make_unique<ComboBox>()).getTypefacePtr(), resolve (*look, "T-Star Pro Medium"));
}

class KivDefaultFonts : public looktest::DefaultLook<KivLookAndFeel> {};

TEST_F (KivDefaultFonts, DefaultFontsDrawInOpenSansThroughTheFontCache)
{
    EXPECT_EQ (Font (12.0f).getTypefacePtr(), resolve (*look, "OpenSans Regular"));
    // A named font takes the same path through the default look, so the look's own choice is not
    // limited to the default name.
    EXPECT_EQ (Font ("Urania Bold", 12.0f, Font::plain).getTypefacePtr(), resolve (*look, "Urania Bold"));
}
