// The classic look in the gallery.

#include "tests/ui/gallery/Gallery.h"
#include "ui/look/QoroLookAndFeel.h"

GALLERY_LOOK ("classic", [] { return std::make_unique<QoroLookAndFeel>(); })
