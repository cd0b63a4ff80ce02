#pragma once

#include <cstddef>

namespace modeltests
{
/** Counts the allocations made on the thread that made it by this program's own code (the
    models, the device library and the framework, all linked into it) while it is alive;
    allocations inside the simulated driver, a shared library of its own, are not counted. Replaces the global
    operator new of the test program that links AllocationCounter.cpp. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    size_t count() const;
};
} // namespace modeltests
