#pragma once

// Integer texts from a damaged or hostile file on which the framework's reader wraps or
// overflows, each with an ordinary text that must give the same result (none: the value
// counts as missing).

namespace testsupport
{
struct HostileInteger
{
    const char* text;
    const char* readsAs; // nullptr: as if the attribute were missing
};

inline constexpr HostileInteger hostileIntegers[] = {
    { "4294967396", "2147483647" },           // wraps to 100
    { "99999999999999999999", "2147483647" }, // wraps
    { "-2147483648", "-2147483647" },         // negates into overflow
    { "-4294967196", "-2147483647" },         // wraps to 100
    { "1e9999999999", nullptr },              // an exponent beyond the bound
    { "1e4294967297", nullptr },
};

/** Sets each attribute to the text, or leaves it out for nullptr. */
template <typename Element, typename Names>
void setAll (Element& element, const Names& names, const char* text)
{
    if (text == nullptr)
        return;
    for (auto* name : names)
        element.setAttribute (name, text);
}
} // namespace testsupport
