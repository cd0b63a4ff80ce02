/*
 * Finds a simulated model in a fixed table by its key or USB product name, ignoring letter case,
 * and hands out a pointer into that table.
 */
#include "sim/SimModel.h"

#include <cctype>

namespace kivsim
{
namespace
{
// The row with a null key ends the loop in find(), so it must stay last.
const SimModel models[] = {
    { "kiv4", "KIV 4", 6, 0x0412, 8 },
    { "kiv8", "KIV 8", 7, 0x0412, 10 },
    { "kiv16", "KIV 16", 10, 0x0105, 10 },
    { nullptr, nullptr, 0, 0 },
};

bool equalsIgnoringCase (std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower ((unsigned char) a[i]) != std::tolower ((unsigned char) b[i]))
            return false;

    return true;
}
} // namespace

const SimModel* SimModel::find (std::string_view keyOrName) noexcept
{
    for (auto* m = models; m->key != nullptr; ++m)
        if (equalsIgnoringCase (keyOrName, m->key) || equalsIgnoringCase (keyOrName, m->productName))
            return m;

    return nullptr;
}
} // namespace kivsim
