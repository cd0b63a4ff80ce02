/*
 * Sets up the image button from four embedded pictures in the order off, off-over, on, on-over
 * that goes with offOnWithOver, each with its own byte size.
 */
#include "ui/widgets/UpdateButton.h"

#include "WidgetAssets.h"

UpdateButton::UpdateButton()
    : ImageButtonBase ("", 120, 60, ImageButtonChoice::offOnWithOver,
                       { { WidgetAssets::update_off_png, WidgetAssets::update_off_pngSize },
                         { WidgetAssets::update_off_over_png, WidgetAssets::update_off_over_pngSize },
                         { WidgetAssets::update_on_png, WidgetAssets::update_on_pngSize },
                         { WidgetAssets::update_on_over_png, WidgetAssets::update_on_over_pngSize } })
{
}
