#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <type_traits>

/** Reaches the framework object behind a painter's widget argument (the button behind an
    IlluminatedButton, the group behind a ModernGroupComponent ...), or null when the widget
    type is not one. */
struct WidgetCast
{
    template <typename Target, typename Widget>
    static Target* to (Widget& widget) noexcept
    {
        if constexpr (std::is_base_of_v<Target, Widget>)
            return &widget;
        else if constexpr (std::is_polymorphic_v<Widget>)
            return dynamic_cast<Target*> (&widget);
        else
            return nullptr;
    }
};
