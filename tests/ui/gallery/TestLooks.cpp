// The test looks in the gallery: the sketch look, and the framework's plain look, under
// which the widgets draw none of their own details.

#include "tests/support/SketchLookAndFeel.h"
#include "tests/ui/gallery/Gallery.h"

GALLERY_LOOK ("sketch", [] { return std::make_unique<testsupport::SketchLookAndFeel>(); })
GALLERY_LOOK ("plain", [] { return std::make_unique<juce::LookAndFeel_V3>(); })
