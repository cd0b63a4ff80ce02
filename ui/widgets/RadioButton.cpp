/*
 * Sets up a small image button from four embedded pictures in the order off, off-over, on,
 * on-over, matching offOnWithOver, each pointer given with its own size.
 */
#include "ui/widgets/RadioButton.h"

#include "WidgetAssets.h"

RadioButton::RadioButton()
    : ImageButtonBase ("Radio Button", 25, 25, ImageButtonChoice::offOnWithOver,
                       { { WidgetAssets::radio_off_png, WidgetAssets::radio_off_pngSize },
                         { WidgetAssets::radio_off_over_png, WidgetAssets::radio_off_over_pngSize },
                         { WidgetAssets::radio_on_png, WidgetAssets::radio_on_pngSize },
                         { WidgetAssets::radio_on_over_png, WidgetAssets::radio_on_over_pngSize } })
{
}
