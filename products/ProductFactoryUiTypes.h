#pragma once

// The window and panel classes the factory's creators return. A creator returns an owning
// pointer, which needs its class complete wherever it is implemented.
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/StatefulDocumentWindow.h"
#include "ui/widgets/ModernChannelStripComponent.h"

#define KIV_HAS_STATEFUL_DOCUMENT_WINDOW 1
#define KIV_HAS_MASTER_SECTION 1
#define KIV_HAS_CHANNEL_STRIP 1

// Mix-master strips arrive with the master section's strips.
#if __has_include("ui/panels/MixMasterBaseComponent.h")
 #include "ui/panels/MixMasterBaseComponent.h"
 #define KIV_HAS_MIX_MASTER 1
#else
 #define KIV_HAS_MIX_MASTER 0
#endif
