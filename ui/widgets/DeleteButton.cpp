/*
 * Hands the image base its size and two embedded PNGs, the resting picture first, then the
 * mouse-over one.
 */
#include "ui/widgets/DeleteButton.h"

#include "WidgetAssets.h"

DeleteButton::DeleteButton()
    : ImageButtonBase ("Delete Button", 40, 40, ImageButtonChoice::normalOrOver,
                       { { WidgetAssets::delete_normal_png, WidgetAssets::delete_normal_pngSize },
                         { WidgetAssets::delete_over_png, WidgetAssets::delete_over_pngSize } })
{
}
