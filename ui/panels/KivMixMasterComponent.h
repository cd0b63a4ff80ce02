#pragma once

#include "ui/panels/MixMasterComponent.h"

/** The KIV 8's mix-master strip: 80 pixels collapsed, a centred title, the mix type in the
    mix's colour, and the artist mix, which stays a collapsed strip with a small fader while
    the mixer's artist mix is off. A change of that state asks the section to build its
    strips again. */
class KivMixMasterComponent : public MixMasterComponent
{
public:
    KivMixMasterComponent (MixerOutputChannelModel& left, MixerOutputChannelModel& right, MonitorControllerModel* monitor,
                           OutputControlModel* outputControl)
        : MixMasterComponent (left, right, monitor, outputControl, Variant::eightChannel)
    {
    }

    /** The dormant artist mix never becomes the active mix. */
    bool canBeActivated() const override { return MixMasterComponent::canBeActivated() && ! isDormantArtistMix(); }

    bool isDormant() const noexcept { return isDormantArtistMix(); }
};
