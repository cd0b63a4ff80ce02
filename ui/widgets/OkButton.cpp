/*
 * Sets up the image button with four embedded pictures in the order off, off-over, on, on-over,
 * each data pointer paired with its own size.
 */
#include "ui/widgets/OkButton.h"

#include "WidgetAssets.h"

OkButton::OkButton()
    : ImageButtonBase ("Ok Button", 120, 60, ImageButtonChoice::offOnWithOver,
                       { { WidgetAssets::ok_off_png, WidgetAssets::ok_off_pngSize },
                         { WidgetAssets::ok_off_over_png, WidgetAssets::ok_off_over_pngSize },
                         { WidgetAssets::ok_on_png, WidgetAssets::ok_on_pngSize },
                         { WidgetAssets::ok_on_over_png, WidgetAssets::ok_on_over_pngSize } })
{
}
