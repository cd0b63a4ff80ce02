#include "tests/models/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <new>

namespace
{
// Only the thread that made the counter counts: other threads of the program (the device
// list's watcher, the framework's) allocate whenever they like.
thread_local bool counting = false;
thread_local bool inside = false;
std::atomic<size_t> counted { 0 };

/** True when the caller's code lies in the main program rather than a shared library. */
bool fromThisProgram (void* caller)
{
    static void* const programBase = [] {
        Dl_info info {};
        return dladdr (reinterpret_cast<void*> (&fromThisProgram), &info) != 0 ? info.dli_fbase : nullptr;
    }();

    Dl_info info {};
    return dladdr (caller, &info) != 0 && info.dli_fbase == programBase;
}

void* allocate (size_t size, void* caller)
{
    if (counting && ! inside)
    {
        inside = true;
        if (fromThisProgram (caller))
            ++counted;
        inside = false;
    }

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (size_t size) { return allocate (size, __builtin_return_address (0)); }
void* operator new[] (size_t size) { return allocate (size, __builtin_return_address (0)); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, size_t) noexcept { std::free (p); }
void operator delete[] (void* p, size_t) noexcept { std::free (p); }

namespace modeltests
{
AllocationCounter::AllocationCounter()
{
    counted = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = false;
}

size_t AllocationCounter::count() const
{
    return counted;
}
} // namespace modeltests
