/*
 * Supplies the base with size, pictures and choice rule; the pictures must stay in the rule's
 * order: normal, over, down.
 */
#include "ui/widgets/LargeSaveButton.h"

#include "WidgetAssets.h"

LargeSaveButton::LargeSaveButton()
    : ImageButtonBase ("Large Save Button", 120, 60, ImageButtonChoice::normalOverDown,
                       { { WidgetAssets::save_normal_png, WidgetAssets::save_normal_pngSize },
                         { WidgetAssets::save_over_png, WidgetAssets::save_over_pngSize },
                         { WidgetAssets::save_down_png, WidgetAssets::save_down_pngSize } })
{
}
