#pragma once

#include <cstddef>

namespace platform
{
/** Strict UTF-8: no overlong forms (which the framework decodes, "\xc0\xbc" as "<" and
    "\xe0\x80\x80" as a zero that ends its strings early), no surrogates, nothing above
    U+10FFFF, no broken sequence and no zero byte. */
class StrictUtf8
{
public:
    static bool isValid (const char* text, size_t size);
};
} // namespace platform
