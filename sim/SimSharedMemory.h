#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace kivsim
{
/** A file in the simulation folder mapped into every process that opens it, with a
    process-shared lock, so that all processes see and change the same bytes.

    The file is created, sized and initialised under an exclusive file lock, so no
    process maps it before it is complete. The lock is a robust process-shared mutex
    in the file itself: a process that dies while holding it does not block others. */
class SimSharedMemory
{
public:
    SimSharedMemory() = default;
    ~SimSharedMemory();

    SimSharedMemory (const SimSharedMemory&) = delete;
    SimSharedMemory& operator= (const SimSharedMemory&) = delete;

    /** Maps path with payloadSize bytes after its header. A missing file, or one made
        for another layout (tag or size), is made afresh and initialise fills its
        payload first. Returns false when the file cannot be made or mapped. */
    bool open (const std::string& path, uint32_t layoutTag, size_t payloadSize,
               const std::function<void (uint8_t* payload)>& initialise);

    bool isOpen() const noexcept { return base != nullptr; }

    /** Runs operation (payload) while holding the lock; returns what it returns. */
    template <typename Operation>
    auto locked (Operation&& operation) const
    {
        lock();
        struct Unlock { const SimSharedMemory& m; ~Unlock() { m.unlock(); } } unlockAtEnd { *this };
        return operation (payload());
    }

private:
    uint8_t* payload() const noexcept;
    void lock() const noexcept;
    void unlock() const noexcept;

    uint8_t* base = nullptr;
    size_t mappedSize = 0;
};
} // namespace kivsim
