/*
 * Sets up the image button with its name, its size and four embedded pictures, listed in the order
 * off, off-over, pressed, on to go with offOverPressedOn.
 */
#include "ui/widgets/NextButton.h"

#include "WidgetAssets.h"

NextButton::NextButton()
    : ImageButtonBase ("Next Button", 120, 60, ImageButtonChoice::offOverPressedOn,
                       { { WidgetAssets::next_off_png, WidgetAssets::next_off_pngSize },
                         { WidgetAssets::next_off_over_png, WidgetAssets::next_off_over_pngSize },
                         { WidgetAssets::next_pressed_png, WidgetAssets::next_pressed_pngSize },
                         { WidgetAssets::next_on_png, WidgetAssets::next_on_pngSize } })
{
}
