/*
 * Hands the image base its size and six embedded PNGs, three for off and then three for on, each
 * set ordered plain, over, down. The entries carry no state of their own, so their position alone
 * tells them apart.
 */
#include "ui/widgets/ChannelLinkButton.h"

#include "WidgetAssets.h"

ChannelLinkButton::ChannelLinkButton()
    : ImageButtonBase ("Channel Link Button", 35, 35, ImageButtonChoice::sixStates,
                       { { WidgetAssets::channel_link_off_png, WidgetAssets::channel_link_off_pngSize },
                         { WidgetAssets::channel_link_off_over_png, WidgetAssets::channel_link_off_over_pngSize },
                         { WidgetAssets::channel_link_off_down_png, WidgetAssets::channel_link_off_down_pngSize },
                         { WidgetAssets::channel_link_on_png, WidgetAssets::channel_link_on_pngSize },
                         { WidgetAssets::channel_link_on_over_png, WidgetAssets::channel_link_on_over_pngSize },
                         { WidgetAssets::channel_link_on_down_png, WidgetAssets::channel_link_on_down_pngSize } })
{
}
