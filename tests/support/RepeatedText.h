#pragma once

// Long hostile inputs built from a repeated piece of text.

#include <string>

namespace testsupport
{
/** The piece written the given number of times. */
inline std::string repeated (const std::string& piece, int times)
{
    std::string s;
    s.reserve (piece.size() * (size_t) (times > 0 ? times : 0));
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}
} // namespace testsupport
