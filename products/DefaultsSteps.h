#pragma once

#include <optional>

class MixerModel;

namespace Product
{
/** Steps the reset defaults share. */
struct DefaultsSteps
{
    /** Links inputs left and left + 1 (modes 1 and 2), pans them hard left and right in
        every mix and, when given, sets the gain of mix 0 of both. Missing inputs are skipped. */
    static void linkPair (MixerModel& mixer, int left, std::optional<double> mix0Gain = std::nullopt);
};
} // namespace Product
