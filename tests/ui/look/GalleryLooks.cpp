// The modern and product looks in the gallery and the meter benchmark.

#include "tests/ui/gallery/Gallery.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/look/QoroModernLookAndFeel.h"

GALLERY_LOOK ("modern", [] { return std::make_unique<QoroModernLookAndFeel>(); })
GALLERY_LOOK ("product", [] { return std::make_unique<KivLookAndFeel>(); })
