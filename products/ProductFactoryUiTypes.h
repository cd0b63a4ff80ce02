#pragma once

// Which window and panel classes of the factory's creators exist in this build. A creator
// returns an owning pointer, which needs its class complete wherever it is implemented, so
// a creator is declared only once its class is there; the factories then answer null from it
// until they build the real thing.

#if __has_include("ui/panels/StatefulDocumentWindow.h")
 #include "ui/panels/StatefulDocumentWindow.h"
 #define KIV_HAS_STATEFUL_DOCUMENT_WINDOW 1
#elif __has_include("app/shell/StatefulDocumentWindow.h")
 #include "app/shell/StatefulDocumentWindow.h"
 #define KIV_HAS_STATEFUL_DOCUMENT_WINDOW 1
#elif __has_include("app/StatefulDocumentWindow.h")
 #include "app/StatefulDocumentWindow.h"
 #define KIV_HAS_STATEFUL_DOCUMENT_WINDOW 1
#else
 #define KIV_HAS_STATEFUL_DOCUMENT_WINDOW 0
#endif

#if __has_include("ui/panels/MasterSectionComponent.h")
 #include "ui/panels/MasterSectionComponent.h"
 #define KIV_HAS_MASTER_SECTION 1
#else
 #define KIV_HAS_MASTER_SECTION 0
#endif

#if __has_include("ui/panels/MixMasterBaseComponent.h")
 #include "ui/panels/MixMasterBaseComponent.h"
 #define KIV_HAS_MIX_MASTER 1
#else
 #define KIV_HAS_MIX_MASTER 0
#endif

#if __has_include("ui/widgets/ModernChannelStripComponent.h")
 #include "ui/widgets/ModernChannelStripComponent.h"
 #define KIV_HAS_CHANNEL_STRIP 1
#elif __has_include("ui/panels/ModernChannelStripComponent.h")
 #include "ui/panels/ModernChannelStripComponent.h"
 #define KIV_HAS_CHANNEL_STRIP 1
#else
 #define KIV_HAS_CHANNEL_STRIP 0
#endif
