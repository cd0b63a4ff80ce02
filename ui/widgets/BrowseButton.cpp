/*
 * Hands the image base its size and two embedded PNGs, the normal picture before the mouse-over
 * one.
 */
#include "ui/widgets/BrowseButton.h"

#include "WidgetAssets.h"

BrowseButton::BrowseButton()
    : ImageButtonBase ("Browse Button", 40, 45, ImageButtonChoice::normalOrOver,
                       { { WidgetAssets::browse_normal_png, WidgetAssets::browse_normal_pngSize },
                         { WidgetAssets::browse_over_png, WidgetAssets::browse_over_pngSize } })
{
}
