/*
 * Hands the image base its size and four embedded PNGs, in the order that offOverPressedOn spells
 * out: off, over, pressed, on.
 */
#include "ui/widgets/CancelButton.h"

#include "WidgetAssets.h"

CancelButton::CancelButton()
    : ImageButtonBase ("Cancel Button", 120, 60, ImageButtonChoice::offOverPressedOn,
                       { { WidgetAssets::cancel_off_png, WidgetAssets::cancel_off_pngSize },
                         { WidgetAssets::cancel_off_over_png, WidgetAssets::cancel_off_over_pngSize },
                         { WidgetAssets::cancel_pressed_png, WidgetAssets::cancel_pressed_pngSize },
                         { WidgetAssets::cancel_on_png, WidgetAssets::cancel_on_pngSize } })
{
}
