#include "ui/widgets/IUiFlashableObject.h"

#include "ui/widgets/UiUpdateTimer.h"

IUiFlashableObject::~IUiFlashableObject()
{
    // Never makes the clock: after shutdown deleted it, a new one would leak.
    if (auto* clock = UiUpdateTimer::getInstanceWithoutCreating())
        clock->unregisterObject (this);
}
